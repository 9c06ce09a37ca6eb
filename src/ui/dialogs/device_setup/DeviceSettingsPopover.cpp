#include "ui/dialogs/device_setup/DeviceSettingsPopover.h"

#include "acquisition/capture/DataFacade.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/DeviceConfiguration.h"
#include "foundation/settings/DeviceSettings.h"
#include "foundation/settings/Settings.h"
#include "ui/dialogs/device_setup/ChannelPanel.h"
#include "ui/dialogs/device_setup/DurationEditor.h"
#include "ui/dialogs/device_setup/ProductButton.h"
#include "ui/dialogs/device_setup/ProductSelector.h"
#include "ui/dialogs/device_setup/SampleComboBox.h"
#include "ui/dialogs/device_setup/WaitDialog.h"
#include "ui/widgets/PixmapWidget.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

constexpr int kWidth = 614;
// It puts the device's name level with the pin.
constexpr int kHeaderHeight = 44;
constexpr int kLongestNameWidth = 500;
constexpr int kHighVoltageOption = 1;
constexpr QColor kCaptionColor{56, 56, 56};

QString IconPath(DeviceType type)
{
    return "start-popover/device-icons/" + ProductButton::GetModelPictureName(type);
}

QLayout* CreateCaptioned(const QString& text, QWidget* control)
{
    auto* caption = new VorskStylableLabel(text);
    caption->SetTextColor(kCaptionColor);
    auto* layout = new QVBoxLayout;
    layout->addWidget(caption);
    layout->addWidget(control);
    return layout;
}

// Input to a dialog is not a press outside the pop-over. False when the pop-over has closed meanwhile.
bool RunDialog(Popover& popover, QDialog& dialog)
{
    const QPointer<Popover> alive(&popover);
    popover.RemoveApplicationEventFilter();
    dialog.exec();
    if (!alive || !popover.isVisible())
        return false;
    popover.InstallApplicationEventFilter();
    return true;
}

} // namespace

DeviceSettingsPopover::DeviceSettingsPopover(QWidget* anchor, std::shared_ptr<DataFacade> dataFacade)
    : Popover(anchor, PinSide::Left, PinPosition::Start), mDataFacade(std::move(dataFacade)),
      mIcon(new PixmapWidget(IconPath(DeviceType::Vorsk))),
      mDemonstrationMark(new PixmapWidget("start-popover/device-icons/demo.png", mIcon)), mName(new VorskStylableLabel),
      mSampleRates(new SampleComboBox), mDuration(new DurationEditor), mChannels(new ChannelPanel)
{
    setFixedWidth(kWidth);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    SetMargin(1);

    QVBoxLayout* layout = ContentLayout();
    layout->setSpacing(0);
    layout->addLayout(CreateHeader());
    layout->addWidget(CreateSeparator());
    layout->addLayout(CreateRateAndDurationRow());
    layout->addWidget(CreateSeparator());
    layout->addWidget(mChannels);

    connect(mSampleRates, &QComboBox::currentIndexChanged, this, &DeviceSettingsPopover::SampleRateChanged);
    connect(mChannels, &ChannelPanel::ChannelsChanged, this, &DeviceSettingsPopover::UpdateSampleRates);
    connect(mChannels, &ChannelPanel::VoltageOptionChanged, this, &DeviceSettingsPopover::VoltageOptionChanged);
    UpdateConnectedDevices(Settings::GetInstance().GetCaptureDeviceId());
}

void DeviceSettingsPopover::ActiveDevicesChangedSlot()
{
    UpdateConnectedDevices(mDevice->GetDeviceId());
}

void DeviceSettingsPopover::changeEvent(QEvent* event)
{
    // It is disabled along with its anchor, as when a script opens another tab.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    Popover::changeEvent(event);
}

void DeviceSettingsPopover::closeEvent(QCloseEvent* event)
{
    // A second close, before the deletion, must not store anything over what has been set since.
    if (isVisible()) {
        VORSK_LOG("Popover Close event");
        mDuration->FinishEditing();
        SampleRateChanged();
        if (DiffersFromCaptureSetup())
            emit DeviceOrChannelsChanged(mDevice->GetDeviceId());
    }
    Popover::closeEvent(event);
}

QLayout* DeviceSettingsPopover::CreateHeader()
{
    mName->SetFont("Roboto Medium", 14);
    mName->SetTextColor(kCaptionColor);

    auto* header = new QHBoxLayout;
    header->addSpacing(20);
    header->addWidget(mIcon);
    header->addSpacing(9);
    header->addWidget(mName);
    header->addStretch();
    header->addStrut(kHeaderHeight);
    return header;
}

QLayout* DeviceSettingsPopover::CreateRateAndDurationRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    row->setContentsMargins(25, 20, 25, 20);
    row->addLayout(CreateCaptioned("Speed (Sample Rate)", mSampleRates), 1);
    row->addLayout(CreateCaptioned("Duration (Record data for)", mDuration), 1);
    return row;
}

ProductSelector* DeviceSettingsPopover::CreateSelector()
{
    auto* selector = new ProductSelector(this);
    connect(selector, &ProductSelector::selectedDeviceChanged, this, &DeviceSettingsPopover::Init);
    connect(selector, &ProductSelector::ColorChanged, this, &DeviceSettingsPopover::ColorChanged);
    connect(selector, &ProductSelector::SetCustomColor, this, &DeviceSettingsPopover::SetCustomColorSlot);
    connect(selector, &ProductSelector::Vorsk16LedChanged, this, &DeviceSettingsPopover::Vorsk16LedChanged);
    return selector;
}

