// The module's one entry: the network library over Qt's classes.

#include "network/module/DescriptorTcp.h"
#include "network/module/ModuleEntry.h"
#include "network/module/QtWebPost.h"

#include <QCoreApplication>

namespace {

class QtNetworkLibrary : public NetworkLibrary {
public:
    std::unique_ptr<TcpListener> MakeListener() override { return std::make_unique<DescriptorListener>(); }

    std::unique_ptr<WebPost> Post(const WebPostRequest& request, WebPostFinished finished) override
    {
        // Made by the first post, and ended with the application, as Qt's network threads must be.
        if (!mManager)
            mManager = new QNetworkAccessManager(QCoreApplication::instance());
        return std::make_unique<QtWebPost>(*mManager, request, std::move(finished));
    }

private:
    QNetworkAccessManager* mManager = nullptr;
};

} // namespace

extern "C" __attribute__((visibility("default"))) NetworkLibrary* CreateNetworkLibrary()
{
    static QtNetworkLibrary library;
    return &library;
}
