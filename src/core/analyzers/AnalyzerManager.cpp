#include "core/analyzers/AnalyzerManager.h"

#include "core/analyzers/AnalyzerSetup.h"
#include "core/analyzers/LeftBehind.h"
#include "core/analyzers/PluginPreload.h"
#include "foundation/Environment.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"
#include "platform/SharedLibrary.h"
#include "sdk/PluginGuard.h"

#include <vorsk/Analyzer.h>
#include <vorsk/AnalyzerResults.h>
#include <vorsk/AnalyzerSettings.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The deleter of every analyzer that a plug-in made. It remembers the name of the registration, so that a plug-in whose
// analyzers call themselves otherwise can still be cloned.
struct Destroy {
    void operator()(Analyzer* analyzer) const
    {
        analyzer->StopWorkerThread();
        if (analyzer->IsLeftBehind()) {
            NoteIfLeftBehind(*analyzer, mPluginName, DescribePlugin(mPluginName, mFile));
            VORSK_LOG("Analyzer %s is kept until the program ends, since its decode may still use it",
                      mPluginName.c_str());
            KeepUntilTheProcessEnds(std::shared_ptr<const void>(analyzer, [](const void*) {}));
            return;
        }
        // Should the plug-in fail, its analyzer is left to it.
        GuardPluginCall([this] { return DescribePlugin(mPluginName, mFile); }, [&] { mDestroyAnalyzer(analyzer); });
        VORSK_LOG("Analyzer Destroyed: %s", mPluginName.c_str());
    }

    std::string mPluginName;
    std::string mFile;
    DestroyAnalyzerFunction* mDestroyAnalyzer;
};

// Settings that hold on to the text they are given, so that a saved analyzer outlives a plug-in that cannot make it.
class KeptSettings final : public AnalyzerSettings {
public:
    void LoadText(const char* text) override { mText = text ? text : ""; }
    const char* SaveText() override { return mText.c_str(); }

private:
    std::string mText;
};

// What Create gives when a plug-in fails to make an analyzer. Its runs end at once, without results.
class UnmadeAnalyzer final : public Analyzer {
public:
    UnmadeAnalyzer(std::string name, std::string failure)
        : Analyzer(std::make_unique<KeptSettings>()), mName(std::move(name)), mFailure(std::move(failure))
    {
    }

    void Decode(DecodeRun&) override {}
    std::uint32_t MinimumSampleRate() const override { return 0; }
    const char* Name() const override { return mName.c_str(); }
    const std::string& GetFailure() const { return mFailure; }

private:
    std::unique_ptr<AnalyzerResults> MakeResults() const override { return nullptr; }

    const std::string mName;
    const std::string mFailure;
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

bool IsDllInAnotherCase(const std::string& suffix)
{
    return std::ranges::equal(suffix, std::string_view("dll"), [](char own, char wanted) {
        return std::tolower(static_cast<unsigned char>(own)) == wanted;
    });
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
        else if (IsDllInAnotherCase(suffix))
            VORSK_LOG("Analyzer file %s is skipped: a plug-in's name must end in \".dll\", in lower case",
                      file.filename().c_str());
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

    const AnalyzerPlugin plugin{file.string(), library.FindFunction<CreateAnalyzerFunction>("CreateAnalyzer"),
                                library.FindFunction<DestroyAnalyzerFunction>("DestroyAnalyzer")};
    const auto getName = library.FindFunction<GetAnalyzerNameFunction>("GetAnalyzerName");
    if (!plugin.mCreateAnalyzer)
        return lacks("CreateAnalyzer");
    if (!plugin.mDestroyAnalyzer)
        return lacks("DestroyAnalyzer");
    if (!getName)
        return lacks("GetAnalyzerName");
    const char* name = nullptr;
    const std::string failure =
        GuardPluginCall([&] { return DescribePlugin("", file.string()); }, [&] { name = getName(); });
    if (!failure.empty())
        return reject("call 'GetAnalyzerName' in", failure, "its 'GetAnalyzerName' failed: " + failure);
    if (!name)
        return reject("find 'GetAnalyzerName' in", "", "its 'GetAnalyzerName' gave no name");

    if (const auto earlier = mPlugins.find(name); earlier != mPlugins.end())
        VORSK_LOG("Analyzer file %s replaces the \"%s\" of %s", file.c_str(), name, earlier->second.mFile.c_str());
    mPlugins[name] = plugin;
    mNames.emplace_back(name);
}

std::shared_ptr<Analyzer> AnalyzerManager::Create(const std::string& name) const
{
    const auto entry = mPlugins.find(name);
    VORSK_CHECK(entry != mPlugins.end(), "Requested non-existant analyzer: %s", name.c_str());
    const AnalyzerPlugin& plugin = entry->second;
    Analyzer* made = nullptr;
    const std::string failure =
        GuardPluginCall([&] { return DescribePlugin(name, plugin.mFile); },
                        [&] {
                            made = plugin.mCreateAnalyzer();
                            if (!made)
                                throw std::runtime_error("Its 'CreateAnalyzer' gave no analyzer.");
                        });
    if (!made) {
        const std::string reason = failure.empty() ? "It was stopped." : failure;
        return std::make_shared<UnmadeAnalyzer>(name, "Its plug-in " + plugin.mFile + " failed to make it: " + reason);
    }

    std::shared_ptr<Analyzer> analyzer(made, Destroy{name, plugin.mFile, plugin.mDestroyAnalyzer});
    VORSK_LOG("Analyzer Created: %s", name.c_str());
    if (IsHeldBack(name))
        analyzer->FailForGood(HeldBackReason(DescribePlugin(name, plugin.mFile)));
    return analyzer;
}

std::shared_ptr<Analyzer> AnalyzerManager::CloneAnalyzer(const std::shared_ptr<Analyzer>& source) const
{
    std::shared_ptr<Analyzer> clone = Create(PluginNameOf(source));
    AnalyzerSetup::Of(*source).ApplyTo(*clone);
    // What failed for good fails its copies too, such as one whose decode was left running when it was re-run.
    if (source->HasFailedForGood())
        clone->FailForGood(source->GetFailure());
    return clone;
}

std::string AnalyzerManager::PluginNameOf(const std::shared_ptr<Analyzer>& analyzer)
{
    const Destroy* origin = std::get_deleter<Destroy>(analyzer);
    return origin ? origin->mPluginName : NameOf(*analyzer);
}

std::string AnalyzerManager::DescribeOrigin(const std::shared_ptr<Analyzer>& analyzer)
{
    const Destroy* origin = std::get_deleter<Destroy>(analyzer);
    return origin ? DescribePlugin(origin->mPluginName, origin->mFile) : DescribePlugin(*analyzer);
}

std::string AnalyzerManager::CreationFailureOf(const Analyzer& analyzer)
{
    const auto* unmade = dynamic_cast<const UnmadeAnalyzer*>(&analyzer);
    return unmade ? unmade->GetFailure() : std::string();
}
