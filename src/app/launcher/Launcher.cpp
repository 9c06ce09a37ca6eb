#include "app/launcher/Launcher.h"

#include "app/launcher/ProgramLibrary.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Never destroyed: the program may end with the reading still under way.
std::thread& Reader()
{
    static auto* reader = new std::thread;
    return *reader;
}

// From the program's font installer, and here once the program has ended.
void FinishReading()
{
    static std::mutex joining;
    const std::scoped_lock lock(joining);
    if (Reader().joinable())
        Reader().join();
}

std::string Folder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string file(path, static_cast<std::size_t>(length));
    return file.substr(0, file.rfind('/'));
}

// Global, as if the program were linked with it: plug-ins and Qt's own modules find its libraries so.
void* Load(const std::string& name)
{
    const std::string file = Folder() + "/" + name;
    void* module = dlopen(file.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    if (!module)
        std::fprintf(stderr, "Could not load %s: %s\n", file.c_str(), dlerror());
    return module;
}

} // namespace

int LaunchProgram(int argc, char** argv, const std::vector<std::string>& furtherModules)
{
    // A request to end that comes while the libraries load waits for the program, which meets it once it can (see
    // platform/EndRequests.h). The thread below keeps the mask, and never sees such a request.
    sigset_t endRequests;
    sigemptyset(&endRequests);
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&endRequests, signalNumber);
    pthread_sigmask(SIG_BLOCK, &endRequests, nullptr);

    try {
        Reader() = std::thread([] {
            // The system keeps 15 letters of a thread's name, as the program's own threads are named.
            pthread_setname_np(pthread_self(), "ReadFontConfigu");
            FcInit();
        });
    } catch (const std::system_error&) {
        // Qt reads the configuration itself, later, on the GUI thread.
    }

    void* program = Load(kProgramLibraryName);
    const auto entry = program ? reinterpret_cast<ProgramEntry>(dlsym(program, kProgramEntryName)) : nullptr;
    for (const std::string& module : furtherModules) {
        if (!Load(module)) {
            FinishReading();
            return 1;
        }
    }
    if (!entry) {
        if (program)
            std::fprintf(stderr, "%s has no %s: %s\n", kProgramLibraryName, kProgramEntryName, dlerror());
        FinishReading();
        return 1;
    }
    const int exitCode = entry(argc, argv, FinishReading);
    FinishReading();
    return exitCode;
}
