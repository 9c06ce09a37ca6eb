#include "ui/waveform/label/ChannelLabel.h"

#include "art/Palette.h"
#include "core/session/Session.h"
#include "foundation/settings/Settings.h"
#include "support/waveform/ViewTest.h"
#include "ui/waveform/label/ChannelSettingsPopover.h"
#include "ui/waveform/label/ColorBar.h"
#include "ui/waveform/label/TriggerPopover.h"
#include "ui/waveform/label/TriggerRole.h"
#include "ui/widgets/EditableLabel.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QLabel>
#include <QSignalSpy>

namespace {

// The rows are channels 0, 1 and 2, written as the letters a, b and c; a capital is a hidden row.
class ChannelLabelTest : public ViewTest {
protected:
    void Arrange(const std::string& rows)
    {
        for (std::uint32_t place = 0; place < rows.size(); ++place) {
            const Channel channel = mCore.Ch(static_cast<std::uint32_t>(std::tolower(rows[place]) - 'a'));
            ChannelSettings settings = mSession->GetChannelSettings()[channel];
            settings.mDisplayIndex = place;
            settings.mMinimized = std::isupper(rows[place]);
            mSession->SetChannelSettings(channel, settings);
        }
    }

    std::string Rows()
    {
        std::string rows = "???";
        for (const Channel& channel : mSession->GetChannels()) {
            const ChannelSettings settings = mSession->GetChannelSettings()[channel];
            rows.at(settings.mDisplayIndex) =
                static_cast<char>((settings.mMinimized ? 'A' : 'a') + channel.mChannelIndex);
        }
        return rows;
    }

    ChannelLabel& ShowLabel(std::uint32_t channel)
    {
        mLabel = std::make_unique<ChannelLabel>(mSession, mCore.Ch(channel), &mCore.mApi);
        mLabel->setGeometry(50, 200, 200, 40);
        ShowAndActivate(*mLabel);
        return *mLabel;
    }

    QWidget& Part(const char* name) { return *mLabel->findChild<QWidget*>(name); }

    VorskStretchableButton& Choice(const QString& text)
    {
        for (auto* button : mLabel->findChildren<VorskStretchableButton*>()) {
            if (button->GetText() == text)
                return *button;
        }
        throw std::runtime_error("no such choice: " + text.toStdString());
    }

    std::shared_ptr<Session> mSession = Show({.mSampleCount = 1000, .mSignals = {{}, {}, {}}});
    std::unique_ptr<ChannelLabel> mLabel;
};

TEST_F(ChannelLabelTest, CommandsRearrangeTheRows)
{
    // The settings also remember a channel of another device, which is shown but has no row.
    mSession->SetChannelSettings(Channel(99, 0), {});
    const struct {
        const char* before;
        std::uint32_t channel;
        const char* command;
        const char* after; // Null when the command is not offered.
    } cases[] = {
        {"abc", 1, "Move Channel Up", "bac"},    {"abc", 1, "Move Channel Down", "acb"},
        {"aBc", 2, "Move Channel Up", "cBa"},    {"aBc", 0, "Move Channel Down", "Bac"},
        {"Abc", 1, "Move Channel Up", nullptr},  {"abC", 1, "Move Channel Down", nullptr},
        {"abc", 1, "Hide This Channel", "aBc"},  {"AbC", 1, "Hide This Channel", nullptr},
        {"CbA", 1, "Show All Channels", "cba"},  {"abc", 1, "Show All Channels", nullptr},
        {"CbA", 1, "Reset All Channels", "abc"},
    };
    for (const auto& [before, channel, command, after] : cases) {
        SCOPED_TRACE(std::string(before) + ": " + command);
        Arrange(before);
        const QSignalSpy changes(&ShowLabel(channel), &ChannelLabel::channelSettingChangedSignal);
        Click(Part("ChannelSettingsButton"));
        Click(Choice(command));
        Settle();
        EXPECT_EQ(Rows(), after ? after : before);
        EXPECT_EQ(changes.size(), after ? 1 : 0);
        EXPECT_EQ(mLabel->findChild<ChannelSettingsPopover*>() == nullptr, after != nullptr);
    }

    Arrange("AbC");
    mLabel->hideSlot();
    EXPECT_EQ(Rows(), "AbC");
}

TEST_F(ChannelLabelTest, SettingsTitleStandsInLineWithTheCommands)
{
    ShowLabel(0);
    Click(Part("ChannelSettingsButton"));
    auto* popover = mLabel->findChild<ChannelSettingsPopover*>();
    ASSERT_NE(popover, nullptr);
    Settle();
    const QImage image = Snapshot(*popover);
    // The first column in which the widget's text differs from the background at its right end.
    const auto textStart = [&](const QWidget& widget) {
        const QRect area(widget.mapTo(popover, QPoint()), widget.size());
        for (int x = area.left(); x < area.right(); ++x) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                if (image.pixel(x, y) != image.pixel(area.right(), y))
                    return x;
            }
        }
        return -1;
    };
    const QLabel* title = nullptr;
    for (const auto* label : popover->findChildren<QLabel*>()) {
        if (label->text() == "Channel Settings")
            title = label;
    }
    ASSERT_NE(title, nullptr);
    const int titleStart = textStart(*title);
    EXPECT_GT(titleStart, 0);
    EXPECT_NEAR(titleStart, textStart(Choice("Reset All Channels")), 1);
}

