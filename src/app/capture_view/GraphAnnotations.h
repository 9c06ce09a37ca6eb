#pragma once

#include "ui/annotations/RowRectCallback.h"
#include "ui/annotations/list/TimingMarkerAnnotationWidget.h"
#include "ui/annotations/readout/InstantaneousMeasurementManager.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AnnotationsStack;
class ChannelRows;
class CommentAnnotationWidget;
class MeasurementAnnotationWidget;
class QMouseEvent;
class ViewState;
struct GraphPoint;

// The capture view's share in annotations. It makes the overlays that the entries of the side-bar folder ask for,
// keeps them in step with the view, and decides whether the mouse places one, hovers over one or measures the cycle
// beneath it. Its widgets are children of the view, and every point is in the view's coordinates.
//
// GraphAnnotations_Mouse.cpp has what concerns the mouse.
class GraphAnnotations : public QObject {
    Q_OBJECT

public:
    // The folder is made in folderParent, where the view puts it, so that it is styled once.
    GraphAnnotations(QWidget* view, QWidget* folderParent, ViewState* viewState, ApiInterface* api,
                     const ChannelRows& rows);

    // The folder, for the view to put into its side bar.
    AnnotationsStack* GetStack() const { return mStack; }

    // After the session's rows are in place.
    void SetSession(const std::shared_ptr<Session>& session);
    // The rows were made, moved, resized or hidden. This raises the overlays above them.
    void RowsChanged();

    // The view's mouse events, while it shows a session. MouseMove is true when placing an overlay has used it up.
    void MousePress(const QMouseEvent& event);
    bool MouseMove(const QMouseEvent& event);
    void MouseRelease(const QMouseEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect GetGraphRect(const Channel& channel, bool whole) const;

    void CreateTimingMarkerSlot(TimingMarkerAnnotationWidget* entry,
                                TimingMarkerAnnotationWidget::UpdateSlot updateSlot, bool alreadyOnScreen,
                                std::int64_t sample, const std::string& name);
    void CreateMeasurementSlot(MeasurementAnnotationWidget* entry, bool alreadyOnScreen);
    void CreateCommentSlot(CommentAnnotationWidget* entry, bool alreadyOnScreen);
    void AddDecoration(AnnotationWidget* entry, GraphDecoration* decoration);
    void DeleteDecorationSlot(GraphDecoration* decoration);

    void StartEditingDisplayWidgetSlot(GraphDecoration* decoration);
    void CancelEditing();
    void SetHovered(GraphDecoration* decoration);

    // The mouse
    GraphDecoration* FindDecoration(bool (GraphDecoration::*hitTest)(QPoint) const, QPoint point) const;
    GraphPoint Locate(QPoint point) const;
    std::int64_t SnapToEdge(std::int64_t sample, const Channel& channel) const;
    void HandleLeftClick(QPoint point);
    void HandleRightClick(QPoint point);
    void UpdateInstantaneousMeasurement();

    QWidget* mView;
    ViewState* mViewState;
    ApiInterface* mApi;
    const ChannelRows& mRows;
    RowRectCallback mRowRect;
    AnnotationsStack* mStack;
    InstantaneousMeasurementManager mInstantaneous;

    // In the order of their making, which is also that of the hit tests.
    std::vector<GraphDecoration*> mDecorations;
    GraphDecoration* mEditing = nullptr;
    GraphDecoration* mHovered = nullptr;

    // Nothing while the mouse is elsewhere.
    std::optional<QPoint> mLastMousePosition;
    // Nothing once the mouse has strayed too far for a click.
    std::optional<QPoint> mPressPosition;
    // Summed over all moves since the press.
    QPoint mDistanceFromPress;
};
