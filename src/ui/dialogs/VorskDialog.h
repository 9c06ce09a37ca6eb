#pragma once

#include <QDialog>

class DialogTitlebar;
class QVBoxLayout;

// The base of the styled dialogs: a frameless grey window, centred on the main window each time it is shown, with a
// title bar above a content widget. It has no parent, so whoever makes it deletes it.
class VorskDialog : public QDialog {
    Q_OBJECT

public:
    // A dialog of fixed size is always as big as its contents ask; any other is at least that big.
    explicit VorskDialog(bool fixedSize);

    void SetTitle(const QString& title);

    // The least width.
    void SetWidth(int width);

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // A subclass sets its layout on this.
    QWidget* ContentWidget() const { return mContentWidget; }

private:
    DialogTitlebar* mTitleBar;
    QWidget* mContentWidget;
    QVBoxLayout* mMainLayout;
    bool mFixedSize;
};
