#include "app/window/Rekeying.h"
#include "support/app/WindowTest.h"
#include "ui/waveform/label/ChannelLabel.h"
#include "ui/waveform/tabs/TabBar.h"

namespace {

using Names = std::vector<std::string>;

ChannelSettings MakeRow(const std::string& label, std::uint32_t displayIndex, bool hidden = false)
{
    ChannelSettings settings;
    settings.mLabel = label;
    settings.mDisplayIndex = displayIndex;
    settings.mMinimized = hidden;
    return settings;
}

TEST(RekeyingTest, ChannelsKeepTheirOrderOnlyIfTheSourceHasThemAll)
{
    const ChannelSettingsMap source{
        {{1, 0}, MakeRow("a", 2, true)}, {{1, 1}, MakeRow("b", 0)}, {{1, 2}, MakeRow("c", 1, true)}};

    EXPECT_EQ(RekeyChannelSettings(source, {{7, 0}, {7, 1}}),
              (ChannelSettingsMap{{{7, 0}, MakeRow("a", 2, true)}, {{7, 1}, MakeRow("b", 0)}}));
    EXPECT_EQ(RekeyChannelSettings(source, {{7, 0}, {7, 2}}),
              (ChannelSettingsMap{{{7, 0}, MakeRow("a", 2)}, {{7, 2}, MakeRow("c", 1)}}));

    ChannelSettings fresh = MakeRow("", 1);
    fresh.SetDefaults(9);
    EXPECT_EQ(RekeyChannelSettings(source, {{7, 0}, {7, 9}}),
              (ChannelSettingsMap{{{7, 0}, MakeRow("a", 0, true)}, {{7, 9}, fresh}}));
}

TEST(RekeyingTest, ATriggerKeepsWhatTheChannelsAllow)
{
    TriggerSettings source;
    source.setRequiredLowChannel({1, 0});
    source.setRequiredHighChannel({1, 1});
    source.setRequiredHighChannel({1, 3});
    source.setRequiredLowChannel({1, 2});
    source.setTriggerChannel({1, 2}); // and still required, as a damaged file may have it
    source.setTriggerType(TriggerType::LowPulse);
    source.SetPulseWidth(0.25, 0.5);

    TriggerSettings expected;
    expected.setTriggerChannel({7, 2});
    expected.setTriggerType(TriggerType::LowPulse);
    expected.SetPulseWidth(0.25, 0.5);
    expected.setRequiredLowChannel({7, 0});
    expected.setRequiredHighChannel({7, 1});
    EXPECT_EQ(RekeyTriggerSettings(source, {{7, 0}, {7, 1}, {7, 2}}), expected);
    EXPECT_EQ(RekeyTriggerSettings(source, {{7, 0}, {7, 1}}), TriggerSettings());
}

class CaptureSetupTest : public WindowTest {
protected:
    Names GetAnalyzerNames(const Session& session) const
    {
        Names names;
        for (const auto& [index, plugin] : Api().GetSessionAnalyzers(session.GetSessionId()))
            names.push_back(plugin + "=" + session.GetAnalyzerClientName(index));
        return names;
    }

    // Changes one thing of each kind in the session that is shown.
    void Customise()
    {
        Row(3).mLabel->labelChanged("Clock");
        ShownSession()->GetTriggerSettings()->setTriggerChannel(Ch(1));
        ShownSession()->SetAnalyzerClientName(AddAnalyzer("Async Serial", {5}), "Console");
        ShownSession()->SetMetaDataPanelSettings({.mShowByte = true, .mT1Active = true});
    }

