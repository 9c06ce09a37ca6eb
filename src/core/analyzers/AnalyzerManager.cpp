#include "core/analyzers/AnalyzerManager.h"

#include "core/analyzers/AnalyzerSetup.h"
#include "core/analyzers/PluginPreload.h"
#include "foundation/Environment.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"
#include "platform/SharedLibrary.h"

#include <vorsk/Analyzer.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The deleter of every analyzer. It remembers the name of the registration, so that a plug-in whose analyzers call
// themselves otherwise can still be cloned.
struct Destroy {
    void operator()(Analyzer* analyzer) const
    {
        analyzer->StopWorkerThread();
        mDestroyAnalyzer(analyzer);
        VORSK_LOG("Analyzer Destroyed: %s", mPluginName.c_str());
    }

    std::string mPluginName;
    DestroyAnalyzerFunction* mDestroyAnalyzer;
};

AnalyzerManager::WarningHandler& ProcessWarningHandler()
{
    static AnalyzerManager::WarningHandler handler;
    return handler;
}

// Sorted, so that the same one of two plug-ins with one name wins at every start.
std::vector<fs::path> VisibleFilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (entry->is_regular_file(ignored) && !entry->path().filename().string().starts_with('.'))
            files.push_back(fs::absolute(entry->path()));
    }
    std::ranges::sort(files);
    return files;
}

std::string Suffix(const fs::path& file)
{
    return file.has_extension() ? file.extension().string().substr(1) : "";
}

} // namespace

AnalyzerManager& AnalyzerManager::Instance()
{
    static AnalyzerManager manager(Environment::Instance().GetAnalyzerPath().filesystemAbsolutePath(),
                                   Settings::GetInstance().GetDeveloperAnalyzerFolder(), ProcessWarningHandler());
    return manager;
}

void AnalyzerManager::SetWarningHandler(WarningHandler handler)
{
    ProcessWarningHandler() = std::move(handler);
}

AnalyzerManager::AnalyzerManager(const fs::path& installedFolder, const fs::path& developerFolder,
                                 const WarningHandler& warn)
{
    std::error_code ignored;
    VORSK_CHECK(fs::exists(installedFolder, ignored), "Can't find analyzer path");
    PluginPreload::WaitForTheOneUnderWay();
    LoadAnalyzersAtPath(installedFolder, nullptr);
    if (developerFolder.is_absolute())
        LoadAnalyzersAtPath(developerFolder, warn);
}

std::vector<fs::path> AnalyzerManager::PluginFilesIn(const fs::path& folder)
{
    std::vector<fs::path> plugins = VisibleFilesIn(folder);
    std::erase_if(plugins, [](const fs::path& file) { return Suffix(file) != "dll"; });
    return plugins;
}

void AnalyzerManager::LoadAnalyzersAtPath(const fs::path& folder, const WarningHandler& warn)
{
    for (const fs::path& file : VisibleFilesIn(folder)) {
        const std::string suffix = Suffix(file);
        VORSK_LOG("Analyzer file name: %s, suffix: %s", file.filename().c_str(), suffix.c_str());
        if (suffix == "dll")
            LoadPlugin(file, warn);
    }
}

void AnalyzerManager::LoadPlugin(const fs::path& file, const WarningHandler& warn)
{
    SharedLibrary library(file.string());
    // The log tells why in either folder; only the developer is shown it.
    const auto reject = [&](const std::string& lead, const std::string& systemText, const std::string& reason) {
        VORSK_LOG("Analyzer file %s is skipped: %s", file.filename().c_str(), reason.c_str());
        if (warn)
            warn("Unable to " + lead + " dll \n\n" + file.string() + "\n\n" + systemText);
        library.Unload();
    };
    const auto lacks = [&](const std::string& entryPoint) {
        reject("find '" + entryPoint + "' in", "", "it has no '" + entryPoint + "'");
    };
    if (!library.IsLoaded())
        return reject("'LoadLibrary' on", library.GetLastErrorText(), library.GetLastErrorText());

    const AnalyzerPlugin plugin{library.FindFunction<CreateAnalyzerFunction>("CreateAnalyzer"),
                                library.FindFunction<DestroyAnalyzerFunction>("DestroyAnalyzer")};
    const auto getName = library.FindFunction<GetAnalyzerNameFunction>("GetAnalyzerName");
    if (!plugin.mCreateAnalyzer)
        return lacks("CreateAnalyzer");
    if (!plugin.mDestroyAnalyzer)
        return lacks("DestroyAnalyzer");
    if (!getName)
        return lacks("GetAnalyzerName");
    const char* name = getName();
    if (!name)
        return reject("find 'GetAnalyzerName' in", "", "its 'GetAnalyzerName' gave no name");

    mPlugins[name] = plugin;
    mNames.emplace_back(name);
}

std::shared_ptr<Analyzer> AnalyzerManager::Create(const std::string& name) const
{
    const auto entry = mPlugins.find(name);
    VORSK_CHECK(entry != mPlugins.end(), "Requested non-existant analyzer: %s", name.c_str());
    const AnalyzerPlugin& plugin = entry->second;
    std::shared_ptr<Analyzer> analyzer(plugin.mCreateAnalyzer(), Destroy{name, plugin.mDestroyAnalyzer});
    VORSK_LOG("Analyzer Created: %s", name.c_str());
    return analyzer;
}

std::shared_ptr<Analyzer> AnalyzerManager::CloneAnalyzer(const std::shared_ptr<Analyzer>& source) const
{
    const Destroy* origin = std::get_deleter<Destroy>(source);
    std::shared_ptr<Analyzer> clone = Create(origin ? origin->mPluginName : source->Name());
    AnalyzerSetup::Of(*source).ApplyTo(*clone);
    return clone;
}
