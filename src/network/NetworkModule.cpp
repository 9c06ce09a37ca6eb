#include "network/Network.h"

#include "foundation/VorskDebug.h"
#include "network/module/ModuleEntry.h"
#include "platform/SharedLibrary.h"

#include <QCoreApplication>

#include <string>
#include <type_traits>

namespace {

NetworkLibrary* Load()
{
    // By its whole file name, so that the loader looks nowhere else and its error names the file that was missing.
    const std::string file = (QCoreApplication::applicationDirPath() + "/" + kNetworkModuleName).toStdString();
    // Never unloaded: objects that it made may live until the program ends.
    const SharedLibrary module(file);
    if (!module.IsLoaded()) {
        VORSK_LOG("The network module could not be loaded: %s", module.GetLastErrorText().c_str());
        return nullptr;
    }
    const auto create = module.FindFunction<std::remove_pointer_t<CreateNetworkLibraryFunction>>(kNetworkModuleEntry);
    if (!create) {
        VORSK_LOG("The network module could not be loaded: %s has no %s", file.c_str(), kNetworkModuleEntry);
        return nullptr;
    }
    return create();
}

} // namespace

NetworkLibrary* Network()
{
    static NetworkLibrary* const library = Load();
    return library;
}
