#pragma once

#include <QWidget>

#include <vector>

class QHBoxLayout;
class VorskStretchableButton;

// A row of joined buttons of which one is current. Segments that cannot be clicked may lead the row as labels; every
// index counts the clickable segments only, and -1 stands for none.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    // In a deselectable control, a click on the current segment leaves none current.
    SegmentedControl(QWidget* parent, bool deselectable);

    VorskStretchableButton* addItem(const QString& text, bool clickable = true);
    void Clear();
    void SetFirstItemWidth(int width);

    int currentIndex() const { return mCurrent; }
    // Emits nothing. An index that names no segment leaves none current.
    void setCurrentIndex(int index);

signals:
    // A click changed the current segment.
    void currentIndexChanged(int index);
    void currentIndexChangedWithObject(QWidget* control, int index);

private:
    int ChoiceCount() const;
    void SetImages(int position);
    void clickedSlot(int index);

    QHBoxLayout* mLayout;
    std::vector<VorskStretchableButton*> mSegments;
    int mCurrent = -1;
    int mLabelCount = 0;
    bool mDeselectable;
};
