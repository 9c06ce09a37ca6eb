#include "foundation/settings/DeviceSettings.h"
#include "app/capture_view/StartButton.h"
#include "foundation/settings/DeviceConfiguration.h"
#include "support/app/WindowTest.h"
#include "ui/dialogs/device_setup/DeviceSettingsPopover.h"
#include "ui/dialogs/device_setup/LedPopover.h"
#include "ui/dialogs/device_setup/ProductSelector.h"
#include "ui/dialogs/device_setup/SampleComboBox.h"
#include "ui/waveform/label/ChannelLabel.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// A button of the kit, by its caption.
const QWidget& Named(const QWidget& parent, const QString& name)
{
    for (const QWidget* widget : parent.findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->accessibleName() == name)
            return *widget;
    }
    throw std::runtime_error(name.toStdString() + " is not shown");
}

std::vector<std::uint32_t> Indexes(const std::vector<Channel>& channels)
{
    std::vector<std::uint32_t> indexes;
    for (const Channel& channel : channels)
        indexes.push_back(channel.mChannelIndex);
    return indexes;
}

class DeviceSettingsTest : public WindowTest {
protected:
    DeviceSettingsTest() { OpenWindow(); }

    static Settings& Stored() { return Settings::GetInstance(); }
    VorskBitmapButton& SettingsButton() const { return *Display().GetStartButton()->GetSettingsPart(); }
    SampleComboBox& Rates() const { return *mPopover->findChild<SampleComboBox*>(); }
    std::uint32_t FastestRate() const { return Rates().itemData(0).toUInt(); }

    DeviceId Device(DeviceType type) const
    {
        const std::vector<DeviceId> ids = Window().GetDataFacade()->GetConnectedDeviceIds();
        return *std::ranges::find(ids, type, &DeviceId::mDeviceType);
    }

    void Open()
    {
        Click(SettingsButton());
        mPopover = FindShownWindow<DeviceSettingsPopover>();
        ASSERT_TRUE(mPopover);
        ShowAndActivate(*mPopover);
    }

    void Close()
    {
        TypeKey(Qt::Key_Escape);
        ASSERT_FALSE(mPopover);
        ShowAndActivate(Window());
    }

    void Choose(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            Click(Named(*mPopover, name));
    }

    void Drag(const char* from, const char* to)
    {
        PressMouse(Named(*mPopover, from));
        MoveMouse(Named(*mPopover, to));
        ReleaseMouse(Named(*mPopover, to));
    }

    void ChooseRate(std::uint32_t rateHz)
    {
        const int row = Rates().findData(rateHz);
        ASSERT_GE(row, 0);
        Rates().setFocus();
        TypeKey(Qt::Key_Home);
        for (int step = 0; step < row; ++step)
            TypeKey(Qt::Key_Down);
    }

    QPointer<DeviceSettingsPopover> mPopover;
};

} // namespace

TEST_F(DeviceSettingsTest, FewerChannelsAllowAFasterRateWhichTheNextCaptureUsesAndARestartRemembers)
{
    const std::uint32_t earlier = Capture()->GetSessionId();
    Open();
    Choose({"Vorsk16"});
    EXPECT_EQ(FastestRate(), 16'000'000u);
    Choose({"Clear"});
    Drag("9", "11");
    EXPECT_EQ(FastestRate(), 50'000'000u) << "clearing leaves channel 0 on";
    Choose({"0", "3.6V to 5.0V"});
    EXPECT_EQ(FastestRate(), 100'000'000u);
    ChooseRate(100'000'000);

    // The length is not confirmed with Return.
    QLineEdit& length = *mPopover->findChild<QLineEdit*>();
    Click(length);
    length.selectAll();
    TypeText("2");
    Close();
    EXPECT_FALSE(SettingsButton().GetForceDown());

    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted);
        const CaptureSettings capture = Capture()->GetCaptureSettings();
        EXPECT_EQ(capture.mDeviceId, Device(DeviceType::Vorsk16));
        EXPECT_EQ(capture.mDigitalSampleRateHz, 100'000'000u);
        EXPECT_EQ(capture.mNumSamples, 200'000u);
        EXPECT_THAT(Indexes(Stored().GetCaptureActiveChannels()), ElementsAre(9, 10, 11));
        EXPECT_EQ(Window().GetDataFacade()->GetDeviceSettings(capture.mDeviceId)->GetSelectedVoltageOption(),
                  "3.6V to 5.0V");
        if (!restarted) {
            EXPECT_TRUE(Window().GetSessions().GetSessionById(earlier)) << "it has moved to a tab of its own";
            CloseWindow();
            OpenWindow();
        }
    }
}

