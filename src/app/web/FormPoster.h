#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class QUrl;
class WebPost;

// Posts multipart forms, one at a time, without holding up the GUI thread. Destroying it drops the post under way.
class FormPoster : public QObject {
    Q_OBJECT

public:
    // No more of an answer is read.
    static constexpr qsizetype kMostAnswerBytes = 16 * 1024;

    explicit FormPoster(QObject* parent = nullptr);
    ~FormPoster() override;

    // The body is one of FormBodies.h. The previous post must have finished.
    void Post(const QUrl& address, const QByteArray& body);

signals:
    // `accepted` means that the server answered with a status of success; a server that falls silent has not.
    void Finished(bool accepted, const QByteArray& answer);

private:
    std::unique_ptr<WebPost> mPost;
};
