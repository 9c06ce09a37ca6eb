#pragma once

#include <QObject>

class MarqueeSurface;
class QRect;
class QWidget;

enum class ScreenshotArea { Window, Region };
enum class ScreenshotDestination { File, Clipboard };

// Takes pictures of the main window, whose child it becomes.
class Screenshots : public QObject {
    Q_OBJECT

public:
    explicit Screenshots(QWidget& window);

    // For a region it returns once the user can begin to drag.
    void Take(ScreenshotArea area, ScreenshotDestination destination);
    void CancelRegion();

private:
    void saveScreenshot();
    void StartRegionScreenshot();
    bool ConfirmRegionHint();
    // Delivers what lies inside the outline, a rectangle on the desktop.
    void SaveScreenshotRect(const QRect& outline);

    QWidget& mWindow;
    MarqueeSurface* mMarqueeSurface;
    ScreenshotDestination mDestination = ScreenshotDestination::File;
};
