#pragma once

#include "network/Network.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

// A form post over Qt's network access.
class QtWebPost : public WebPost {
public:
    QtWebPost(QNetworkAccessManager& manager, const WebPostRequest& request, WebPostFinished finished);
    ~QtWebPost() override;

private:
    void Finish();
    void DropReply();

    // The receiver of the reply's signals here, so that dropping the reply leaves Qt's own connections alone.
    QObject mReceiver;
    QNetworkReply* mReply;
    qint64 mMostAnswerBytes;
    WebPostFinished mFinished;
};
