#include "ui/widgets/NoticeStrip.h"

#include "art/Palette.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/StylablePushButton.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QHBoxLayout>

NoticeStrip::NoticeStrip(QWidget* parent) : QFrame(parent)
{
    setObjectName("NoticeStrip");
    auto* text = new VorskStylableLabel(this);
    text->SetFont("Roboto", 12);
    text->SetTextColor(Palette::OnLight);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mText = text;

    auto* close = new StylablePushButton("Close", this);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 5, 10, 5);
    layout->setSpacing(10);
    layout->addWidget(mText, 1);
    layout->addWidget(close, 0, Qt::AlignVCenter);
    hide();
}

void NoticeStrip::Show(const QString& text)
{
    SetPlainText(*mText, text);
    show();
}

QString NoticeStrip::GetText() const
{
    return mText->text();
}
