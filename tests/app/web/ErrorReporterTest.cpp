#include "app/web/ErrorReporter.h"

#include "app/web/ErrorReports.h"
#include "foundation/Environment.h"
#include "foundation/VorskDebug.h"
#include "support/app/LoopbackWebServer.h"
#include "support/app/MenuTest.h"
#include "support/platform/ScratchFolder.h"

#include <QLabel>
#include <QProcess>
#include <QTextEdit>
#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

constexpr const char* kSend = "Yes, Send Error Report";

class ErrorReporterTest : public WindowTest {
protected:
    ErrorReporterTest()
    {
        mAddresses.mReportUpload = mServer.GetAddress("/report");
        mAddresses.mSupportEmail = "help@example.com";
    }

    ~ErrorReporterTest() override
    {
        for (const std::string& name : FileNamesIn(mFolder))
            std::filesystem::remove(mFolder / name);
    }

    void Offer(const QString& answer)
    {
        WhenModalOpens([answer](QWidget& dialog) { ClickButton(dialog, answer); });
        ErrorReporter::OfferUnsentReports(nullptr, mAddresses);
    }

    // Answers yes, and returns the warning that must follow.
    std::string SendAndReadWarning()
    {
        QString warning;
        CloseNextMessage(warning);
        Offer(kSend);
        return warning.toStdString();
    }

    LoopbackWebServer mServer;
    const std::filesystem::path mFolder = Environment::Instance().GetErrorsPath().path().toStdString();
};

