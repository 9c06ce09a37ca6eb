#pragma once

#include <QWidget>

// A frameless window that belongs to an anchor, its parent widget. It follows the anchor about, closes on Escape and on
// a press outside itself, and deletes itself when it closes. A closing press on the anchor is swallowed, so that it
// does not open the pop-up again; any other reaches its target.
class AnchoredPopup : public QWidget {
    Q_OBJECT

public:
    virtual void UpdatePosition() = 0;
    void setVisible(bool visible) override;

    // The filter is in place while the pop-up shows. Remove it around a modal dialog opened from the pop-up, so that
    // presses in the dialog do not count as outside.
    void InstallApplicationEventFilter();
    void RemoveApplicationEventFilter();

signals:
    void aboutToHide();

protected:
    explicit AnchoredPopup(QWidget* anchor);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool Owns(const QWidget* widget) const;
    bool MovesAnchor(const QWidget* widget) const;
    bool FilterPress(QPoint globalPosition);
};
