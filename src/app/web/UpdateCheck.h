#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class FormPoster;
class Version;

// What the version-check service's answer means for the user.
struct UpdateNews {
    bool mIsNewer = false;
    QString mText;
    // Empty unless there is a newer version and the answer names an http or https page for it.
    QUrl mDownloadPage;
};

// The answer's first line is the latest version and its second the download page. Nothing without a version.
std::optional<UpdateNews> ReadUpdateAnswer(const QByteArray& answer, const Version& ownVersion);

// Asks the maker's service for the latest version. A check that fails emits nothing.
class UpdateCheck : public QObject {
    Q_OBJECT

public:
    UpdateCheck(QObject* parent, const QUrl& downloadPage);

    // Sends nothing without an address, or when the user does not allow it.
    void CheckForUpdates(const QUrl& service);

    // The page that came with a newer version, or else the one given at first.
    const QUrl& GetUpdateUrl() const { return mUpdateUrl; }

signals:
    void updateActionStringChanged(const QString& text);
    void updateActionEnableChanged(bool enabled);

private:
    void checkForUpdatesCompleteSlot(bool accepted, const QByteArray& answer);

    FormPoster* mPoster;
    QUrl mUpdateUrl;
};
