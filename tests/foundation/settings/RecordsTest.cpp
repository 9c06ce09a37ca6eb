#include "foundation/settings/ChannelSettings.h"
#include "foundation/settings/FinderSettings.h"
#include "foundation/settings/TriggerSettings.h"

#include <gmock/gmock.h>

#include <cmath>

using testing::ElementsAre;
using testing::IsEmpty;

TEST(TriggerSettings, AChannelIsRequiredAtOneLevelAtMost)
{
    TriggerSettings trigger;
    trigger.setRequiredHighChannel({1, 0});
    trigger.setRequiredLowChannel({1, 0});
    trigger.setRequiredLowChannel({1, 1});
    trigger.setRequiredHighChannel({1, 1});
    trigger.setRequiredHighChannel({1, 2});
    trigger.setUnrequiredChannel({1, 2});
    EXPECT_THAT(trigger.GetRequiredLowChannels(), ElementsAre(Channel(1, 0)));
    EXPECT_THAT(trigger.GetRequiredHighChannels(), ElementsAre(Channel(1, 1)));
}

TEST(TriggerSettings, ThePulseRangeIncludesBothEnds)
{
    const TriggerSettings trigger;
    EXPECT_TRUE(trigger.IsPulseWidthInRange(0.0) && trigger.IsPulseWidthInRange(1.0));
    EXPECT_FALSE(trigger.IsPulseWidthInRange(1.0000001) || trigger.IsPulseWidthInRange(std::nan("")));
}

TEST(TriggerSettings, ADamagedFinderConvertsWithoutAFatalError)
{
    FinderSettings finder;
    EXPECT_EQ(TriggerSettings(finder), TriggerSettings());

    FinderEdgeConditionSettings& condition = finder.GetState(0).GetEdgeCondition(0);
    condition.mEdgeChannel = {1, 3};
    condition.mHighChannels = {{1, 3}, {1, 4}};
    condition.mLowChannels = {{1, 3}};
    EXPECT_THAT(TriggerSettings(finder).GetRequiredHighChannels(), ElementsAre(Channel(1, 4)));

    finder.GetState(0).mEdgeConditions[0] = nullptr;
    EXPECT_EQ(TriggerSettings(finder), TriggerSettings());
    finder.InsertState(0);
    EXPECT_EQ(TriggerSettings(finder), TriggerSettings());
    finder.mStates[0] = nullptr;
    EXPECT_EQ(TriggerSettings(finder), TriggerSettings());
    finder.mStates.clear();
    EXPECT_EQ(TriggerSettings(finder), TriggerSettings());
}

TEST(FinderEdgeConditionSettings, ANewRoleEndsTheOldOne)
{
    const Channel channel(1, 3);
    FinderEdgeConditionSettings condition;
    condition.SetEdgeChannel(channel);
    condition.SetHighChannel(channel);
    EXPECT_EQ(condition.mEdgeChannel, Channel());
    condition.SetLowChannel(channel);
    condition.SetLowChannel(channel);
    EXPECT_THAT(condition.GetHighChannels(), IsEmpty());
    EXPECT_THAT(condition.GetLowChannels(), ElementsAre(channel));
    condition.SetEdgeChannel(channel);
    EXPECT_THAT(condition.GetLowChannels(), IsEmpty());
}

TEST(ChannelSettings, DefaultsCycleThroughTheColoursAndKeepTheRowPosition)
{
    ChannelSettings row{1, 2, 3, 4, 5, "CLK", true, true, 4.0};
    row.SetDefaults(9);
    EXPECT_EQ(row, (ChannelSettings{139, 69, 19, 255, 5, "Channel 9", false, false, 1.0}));
}
