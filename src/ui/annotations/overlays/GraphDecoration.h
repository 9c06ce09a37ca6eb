#pragma once

#include "ui/annotations/RowRectCallback.h"

#include <QWidget>

#include <cstdint>

class ViewState;

// What lies under the mouse.
struct GraphPoint {
    QPoint mPosition;
    // Both are inside the capture. The snapped sample is that of an edge nearby, if there is one.
    std::int64_t mSample = 0;
    std::int64_t mSnappedSample = 0;
    // No channel outside the rows.
    Channel mChannel;
    // From the top of the row, as a fraction of its height.
    double mRowFraction = 0;
};

// An overlay that draws an annotation above the channel rows. It lets the mouse through: the capture view, its parent,
// asks it what was hit and tells it what to do. Every point is in the view's coordinates.
//
// Editing begins with MousePressed. It goes on with PlaceAt for each move and MoveTo for each click, and ends with
// MouseReleased or, when it is broken off, with Deactivate. An overlay reports every change to its entry in the list,
// which writes it into the record.
class GraphDecoration : public QWidget {
    Q_OBJECT

public:
    GraphDecoration(const ViewState* viewState, QWidget* parent, RowRectCallback rowRect);

    // The view or the rows have changed.
    virtual void UpdatePosition() = 0;

    // Whether the mouse hovers over it, whether it uses up a right click, and whether a left click takes it up.
    virtual bool HitTest1(QPoint /*point*/) const { return false; }
    virtual bool HitTest2(QPoint /*point*/) const { return false; }
    virtual bool HitTest3(QPoint point) const = 0;
    virtual void SetHighlighted() {}
    virtual void SetNormal() {}

    virtual void MousePressed(QPoint point) = 0;
    virtual void PlaceAt(const GraphPoint& point) = 0;
    // True while the editing goes on.
    virtual bool MoveTo(const GraphPoint& point) = 0;
    virtual void MouseReleased() {}
    virtual void Deactivate() = 0;

protected:
    QRect GetGraphArea() const { return mRowRectCallback(Channel(), true); }
    // For an overlay that covers the graph area, in its own coordinates. Empty for a row that is not shown.
    QRect GetLocalRowRect(const Channel& channel) const;
    // From the graph's left edge.
    int SampleToX(std::int64_t sample) const;

    const ViewState* mViewState;

private:
    RowRectCallback mRowRectCallback;
};
