#pragma once

#include "ui/annotations/RowRectCallback.h"
#include "ui/annotations/readout/ReadOutLayout.h"
#include "ui/widgets/Picture.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

class ChannelMeasurement;
class ViewState;

// Draws one measurement along the top of its channel's row: arrows at the measured samples, a line between them, and
// an icon and a number for each value. It covers the row and lets the mouse through.
class ChannelMeasurementWidget : public QWidget {
    Q_OBJECT

public:
    ChannelMeasurementWidget(const ViewState* viewState, RowRectCallback rowRect, QWidget* parent);

    // Computes the values and keeps their texts. Edge to edge, the middle sample gets an arrow too.
    void SetMeasurement(const ChannelMeasurement& measurement, bool edgeToEdge);
    // Follows the view and the row. It measures nothing.
    void UpdatePosition();
    void SetShowLabels(bool show);

    // The values that are on the row now.
    QStringList GetShownTexts() const;
    // Where the arrow that begins or ends at x is drawn, in a row whose top is at y.
    QRect GetArrowRect(Qt::ArrowType direction, QPoint position) const;
    void DrawArrow(QPainter& painter, Qt::ArrowType direction, QPoint position) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Label {
        Picture mIcon;
        QString mText;
    };

    const ViewState* mViewState;
    RowRectCallback mRowRect;
    Picture mLeftArrow;
    Picture mRightArrow;
    Picture mPatch;

    Channel mChannel;
    std::int64_t mLeftSample = 0;
    std::int64_t mMiddleSample = 0;
    std::int64_t mRightSample = 0;
    bool mEdgeToEdge = false;
    bool mShowLabels = true;
    std::vector<Label> mLabels;
    std::vector<int> mLabelWidths;
    ReadOutLayout mLayout;
};