    void ExpectCustomised(const Session& session) const
    {
        const std::vector<Channel> channels = session.GetChannels();
        EXPECT_EQ(session.GetChannelSettings().at(channels[3]).mLabel, "Clock");
        EXPECT_EQ(session.GetTriggerSettings()->GetTriggerChannel(), channels[1]);
        EXPECT_EQ(GetAnalyzerNames(session), Names{"Async Serial=Console"});
        EXPECT_TRUE(session.GetMetaDataPanelSettings().mShowByte);
        EXPECT_FALSE(session.GetMetaDataPanelSettings().mT1Active);
    }
};

TEST_F(CaptureSetupTest, TheNextCaptureInheritsFromTheOneItReplacesOrThatWasPinned)
{
    Settings::GetInstance().SetPostCaptureViewBehavior(PostCaptureViewBehavior::PreviousView);
    OpenWindow();
    const std::weak_ptr<Session> replaced = Capture();
    Customise();
    SetView(7, 1000);
    Window().resize(Window().width(), 560);

    ExpectCustomised(*Capture());
    EXPECT_TRUE(replaced.expired());
    EXPECT_EQ(View().GetZoom(), Brelix::FixedPoint(7));
    EXPECT_EQ(View().GetPan(), Brelix::FixedPoint(Api().GetTriggerSample() + 1000));
    EXPECT_EQ(Window().height(), 560);

    Row(4).mLabel->labelChanged("Data");
    Pin();
    ClickTab(kCaptureTabId);
    ExpectCustomised(*Capture());
    EXPECT_EQ(ShownSession()->GetChannelSettings().at(Ch(4)).mLabel, "Data");
}

TEST_F(CaptureSetupTest, TheTabMenuCopiesIntoAnotherTabAndIntoTheCaptureTab)
{
    OpenWindow();
    const std::shared_ptr<Session> inCaptureTab = Capture();
    const HandMadeCapture capture{.mSampleCount = 1000, .mSignals = std::vector<Signal>(8)};
    const std::shared_ptr<Session> other = OpenTab(capture);
    AddAnalyzer("I2C", {0, 1});
    const std::shared_ptr<Session> source = OpenTab(capture);
    Customise();

    TabBar& tabs = *Display().GetTabBar();
    for (const std::uint32_t destination : {other->GetSessionId(), kCaptureTabId})
        emit tabs.CopyAllSettingsSignal(source->GetSessionId(), destination);
    ExpectCustomised(*other);
    ExpectCustomised(*inCaptureTab);
    EXPECT_NE(other->GetTriggerSettings(), source->GetTriggerSettings());
    EXPECT_EQ(Api().GetActiveSessionId(), source->GetSessionId());

    emit tabs.CopyMeasurementSignal(source->GetSessionId(), other->GetSessionId());
    EXPECT_TRUE(other->GetMetaDataPanelSettings().mT1Active);

    emit tabs.CopyAnalyzersSignal(source->GetSessionId(), source->GetSessionId());
    EXPECT_EQ(GetAnalyzerNames(*source), Names{"Async Serial=Console"});
}

TEST_F(CaptureSetupTest, AnalyzersKeepTheirNamesThroughGapsMissingPluginsAndARestart)
{
    OpenWindow();
    Settings::GetInstance().SetAnalyzerClientName(AddAnalyzer("Async Serial", {0}), "Removed");
    Settings::GetInstance().SetAnalyzerClientName(AddAnalyzer("I2C", {1, 2}), "Sensor");
    AddAnalyzer("Async Serial", {3});
    Api().RemoveAnalyzer(1);
    EXPECT_EQ(GetAnalyzerNames(*Capture()), (Names{"I2C=Sensor", "Async Serial=Async Serial"}));

    ShownSession()->SetAnalyzerClientName(2, "Console");
    CloseWindow();
    std::vector<SavedAnalyzer> saved = Settings::GetInstance().GetSavedAnalyzers();
    saved.insert(saved.begin(), {.mPluginName = "Uninstalled", .mSettingsText = "", .mClientName = "Gone"});
    Settings::GetInstance().SetSavedAnalyzers(saved);

    OpenWindow();
    EXPECT_EQ(GetAnalyzerNames(*Capture()), (Names{"I2C=Sensor", "Async Serial=Console"}));
    EXPECT_TRUE(Api().GetAnalyzerChannels(2).contains(Ch(3)));
}

} // namespace
