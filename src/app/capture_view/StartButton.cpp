#include "app/capture_view/StartButton.h"

#include "ui/widgets/UIUtilities.h"
#include "ui/widgets/VorskBitmapButton.h"
#include "ui/widgets/VorskStylableButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>

namespace {
constexpr auto kFontFamily = "Roboto Medium";
constexpr int kFontSize = 16;
constexpr int kTextMargin = 12;
constexpr QColor kTextColor{176, 231, 165};
constexpr QColor kDisabledTextColor{45, 45, 45};
} // namespace

StartButton::StartButton(QWidget* parent)
    : QWidget(parent), mMainPart(new VorskStylableButton(this, SlicePaths::In("start_button/normal"))),
      mSettingsPart(new VorskBitmapButton(this, "start_button/disabled/pop_over.png",
                                          "start_button/normal/pop_over.png", "start_button/hover/pop_over.png",
                                          "start_button/down/pop_over.png"))
{
    mMainPart->setObjectName("Start button");
    mMainPart->setToolTip("Start collecting data (CTRL-R)");
    mMainPart->SetFont(kFontFamily, kFontSize);
    mMainPart->SetHoverImages(SlicePaths::In("start_button/hover"));
    mMainPart->SetDownImages(SlicePaths::In("start_button/down"));
    mMainPart->SetDisabledImages(SlicePaths::In("start_button/disabled"));
    UpdateTextColor();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mMainPart, 1);
    layout->addWidget(mSettingsPart);
}

void StartButton::SetText(const QString& text)
{
    mMainPart->SetLabelText(text);
    mMainPart->setMinimumWidth(QFontMetrics(MakeFont(kFontFamily, kFontSize)).horizontalAdvance(text) +
                               2 * kTextMargin);
}

void StartButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        UpdateTextColor();
    QWidget::changeEvent(event);
}

void StartButton::UpdateTextColor()
{
    mMainPart->SetTextColor(isEnabled() ? kTextColor : kDisabledTextColor);
}
