#include "network/Network.h"

#include "foundation/VorskDebug.h"
#include "network/module/ModuleEntry.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

NetworkLibrary* Load()
{
    // Never unloaded: objects that it made may live until the program ends.
    QLibrary module(QCoreApplication::applicationDirPath() + "/" + kNetworkModuleName);
    const auto create = reinterpret_cast<CreateNetworkLibraryFunction>(module.resolve(kNetworkModuleEntry));
    if (!create) {
        VORSK_LOG("The network module could not be loaded: %s", qUtf8Printable(module.errorString()));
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
