// Works the whole window at random. The sanitizers, the fatal-error routine and the watchdog are the judges.
//   VORSK_RANDOM_SEED, VORSK_RANDOM_EVENTS  another or a longer run
//   VORSK_RANDOM_TRACE                      prints each event before it happens
// A seed fixes the choices but not the timing of the threads, so a fault may take some runs to show again.

#include "Junk.h"
#include "RandomUser.h"

#include "support/app/MenuTest.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/platform/ScratchFolder.h"
#include "ui/annotations/AnnotationsStack.h"
#include "ui/waveform/graph/DigitalGraph.h"

#include <QDir>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kShortRunEvents = 300;
constexpr std::uint64_t kMostSamples = 400'000;
// No dialog withstands so much random input unless it cannot be left.
constexpr int kMostEventsInDialogs = 3000;

// A run of this length that misses one of these has lost its way.
constexpr int kThoroughRunEvents = 20'000;
// clang-format off
constexpr const char* kAreas[] = {
    "DigitalGraph", "ChannelSettingsPopover", "TriggerPopover", "StandardTab", "MenuPopover", "ProgressDialog",
    "PreferencesDialog", "AnalyzerSettingsDialog", "AnalyzerWidget", "ProtocolSearchResultView", "SearchSettingsMenu",
    "TimingMarkerAnnotationWidget", "MeasurementAnnotationWidget", "BookmarkWidget", "DeviceSettingsPopover",
    "DataExportWizard", "QFileDialog", "QMessageBox", "reply ACK", "reply NAK"};
// clang-format on

int NumberFromEnvironment(const char* name, int fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

// Aborts the thread that made it, so that the stack shows where it hangs, unless it is fed in time.
class Watchdog {
public:
    void Feed() { mIsFed = true; }

private:
    void Watch(const std::stop_token& stop)
    {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any wakeUp;
        while (!wakeUp.wait_for(lock, stop, 120s, [&] { return stop.stop_requested(); })) {
            if (!mIsFed.exchange(false)) {
                std::cerr << "The event loop hangs." << std::endl;
                pthread_kill(mWatched, SIGABRT);
            }
        }
    }

    std::atomic<bool> mIsFed = false;
    const pthread_t mWatched = pthread_self();
    std::jthread mThread{std::bind_front(&Watchdog::Watch, this)};
};

class RandomInputTest : public MenuTest {
protected:
    RandomInputTest()
    {
        QDir::setCurrent(mFiles.GetFolder());
        Settings& settings = Settings::GetInstance();
        settings.SetDefaultSaveAsPath(mFiles.GetFolder().toStdString());
        settings.SetEnableProtocolSearch(true);
        settings.SetWindowGeometry({.mX = 0, .mY = 0, .mWidth = 780, .mHeight = 700});
        settings.SetSavedAnalyzers(
            {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=115200;", .mClientName = ""}});
    }

    // Chance alone would take long to build up so much.
    void MakeAnnotatedFile()
    {
        OpenWindow();
        AddAnalyzer("I2C", {2, 3});
        Capture();
        AnnotationsStack& stack = *Display().findChild<AnnotationsStack*>();
        const auto clickAt = [this](int x) { Click(*Row(0).mGraph, QPoint(x, 10)); };
        stack.AddTimingMarkerAnnotation();
        clickAt(30);
        clickAt(200);
        stack.AddMeasurementAnnotation();
        clickAt(60);
        clickAt(150);
        ASSERT_TRUE(Window().SaveFile(mFiles.GetAnnotatedPath().toStdString()).mSucceeded);
        CloseWindow();
    }

    // Runs the program until the user closes it or has had enough.
    void RunProgram()
    {
        OpenWindow();
        EXPECT_TRUE(Window().OpenFile(mFiles.GetAnnotatedPath().toStdString()).mSucceeded);
        {
            QObject run;
            ScheduleStep(run);
            QApplication::exec();
        }
        KeepHarmless();
        CloseWindow();
    }

    const int mSeed = NumberFromEnvironment("VORSK_RANDOM_SEED", 1);
    const int mEventGoal = NumberFromEnvironment("VORSK_RANDOM_EVENTS", kShortRunEvents);
    const std::uint16_t mPort = EnableAutomationServer();
    const JunkFiles mFiles{QString::fromStdString(ScratchFolder() / "files")};
    RandomUser mUser{static_cast<std::uint32_t>(mSeed), mFiles, mPort};

private:
    // The next step is scheduled before this one is taken, which may not return until a dialog has been closed.
    void ScheduleStep(QObject& run)
    {
        // A capture must have a chance to end before it is stopped.
        QTimer::singleShot(Window().IsCollecting() ? 20ms : 0ms, Qt::PreciseTimer, &run, [this, &run] {
            if (mUser.GetEventCount() >= mEventGoal || IsTrapped())
                return QCoreApplication::exit();
            ScheduleStep(run);
            TakeStep();
        });
    }

    void TakeStep()
    {
        mWatchdog.Feed();
        KeepHarmless();
        if (Window().isMinimized())
            Window().showNormal();
        mUser.Act(Window());
    }

    // Takes back the settings that would make captures large, load foreign code or lose the script its server.
    void KeepHarmless()
    {
        Settings& settings = Settings::GetInstance();
        if (settings.GetCaptureNumSamples() > kMostSamples)
            settings.SetSampleTime(0.9 * kMostSamples / std::max(settings.GetCaptureDigitalSampleRateHz(), 1u), 1);
        settings.SetDeveloperAnalyzerFolder("");
        settings.SetEnableSocketServer(true);
        settings.SetTcpSocketServerPort(mPort);
        Window().FollowSocketServerSettings();
    }

    bool IsTrapped()
    {
        const QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            mLastFreeEvent = mUser.GetEventCount();
        if (mUser.GetEventCount() - mLastFreeEvent < kMostEventsInDialogs)
            return false;
        ADD_FAILURE() << "there is no way out of a " << dialog->metaObject()->className();
        return true;
    }

    Watchdog mWatchdog;
    int mLastFreeEvent = 0;
};

} // namespace

TEST_F(RandomInputTest, NothingBreaksAndWhatWasSavedOpens)
{
    MakeAnnotatedFile();
    int runs = 0;
    for (; mUser.GetEventCount() < mEventGoal && !HasFailure(); ++runs)
        RunProgram();

    OpenWindow();
    for (const QString& path : mFiles.GetSessionPaths())
        EXPECT_TRUE(!QFileInfo::exists(path) || Window().OpenFile(path.toStdString()).mSucceeded) << qPrintable(path);

    std::cout << "Seed " << mSeed << ": " << mUser.GetEventCount() << " events in " << runs << " runs\n";
    if (mEventGoal == kShortRunEvents)
        return;
    std::map<std::string, int> tally = mUser.GetTally();
    for (const auto& [name, count] : tally)
        std::cout << "  " << name << ": " << count << '\n';
    for (const char* area : kAreas)
        EXPECT_TRUE(mEventGoal < kThoroughRunEvents || tally[area] > 0) << area << " was never reached";
}
