#include "ui/waveform/tabs/CaptureTab.h"

#include "ui/widgets/PixmapWidget.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <utility>

namespace {
constexpr int kWidth = 128;
constexpr int kWidthWithPin = 153;
constexpr int kIconLeft = 25;
constexpr int kPinRightMargin = 6;
constexpr int kPinTop = -2;
constexpr auto kPinPicture = "buttons/tabs/pin3/normal.png";

StretchablePixmap LoadPinnedLook(const QString& look, const QString& rightEnd)
{
    SlicePaths slices = SlicePaths::In("tabs-win/" + look);
    slices.right = "tabs-win/active/" + rightEnd;
    return StretchablePixmap(slices);
}
} // namespace

CaptureTab::CaptureTab(QWidget* parent)
    : Tab(kCaptureTabId, LoadLooks(""), parent),
      mPinButton(new VorskBitmapButton(this, kPinPicture, kPinPicture, kPinPicture, kPinPicture))
{
    setObjectName("CaptureTab");

    auto* icon = new PixmapWidget("Icons/tabs/icon.png", this);
    icon->move(kIconLeft, (height() - icon->height()) / 2);

    mPinButton->setObjectName("PinButton");
    mPinButton->setToolTip("Move captured data into new tab");
    mPinButton->move(kWidthWithPin - mPinButton->width() - kPinRightMargin, kPinTop);
    connect(mPinButton, &VorskButton::mouseClicked, this, &CaptureTab::PinClickedSignal);

    SetPinShown(false);
}

void CaptureTab::SetTabState(bool active)
{
    Tab::SetTabState(active);
    mPinButton->setEnabled(active);
}

void CaptureTab::SetPinShown(bool shown)
{
    Looks looks = LoadLooks("");
    if (shown) {
        looks.mActive = LoadPinnedLook("active", "right_tab_expander.png");
        looks.mHover = LoadPinnedLook("inactive_over", "right_tab_expander_over.png");
    }
    SetLooks(std::move(looks));
    SetTabWidth(shown ? kWidthWithPin : kWidth);
    mPinButton->setVisible(shown);
}
