#pragma once

#include "ui/widgets/AnchoredPopup.h"

#include <QStringList>

// The open list of a VorskComboBox.
class VorskComboBoxPopup : public AnchoredPopup {
    Q_OBJECT

public:
    VorskComboBoxPopup(QWidget* box, const QStringList& items, int currentIndex, bool shifted);

    void UpdatePosition() override;

signals:
    void ItemSelected(int index);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void HighlightRowAt(QPoint position);

    QStringList mItems;
    int mHighlightedIndex;
    bool mShifted;
};
