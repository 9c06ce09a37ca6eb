#pragma once

#include "foundation/ThreadMustExitException.h"
#include "foundation/VorskDebug.h"

#include <exception>
#include <new>
#include <string>

class Analyzer;

// How the log names a plug-in: "<analyzer name>" (<file of its library>).
std::string DescribePlugin(const std::string& analyzerName, const std::string& file);
// The same for the plug-in that made `analyzer`. Safe to call whatever the plug-in does.
std::string DescribePlugin(const Analyzer& analyzer);
// The analyzer's Name through GuardPluginCall; empty when the plug-in throws or gives none.
std::string NameOf(const Analyzer& analyzer);

// Calls into a plug-in and lets no exception out. Returns why the call failed; nothing when it returned, or was
// unwound on purpose. `who` gives DescribePlugin's text, and is asked only when the call fails.
template <class Who, class Call>
std::string GuardPluginCall(Who&& who, Call&& call)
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
    VORSK_LOG("Analyzer failure in %s: %s", std::string(who()).c_str(), failure.c_str());
    return failure;
}
