#include "app/web/FormPoster.h"

#include "app/web/FormBodies.h"
#include "foundation/VorskDebug.h"
#include "network/Network.h"

#include <QTimer>

namespace {
constexpr int kLongestSilenceMilliseconds = 60'000;
} // namespace

FormPoster::FormPoster(QObject* parent) : QObject(parent) {}

FormPoster::~FormPoster() = default;

void FormPoster::Post(const QUrl& address, const QByteArray& body)
{
    VORSK_CHECK(!mPost, "a post is under way");
    NetworkLibrary* network = Network();
    if (!network) {
        // Answered as a server that could not be reached is, through the event loop.
        QTimer::singleShot(0, this, [this] { emit Finished(false, {}); });
        return;
    }
    const WebPostRequest request{.address = address,
                                 .contentType = QByteArray("multipart/form-data; boundary=") + kFormBoundary,
                                 .body = body,
                                 .mostAnswerBytes = kMostAnswerBytes,
                                 .longestSilenceMilliseconds = kLongestSilenceMilliseconds};
    mPost = network->Post(request, [this](bool accepted, const QByteArray& answer) {
        mPost.reset();
        emit Finished(accepted, answer);
    });
}
