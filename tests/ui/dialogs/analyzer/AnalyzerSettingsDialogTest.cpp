#include "ui/dialogs/analyzer/AnalyzerSettingsDialog.h"

#include "foundation/settings/Settings.h"
#include "support/analyzers/Plugins.h"
#include "support/core/CoreFixture.h"
#include "support/widgets/WidgetTest.h"
#include "ui/dialogs/analyzer/ChannelUsage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class AnalyzerSettingsDialogTest : public WidgetTest {
protected:
    AnalyzerSettingsDialogTest() { Settings::GetInstance().SetDeveloperAnalyzerFolder(TestPluginFolder()); }

    void Open(std::uint32_t index, std::uint32_t channelCount = 8)
    {
        std::vector<Channel> channels;
        ChannelSettingsMap names;
        for (std::uint32_t i = 0; i < channelCount; ++i) {
            channels.push_back(mCore.Ch(i));
            names[channels.back()].mLabel = "Pin " + std::to_string(i);
        }
        mDialog = std::make_unique<AnalyzerSettingsDialog>(&mCore.mApi, index, channels, names);
        ShowAndActivate(*mDialog);
    }

    template <class Control>
    Control& Nth(int n) const
    {
        return *mDialog->findChildren<Control*>().at(n);
    }

    // The selections of the first drop-down lists.
    std::vector<int> Selections(int count) const
    {
        std::vector<int> selections;
        for (int n = 0; n < count; ++n)
            selections.push_back(Nth<QComboBox>(n).currentIndex());
        return selections;
    }

    // Presses Save, and returns the reason given if the form stays open.
    std::string Save() const
    {
        Nth<QPushButton>(0).click();
        auto* message = mDialog->findChild<QMessageBox*>();
        EXPECT_EQ(mDialog->isVisible(), message != nullptr);
        if (!message)
            return {};
        const std::string reason = message->text().toStdString();
        message->reject();
        Settle();
        return reason;
    }

    std::string SavedText()
    {
        std::vector<std::string> names;
        std::vector<std::string> texts;
        std::vector<bool> followsGlobalBase;
        std::vector<DisplayBase> bases;
        mCore.mApi.SaveAnalyzers(names, texts, followsGlobalBase, bases, true);
        return texts.back();
    }

    CoreFixture mCore;
    std::unique_ptr<AnalyzerSettingsDialog> mDialog;
};

TEST_F(AnalyzerSettingsDialogTest, SavesAndShowsAllFiveKindsOfSetting)
{
    const std::uint32_t index = mCore.mApi.AddAnalyzer("Edge Counter");
    Open(index);
    Nth<QComboBox>(0).setCurrentText("5 - 'Pin 5'  ");
    Nth<QComboBox>(1).setCurrentText("Falling");
    Nth<QLineEdit>(0).setText(" 12 or so");
    Nth<QLineEdit>(1).setText("µs");
    Nth<QCheckBox>(0).setChecked(false);
    Nth<QComboBox>(2).setCurrentText("None");
    EXPECT_EQ(Save(), "");
    EXPECT_EQ(mDialog->result(), QDialog::Accepted);
    for (const char* pair : {"input=5@1;", "edges=0.5;", "first=12;", "spare=none;"})
        EXPECT_THAT(SavedText(), HasSubstr(pair));

    // With one channel chosen, nothing is proposed for the other.
    Open(index);
    EXPECT_THAT(Selections(3), ElementsAre(5, 1, 8));
    EXPECT_EQ(Nth<QLineEdit>(0).text().toStdString(), "12");
    EXPECT_EQ(Nth<QLineEdit>(1).text().toStdString(), "µs");
    EXPECT_FALSE(Nth<QCheckBox>(0).isChecked());
}

TEST_F(AnalyzerSettingsDialogTest, ARefusalGivesItsReasonAndLeavesNoTraceInTheAnalyzer)
{
    Open(mCore.AddAnalyzer("Edge Counter", {2, 3}));
    const std::string before = SavedText();
    Nth<QComboBox>(0).setCurrentIndex(6);

    for (const char* text : {"300", "-2", "", "many", "99999999999"}) {
        Nth<QLineEdit>(0).setText(text);
        EXPECT_EQ(Save(), "Please enter an integer in the range [-1, 255]") << text;
    }
    // A change of device applies whatever the settings hold.
    mCore.mApi.UpdateAnalyzerChannels({2, 3, 6}, 1);
    EXPECT_EQ(SavedText(), before);

    Nth<QLineEdit>(0).setText("-1");
    Nth<QLineEdit>(1).clear();
    EXPECT_EQ(Save(), "The label must not be empty.");
    EXPECT_EQ(SavedText(), before);

    Nth<QLineEdit>(1).setText("tick");
    EXPECT_EQ(Save(), "");
    EXPECT_THAT(SavedText(), HasSubstr("input=6@1;"));
}

TEST_F(AnalyzerSettingsDialogTest, ANewAnalyzerIsProposedTheFreeChannels)
{
    mCore.AddAnalyzer("I2C", {0, 1});
    const std::uint32_t index = mCore.mApi.AddAnalyzer("SPI");

    const std::pair<std::uint32_t, std::vector<int>> cases[] = {
        {8, {2, 3, 4, 5}}, {4, {2, 3, 3, 3}}, {2, {1, 1, 1, 1}}};
    for (const auto& [channelCount, expected] : cases) {
        Open(index, channelCount);
        EXPECT_EQ(Selections(4), expected) << channelCount << " channels";
        EXPECT_TRUE(Nth<QComboBox>(0).itemData(1, Qt::ForegroundRole).isValid());
        EXPECT_FALSE(Nth<QComboBox>(0).itemData(2, Qt::ForegroundRole).isValid());
    }

    Open(index, 0);
    EXPECT_THAT(Save(), HasSubstr("Clock"));
}

TEST_F(AnalyzerSettingsDialogTest, AUsedChannelNamesItsOtherUsers)
{
    const std::uint32_t own = mCore.AddAnalyzer("Async Serial", {0});
    const auto describe = [&] { return ChannelUsage(mCore.mApi, own).Describe(mCore.Ch(0)).toStdString(); };
    EXPECT_EQ(describe(), "");
    mCore.AddAnalyzer("I2C", {0, 1});
    EXPECT_EQ(describe(), "Already in use by I2C (SDA).");
    mCore.AddAnalyzer("I2C", {1, 0});
    EXPECT_EQ(describe(), "Already in use by I2C (SDA) and I2C (SCL).");
    mCore.AddAnalyzer("Async Serial", {0});
    EXPECT_EQ(describe(), "Already in use by I2C (SDA), I2C (SCL), and Async Serial (Serial).");
}

} // namespace
