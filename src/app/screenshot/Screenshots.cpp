#include "app/screenshot/Screenshots.h"

#include "app/screenshot/MarqueeSurface.h"
#include "app/screenshot/ScreenshotFile.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"
#include "ui/dialogs/NotificationDialog.h"
#include "ui/widgets/AnchoredPopup.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

namespace {

constexpr QMargins kOutline(1, 1, 1, 1);

// The window and its open pop-overs draw themselves anew. The screen's own pixels would not do: they still show the
// menu that has just closed for as long as the desktop takes to remove it, and under XWayland they cannot be read.
QImage Photograph(QWidget& window, const QRect& area)
{
    QPixmap picture = window.grab({window.mapFromGlobal(area.topLeft()), area.size()});
    QPainter painter(&picture);
    for (AnchoredPopup* popup : window.findChildren<AnchoredPopup*>()) {
        if (popup->isVisible())
            popup->render(&painter, popup->pos() - area.topLeft(), {}, QWidget::DrawChildren);
    }
    painter.end();
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

Screenshots::Screenshots(QWidget& window)
    : QObject(&window), mWindow(window), mMarqueeSurface(new MarqueeSurface(&window))
{
    connect(mMarqueeSurface, &MarqueeSurface::SaveImageSignal, this, &Screenshots::SaveScreenshotRect);
}

void Screenshots::Take(ScreenshotArea area, ScreenshotDestination destination)
{
    CancelRegion();
    mDestination = destination;
    if (area == ScreenshotArea::Region)
        StartRegionScreenshot();
    else
        saveScreenshot();
}

void Screenshots::saveScreenshot()
{
    if (mDestination == ScreenshotDestination::File)
        VORSK_LOG("screenhot!");
    SaveScreenshotRect(mWindow.isMaximized() ? mWindow.geometry() : mWindow.geometry() + kOutline);
}

void Screenshots::StartRegionScreenshot()
{
    if (ConfirmRegionHint())
        mMarqueeSurface->Start();
}

void Screenshots::CancelRegion()
{
    mMarqueeSurface->Cancel();
}

bool Screenshots::ConfirmRegionHint()
{
    Settings& settings = Settings::GetInstance();
    if (settings.GetDontShowScreenshotRegionMessageBox())
        return true;

    const auto dontShowAgain = std::make_shared<bool>(false);
    NotificationDialog hint(&mWindow, "Select the area you would like to capture:\nclick-down, drag, then release.",
                            "Gotcha. (Don't show again)", dontShowAgain);
    const bool accepted = hint.exec() == QDialog::Accepted;
    settings.SetDontShowScreenshotRegionMessageBox(*dontShowAgain);
    settings.Save();
    return accepted;
}

void Screenshots::SaveScreenshotRect(const QRect& outline)
{
    const QRect area = outline - kOutline;
    if (area.isEmpty())
        return;

    const QImage picture = Photograph(mWindow, area);
    if (mDestination == ScreenshotDestination::Clipboard)
        QGuiApplication::clipboard()->setImage(picture);
    else
        SaveScreenshotToFile(&mWindow, picture);
}
