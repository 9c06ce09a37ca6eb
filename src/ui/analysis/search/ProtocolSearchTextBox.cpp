#include "ui/analysis/search/ProtocolSearchTextBox.h"

#include "art/Palette.h"
#include "ui/widgets/Picture.h"
#include "ui/widgets/VorskStylableTextbox.h"

#include <QHBoxLayout>

namespace {
constexpr auto kBackgroundPicture = "protocol-search/search_box/background.png";
}

ProtocolSearchTextBox::ProtocolSearchTextBox(QWidget* parent) : LayoutStylingWidget(kBackgroundPicture, parent)
{
    setObjectName("ProtocolSearchTextBox");
    auto* field = new VorskStylableTextbox("protocol-search/search_box/TextBox/full_background.png", {},
                                           "protocol-search/search_box/TextBox/focus_background.png",
                                           "protocol-search/search_box/TextBox/icon.png", this);
    field->SetFont("Lucida Grande", 14);
    field->SetTextColor(Palette::OnDark);
    field->setPlaceholderText("Search Protocols");
    // Only on a click: otherwise it would have the keyboard from the start, and swallow the navigation keys.
    field->setFocusPolicy(Qt::ClickFocus);
    // The text has the field's width, not the other way round.
    field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    mLineEdit = field;

    setFixedHeight(Picture(kBackgroundPicture).Height());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(field);
}
