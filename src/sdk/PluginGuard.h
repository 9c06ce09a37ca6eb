#pragma once

#include "foundation/ThreadMustExitException.h"
#include "foundation/VorskDebug.h"

#include <exception>
#include <new>
#include <string>

// Calls into a plug-in and lets no exception out. Returns why the call failed; nothing when it returned, or was
// unwound on purpose.
template <class Call>
std::string GuardPluginCall(Call&& call)
{
    std::string failure;
    try {
        call();
        return {};
    } catch (const ThreadMustExitException&) {
        return {};
    } catch (const std::bad_alloc&) {
        failure = "Out of memory.";
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
    }
    if (failure.empty())
        failure = "The analyzer failed without giving a reason.";
    VORSK_LOG("Analyzer failure: %s", failure.c_str());
    return failure;
}
