#pragma once

#include <QWidget>

class VorskBitmapButton;

// The title bar of the frameless main window. It moves, minimises, maximises and closes the window that holds it. Its
// buttons act on the press.
class VorskTitleBar : public QWidget {
    Q_OBJECT

public:
    explicit VorskTitleBar(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    const QString& GetTitle() const { return mTitle; }

    // The anchor of the options menu.
    VorskBitmapButton* GetOptionsButton() const { return mOptionsButton; }

    // True from a press on the bar to its release.
    bool IsDragging() const { return mDragging; }

    void CloseVorskSlot();
    void MaximizeVorskSlot();
    void MinimizeSlot();

signals:
    void OptionsButtonDownSignal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateMaximizeButton(bool maximized);
    void RestoreUnderMouse(QPoint mouse);

    VorskBitmapButton* mOptionsButton;
    VorskBitmapButton* mMaximizeButton;
    QString mTitle;
    QPoint mPressPosition;
    QPoint mWindowPosition;
    bool mDragging = false;
};
