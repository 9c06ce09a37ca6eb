#include "app/web/UpdateCheck.h"

#include "app/web/FormPoster.h"
#include "foundation/Version.h"
#include "foundation/VorskDebug.h"
#include "support/app/LoopbackWebServer.h"
#include "support/app/MenuTest.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QSignalSpy>
#include <gmock/gmock.h>

namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::StartsWith;

const std::string kBoundary = std::string(27, '-') + "40913825570261948837150462239";

TEST(UpdateAnswer, GivesTheTextAndOnlyAWebPage)
{
    const std::string newer = "New software is available. ( This=1.5.2, Latest=1.10.0 )";
    const std::string latest = "This is the latest version ( 1.5.2 )";
    const struct {
        std::string answer, text, page;
    } cases[] = {
        {"1.10.0\r\nhttps://example.com/get\r\nmore\r\n", newer, "https://example.com/get"},
        {"1.010.0\0x\nHTTP://example.com/a\0b"s, newer, "http://example.com/a"},
        {"1.10.0", newer, ""},
        {"1.10.0\nfile:///usr/bin/env", newer, ""},
        {"1.10.0\n/usr/bin/env", newer, ""},
        {"1.10.0\nsmb://example.com/run", newer, ""},
        {"1.10.0\nhttp:run", newer, ""},
        {"1.5.2\nhttps://example.com/get", latest, ""},
        {"0.9.9\nhttps://example.com/get", latest, ""},
        {"2.0\nhttps://example.com/get", "", ""},
        {"<html>", "", ""},
        {"", "", ""},
    };
    for (const auto& [answer, text, page] : cases) {
        SCOPED_TRACE(answer);
        const std::optional<UpdateNews> read = ReadUpdateAnswer(QByteArray::fromStdString(answer), Version("1.5.2"));
        EXPECT_EQ(read.has_value(), !text.empty());
        const UpdateNews news = read.value_or(UpdateNews());
        EXPECT_EQ(news.mText.toStdString(), text);
        EXPECT_EQ(news.mIsNewer, text == newer);
        EXPECT_EQ(news.mDownloadPage.toString().toStdString(), page);
    }
}

class UpdateCheckTest : public MenuTest {
protected:
    UpdateCheckTest()
    {
        Settings::GetInstance().SetAllowInternetAccess(true);
        mAddresses.mVersionCheck = mServer.GetAddress("/version");
        mAddresses.mDownloadPage = QUrl("https://example.com/downloads");
    }

    // In the open menu, whose rows are built when it first opens.
    void WaitForEntry(const std::string& text)
    {
        OpenMenu();
        ASSERT_TRUE(RunUntil([&] {
            return std::ranges::any_of(Window().findChildren<VorskStretchableButton*>(),
                                       [&](const auto* entry) { return entry->GetText().toStdString() == text; });
        })) << text;
    }

    LoopbackWebServer mServer;
    const std::string mVersion = VorskDebug::GetVersionString();
};

TEST_F(UpdateCheckTest, PostsTheFormAndOffersANewerVersion)
{
    mServer.AddAnswer("99.0.1\r\nhttps://example.com/99\r\n");
    OpenWindow();
    WaitForEntry("New software is available. ( This=" + mVersion + ", Latest=99.0.1 )");

    ASSERT_EQ(mServer.mRequests.size(), 1u);
    const std::string head = mServer.mRequests[0].mHead.toStdString();
    EXPECT_THAT(head, StartsWith("POST /version "));
    EXPECT_THAT(head, HasSubstr("\r\nContent-Type: multipart/form-data; boundary=" + kBoundary + "\r\n"));
    const std::string field = "--" + kBoundary + "\r\nContent-Disposition: form-data; name=";
    EXPECT_EQ(mServer.mRequests[0].mBody.toStdString(),
              field + "\"current_version\"\r\n\r\n" + mVersion + "\r\n" + field + "\"os\"\r\n\r\n" +
                  VorskDebug::GetSystemDescription() + "\r\n" + field + "\"id\"\r\n\r\n" +
                  Settings::GetInstance().GetInstallationId() + "\r\n--" + kBoundary + "--\r\n");

    Choose("New software");
    EXPECT_EQ(mBrowser.mOpened, QList{QUrl("https://example.com/99")});
}

TEST_F(UpdateCheckTest, TheSameVersionDisablesTheEntry)
{
    mServer.AddAnswer(QByteArray::fromStdString(mVersion + "\nhttps://example.com/same\n"));
    OpenWindow();
    WaitForEntry("This is the latest version ( " + mVersion + " )");

    Choose("This is the latest");
    EXPECT_TRUE(mBrowser.mOpened.isEmpty());
}

TEST_F(UpdateCheckTest, AHostileAnswerIsCutShortAndCannotChooseWhatIsOpened)
{
    mServer.AddEndlessAnswer("99.0.0\nfile:///usr/bin/env\n" + QByteArray(1 << 20, 'x'));
    OpenWindow();
    WaitForEntry("New software is available. ( This=" + mVersion + ", Latest=99.0.0 )");
    EXPECT_TRUE(RunUntil([this] { return mServer.mEndedConnections == 1; }));

    Choose("New software");
    EXPECT_EQ(mBrowser.mOpened, QList{mAddresses.mDownloadPage});
}

TEST_F(UpdateCheckTest, NothingIsSentWhenForbiddenAndFailuresChangeNothing)
{
    UpdateCheck forbidden(nullptr, {});
    Settings::GetInstance().SetAllowInternetAccess(false);
    forbidden.CheckForUpdates(mAddresses.mVersionCheck);
    Settings::GetInstance().SetAllowInternetAccess(true);

    UpdateCheck check(nullptr, {});
    QSignalSpy texts(&check, &UpdateCheck::updateActionStringChanged);
    mServer.AddAnswer("99.0.0\n", "500 Internal Server Error");
    mServer.AddAnswer("99.0.0\n", "301 Moved Permanently\r\nLocation: /elsewhere");
    mServer.AddAnswer("99.0\n");
    mServer.AddAnswer("98.0.0\n");
    QSignalSpy answers(check.findChild<FormPoster*>(), &FormPoster::Finished);
    for (int count = 1; count <= 4; ++count) {
        check.CheckForUpdates(mAddresses.mVersionCheck);
        ASSERT_TRUE(RunUntil([&] { return answers.size() == count; }));
    }

    ASSERT_EQ(texts.size(), 1);
    EXPECT_THAT(texts[0][0].toString().toStdString(), HasSubstr("Latest=98.0.0"));
    EXPECT_EQ(mServer.mRequests.size(), 4u);
}

} // namespace
