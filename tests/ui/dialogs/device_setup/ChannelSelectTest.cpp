#include "ui/dialogs/device_setup/ChannelSelect.h"

#include "support/widgets/WidgetTest.h"
#include "ui/widgets/UIUtilities.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <gmock/gmock.h>

namespace {

using Indexes = std::vector<std::uint32_t>;

class ChannelSelectTest : public WidgetTest {
protected:
    void Show(std::uint32_t analogCount, std::uint32_t digitalCount)
    {
        mGrid.BuildGrid(analogCount, digitalCount, 0);
        mGrid.resize(580, 56);
        ShowAndActivate(mGrid);
        Settle();
        mButtons = mGrid.findChildren<VorskStretchableButton*>();
    }

    QPoint At(int index) const { return GlobalRect(*mButtons[index]).center(); }

    Indexes DrawnDown() const
    {
        Indexes down;
        for (int index = 0; index < mButtons.size(); ++index) {
            if (mButtons[index]->IsSelected())
                down.push_back(index);
        }
        return down;
    }

    ChannelSelect mGrid{8, 8};
    // The channels, then the ends of the top and the bottom row.
    QList<VorskStretchableButton*> mButtons;
};

constexpr int kTopEnd = 16;
constexpr int kBottomEnd = 17;

} // namespace

TEST_F(ChannelSelectTest, ARectangleTakesItsEffectFromTheButtonThatItStartsOn)
{
    Show(0, 16);
    const Indexes before = {1, 3};
    const struct {
        int from, to;
        bool extend;
        Indexes after;
    } cases[] = {
        {2, 5, false, {1, 2, 3, 4, 5}}, {3, 0, false, {}},           {14, 5, false, {1, 3, 5, 6, 13, 14}},
        {3, 12, true, {3, 4, 11, 12}},  {kTopEnd, 5, false, before},
    };
    for (const auto& [from, to, extend, after] : cases) {
        SCOPED_TRACE(from);
        mGrid.SetSelectedChannels({before, {}});
        ASSERT_TRUE(mGrid.PressAt(At(from)));

        mGrid.SelectInRect(QRect::span(At(from), At(to)), At(from), false, extend);
        EXPECT_EQ(DrawnDown(), after);
        EXPECT_EQ(mGrid.GetSelectedChannels().digital, before) << "a preview changes only the looks";

        mGrid.SelectInRect(QRect::span(At(from), At(to)), At(from), true, extend);
        EXPECT_EQ(DrawnDown(), after);
        EXPECT_EQ(mGrid.GetSelectedChannels().digital, after);
    }
    EXPECT_FALSE(mGrid.PressAt(At(kBottomEnd))) << "without analog channels it is a blank";
}

TEST_F(ChannelSelectTest, AnalogChannelsHaveTheirOwnRowNumbersAndClearButton)
{
    Show(8, 8);
    EXPECT_EQ(mButtons[10]->GetText(), "2");
    for (const int index : {1, 10, 15})
        Click(*mButtons[index]);
    EXPECT_EQ(mGrid.GetSelectedChannels(), (ChannelSelection{{1}, {2, 7}}));

    mGrid.ClickAt(At(kBottomEnd));
    EXPECT_EQ(mGrid.GetSelectedChannels(), (ChannelSelection{{1}, {}}));

    mGrid.SetSelectedChannels({{0, 7}, {0}});
    Click(*mButtons[kTopEnd]);
    EXPECT_EQ(mGrid.GetSelectedChannels(), (ChannelSelection{{}, {0}}));
    EXPECT_EQ(DrawnDown(), Indexes{8});
}
