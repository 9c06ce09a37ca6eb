#include "app/web/FormPoster.h"

#include "app/web/FormBodies.h"
#include "foundation/VorskDebug.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
constexpr int kLongestSilenceMilliseconds = 60'000;
} // namespace

FormPoster::~FormPoster()
{
    if (mReply)
        DropReply();
}

void FormPoster::Post(const QUrl& address, const QByteArray& body)
{
    VORSK_CHECK(!mReply, "a post is under way");
    if (!mManager)
        mManager = new QNetworkAccessManager(this);

    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("multipart/form-data; boundary=") + kFormBoundary);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    // A redirection that is followed turns the post into a GET, whose success says nothing about the form.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kLongestSilenceMilliseconds);

    mReply = mManager->post(request, body);
    mReply->setReadBufferSize(kMostAnswerBytes);
    connect(mReply, &QNetworkReply::finished, this, &FormPoster::Finish);
    connect(mReply, &QNetworkReply::readyRead, this, [this] {
        if (mReply->bytesAvailable() >= kMostAnswerBytes)
            Finish();
    });
}

void FormPoster::Finish()
{
    const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool accepted = mReply->error() == QNetworkReply::NoError && status / 100 == 2;
    const QByteArray answer = accepted ? mReply->read(kMostAnswerBytes) : QByteArray();
    DropReply();
    emit Finished(accepted, answer);
}

void FormPoster::DropReply()
{
    // Aborting emits finished().
    mReply->disconnect(this);
    mReply->abort();
    mReply->deleteLater();
    mReply = nullptr;
}
