#include "acquisition/storage/ProgressManagerImplementation.h"
#include "core/session/ServerSession.h"
#include "foundation/ThreadStart.h"
#include "foundation/settings/DeviceSettings.h"
#include "support/app/WindowTest.h"
#include "ui/dialogs/capture/CaptureFailureDialog.h"
#include "ui/dialogs/capture/ProgressDialog.h"
#include "ui/dialogs/capture/SampleRateErrorDialog.h"

#include <vorsk/AnalyzerSettingInterface.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

class CaptureControlTest : public WindowTest {
protected:
    enum class Phase { WaitingForTrigger, Sampling };

    CaptureControlTest() { OpenWindow(); }

    // Starts a capture that stays in that phase.
    ProgressDialog& StartEndlessCapture(Phase phase)
    {
        auto trigger = std::make_shared<TriggerSettings>();
        if (phase == Phase::WaitingForTrigger) {
            trigger->setTriggerChannel(Ch(0));
            trigger->setTriggerType(TriggerType::HighPulse);
            trigger->SetPulseWidth(1000, 2000);
        }
        if (ShownSession())
            ShownSession()->SetTriggerSettings(trigger);
        Settings::GetInstance().SetCaptureTriggerSettings(trigger);
        Settings::GetInstance().SetSampleTime(1000, 1);

        EXPECT_TRUE(Window().startSlot());
        ProgressDialog& dialog = *FindShownWindow<ProgressDialog>();
        ShowAndActivate(dialog);
        const QString caption = phase == Phase::Sampling ? "Stop" : "Cancel";
        EXPECT_TRUE(RunUntil([&] {
            return dialog.findChild<QPushButton*>()->text() == caption &&
                   Api().GetCaptureProgress().mSamplesCollected > 0;
        }));
        Settle();
        return dialog;
    }

    SampleRateErrorDialog& BreakCapture()
    {
        Api().ActiveSession()->mProgressManager->SetError();
        EXPECT_TRUE(RunUntil([] { return FindShownWindow<SampleRateErrorDialog>() != nullptr; }));
        return *FindShownWindow<SampleRateErrorDialog>();
    }

    void ExpectEnd(bool kept)
    {
        WaitForCaptureToEnd();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(ShownSession() != nullptr, kept);
        EXPECT_EQ(Api().GetActiveSessionId() != 0, kept);
        if (kept) {
            EXPECT_GT(Api().GetDataSourceNewestSample(), 0u);
        }
    }

    // As the window sees it: a report that lacks the device in the settings.
    void UnplugDevice()
    {
        Settings::GetInstance().SetCaptureDeviceId({999, DeviceType::Vorsk});
        emit Window().GetDataFacade()->ConnectedDevicesChanged();
        QCoreApplication::sendPostedEvents(&Window(), QEvent::MetaCall);
    }

    void ChooseSlowestRate()
    {
        const DeviceId id = Settings::GetInstance().GetCaptureDeviceId();
        const std::shared_ptr<DeviceSettings> device = Window().GetDataFacade()->GetDeviceSettings(id);
        device->SetDigitalOnlyPerformanceOption(device->GetDigitalOnlyPerforamnceOptions().back());
        Window().GetCaptureSetup().ApplyDeviceSettings(id);
    }
};

TEST_F(CaptureControlTest, EveryWayOutOfTheDialogCancelsBeforeTheTriggerAndKeepsTheDataAfterIt)
{
    const std::function<void(ProgressDialog&)> ways[] = {
        [](ProgressDialog& dialog) { Click(*dialog.findChild<QPushButton*>()); },
        [](ProgressDialog&) { TypeKey(Qt::Key_Escape); },
        [](ProgressDialog& dialog) { dialog.close(); },
    };
    for (const auto& leave : ways) {
        for (const Phase phase : {Phase::WaitingForTrigger, Phase::Sampling}) {
            leave(StartEndlessCapture(phase));
            ExpectEnd(phase == Phase::Sampling);
        }
    }
}

TEST_F(CaptureControlTest, ASecondStartIsIgnored)
{
    StartEndlessCapture(Phase::Sampling);
    const std::uint32_t running = Api().GetActiveSessionId();
    EXPECT_FALSE(Window().startSlot());
    EXPECT_EQ(Api().GetActiveSessionId(), running);
    EXPECT_TRUE(Window().IsCollecting());
}

TEST_F(CaptureControlTest, ClosingTheWindowDuringACaptureEndsTheProgramNormally)
{
    StartEndlessCapture(Phase::Sampling);
    QTimer::singleShot(0, &Window(), &QWidget::close);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(Window().IsCollecting());
    CloseWindow();
}

TEST_F(CaptureControlTest, AfterAnErrorTheDataIsKeptOnlyIfTriggeredAndWanted)
{
    const struct {
        Phase mPhase;
        QString mButton;
        bool mKept;
    } cases[] = {
        {Phase::WaitingForTrigger, "OK", false}, {Phase::Sampling, "Discard", false}, {Phase::Sampling, "Keep", true}};
    for (const auto& [phase, button, kept] : cases) {
        StartEndlessCapture(phase);
        EXPECT_TRUE(RunUntil([&] { return Api().GetDataSourceNewestSample() > 0; }));
        ClickButton(BreakCapture(), button);
        ExpectEnd(kept);
    }
}

