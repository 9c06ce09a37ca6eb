#include "app/automation/ClientBudget.h"
#include "app/automation/CommandBuffer.h"
#include "app/capture_view/StartButton.h"
#include "foundation/NumberFormatting.h"
#include "foundation/ThreadStart.h"
#include "foundation/debug/RecentLines.h"
#include "support/app/WindowTest.h"
#include "support/core/RefusedAllocation.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/platform/ScratchFolder.h"
#include "ui/analysis/data_export/ExportProgressDialog.h"
#include "ui/dialogs/capture/CaptureFailureDialog.h"
#include "ui/dialogs/capture/ProgressDialog.h"
#include "ui/dialogs/device_setup/DeviceSettingsPopover.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace {

using namespace std::string_literals;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

class AutomationServerTest : public WindowTest {
protected:
    AutomationServerTest() : mPort(EnableAutomationServer()), mFolder(ScratchFolder())
    {
        OpenWindow();
        mClient = std::make_unique<AutomationClient>(mPort);
    }

    std::string Ask(const std::string& command) { return mClient->Ask(command); }

    // Those that would all succeed on a tab with samples and an analyzer, were the window not busy. Asked by a client
    // none of whose own commands is under way, as those that follow one wait for it.
    void ExpectChangesRefused(AutomationClient& client)
    {
        const std::string length = client.Ask("GET_NUM_SAMPLES");
        for (const std::string& command :
             {"CAPTURE"s, "CAPTURE_TO_FILE," + mFolder + "/x", "SAVE_TO_FILE," + mFolder + "/x",
              "LOAD_FROM_FILE," + mFolder + "/saved.vorskdata", "EXPORT_ALL_MATLAB," + mFolder + "/x",
              "EXPORT_ANALYZER,1," + mFolder + "/x", "SET_CAPTURE_SECONDS,7"s, "SET_SAMPLE_RATE,2000000"s})
            EXPECT_EQ(client.Ask(command), "NAK") << command;
        EXPECT_THAT(length, testing::EndsWith("\nACK"));
        EXPECT_EQ(client.Ask("GET_NUM_SAMPLES"), length);
    }

    std::string ShownNotices() const
    {
        std::string texts;
        for (const QMessageBox* box : Window().findChildren<QMessageBox*>())
            texts += box->isVisible() ? box->text().toStdString() + "\n" : "";
        return texts;
    }

    const std::uint16_t mPort;
    const std::string mFolder;
    std::unique_ptr<AutomationClient> mClient;
};

// The window as it is before any device has been reported: the report waits for as long as the test holds it.
class BeforeTheFirstDeviceTest : public WindowTest {
protected:
    struct ReportHolder : QObject {
        bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::MetaCall; }
    };

    BeforeTheFirstDeviceTest() : mPort(EnableAutomationServer())
    {
        CreateWindow();
        Window().installEventFilter(&mHolder);
    }

    ReportHolder mHolder;
    const std::uint16_t mPort;
};

// Among the lines logged since the last look.
bool LogShows(const std::string& text)
{
    bool found = false;
    RecentLines::Instance().Take([&](std::string_view line) { found = found || line.find(text) != line.npos; });
    return found;
}

const HandMadeCapture kSerialBytes{.mSampleCount = 100'000, .mSignals = {PeriodicSignal(1000, 104, 100, 1)}};

} // namespace

std::vector<std::string> Commands(CommandBatch batch)
{
    std::vector<std::string> commands;
    while (!batch.IsEmpty())
        commands.push_back(batch.TakeFirst());
    return commands;
}

TEST(CommandBufferTest, ACommandBeyondTheLimitIsDroppedWhole)
{
    CommandBuffer buffer;
    const std::string longest(CommandBuffer::kLongestCommand, 'a');
    EXPECT_THAT(Commands(buffer.Append(longest + '\0' + longest)), testing::ElementsAre(longest));
    EXPECT_THAT(Commands(buffer.Append("b")), testing::IsEmpty());
    EXPECT_EQ(buffer.HeldSize(), 0u) << "what it dropped it still holds";
    EXPECT_THAT(Commands(buffer.Append("CAPTURE\0next\0"s)), testing::ElementsAre("", "next"));
}

