#include "core/analyzers/PluginPreload.h"

#include "core/analyzers/AnalyzerManager.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"

PluginPreload::PluginPreload(std::filesystem::path folder)
{
    try {
        mThread = StartThread("PreloadPlugins", [this, folder = std::move(folder)] {
            SetThreadName("PreloadPlugins");
            for (const std::filesystem::path& file : AnalyzerManager::PluginFilesIn(folder))
                mLibraries.emplace_back(file.string());
        });
    } catch (const ThreadStartError&) {
        // The manager loads them itself, as it would anyway.
    }
}

PluginPreload::~PluginPreload()
{
    if (mThread.joinable())
        mThread.join();
    for (SharedLibrary& library : mLibraries)
        library.Unload();
}
