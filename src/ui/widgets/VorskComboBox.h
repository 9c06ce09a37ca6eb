#pragma once

#include <QStringList>
#include <QWidget>

// A small drop-down box that stands beside a text field in a pop-over.
class VorskComboBox : public QWidget {
    Q_OBJECT

public:
    // A shifted box is drawn one pixel to the left, so that it shares its outline with the field before it.
    VorskComboBox(QWidget* parent, bool shifted);

    void addItem(const QString& text);
    int currentIndex() const { return mCurrentIndex; }
    // The item must exist. Emits nothing.
    void setCurrentIndex(int index);

    QSize sizeHint() const override;

signals:
    // The user picked an item, perhaps the current one.
    void activated(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PopoverSelectionChangedSlot(int index);
    void PopoverClosedSlot();

    QStringList mItems;
    int mCurrentIndex = 0;
    bool mOpen = false;
    bool mShifted;
};
