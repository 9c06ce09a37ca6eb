#include "ui/dialogs/device_setup/ProductSelector.h"

#include "ui/dialogs/device_setup/LedPopover.h"
#include "ui/dialogs/device_setup/ProductButton.h"
#include "ui/widgets/PixmapWidget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace {
constexpr int kVisiblePlaces = 4;
// The room at each end for an arrow.
constexpr int kEndWidth = 27;
constexpr int kSettingsInset = 5;
constexpr int kSlideMilliseconds = 250;
} // namespace

ProductSelector::ProductSelector(QWidget* parent)
    : QWidget(parent), mBackground(SlicePaths::In("start-popover/product-selector")),
      mSettingsButton(CreateButton("device-settings", &ProductSelector::SettingsButtonClicked)),
      mSlide(new QVariantAnimation(this))
{
    setFixedHeight(mBackground.GetCenterHeight());
    mSettingsButton->setToolTip("Device LED");
    mSettingsButton->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(CreateButton("left-button", &ProductSelector::LeftClicked));
    layout->addStretch();
    layout->addWidget(CreateButton("right-button", &ProductSelector::RightClicked));
    AddDivider();

    mSlide->setDuration(kSlideMilliseconds);
    mSlide->setEndValue(0);
    connect(mSlide, &QVariantAnimation::valueChanged, this, [this](const QVariant& offset) {
        mAnimationOffset = offset.toInt();
        PositionProducts();
    });
}

void ProductSelector::AddDevice(const DeviceId& deviceId, QString name, bool isDemonstration)
{
    // The button's stamp says as much.
    if (const QString prefix = "Demo "; name.startsWith(prefix))
        name.remove(0, prefix.size());

    auto* button = new ProductButton(this, deviceId, name, isDemonstration);
    // It slides out under the arrows.
    button->lower();
    connect(button, &VorskButton::mouseClicked, this,
            [this, index = static_cast<int>(mButtons.size())] { DeviceClicked(index); });
    mButtons.push_back(button);
    AddDivider();
    PositionProducts();
}

void ProductSelector::SetSelectedDevice(const DeviceId& deviceId)
{
    mSelectedDevice = deviceId;
    for (int index = 0; index < std::ssize(mButtons); ++index) {
        const bool selected = mButtons[index]->GetDeviceId() == deviceId;
        mButtons[index]->SetForceDown(selected);
        if (selected)
            mFirstVisible = std::clamp(mFirstVisible, index - (kVisiblePlaces - 1), index);
    }
    PositionProducts();
}

void ProductSelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    mBackground.Draw(painter, {}, width());
}

void ProductSelector::resizeEvent(QResizeEvent*)
{
    PositionProducts();
}

VorskBitmapButton* ProductSelector::CreateButton(const QString& name, void (ProductSelector::*clicked)())
{
    const QString path = "start-popover/product-selector/" + name + ".png";
    auto* button = new VorskBitmapButton(this, path, path, path, path);
    button->setObjectName(name);
    connect(button, &VorskButton::mouseClicked, this, clicked);
    return button;
}

void ProductSelector::AddDivider()
{
    QWidget* divider = mDividers.emplace_back(new PixmapWidget("start-popover/product-selector/divider.png", this));
    divider->lower();
    divider->show();
}

void ProductSelector::PositionProducts()
{
    for (int index = 0; index < std::ssize(mDividers); ++index)
        mDividers[index]->move(GetPlaceLeft(index), (height() - mDividers[index]->height()) / 2);

    const ProductButton* withSettings = nullptr;
    for (int index = 0; index < std::ssize(mButtons); ++index) {
        ProductButton* button = mButtons[index];
        const int place = index - mFirstVisible;
        const bool inSight = place >= 0 && place < kVisiblePlaces;
        const bool slidingOut =
            (place == -1 && mAnimationOffset > 0) || (place == kVisiblePlaces && mAnimationOffset < 0);
        button->move(GetPlaceLeft(index) + (GetPlaceWidth() - button->width()) / 2, (height() - button->height()) / 2);
        button->setVisible(inSight || slidingOut);
        // The 8-channel model has no LED to set.
        if (inSight && button->GetDeviceId() == mSelectedDevice && mSelectedDevice.mDeviceType != DeviceType::Vorsk)
            withSettings = button;
    }

    mSettingsButton->setVisible(withSettings != nullptr);
    if (withSettings) {
        mSettingsButton->move(withSettings->x() + withSettings->width() - mSettingsButton->width() - kSettingsInset,
                              withSettings->y() + kSettingsInset);
    }
}

int ProductSelector::GetPlaceWidth() const
{
    return std::max(0, width() - 2 * kEndWidth) / kVisiblePlaces;
}

int ProductSelector::GetPlaceLeft(int index) const
{
    return kEndWidth + (index - mFirstVisible) * GetPlaceWidth() + mAnimationOffset;
}

void ProductSelector::ScrollBy(int places)
{
    const int first = mFirstVisible + places;
    if (first < 0 || first + kVisiblePlaces > std::ssize(mButtons))
        return;
    mFirstVisible = first;
    mSlide->stop();
    mSlide->setStartValue(places * GetPlaceWidth());
    mSlide->start();
}

void ProductSelector::DeviceClicked(int index)
{
    SetSelectedDevice(mButtons[index]->GetDeviceId());
    emit selectedDeviceChanged();
}

void ProductSelector::SettingsButtonClicked()
{
    auto* popover = new LedPopover(mSettingsButton, mSelectedDevice.mDeviceType != DeviceType::Vorsk16);
    connect(popover, &LedPopover::LedColorChanged, this, &ProductSelector::ColorChanged);
    connect(popover, &LedPopover::SetCustomColor, this, &ProductSelector::SetCustomColor);
    connect(popover, &LedPopover::Vorsk16ModeChanged, this, &ProductSelector::Vorsk16LedChanged);
    popover->show();
}