TEST(CommandBufferTest, ABatchHoldsOnlyTheBytesOfItsCommandsAndTakesEarlierOnesFirst)
{
    CommandBuffer buffer;
    CommandBatch later = buffer.Append(std::string(1000, '\0') + "c\0d"s);
    EXPECT_EQ(later.Size(), 1002u);
    EXPECT_EQ(buffer.UnfinishedSize(), 1u);
    later.Prepend(buffer.Append("\0a\0b\0"s));
    EXPECT_EQ(later.TakeFirst(), "d");
    EXPECT_EQ(later.TakeFirst(), "a");
    CommandBatch earlier = buffer.Append("x\0y\0"s);
    earlier.TakeFirst();
    later.Prepend(std::move(earlier));
    const std::vector<std::string> rest = Commands(std::move(later));
    ASSERT_EQ(rest.size(), 1003u);
    EXPECT_THAT(std::vector(rest.begin(), rest.begin() + 2), testing::ElementsAre("y", "b"));
    EXPECT_EQ(rest.back(), "c");
}

// And only while all together are past it by no more than such a share: otherwise each newcomer among clients that
// never drain would take a share of a budget spent already, and the shares would add up without bound.
TEST(ClientBudgetTest, PastTheBudgetOnlyThoseThatHoldLessThanAnEvenShareAreRead)
{
    constexpr qint64 kBudget = ClientBudget::kMostHeldBytes;
    constexpr qint64 kShare = kBudget / 100;
    const struct {
        qint64 held, total;
        int holders;
        bool mayRead;
    } cases[] = {
        {kBudget, kBudget, 1, true},
        {kBudget / 2, kBudget + 1, 2, false},
        {kBudget / 2 - 1, kBudget + 1, 2, true},
        {0, 100 * kBudget, 100, true},
        {kShare, 2 * kBudget, 100, false},
        {1, kBudget + kShare, 100, true},
        {1, kBudget + kShare + 1, 100, false},
        {1, 100 * kBudget, 100, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(ClientBudget::MayRead(each.held, each.total, each.holders), each.mayRead)
            << each.held << " of " << each.total << " among " << each.holders;
}

// Past the budget, with every holder above its even share, none may read by the rule above; so that what they hold
// drains, one of those that wait with something to do has a turn, and once its turn is over, the next does. A turn is
// over once its share has been read and run, whether its replies have gone or not, or once it has lasted too long;
// the next comes only while the replies go where they are taken.
TEST(ClientBudgetTest, PastTheBudgetOneThatWaitsWithSomethingToDoAlwaysHasTheNextTurn)
{
    constexpr qint64 kBudget = ClientBudget::kMostHeldBytes;
    for (const qint64 held : {kBudget / 50, kBudget / 2})
        EXPECT_FALSE(ClientBudget::MayRead(held, 100 * held, 100)) << held;

    using Waiter = ClientBudget::Waiter;
    using Turn = ClientBudget::Turn;
    const Waiter working{.mIsOverLimits = false, .mHasWork = true};
    const Waiter idle{.mIsOverLimits = false, .mHasWork = false};
    const Waiter awaitingReplies{.mIsOverLimits = true, .mHasWork = true};
    const Turn none{.mIsHeld = false, .mIsUsed = false, .mIsPastItsTime = false};
    const Turn used{.mIsHeld = true, .mIsUsed = true, .mIsPastItsTime = false};
    const Turn running{.mIsHeld = true, .mIsUsed = false, .mIsPastItsTime = false};
    const Turn runningTooLong{.mIsHeld = true, .mIsUsed = false, .mIsPastItsTime = true};
    const struct {
        const char* state;
        std::vector<Waiter> waiting;
        Turn turn;
        bool areRepliesTaken;
        std::optional<std::size_t> next;
    } cases[] = {
        {"every holder above its share, each with work", {working, working, working}, none, true, 0},
        {"before them, some that are idle or wait for their replies", {idle, awaitingReplies, working}, none, true, 2},
        {"a holder that never reads its replies, once its share has run", {working}, used, true, 0},
        {"a holder whose command has stayed too long in a dialog", {working}, runningTooLong, true, 0},
        {"a holder whose share has not yet run", {working, working}, running, true, std::nullopt},
        {"the replies wait on the connection that takes them", {working}, used, false, std::nullopt},
        {"all idle: nobody is given turns for nothing", {idle, idle}, none, true, std::nullopt},
        {"all wait for their clients to take their replies", {awaitingReplies}, none, true, std::nullopt},
        {"nobody waits", {}, used, true, std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(ClientBudget::NextTurn(each.waiting, each.turn, each.areRepliesTaken), each.next) << each.state;
}

TEST_F(AutomationServerTest, ChecksFieldsAndValues)
{
    const std::pair<std::string, std::string> script[] = {
        {"SET_SAMPLE_RATE, 8000000,ignored", "ACK"},
        {"SET_SAMPLE_RATE,8000001", "NAK"},
        {"SET_SAMPLE_RATE,4000000,0,0", "NAK"},
        {"SET_CAPTURE_SECONDS,2", "ACK"},
        {"SET_CAPTURE_SECONDS,0.001", "NAK"},
        {"SET_CAPTURE_SECONDS,nan", "NAK"},
        {"SET_CAPTURE_SECONDS,inf", "NAK"},
        {"SET_CAPTURE_SECONDS,1e13", "NAK"},
        {"SET_CAPTURE_SECONDS,long", "NAK"},
        {"SET_CAPTURE_SECONDS", "NAK"},
        {"SET_NUM_SAMPLES,1000", "NAK"},
        {"GET_NUM_SAMPLES,", "NAK"},
        {"GET_NUM_SAMPLES", "16000000\nACK"},
        {"SET_CAPTURE_PRETRIGGER_BUFFER_SIZE,10000000", "ACK"},
        {"SET_CAPTURE_PRETRIGGER_BUFFER_SIZE,2000000", "NAK"},
        {"SET_CAPTURE_PRETRIGGER_BUFFER_SIZE,100000000", "NAK"},
        {"GET_CAPTURE_PRETRIGGER_BUFFER_SIZE", "10000000\nACK"},
        {"GET_ANALYZERS", "ACK"},
        {"CAPTURE_TO_FILE,relative.vorskdata", "NAK"},
        {"CAPTURE_TO_FILE," + mFolder + "/missing/x", "NAK"},
        {"SAVE_TO_FILE," + mFolder + "/x", "NAK"},
        {"LOAD_FROM_FILE," + mFolder + "/x.vorskdata", "NAK"},
        {"EXPORT_ALL_MATLAB," + mFolder + "/x", "NAK"},
        {"EXPORT_ANALYZER,1," + mFolder + "/x", "NAK"},
    };
    for (const auto& [command, reply] : script)
        EXPECT_EQ(Ask(command), reply) << command;
    EXPECT_FALSE(ShownSession());
    EXPECT_THAT(FileNamesIn(mFolder), testing::IsEmpty());
}

TEST_F(AutomationServerTest, AFailureIsShownAndAnsweredWithoutHoldingUpLaterCommands)
{
    std::filesystem::create_directory(mFolder + "/taken.mat");
    EXPECT_EQ(Ask("CAPTURE_TO_FILE," + mFolder + "/taken.mat"), "NAK");
    EXPECT_EQ(Ask("SAVE_TO_FILE," + mFolder + "/taken.mat"), "NAK");
    EXPECT_EQ(Ask("EXPORT_ALL_MATLAB," + mFolder + "/taken"), "NAK");
    EXPECT_THAT(ShownNotices(), HasSubstr("export to " + mFolder + "/taken.mat failed"));

    for (const std::string name :
         {"a.vorskdata", "a.vorsksettings", "a.vorsksession", "a.brelix_intermediate", "a.txt"}) {
        WriteWholeFile(mFolder + "/" + name, "junk");
        EXPECT_EQ(Ask("LOAD_FROM_FILE," + mFolder + "/" + name), "NAK") << name;
    }
    EXPECT_THAT(ShownNotices(), HasSubstr("unable to load"));

    const std::string notices = ShownNotices();
    EXPECT_EQ(Ask("SAVE_TO_FILE," + mFolder + "/taken.mat"), "NAK");
    EXPECT_EQ(ShownNotices().size(), notices.size()) << "a repeated failure leaves one box";
    EXPECT_EQ(Ask("CAPTURE_TO_FILE," + mFolder + "/good.vorskdata"), "ACK");
}

// The refusal is this test program's own allocator's: it refuses the first whole chunk of samples that the load reads.
TEST_F(AutomationServerTest, AFileRefusedMemoryIsAnsweredWithNakAndNamedAsNotDamagedWithWhatItNeeds)
{
    OpenTab({.mSampleCount = 20'000'000, .mSignals = {RandomSignal(46, 1, 100, 20'000'000)}});
    const std::string path = mFolder + "/long.vorskdata";
    ASSERT_TRUE(Window().SaveFile(path).mSucceeded);
    const std::uint32_t shown = ShownSession()->GetSessionId();
    // To the end of the program, for the threads that allocate meanwhile and may still look at it once it was met.
    static const std::string thread = CurrentThreadName();
    static Refusal refusal{thread.c_str(), 32 << 10, 32 << 10};

    RefuseAllocation(refusal);
    EXPECT_EQ(Ask("LOAD_FROM_FILE," + path), "NAK");
    EXPECT_FALSE(IsRefusalPending());
    const std::string needed = GetFormattedNumber(static_cast<double>(std::filesystem::file_size(path)), "B", true, 2);
    EXPECT_THAT(ShownNotices(), AllOf(HasSubstr("ran out of memory while opening \"long.vorskdata\""),
                                      HasSubstr("not damaged"), HasSubstr("at least " + needed + " of memory")));
    EXPECT_THAT(ShownNotices(), Not(HasSubstr("newer version")));
    EXPECT_EQ(ShownSession()->GetSessionId(), shown);

    EXPECT_EQ(Ask("LOAD_FROM_FILE," + path), "ACK");
    EXPECT_EQ(ShownSession()->GetSessionId(), shown + 1);
}

TEST_F(AutomationServerTest, APathThatNamesNoFileAsGivenIsRefused)
{
    OpenTab(kSerialBytes);
    AddAnalyzer("Async Serial", {0});
    for (const std::string& command :
         {"SAVE_TO_FILE," + mFolder + "/bad\xff.vorskdata", "CAPTURE_TO_FILE," + mFolder + "/bad\xc3(.vorskdata",
          "EXPORT_ANALYZER,1," + mFolder + "/bad\xff.csv", "EXPORT_ALL_MATLAB,"s, "EXPORT_ALL_MATLAB, "s,
          "EXPORT_ALL_MATLAB," + mFolder + "/"})
        EXPECT_EQ(Ask(command), "NAK") << command;
    // A last part of "." or ".." names a folder, to which MATLAB's extension would add a hidden name.
    std::filesystem::create_directory(mFolder + "/sub");
    for (const std::string& command :
         {"SAVE_TO_FILE,"s, "CAPTURE_TO_FILE,"s, "EXPORT_ANALYZER,1,"s, "EXPORT_ALL_MATLAB,"s, "LOAD_FROM_FILE,"s}) {
        for (const std::string& path : {"."s, ".."s, mFolder + "/sub/.", mFolder + "/sub/..", " " + mFolder + "/. "})
            EXPECT_EQ(Ask(command + path), "NAK") << command << path;
    }
    for (const char* hidden : {".mat", "..mat", "...mat"})
        EXPECT_FALSE(std::filesystem::exists(hidden)) << hidden;
    std::filesystem::remove(mFolder + "/sub");
    EXPECT_THAT(FileNamesIn(mFolder), testing::IsEmpty());

    EXPECT_EQ(Ask("SAVE_TO_FILE," + mFolder + "/gr\xc3\xbcn.vorskdata"), "ACK");
    EXPECT_THAT(FileNamesIn(mFolder), testing::ElementsAre("gr\xc3\xbcn.vorskdata"));
}

TEST_F(AutomationServerTest, NothingChangesUnderACaptureOrADialog)
{
    OpenTab(kSerialBytes);
    AddAnalyzer("Async Serial", {0});
    ASSERT_EQ(Ask("SAVE_TO_FILE," + mFolder + "/saved.vorskdata"), "ACK");
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ExpectChangesRefused(*mClient);
    dialog.close();

    // The query that follows the capture waits for it, while another client is answered at once.
    ASSERT_EQ(Ask("SET_CAPTURE_SECONDS,1000"), "ACK");
    mClient->Send("CAPTURE_TO_FILE," + mFolder + "/x\0GET_NUM_SAMPLES\0"s);
    ASSERT_TRUE(RunUntil([this] { return Window().IsCollecting(); }));
    AutomationClient other(mPort);
    const std::string length = other.Ask("GET_NUM_SAMPLES");
    ExpectChangesRefused(other);
    FindShownWindow<ProgressDialog>()->Abort();
    // The newest connection takes the replies.
    EXPECT_EQ(other.Receive(3 + length.size()), "NAK" + length);
    EXPECT_THAT(FileNamesIn(mFolder), testing::ElementsAre("saved.vorskdata"));
}

TEST_F(AutomationServerTest, NeitherAnOpenPopoverNorADeviceMessageGetsInAScriptsWay)
{
    Click(*Display().GetStartButton()->GetSettingsPart());
    ASSERT_TRUE(FindShownWindow<DeviceSettingsPopover>());
    emit Window().GetDataFacade()->DeviceMessageSignal("Unable to open the device.");
    ASSERT_TRUE(RunUntil([this] { return !ShownNotices().empty(); }));

    ASSERT_EQ(Ask("SET_SAMPLE_RATE,2000000"), "ACK");
    ASSERT_EQ(Ask("CAPTURE"), "ACK");
    EXPECT_EQ(ShownSession()->GetCaptureSettings().mDigitalSampleRateHz, 2'000'000u);
}

TEST_F(AutomationServerTest, ACaptureThatDoesNotStartLeavesNothingPending)
{
    AddAnalyzer("I2C", {0, 1});
    ASSERT_EQ(Ask("SET_SAMPLE_RATE,100000"), "ACK");
    WhenModalOpens([](QWidget& question) { question.close(); });
    EXPECT_EQ(Ask("CAPTURE_TO_FILE," + mFolder + "/x"), "NAK");

    ASSERT_EQ(Ask("SET_SAMPLE_RATE,1000000"), "ACK");
    ShowAndActivate(Window());
    Capture();
    EXPECT_EQ(Ask("GET_ANALYZERS"), "I2C, 1\nACK");
    EXPECT_THAT(FileNamesIn(mFolder), testing::IsEmpty());
}

// What the client sends while its command waits for the user is read only once the question has closed.
TEST_F(AutomationServerTest, ACommandThatWaitsForAQuestionHoldsItsClientsNextCommandsButNoOtherClients)
{
    AddAnalyzer("I2C", {0, 1});
    ASSERT_EQ(Ask("SET_SAMPLE_RATE,100000"), "ACK");
    AutomationClient other(mPort);
    const std::string rate = other.Ask("GET_SAMPLE_RATE");
    WhenModalOpens([&](QWidget& question) {
        mClient->Send("SET_SAMPLE_RATE,1000000\0GET_SAMPLE_RATE\0"s);
        EXPECT_EQ(other.Ask("GET_SAMPLE_RATE"), rate);
        EXPECT_EQ(other.Ask("SET_SAMPLE_RATE,1000000"), "NAK");
        EXPECT_EQ(other.Ask("GET_SAMPLE_RATE"), rate);
        question.close();
    });
    mClient->Send("CAPTURE\0"s);
    const std::string replies = "NAKACK1000000\n0\nACK";
    EXPECT_EQ(other.Receive(replies.size()), replies);
}

TEST_F(AutomationServerTest, ACaptureWhoseThreadsAreRefusedIsAnsweredWithNakAndTheNextOneRuns)
{
    ASSERT_EQ(Ask("SET_CAPTURE_SECONDS,0.01"), "ACK");
    std::optional<ThreadStartRefusal> refusal(std::in_place);
    std::string told;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (CaptureFailureDialog* notice = FindShownWindow<CaptureFailureDialog>()) {
            answer.stop();
            for (const QLabel* label : notice->findChildren<QLabel*>())
                told += label->text().toStdString();
            notice->findChild<QPushButton*>()->click();
        }
    });
    answer.start(1);
    EXPECT_EQ(Ask("CAPTURE"), "NAK");
    EXPECT_THAT(told, HasSubstr("Could not start"));

    refusal.reset();
    EXPECT_EQ(Ask("CAPTURE"), "ACK");
}

// The pipe takes only the start of the file, and its reader never reads, so the export waits until it is cancelled.
TEST_F(AutomationServerTest, QueriesAreAnsweredDuringAnExportAndACancelledOneIsRefused)
{
    OpenTab({.mSampleCount = 10'000'000, .mSignals = {PeriodicSignal(1000, 104, 50'000, 1)}});
    const std::string pipe = mFolder + "/pipe.mat";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    AutomationClient other(mPort);
    WhenModalOpens([&](QWidget& dialog) {
        ExpectChangesRefused(other);
        ClickButton(dialog, "Cancel");
    });
    mClient->Send("EXPORT_ALL_MATLAB," + pipe + "\0GET_ANALYZERS\0"s);
    EXPECT_EQ(other.Receive(6), "NAKACK");
    close(reader);
}

// A save waits on such a pipe as the export does, behind its progress window, and so does the save of a capture.
TEST_F(AutomationServerTest, QueriesAreAnsweredDuringASaveToAPipeAndACancelledOneIsRefused)
{
    OpenTab({.mSampleCount = 10'000'000, .mSignals = {PeriodicSignal(1000, 104, 50'000, 1)}});
    const std::string pipe = mFolder + "/pipe.vorskdata";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETPIPE_SZ, 4096);

    // The asking connection waits for its save; another one is answered meanwhile, and takes the replies.
    AutomationClient other(mPort);
    WhenModalOpens([&](QWidget& dialog) {
        ExpectChangesRefused(other);
        ClickButton(dialog, "Cancel");
    });
    mClient->Send("SAVE_TO_FILE," + pipe + "\0GET_ANALYZERS\0"s);
    EXPECT_EQ(other.Receive(6), "NAKACK");

    char block[65536];
    while (read(reader, block, sizeof block) > 0) {
    }
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (auto* dialog = FindShownWindow<ExportProgressDialog>()) {
            cancel.stop();
            ClickButton(*dialog, "Cancel");
        }
    });
    cancel.start(1);
    ASSERT_EQ(other.Ask("SET_CAPTURE_SECONDS,0.5"), "ACK");
    EXPECT_EQ(other.Ask("CAPTURE_TO_FILE," + pipe), "NAK");
    EXPECT_TRUE(ShownSession()) << "the capture stays in its tab";
    close(reader);
}

// A cancel that comes once the file is in its place is too late, and the user is told so.
TEST_F(AutomationServerTest, ACancelOnceTheFileIsInPlaceIsAnsweredAsACompletedExport)
{
    OpenTab(kSerialBytes);
    // The export would be seen to end before the cancel, unless the dialog is kept from seeing that.
    struct TimerBlocker : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            return event->type() == QEvent::Timer && qobject_cast<ExportProgressDialog*>(watched);
        }
    } blocker;
    qApp->installEventFilter(&blocker);

    const std::string path = mFolder + "/x.mat";
    WhenModalOpens([&](QWidget& dialog) {
        ASSERT_TRUE(RunUntil([&path] { return std::filesystem::exists(path); }));
        ClickButton(dialog, "Cancel");
        // The dialog waits until it sees the end of the export.
        qApp->removeEventFilter(&blocker);
    });
    mClient->Send("EXPORT_ALL_MATLAB," + path + "\0"s);
    EXPECT_EQ(mClient->Receive(3), "ACK");
    const auto* notice = FindShownWindow<QMessageBox>();
    ASSERT_NE(notice, nullptr);
    EXPECT_THAT(notice->text().toStdString(), HasSubstr("had already completed"));
}

TEST_F(AutomationServerTest, OnlyWhatAnAnalyzerExportWroteIsSentBack)
{
    OpenTab({.mSampleCount = 60'000'000, .mSignals = {PeriodicSignal(1000, 104, 500'000, 1)}});
    const std::string path = mFolder + "/frames.csv";
    WriteWholeFile(path, "secret");
    const std::uint32_t neverRun = Api().AddAnalyzer("SPI");
    EXPECT_EQ(Ask("EXPORT_ANALYZER," + std::to_string(neverRun) + "," + path + ",send"), "NAK");

    const std::string command = "EXPORT_ANALYZER, " + std::to_string(AddAnalyzer("Async Serial", {0})) + " ,";
    EXPECT_EQ(Ask(command + "/proc/self/environ,send"), "NAK");
    EXPECT_EQ(Ask(command + "/dev/zero,send"), "NAK");

    // Many blocks long, and the reply to the next command must not overtake it.
    mClient->Send(command + path + ",send\0GET_INPUTS\0"s);
    ASSERT_TRUE(RunUntil([&] { return std::filesystem::file_size(path) > 1'000'000; }));
    const std::string expected = ReadWholeFile(path) + "ACKNAK";
    EXPECT_TRUE(mClient->Receive(expected.size()) == expected);
}

TEST_F(AutomationServerTest, RepliesGoToTheNewestConnection)
{
    auto newer = std::make_unique<AutomationClient>(mPort);
    ASSERT_EQ(newer->Ask("GET_ANALYZERS"), "ACK");
    mClient->Send("GET_INPUTS\0"s);
    EXPECT_EQ(newer->Receive(), "NAK");
}

TEST_F(AutomationServerTest, AFloodOnOneConnectionHoldsUpAnotherForAFewTurnsAndRunsOnAfterItsClientLeft)
{
    auto newer = std::make_unique<AutomationClient>(mPort);
    const std::string answer = newer->Ask("GET_NUM_SAMPLES");
    constexpr std::size_t kFlood = 10'000;
    mClient->Send(std::string(kFlood, '\0'));
    mClient.reset();
    newer->Send("GET_NUM_SAMPLES\0"s);

    const std::string received = newer->Receive(3 * kFlood + answer.size());
    const std::size_t own = received.find(answer);
    ASSERT_NE(own, std::string::npos);
    EXPECT_LT(own, 3 * kFlood / 10) << "the flood went first";
    EXPECT_EQ(received.size(), 3 * kFlood + answer.size());
    EXPECT_EQ(std::ranges::count(received, 'N'), kFlood);
}

TEST_F(AutomationServerTest, FollowsTheSettings)
{
    Window().FollowSocketServerSettings();
    EXPECT_EQ(Ask("GET_ANALYZERS"), "ACK");

    const std::uint16_t port = EnableAutomationServer();
    QTcpServer rival;
    ASSERT_TRUE(rival.listen(QHostAddress::AnyIPv4, port));
    Window().FollowSocketServerSettings();
    EXPECT_TRUE(LogShows("Socket server could not listen on port " + std::to_string(port)));
    EXPECT_TRUE(RunUntil([this] { return !mClient->IsConnected(); }));

    rival.close();
    Window().FollowSocketServerSettings();
    AutomationClient client(port);
    EXPECT_EQ(client.Ask("GET_ANALYZERS"), "ACK");

    Settings::GetInstance().SetEnableSocketServer(false);
    Window().FollowSocketServerSettings();
    EXPECT_TRUE(RunUntil([&] { return !client.IsConnected(); }));
    EXPECT_TRUE(rival.listen(QHostAddress::AnyIPv4, port));
}

TEST_F(BeforeTheFirstDeviceTest, OnlyQueriesAreAnswered)
{
    AutomationClient client(mPort);
    const std::string length = client.Ask("GET_NUM_SAMPLES");
    EXPECT_THAT(length, testing::EndsWith("\nACK"));
    const std::string folder = ScratchFolder();
    for (const std::string& command :
         {"SET_SAMPLE_RATE,1000000"s, "SET_CAPTURE_SECONDS,2"s, "SET_CAPTURE_PRETRIGGER_BUFFER_SIZE,1000000"s,
          "CAPTURE"s, "CAPTURE_TO_FILE," + folder + "/x.vorskdata"})
        EXPECT_EQ(client.Ask(command), "NAK") << command;
    EXPECT_EQ(client.Ask("GET_NUM_SAMPLES"), length);
    EXPECT_EQ(client.Ask("GET_ANALYZERS"), "ACK");
    EXPECT_FALSE(Window().GetPrimaryDisplay());
    EXPECT_THAT(FileNamesIn(folder), testing::Not(testing::Contains("x.vorskdata")));
}
