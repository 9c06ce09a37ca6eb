#pragma once

#include <QWidget>

#include <optional>

class VorskStylableLabel;

// The title strip of a frameless dialog. Dragging it moves the dialog.
class DialogTitlebar : public QWidget {
    Q_OBJECT

public:
    explicit DialogTitlebar(QWidget* dialog);

    void SetTitle(const QString& title);

    // Closes the dialog as the user would.
    void CloseSlot();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    VorskStylableLabel* mTitle;
    std::optional<QPoint> mPressOffset; // in the dialog's coordinates, while a button is held
};
