#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

// Puts a window where the settings say it was, and from then on keeps them up to date. The settings file is written
// once the window has come to rest.
class WindowGeometryKeeper : public QObject {
    Q_OBJECT

public:
    // Becomes a child of the window, which is not shown yet.
    explicit WindowGeometryKeeper(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Restore();
    void Remember();

    QWidget& mWindow;
    QTimer mSaveTimer;
};
