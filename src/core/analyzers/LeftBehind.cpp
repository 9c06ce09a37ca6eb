#include "core/analyzers/LeftBehind.h"

#include <vorsk/Analyzer.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

void KeepUntilTheProcessEnds(std::shared_ptr<const void> whatADecodeUses)
{
    static std::mutex mutex;
    // Never destroyed, so that nothing in it is destroyed as the process ends.
    static auto* const kept = new std::vector<std::shared_ptr<const void>>;
    const std::lock_guard lock(mutex);
    if (std::ranges::find(*kept, whatADecodeUses) == kept->end())
        kept->push_back(std::move(whatADecodeUses));
}

namespace {

// The deleters of analyzers run wherever their last reference goes, so this is shared between threads.
struct LeftBehindDecodes {
    std::mutex mMutex;
    LeftBehindListener mListener;
    std::set<std::string> mHeldBackPlugins;
    // A left-behind analyzer is never destroyed, so its address is never that of another one.
    std::set<const Analyzer*> mToldOf;
};

LeftBehindDecodes& Decodes()
{
    static LeftBehindDecodes decodes;
    return decodes;
}

} // namespace

void SetLeftBehindListener(LeftBehindListener listener)
{
    const std::lock_guard lock(Decodes().mMutex);
    Decodes().mListener = std::move(listener);
}

void NoteIfLeftBehind(const Analyzer& analyzer, const std::string& pluginName, const std::string& plugin)
{
    if (!analyzer.IsLeftBehind())
        return;
    LeftBehindListener listener;
    {
        LeftBehindDecodes& decodes = Decodes();
        const std::lock_guard lock(decodes.mMutex);
        decodes.mHeldBackPlugins.insert(pluginName);
        if (!decodes.mToldOf.insert(&analyzer).second)
            return;
        listener = decodes.mListener;
    }
    // Outside the lock, since the listener may do as it likes.
    if (listener)
        listener(LeftBehindNotice(plugin));
}

bool IsHeldBack(const std::string& pluginName)
{
    const std::lock_guard lock(Decodes().mMutex);
    return Decodes().mHeldBackPlugins.contains(pluginName);
}

std::string HeldBackReason(const std::string& plugin)
{
    return "Not run: a decode or export of " + plugin + " did not stop when asked and is still running. Its " +
           "analyzers run again once Vorsk is restarted.";
}

std::string LeftBehindNotice(const std::string& plugin)
{
    return "The analyzer " + plugin + " did not stop when asked, so its decode or export is left running.\n\n" +
           "Until Vorsk is restarted, it keeps a processor core busy and the capture that it reads in memory, and " +
           "none of this plug-in's analyzers runs.";
}