void DeviceSettingsPopover::UpdateConnectedDevices(const DeviceId& preferred)
{
    if (mSelector) {
        // A choice in its LED pop-over would be for a device that may be gone.
        mSelector->disconnect(this);
        mSelector->hide();
        mSelector->deleteLater();
    }
    mSelector = CreateSelector();
    ContentLayout()->addWidget(mSelector);
    mSelector->show();

    const std::vector<DeviceId> connected = mDataFacade->GetConnectedDeviceIds();
    for (const DeviceId& id : connected) {
        const std::shared_ptr<DeviceConfiguration> configuration = mDataFacade->GetDeviceConfigurationById(id);
        mSelector->AddDevice(id, QString::fromStdString(configuration->GetName()), configuration->IsFake());
    }

    const DeviceId candidates[] = {preferred, Settings::GetInstance().GetCaptureDeviceId(), connected.front()};
    mSelector->SetSelectedDevice(*std::ranges::find_first_of(candidates, connected));
    Init();
}

void DeviceSettingsPopover::Init()
{
    const DeviceId id = mSelector->GetSelectedDevice();
    const std::shared_ptr<DeviceConfiguration> configuration = mDataFacade->GetDeviceConfigurationById(id);
    mDevice = mDataFacade->GetDeviceSettings(id);

    mIcon->SetPicture(Picture(IconPath(id.mDeviceType)));
    mDemonstrationMark->setVisible(configuration->IsFake());
    mName->SetElidedText(QString::fromStdString(configuration->GetName()), Qt::ElideRight, kLongestNameWidth);
    mChannels->ShowDevice(mDevice);
    UpdateSampleRates();

    ContentLayout()->activate();
    resize(kWidth, sizeHint().height());
}

// The device keeps a rate that its channels rule out for now, so that it returns if they are switched off again.
void DeviceSettingsPopover::UpdateSampleRates()
{
    mSampleRates->SetOptions(mDevice->GetDigitalOnlyPerforamnceOptions(), mDevice->GetSampleRateOption());
}

bool DeviceSettingsPopover::DiffersFromCaptureSetup() const
{
    std::vector<std::uint32_t> digital;
    std::vector<std::uint32_t> analog;
    mDevice->GetEnabledChannelIndexes(digital, analog);
    const Settings& settings = Settings::GetInstance();
    return mDevice->GetDeviceId() != settings.GetCaptureDeviceId() ||
           !std::ranges::equal(digital, settings.GetCaptureActiveChannels(), {}, {}, &Channel::mChannelIndex);
}

void DeviceSettingsPopover::StoreForModel() const
{
    Settings::GetInstance().SetSavedDeviceSettings(mDevice->GetDeviceType(), mDevice->GetSavedDeviceSettings());
}

void DeviceSettingsPopover::SampleRateChanged()
{
    if (const std::optional<SampleRateOption> option = mSampleRates->GetShownOption())
        mDevice->SetDigitalOnlyPerformanceOption(*option);
    StoreForModel();
    if (!DiffersFromCaptureSetup())
        Settings::GetInstance().SetCaptureDeviceSettings(*mDevice);
}

void DeviceSettingsPopover::VoltageOptionChanged(int index)
{
    const std::vector<std::string> options = mDevice->GetVoltageOptions();
    VORSK_CHECK(index >= 0 && index < std::ssize(options), "invalid voltage option");
    mDevice->SetSelectedVoltageOption(options[index]);
    StoreForModel();
    if (mDevice->IsFake())
        return;

    const DeviceId id = mDevice->GetDeviceId();
    const std::shared_ptr<DataFacade> facade = mDataFacade;
    WaitDialog dialog(parentWidget()->window(), facade, id, index == kHighVoltageOption);
    RunDialog(*this, dialog);
    // The reloaded FPGA has forgotten the LED, also when the pop-over has gone meanwhile.
    facade->UpdateLed(id);
}

void DeviceSettingsPopover::ColorChanged(int red, int green, int blue)
{
    VORSK_LOG("Color changed: r%i g%i b%i", red, green, blue);
    mDataFacade->GetDeviceConfigurationById(mDevice->GetDeviceId())->SetLedColor(red, green, blue);
    mDataFacade->UpdateLed(mDevice->GetDeviceId());
}

void DeviceSettingsPopover::SetCustomColorSlot()
{
    const DeviceId id = mDevice->GetDeviceId();
    QColorDialog dialog(Qt::white, parentWidget()->window());
    if (!RunDialog(*this, dialog) || dialog.result() != QDialog::Accepted || mDevice->GetDeviceId() != id)
        return;
    const QColor color = dialog.selectedColor();
    ColorChanged(color.red(), color.green(), color.blue());
}

void DeviceSettingsPopover::Vorsk16LedChanged(int behavior)
{
    const DeviceId id = mDevice->GetDeviceId();
    VORSK_CHECK(id.mDeviceType == DeviceType::Vorsk16, "Vorsk16 not selected for some reason.");
    mDataFacade->GetDeviceConfigurationById(id)->SetVorsk16LedBehavior(static_cast<LedBehavior>(behavior));
    mDataFacade->UpdateLed(id);
    mDataFacade->SaveDeviceConfigurations();
}