TEST_F(ErrorReporterTest, TheReportOfARealCrashIsSentAtTheNextStartAndOnlyThen)
{
    QProcess program;
    program.start(Environment::Instance().GetExecutablePath().filePath("vorsk"), {"-crashnow"});
    ASSERT_TRUE(program.waitForFinished(120'000));
    const QFileInfoList reports = FindUnsentReports();
    ASSERT_EQ(reports.size(), 2) << "a text and a dump";

    WhenModalOpens([](QWidget& dialog) { ClickButton(dialog, kSend); });
    OpenWindow();

    ASSERT_EQ(mServer.mRequests.size(), 2u);
    const std::string boundary = "--" + std::string(27, '-') + "40913825570261948837150462239";
    const std::string field = boundary + "\r\nContent-Disposition: form-data; name=";
    std::string sent;
    for (int index = 0; index < 2; ++index) {
        const std::string name = reports[index].fileName().toStdString();
        const std::string content = ReadWholeFile(mFolder / ("_" + name));
        EXPECT_THAT(mServer.mRequests[index].mHead.toStdString(), StartsWith("POST /report "));
        EXPECT_EQ(mServer.mRequests[index].mBody.toStdString(),
                  field + "\"version\"\r\n\r\n" + VorskDebug::GetVersionString() + "\r\n" + field +
                      "\"system\"\r\n\r\n" + VorskDebug::GetSystemDescription() + "\r\n" + field +
                      "\"file\";filename=\"" + name + "\"\r\n\r\nContent-type: application/octet-stream\r\n\r\n" +
                      content + "\r\n" + boundary + "--\r\n");
        sent += content;
    }
    EXPECT_THAT(sent, HasSubstr("Crash testing called from the command line"));
    EXPECT_TRUE(FindUnsentReports().isEmpty());
}

TEST_F(ErrorReporterTest, ClosingMarksNothingAndDecliningMarksEverything)
{
    for (const char* name : {"a.txt", "b.dmp", "c.crash", "d.TXT", "_e.txt", ".f.txt"})
        WriteWholeFile(mFolder / name, "report");

    WhenModalOpens([](QWidget& dialog) { dialog.close(); });
    ErrorReporter::OfferUnsentReports(nullptr, mAddresses);
    EXPECT_EQ(FindUnsentReports().size(), 4);

    Offer("No, Don't Send");
    Settings::DeleteInstance();
    EXPECT_TRUE(FindUnsentReports().isEmpty());
    EXPECT_THAT(FileNamesIn(mFolder), ElementsAre(".f.txt", "_a.txt", "_b.dmp", "_e.txt", "c.crash", "d.TXT"));
    EXPECT_THAT(mServer.mRequests, IsEmpty());
}

TEST_F(ErrorReporterTest, TheDetailsShowTextsLetterForLetterAndOnlyThePathsOfDumps)
{
    WriteWholeFile(mFolder / "a.crash", std::string("<b>text</b>\0hidden", 18));
    WriteWholeFile(mFolder / "b.dmp", "hidden");
    ErrorReporter dialog(nullptr, FindUnsentReports(), mAddresses);
    ShowAndActivate(dialog);
    const QLabel& link = *dialog.findChildren<QLabel*>().back();
    const QTextEdit& details = *dialog.findChild<QTextEdit*>();

    Click(link, QPoint(10, link.height() / 2));
    const std::string line = "\n\n" + std::string(55, '*') + "\n\n";
    EXPECT_TRUE(details.isVisible());
    EXPECT_EQ(details.toPlainText().toStdString(),
              "<b>text</b>" + line + "\n\nSystem crash dump file: " + (mFolder / "b.dmp").string() + "\n\n" + line);

    Settle();
    Click(link, QPoint(10, link.height() / 2));
    EXPECT_FALSE(details.isVisible());
    EXPECT_TRUE(link.text().contains("More Detail"));
}

TEST_F(ErrorReporterTest, AFailedUploadLeavesThatFileAndTheRestForNextTime)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        WriteWholeFile(mFolder / name, "report");
    mServer.AddAnswer("thanks");
    mServer.AddAnswer("", "503 Service Unavailable");

    EXPECT_THAT(SendAndReadWarning(), StartsWith("We weren't able to upload the files"));
    EXPECT_THAT(FileNamesIn(mFolder), ElementsAre("_a.txt", "b.txt", "c.txt"));
    EXPECT_EQ(mServer.mRequests.size(), 2u);
}

TEST_F(ErrorReporterTest, TenMebibytesAreTooMuch)
{
    WriteWholeFile(mFolder / "large.dmp", std::string(10 << 20, 'x'));
    WriteWholeFile(mFolder / "smaller.dmp", std::string((10 << 20) - 1, 'x'));

    EXPECT_THAT(SendAndReadWarning(), EndsWith("please contact help@example.com."));
    EXPECT_THAT(FileNamesIn(mFolder), ElementsAre("_large.dmp", "_smaller.dmp"));
    ASSERT_EQ(mServer.mRequests.size(), 1u);
    EXPECT_TRUE(mServer.mRequests[0].mBody.contains("filename=\"smaller.dmp\""));
}

TEST_F(ErrorReporterTest, AnUnreadableFileStaysUnsentAndANameCannotAddHeaders)
{
    WriteWholeFile(mFolder / "a.txt", "report");
    WriteWholeFile(mFolder / "b\"\r\nX: y.txt", "report");
    const QFileInfoList reports = FindUnsentReports();
    // Not by permissions, which the superuser ignores.
    std::filesystem::remove(mFolder / "a.txt");
    std::filesystem::create_directory(mFolder / "a.txt");

    QString warning;
    CloseNextMessage(warning);
    WhenModalOpens([](QWidget& dialog) { ClickButton(dialog, kSend); });
    ErrorReporter(nullptr, reports, mAddresses).exec();

    EXPECT_THAT(warning.toStdString(), EndsWith((mFolder / "a.txt").string()));
    EXPECT_TRUE(std::filesystem::exists(mFolder / "a.txt"));
    ASSERT_EQ(mServer.mRequests.size(), 1u);
    EXPECT_THAT(mServer.mRequests[0].mBody.toStdString(), HasSubstr(";filename=\"b%22%0D%0AX: y.txt\"\r\n\r\n"));
}

TEST_F(ErrorReporterTest, WithoutAnAddressTheUserIsToldWhereTheUnsentReportLies)
{
    WriteWholeFile(mFolder / "a.txt", "report");
    mAddresses = {};

    EXPECT_THAT(SendAndReadWarning(), EndsWith(mFolder.string()));
    EXPECT_THAT(FileNamesIn(mFolder), ElementsAre("a.txt"));
}

} // namespace
