#include "app/web/UpdateCheck.h"

#include "app/web/FormBodies.h"
#include "app/web/FormPoster.h"
#include "foundation/RecoverableException.h"
#include "foundation/Version.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"

namespace {

QByteArray GetLine(const QByteArray& answer, int index)
{
    const QByteArray line = answer.split('\n').value(index);
    return QByteArray(line.constData()).replace('\r', "");
}

// Any other scheme would let the answer choose a local file or a program to be opened.
QUrl ToWebPage(const QByteArray& text)
{
    const QUrl address(QString::fromUtf8(text.trimmed()));
    const bool isWebPage = address.scheme() == "http" || address.scheme() == "https";
    return address.isValid() && isWebPage && !address.host().isEmpty() ? address : QUrl();
}

QString ToText(const Version& version)
{
    return QString::fromStdString(version.ToString());
}

} // namespace

std::optional<UpdateNews> ReadUpdateAnswer(const QByteArray& answer, const Version& ownVersion)
{
    try {
        const Version latest(GetLine(answer, 0).toStdString());
        if (latest <= ownVersion)
            return UpdateNews{false, QString("This is the latest version ( %1 )").arg(ToText(ownVersion)), {}};
        return UpdateNews{
            true, QString("New software is available. ( This=%1, Latest=%2 )").arg(ToText(ownVersion), ToText(latest)),
            ToWebPage(GetLine(answer, 1))};
    } catch (const RecoverableException&) {
        return std::nullopt;
    }
}

UpdateCheck::UpdateCheck(QObject* parent, const QUrl& downloadPage)
    : QObject(parent), mPoster(new FormPoster(this)), mUpdateUrl(downloadPage)
{
    connect(mPoster, &FormPoster::Finished, this, &UpdateCheck::checkForUpdatesCompleteSlot);
}

void UpdateCheck::CheckForUpdates(const QUrl& service)
{
    const Settings& settings = Settings::GetInstance();
    if (service.isEmpty() || !settings.GetAllowInternetAccess())
        return;
    mPoster->Post(service, MakeVersionCheckBody(QByteArray::fromStdString(VorskDebug::GetVersionString()),
                                                QByteArray::fromStdString(VorskDebug::GetSystemDescription()),
                                                QByteArray::fromStdString(settings.GetInstallationId())));
}

void UpdateCheck::checkForUpdatesCompleteSlot(bool accepted, const QByteArray& answer)
{
    if (!accepted)
        return;
    const std::optional<UpdateNews> news = ReadUpdateAnswer(answer, VorskDebug::GetCurrentVersion());
    if (!news)
        return;
    if (!news->mDownloadPage.isEmpty())
        mUpdateUrl = news->mDownloadPage;
    emit updateActionStringChanged(news->mText);
    emit updateActionEnableChanged(news->mIsNewer);
}
