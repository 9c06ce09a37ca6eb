#include "core/analyzers/PluginPreload.h"

#include "core/analyzers/AnalyzerManager.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"

namespace {

PluginPreload* gUnderWay = nullptr;

} // namespace

PluginPreload::PluginPreload(std::filesystem::path folder)
{
    try {
        mThread = StartThread("PreloadPlugins", [this, folder = std::move(folder)] {
            SetThreadName("PreloadPlugins");
            for (const std::filesystem::path& file : AnalyzerManager::PluginFilesIn(folder)) {
                VORSK_LOG("Preloading analyzer file: %s", file.filename().c_str());
                mLibraries.emplace_back(file.string());
            }
        });
        gUnderWay = this;
    } catch (const ThreadStartError&) {
        // The manager loads them itself, as it would anyway.
    }
}

PluginPreload::~PluginPreload()
{
    if (mThread.joinable())
        mThread.join();
    if (gUnderWay == this)
        gUnderWay = nullptr;
    for (SharedLibrary& library : mLibraries)
        library.Unload();
}

void PluginPreload::WaitForTheOneUnderWay()
{
    if (gUnderWay && gUnderWay->mThread.joinable())
        gUnderWay->mThread.join();
}
