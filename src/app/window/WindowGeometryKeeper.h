#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

// Puts a window where the settings say it was, with its whole frame on the screen, and from then on keeps them up to
// date. The settings file is written once the window has come to rest.
class WindowGeometryKeeper : public QObject {
    Q_OBJECT

public:
    // Becomes a child of the window, which is not shown yet.
    explicit WindowGeometryKeeper(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Restore();
    void Place();
    // The content that comes after the first placement, such as the capture view, may raise the window's least size,
    // and Qt grows the window from its top-left corner, off the screen's edge.
    void KeepTheFirstPlacement();
    void Remember();

    QWidget& mWindow;
    QRect mSaved;
    QRect mPlaced;
    // Until the window is moved or resized by someone else.
    bool mInFirstPlacement = true;
    QTimer mSaveTimer;
};
