#pragma once

#include "ui/annotations/overlays/GraphDecoration.h"

#include <memory>

class ChannelMeasurement;
class ChannelMeasurementWidget;

// A range measurement on one row. Two clicks set its ends; while the second follows the mouse, the other rows are
// dimmed. A click on either arrow takes that end up again.
class MeasurementDecoration : public GraphDecoration {
    Q_OBJECT

public:
    MeasurementDecoration(const ViewState* viewState, QWidget* parent, RowRectCallback rowRect,
                          std::weak_ptr<ChannelMeasurement> measurement);

    // Restores a complete measurement. It reports nothing.
    void SetMeasurement(std::int64_t first, std::int64_t second, const Channel& channel);
    // The record has changed. This is the only thing that makes the overlay measure.
    void UpdateDecorationSlot();

    void UpdatePosition() override;
    bool HitTest3(QPoint point) const override;
    void MousePressed(QPoint point) override;
    void PlaceAt(const GraphPoint& point) override;
    bool MoveTo(const GraphPoint& point) override;
    // Deletes a measurement that has no end yet, and leaves any other as it stands.
    void Deactivate() override;

signals:
    void UpdateMeasurement(std::int64_t leftSample, std::int64_t middleSample, std::int64_t rightSample,
                           const Channel& channel, bool middleSampleValid);
    void DeleteMeasurement();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class State { Unplaced, MovingEnd, Complete };

    void SetState(State state);
    void ReportRange();

    std::weak_ptr<ChannelMeasurement> mMeasurement;
    ChannelMeasurementWidget* mReadOut;
    State mState = State::Unplaced;
    std::int64_t mMovingSample = 0;
    std::int64_t mFixedSample = 0;
    // While unplaced, the channel under the mouse.
    Channel mChannel;
};