TEST_F(DeviceSettingsTest, ChoicesThatWereTakenBackLeaveTheSetUpAsShownAndTheCaptureInItsTab)
{
    Open();
    Choose({"Vorsk16"});
    Close();
    const std::shared_ptr<Session> capture = Capture();

    Open();
    Choose({"Vorsk"});
    ChooseRate(25'000);
    Choose({"Vorsk16", "Clear"});
    ChooseRate(100'000'000);
    Drag("15", "0");
    Close();

    EXPECT_EQ(Stored().GetCaptureDeviceId(), Device(DeviceType::Vorsk16));
    EXPECT_EQ(Stored().GetCaptureActiveChannels().size(), 16u);
    EXPECT_EQ(Stored().GetCaptureDigitalSampleRateHz(), 16'000'000u);
    EXPECT_EQ(Window().GetSessions().GetCaptureTabSessionId(), capture->GetSessionId());
}

TEST_F(DeviceSettingsTest, AChangeOutlastsAReportOfTheDevicesAndAPressOnARowThatItRemoves)
{
    Open();
    Choose({"Vorsk16", "Clear", "2"});
    const QWidget& last = Named(*mPopover, "4");
    QTest::mouseClick(mPopover->windowHandle(), Qt::LeftButton, Qt::ShiftModifier,
                      last.mapTo(mPopover, last.rect().center()));
    emit Window().DevicesChangedSiganl();
    Settle();

    Click(*Display().findChildren<ChannelLabel*>().back(), QPoint(40, 5));
    EXPECT_FALSE(mPopover);
    EXPECT_EQ(Stored().GetCaptureDeviceId(), Device(DeviceType::Vorsk16));
    EXPECT_THAT(Indexes(Stored().GetCaptureActiveChannels()), ElementsAre(2, 3, 4));
}

TEST_F(DeviceSettingsTest, StartingOrQuittingWhileItIsOpenTakesWhatItShows)
{
    Open();
    Choose({"Vorsk16"});
    ASSERT_TRUE(Window().startSlot());
    WaitForCaptureToEnd();
    EXPECT_FALSE(mPopover);
    EXPECT_EQ(ShownSession()->GetCaptureSettings().mDeviceId, Device(DeviceType::Vorsk16));

    Open();
    Choose({"Vorsk"});
    CloseWindow();
    EXPECT_EQ(Stored().GetCaptureDeviceId().mDeviceType, DeviceType::Vorsk);
}

TEST_F(DeviceSettingsTest, WithNoRateOnOfferItSaysSoAndDoesNotStart)
{
    Window()
        .GetDataFacade()
        ->GetDeviceSettings(Device(DeviceType::Vorsk16))
        ->SetInterfaceType(InterfaceType::FullSpeed);
    Open();
    Choose({"Vorsk16"});
    EXPECT_FALSE(Rates().isEnabled());
    Close();

    EXPECT_FALSE(Window().startSlot());
    auto* notice = FindShownWindow<QMessageBox>();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->text().contains("too slow"));
    notice->close();
    Settle();

    Open();
    Choose({"Clear"});
    Close();
    EXPECT_EQ(Capture()->GetCaptureSettings().mDigitalSampleRateHz, 5'000'000u);
}

TEST_F(DeviceSettingsTest, TheLedTakesItsChoicesAndACancelledColourChangesNothing)
{
    const auto configuration = Window().GetDataFacade()->GetDeviceConfigurationById(Device(DeviceType::Vorsk16));
    Open();
    Choose({"Vorsk16"});
    Click(*mPopover->findChild<QWidget*>("device-settings"));
    Choose({"Dim"});
    EXPECT_EQ(configuration->GetVorsk16LedBehavior(), LedBehavior::Dim);
    EXPECT_FALSE(FindShownWindow<LedPopover>());

    for (const bool accept : {true, false}) {
        WhenModalOpens([accept](QWidget& dialog) {
            static_cast<QColorDialog&>(dialog).setCurrentColor(accept ? QColor(1, 2, 3) : QColor(4, 5, 6));
            ClickButton(dialog, accept ? "OK" : "Cancel");
        });
        emit mPopover->findChild<ProductSelector*>()->SetCustomColor();

        std::array<std::uint8_t, 3> color{};
        configuration->GetLedColor(color[0], color[1], color[2]);
        EXPECT_THAT(color, ElementsAre(1, 2, 3));
        ASSERT_TRUE(mPopover && mPopover->isVisible());
    }
}
