#pragma once

#include <vorsk/AnalyzerPluginEntry.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Finds the analyzer plug-ins and is the only place where analyzers are made. Each analyzer goes back to the library
// that made it when its last reference is released; libraries are never unloaded. GUI thread only.
class AnalyzerManager {
public:
    // Receives the whole text of a warning for the user.
    using WarningHandler = std::function<void(const std::string& text)>;

    // The process-wide manager. Its first use scans the installed and the developer's analyzer folder.
    static AnalyzerManager& Instance();
    // The libraries in a folder that are taken for plug-ins, in the order in which they are loaded.
    static std::vector<std::filesystem::path> PluginFilesIn(const std::filesystem::path& folder);
    // Who is told when a library in the developer's folder is no plug-in. Set it before the first use of Instance.
    static void SetWarningHandler(WarningHandler handler);

    // The developer's folder is passed over unless it is absolute and exists. Its plug-ins replace installed ones of
    // the same name.
    AnalyzerManager(const std::filesystem::path& installedFolder, const std::filesystem::path& developerFolder,
                    const WarningHandler& warn);

    // In the order of registration; a name that was registered twice is listed twice.
    std::vector<std::string> GetAnalyzerNames() const { return mNames; }

    // An analyzer with default settings. The name must be a registered one. When the plug-in fails to make one, a
    // stand-in of that name is made instead: it keeps the settings that it is given, and has no form, no results and
    // its failure (CreationFailureOf). While the plug-in is held back (IsHeldBack), the analyzer has failed for good.
    std::shared_ptr<Analyzer> Create(const std::string& name) const;
    // An analyzer of the same plug-in with the same settings, and without results.
    std::shared_ptr<Analyzer> CloneAnalyzer(const std::shared_ptr<Analyzer>& source) const;

    // Why a stand-in of Create stands in, naming the plug-in's file; empty for any other analyzer.
    static std::string CreationFailureOf(const Analyzer& analyzer);
    // The name under which its plug-in registered it, by which a saved analyzer is found again; for an analyzer that
    // Create did not make, its own Name. Asks nothing of a plug-in that Create made.
    static std::string PluginNameOf(const std::shared_ptr<Analyzer>& analyzer);
    // DescribePlugin's text for the plug-in and the file that made it, by the same rule.
    static std::string DescribeOrigin(const std::shared_ptr<Analyzer>& analyzer);

private:
    struct AnalyzerPlugin {
        std::string mFile;
        CreateAnalyzerFunction* mCreateAnalyzer = nullptr;
        DestroyAnalyzerFunction* mDestroyAnalyzer = nullptr;
    };

    void LoadAnalyzersAtPath(const std::filesystem::path& folder, const WarningHandler& warn);
    void LoadPlugin(const std::filesystem::path& file, const WarningHandler& warn);

    std::map<std::string, AnalyzerPlugin> mPlugins;
    std::vector<std::string> mNames;
};
