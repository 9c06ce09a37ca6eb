#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The analyzers that the search folder offers, and those of them that it searches. The folder keeps it, since its menu
// is made only when it is first opened.
class SearchAnalyzerChoice {
public:
    using AnalyzerNames = std::map<std::uint32_t, std::string>;

    // An analyzer that was listed before, under the same index and name, keeps its mark. A new one is checked.
    void SetAnalyzers(const AnalyzerNames& analyzers);
    const AnalyzerNames& GetAnalyzers() const { return mAnalyzers; }

    // Ascending.
    std::vector<std::uint32_t> GetChecked() const { return {mChecked.begin(), mChecked.end()}; }
    bool IsChecked(std::uint32_t index) const { return mChecked.contains(index); }
    // Indexes that are not listed are left out.
    void SetChecked(const std::vector<std::uint32_t>& indexes);
    void SetChecked(std::uint32_t index, bool checked);

private:
    AnalyzerNames mAnalyzers;
    std::set<std::uint32_t> mChecked;
};
