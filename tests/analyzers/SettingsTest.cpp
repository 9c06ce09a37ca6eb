#include "support/analyzers/BusSketch.h"
#include "support/analyzers/Plugins.h"
#include "support/sdk/AnalyzerRuns.h"

#include <vorsk/AnalyzerSettings.h>

#include <gmock/gmock.h>

namespace {

// The test plug-in and the rows of its form.
struct Form {
    template <class Row>
    Row& RowAt(std::uint32_t index)
    {
        return dynamic_cast<Row&>(*mSettings.GetSettingsInterface(index));
    }

    std::shared_ptr<Analyzer> mAnalyzer = LoadAnalyzer("EdgeCounter");
    AnalyzerSettings& mSettings = *mAnalyzer->GetAnalyzerSettings();
    AnalyzerSettingInterfaceChannel& mInput = RowAt<AnalyzerSettingInterfaceChannel>(0);
    AnalyzerSettingInterfaceNumberList& mEdges = RowAt<AnalyzerSettingInterfaceNumberList>(1);
    AnalyzerSettingInterfaceInteger& mFirstCount = RowAt<AnalyzerSettingInterfaceInteger>(2);
    AnalyzerSettingInterfaceText& mLabel = RowAt<AnalyzerSettingInterfaceText>(3);
    AnalyzerSettingInterfaceBool& mMarkers = RowAt<AnalyzerSettingInterfaceBool>(4);
    AnalyzerSettingInterfaceChannel& mSpare = RowAt<AnalyzerSettingInterfaceChannel>(5);
};

} // namespace

TEST(AnalyzerSettings, AllFiveKindsSurviveSavingAndLoading)
{
    const char* awkward = "a=b; 100% <\xE9>\n";
    Form source;
    source.mInput.SetChannel(Channel(UINT64_MAX - 1, 15));
    source.mEdges.SetNumber(0.5);
    source.mFirstCount.SetInteger(-1);
    source.mLabel.SetText(awkward);
    source.mMarkers.SetValue(false);
    ASSERT_TRUE(source.mSettings.ApplyInterfaces());
    const std::string text = source.mSettings.SaveText();
    EXPECT_EQ(text, "edges=0.5;first=-1;input=15@18446744073709551614;label=a%3Db%3B%20100%25%20<%E9>%0A;markers=0;"
                    "spare=none;");

    Form copy;
    copy.mSpare.SetChannel(Channel(1, 1));
    copy.mSettings.LoadText(text.c_str());
    EXPECT_EQ(copy.mSettings.SaveText(), text);
    EXPECT_EQ(copy.mInput.GetChannel(), source.mInput.GetChannel());
    EXPECT_EQ(copy.mEdges.GetNumber(), 0.5);
    EXPECT_EQ(copy.mFirstCount.GetInteger(), -1);
    EXPECT_STREQ(copy.mLabel.GetText(), awkward);
    EXPECT_FALSE(copy.mMarkers.GetValue());
    EXPECT_EQ(copy.mSpare.GetChannel(), Channel());
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(static_cast<int>(copy.mSettings.GetSettingsInterface(row)->GetType()), row + 1);
}

TEST(AnalyzerSettings, ATextThatMakesNoSenseGivesTheDefaults)
{
    const std::string defaults = Form().mSettings.SaveText();
    for (const char* text : {"", ";;==;=", "22 serialization::archive 10 0 1", "first=25", "\xFF\xFE%", "label=%;",
                             "label=%4;", "label=%00;", "edges=0.75;first=256;markers=2;input=-1@1;spare=3;",
                             "edges=nan;first=99999999999999999999;input=1@;", static_cast<const char*>(nullptr)}) {
        Form form;
        form.mSettings.LoadText("edges=0.5;first=9;input=1@1;label=x;markers=0;");
        form.mSettings.LoadText(text);
        EXPECT_EQ(form.mSettings.SaveText(), defaults) << (text ? text : "null");
    }
}

TEST(AnalyzerSettings, ARefusalSaysWhyAndAppliesNothing)
{
    const std::pair<std::function<void(Form&)>, const char*> cases[] = {
        {[](Form& form) { form.mInput.SetChannel(Channel()); }, "Please choose a channel for \"Input\"."},
        {[](Form& form) { form.mSpare.SetChannel(Channel(9, 2)); }, "\"Input\" and \"Spare\" need different channels."},
        {[](Form& form) { form.mFirstCount.SetInteger(256); }, "\"First count\" must be between -1 and 255."},
        {[](Form& form) { form.mLabel.SetText(""); }, "The label must not be empty."},
    };
    for (const auto& [spoil, message] : cases) {
        Form form;
        form.mSettings.LoadText("input=2@1;");
        const std::string before = form.mSettings.SaveText();
        form.mMarkers.SetValue(false);
        spoil(form);
        EXPECT_FALSE(form.mSettings.ApplyInterfaces());
        EXPECT_STREQ(form.mSettings.GetSaveErrorMessage(), message);
        EXPECT_EQ(form.mSettings.SaveText(), before);
    }
}

TEST(AnalyzerSettings, ValidityGoesByTheIndexesOfTheChannelsInUse)
{
    const Channel captured[] = {Channel(0, 1), Channel(0, 2)};
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"input=2@77;", true},
        {"input=3@0;", false},
        {"input=2@77;spare=1@77;", true},
        {"input=2@77;spare=0@77;", false},
    };
    for (const auto& [text, isValid] : cases)
        EXPECT_EQ(LoadAnalyzer("EdgeCounter", text)->IsValid(captured, 2), isValid) << text;

    EXPECT_TRUE(LoadAnalyzer("EdgeCounter", "input=2@77;")->DoesAnalyzerUseDevice(77));
    EXPECT_FALSE(LoadAnalyzer("EdgeCounter", "input=2@77;")->DoesAnalyzerUseDevice(2));
}

TEST(AnalyzerSettings, ResultsKeepTheSettingsOfTheirRun)
{
    Form form;
    form.mSettings.LoadText("input=0@1;first=7;");
    const AnalyzerResults& results = BusSketch({0}).Levels(0, "01010", 10).DecodeWith(*form.mAnalyzer);
    form.mLabel.SetText("other");
    ASSERT_TRUE(form.mSettings.ApplyInterfaces());
    EXPECT_EQ(SearchTexts(results), (Texts{"edge 7", "edge 8"}));
}