TEST_F(CaptureControlTest, ACaptureThatCannotStartItsThreadsSaysWhyAndTheNextOneRuns)
{
    Settings::GetInstance().SetSampleTime(1000, 1);
    std::optional<ThreadStartRefusal> refusal(std::in_place);
    ASSERT_TRUE(Window().startSlot());
    ASSERT_TRUE(RunUntil([] { return FindShownWindow<CaptureFailureDialog>() != nullptr; }));
    CaptureFailureDialog& notice = *FindShownWindow<CaptureFailureDialog>();
    const QList<QLabel*> labels = notice.findChildren<QLabel*>();
    EXPECT_TRUE(std::ranges::any_of(labels, [](const QLabel* label) { return label->text().contains("thread"); }));
    ClickButton(notice, notice.findChild<QPushButton*>()->text());
    WaitForCaptureToEnd();

    refusal.reset();
    StartEndlessCapture(Phase::Sampling);
    ClickButton(*FindShownWindow<ProgressDialog>(), "Stop");
    ExpectEnd(true);
}

TEST_F(CaptureControlTest, UnpluggingEndsTheCaptureEvenUnderTheErrorDialog)
{
    const DeviceId first = Settings::GetInstance().GetCaptureDeviceId();
    for (const bool broken : {false, true}) {
        StartEndlessCapture(Phase::Sampling);
        if (broken)
            BreakCapture();
        UnplugDevice();
        ExpectEnd(false);
        EXPECT_EQ(Settings::GetInstance().GetCaptureDeviceId(), first);
    }
}

TEST_F(CaptureControlTest, TheDetailLinkIsRememberedForTheNextCapture)
{
    const auto shownLines = [](const QWidget& dialog) {
        QStringList lines;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().contains(": "))
                lines << label->text().section(':', 0, 0);
        }
        return lines;
    };

    ProgressDialog& dialog = StartEndlessCapture(Phase::Sampling);
    EXPECT_EQ(shownLines(dialog),
              (QStringList{"Digital Samples Collected", "Sample Processing Backlog", "Memory Used"}));
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().contains("Less Detail"))
            Click(*label);
    }
    dialog.close();
    WaitForCaptureToEnd();
    EXPECT_EQ(shownLines(StartEndlessCapture(Phase::Sampling)), QStringList());
}

TEST_F(CaptureControlTest, AnAnalyzerAddedToTheLastCaptureCanRaiseTheRateOfTheNext)
{
    ChooseSlowestRate();
    const std::uint32_t slowest = Capture()->GetDigitalSampleRate();
    const std::uint32_t previous = ShownSession()->GetSessionId();
    AddAnalyzer("I2C", {0, 1});

    WhenModalOpens([](QWidget& notice) { ClickButton(notice, "Cancel"); });
    EXPECT_FALSE(Window().startSlot());
    EXPECT_EQ(ShownSession()->GetSessionId(), previous);

    WhenModalOpens([](QWidget& notice) { emit notice.findChild<QLabel*>()->linkActivated("ignore"); });
    EXPECT_TRUE(Window().startSlot());
    WaitForCaptureToEnd();
    EXPECT_EQ(ShownSession()->GetDigitalSampleRate(), slowest);

    WhenModalOpens([this](QWidget& notice) {
        EXPECT_FALSE(Window().startSlot());
        ClickButton(notice, "Increase Sample Rate");
    });
    EXPECT_TRUE(Window().startSlot());
    WaitForCaptureToEnd();
    EXPECT_EQ(ShownSession()->GetDigitalSampleRate(), 500'000u);
    EXPECT_EQ(Capture()->GetDigitalSampleRate(), 500'000u);
}

TEST_F(CaptureControlTest, NothingStartsIfTheDeviceLeavesWhileTheRateNoticeIsOpen)
{
    Window().GetCaptureSetup().ApplyDeviceSettings(Window().GetDataFacade()->GetConnectedDeviceIds().back());
    Window().ActiveDeviceChanged();
    ChooseSlowestRate();
    AddAnalyzer("Async Serial", {0});
    std::string error;
    for (std::int32_t position = 0; position < Api().GetNumAnalyzerSettingInterfaces(1); ++position) {
        if (auto* bitRate =
                dynamic_cast<AnalyzerSettingInterfaceInteger*>(Api().GetAnalyzerSettingInterface(1, position)))
            bitRate->SetInteger(1'000'000);
    }
    ASSERT_TRUE(Api().ApplyAnalyzerSettings(1, error)) << error;

    WhenModalOpens([this](QWidget& notice) {
        UnplugDevice();
        ClickButton(notice, "Increase Sample Rate");
    });
    EXPECT_FALSE(Window().startSlot());
    EXPECT_EQ(Settings::GetInstance().GetCaptureDigitalSampleRateHz(), 24'000'000u);
}

} // namespace
