#include "platform/crash/LocalTime.h"

#include <atomic>
#include <ctime>

namespace Platform {
namespace {

std::atomic<long> gSecondsEastOfUtc;

} // namespace

void RememberTimeZone()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local))
        gSecondsEastOfUtc = local.tm_gmtoff;
}

std::chrono::local_seconds GetLocalTime()
{
    return std::chrono::local_seconds(std::chrono::seconds(std::time(nullptr) + gSecondsEastOfUtc));
}

} // namespace Platform