TEST_F(ChannelLabelTest, ResetKeepsSizeAndColourButClearsNamesAndTrigger)
{
    const ChannelSettings original = mSession->GetChannelSettings()[mCore.Ch(1)];
    ShowLabel(1);
    Click(*mLabel->findChild<EditableLabel*>());
    TypeText("<b>SDA");
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(mSession->GetChannelSettings()[mCore.Ch(1)].mLabel, "<b>SDA");
    mSession->GetTriggerSettings()->setTriggerChannel(mCore.Ch(2));
    mLabel->hideShowChannelLabelSlot();
    EXPECT_TRUE(mSession->GetMinimizeChannelLabels());

    Click(Part("ChannelSettingsButton"));
    EXPECT_TRUE(Choice("1x").IsSelected());
    Click(Choice("4x"));
    Click(Choice("Reset All Channels"));

    ChannelSettings expected = original;
    expected.mSizeScale = 4;
    EXPECT_EQ(mSession->GetChannelSettings()[mCore.Ch(1)], expected);
    EXPECT_EQ(*mSession->GetTriggerSettings(), TriggerSettings());
    EXPECT_FALSE(mSession->GetMinimizeChannelLabels());
}

TEST_F(ChannelLabelTest, WithoutASessionEditsAreSavedForTheNextCapture)
{
    const Channel channel(7, 4);
    ChannelLabel(nullptr, channel, &mCore.mApi).labelChanged("Takt µC");
    Settings::GetInstance().SetCaptureChannelSettings({});
    Settings::GetInstance().Load();

    const ChannelLabel label(nullptr, channel, &mCore.mApi);
    EXPECT_EQ(label.findChild<EditableLabel*>()->GetText(), "Takt µC");
}

TEST_F(ChannelLabelTest, SecondLineNamesTheAnalyzersOnTheChannel)
{
    mCore.AddAnalyzer("SPI", {0, 1, 2});
    mSession->SetAnalyzerClientName(mCore.AddAnalyzer("I2C", {0, 1}), "A");
    ShowLabel(0);
    EXPECT_EQ(static_cast<QLabel&>(Part("ChannelAnalyzers")).text().toStdString(), "SPI - Clock, A - SDA");

    mCore.mApi.DeleteAllAnalyzers(mSession->GetSessionId());
    mLabel->UpdateFromSession();
    EXPECT_FALSE(Part("ChannelAnalyzers").isVisible());
}

TEST_F(ChannelLabelTest, TriggerArrowsAppearOnTheTriggerChannelOnceThePopoverCloses)
{
    ChannelLabel& label = ShowLabel(1);
    // As the capture view does.
    QObject::connect(&label, &ChannelLabel::TriggerChangedSignal, &label, &ChannelLabel::UpdateFromSession);
    QObject::connect(&label, &ChannelLabel::channelSettingChangedSignal, &label, &ChannelLabel::UpdateFromSession);
    const QImage idle = Snapshot(Part("ChannelTriggerButton"));

    Click(Part("ChannelTriggerButton"));
    auto* popover = label.findChild<TriggerPopover*>();
    Click(*popover->findChildren<VorskStretchableButton*>().at(1));
    EXPECT_EQ(mSession->GetTriggerSettings()->GetTriggerChannel(), mCore.Ch(1));
    EXPECT_FALSE(Part("NextTriggerButton").isVisible());
    popover->close();
    Settle();
    EXPECT_NE(Snapshot(Part("ChannelTriggerButton")), idle);

    const QSignalSpy next(&label, &ChannelLabel::NextTriggerClicked);
    const QSignalSpy previous(&label, &ChannelLabel::PreviousTriggerClicked);
    Click(Part("NextTriggerButton"));
    EXPECT_EQ(next.size(), 1);
    Click(Part("PreviousTriggerButton"));
    EXPECT_EQ(previous.size(), 1);
}

TEST_F(ChannelLabelTest, EveryTriggerRoleHasItsPicture)
{
    TriggerSettings& trigger = *mSession->GetTriggerSettings();
    ShowLabel(1);
    std::string roles;
    const auto note = [&] {
        mLabel->UpdateFromSession();
        roles += GetTriggerRoleName(trigger, mCore.Ch(1)).toStdString() + " ";
    };

    note();
    trigger.setRequiredHighChannel(mCore.Ch(1));
    note();
    trigger.setTriggerChannel(mCore.Ch(0));
    trigger.setRequiredLowChannel(mCore.Ch(1));
    note();
    trigger.setUnrequiredChannel(mCore.Ch(1));
    note();
    trigger.setTriggerChannel(mCore.Ch(1));
    for (int type = 0; type < 4; ++type) {
        trigger.setTriggerType(TriggerType{type});
        note();
    }
    EXPECT_EQ(roles, "trigger high low dont-care pos-edge neg-edge pos-pulse neg-pulse ");
}

TEST_F(ChannelLabelTest, ColourBarFollowsTheIndexAtItsRightEdge)
{
    const auto colorAt = [](int index, int x) {
        ColorBar bar(index);
        bar.resize(30, 80);
        return Snapshot(bar).pixelColor(x, 70);
    };
    EXPECT_EQ(colorAt(3, 26), Palette::ChannelOrange);
    EXPECT_EQ(colorAt(11, 26), Palette::ChannelOrange);
    EXPECT_EQ(colorAt(8, 26), Palette::ChannelBlack);
    EXPECT_EQ(colorAt(3, 23), colorAt(-1, 26));
}

} // namespace
