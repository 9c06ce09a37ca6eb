#include "core/analyzers/LeftBehind.h"

#include <algorithm>
#include <map>
#include <mutex>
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

std::mutex sNoticesMutex;

std::map<std::string, std::string>& Notices()
{
    static std::map<std::string, std::string> notices;
    return notices;
}

} // namespace

void RememberLeftBehind(const std::string& pluginName, const std::string& notice)
{
    const std::lock_guard lock(sNoticesMutex);
    Notices().try_emplace(pluginName, notice);
}

std::string LeftBehindNoticeOf(const std::string& pluginName)
{
    const std::lock_guard lock(sNoticesMutex);
    const auto entry = Notices().find(pluginName);
    return entry == Notices().end() ? std::string() : entry->second;
}
