#include "network/module/QtWebPost.h"

#include <utility>

QtWebPost::QtWebPost(QNetworkAccessManager& manager, const WebPostRequest& request, WebPostFinished finished)
    : mMostAnswerBytes(request.mostAnswerBytes), mFinished(std::move(finished))
{
    QNetworkRequest post(request.address);
    post.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    post.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
    post.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    post.setTransferTimeout(request.longestSilenceMilliseconds);

    mReply = manager.post(post, request.body);
    mReply->setReadBufferSize(mMostAnswerBytes);
    QObject::connect(mReply, &QNetworkReply::finished, &mReceiver, [this] { Finish(); });
    QObject::connect(mReply, &QNetworkReply::readyRead, &mReceiver, [this] {
        if (mReply->bytesAvailable() >= mMostAnswerBytes)
            Finish();
    });
}

QtWebPost::~QtWebPost()
{
    if (mReply)
        DropReply();
}

void QtWebPost::Finish()
{
    const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool accepted = mReply->error() == QNetworkReply::NoError && status / 100 == 2;
    const QByteArray answer = accepted ? mReply->read(mMostAnswerBytes) : QByteArray();
    DropReply();
    // The handler may destroy this post, so nothing of it is touched after the call.
    const WebPostFinished finished = std::exchange(mFinished, {});
    finished(accepted, answer);
}

void QtWebPost::DropReply()
{
    // Aborting emits finished().
    mReply->disconnect(&mReceiver);
    mReply->abort();
    mReply->deleteLater();
    mReply = nullptr;
}
