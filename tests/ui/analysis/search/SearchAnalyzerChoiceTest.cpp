#include "ui/analysis/search/SearchAnalyzerChoice.h"

#include <gtest/gtest.h>

namespace {

using Indexes = std::vector<std::uint32_t>;

TEST(SearchAnalyzerChoice, AnAnalyzerKeepsItsMarkOnlyUnderTheSameIndexAndName)
{
    SearchAnalyzerChoice choice;
    choice.SetAnalyzers({{1, "Serial"}, {2, "I2C"}, {3, "SPI"}});
    EXPECT_EQ(choice.GetChecked(), (Indexes{1, 2, 3})) << "a new analyzer is searched";

    choice.SetChecked(1, false);
    choice.SetChecked(3, false);
    choice.SetAnalyzers({{1, "Serial"}, {2, "I2C"}, {3, "CAN"}, {4, "SPI"}});
    EXPECT_EQ(choice.GetChecked(), (Indexes{2, 3, 4})) << "another analyzer under an old index is new";

    choice.SetAnalyzers({{4, "SPI"}});
    choice.SetAnalyzers({{1, "Serial"}, {4, "SPI"}});
    EXPECT_EQ(choice.GetChecked(), (Indexes{1, 4})) << "one that was gone a while is new again";
}

TEST(SearchAnalyzerChoice, OnlyListedAnalyzersCanBeMarked)
{
    SearchAnalyzerChoice choice;
    choice.SetAnalyzers({{1, "Serial"}, {5, "SPI"}});
    choice.SetChecked(Indexes{5, 7});
    EXPECT_EQ(choice.GetChecked(), Indexes{5});
    EXPECT_FALSE(choice.IsChecked(1));
    choice.SetChecked(9, true);
    EXPECT_EQ(choice.GetChecked(), Indexes{5});
}

} // namespace
