#pragma once

#include "ui/annotations/overlays/GraphDecoration.h"

// One timing marker: a flag with its name above the first row, and a line down through all rows.
class TimingMarkerDecoration : public GraphDecoration {
    Q_OBJECT

public:
    TimingMarkerDecoration(const ViewState* viewState, QWidget* parent, RowRectCallback rowRect);

    // Restores a placed marker. It reports nothing.
    void SetSample(std::int64_t sample);
    void SetName(const QString& name) { mName = name; }

    void UpdatePosition() override;
    bool HitTest1(QPoint point) const override { return !isHidden() && geometry().contains(point); }
    bool HitTest2(QPoint point) const override { return HitTest1(point); }
    bool HitTest3(QPoint point) const override { return HitTest1(point); }
    void SetHighlighted() override;
    void SetNormal() override;

    void MousePressed(QPoint /*point*/) override { SetHighlighted(); }
    void PlaceAt(const GraphPoint& point) override;
    bool MoveTo(const GraphPoint& point) override;
    // Takes the marker off the graph.
    void Deactivate() override;

signals:
    void TimingMarkerUpdate(std::int64_t sample, bool placed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString mName;
    std::int64_t mSample = 0;
    bool mPlaced = false;
    bool mHighlighted = false;
};
