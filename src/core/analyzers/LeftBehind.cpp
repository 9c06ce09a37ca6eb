#include "core/analyzers/LeftBehind.h"

#include <algorithm>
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
