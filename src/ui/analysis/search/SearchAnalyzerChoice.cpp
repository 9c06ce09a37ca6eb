#include "ui/analysis/search/SearchAnalyzerChoice.h"

void SearchAnalyzerChoice::SetAnalyzers(const AnalyzerNames& analyzers)
{
    std::set<std::uint32_t> checked;
    for (const auto& [index, name] : analyzers) {
        const auto old = mAnalyzers.find(index);
        const bool wasListed = old != mAnalyzers.end() && old->second == name;
        if (!wasListed || mChecked.contains(index))
            checked.insert(index);
    }
    mAnalyzers = analyzers;
    mChecked = std::move(checked);
}

void SearchAnalyzerChoice::SetChecked(const std::vector<std::uint32_t>& indexes)
{
    mChecked.clear();
    for (const std::uint32_t index : indexes)
        SetChecked(index, true);
}

void SearchAnalyzerChoice::SetChecked(std::uint32_t index, bool checked)
{
    if (!checked)
        mChecked.erase(index);
    else if (mAnalyzers.contains(index))
        mChecked.insert(index);
}
