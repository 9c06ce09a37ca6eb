#pragma once

#include "ui/annotations/list/CommentAnnotationWidget.h"
#include "ui/annotations/list/MeasurementAnnotationWidget.h"
#include "ui/annotations/list/TimingMarkerAnnotationWidget.h"
#include "ui/waveform/sidebar/SidebarFolder.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Bookmark;
class InstantaneousAnnotationWidget;
class SidebarList;
class ViewState;

// The side-bar folder "Annotations". It lists the annotations of the shown session in the order in which they were
// made, adds and removes them, and asks the capture view for the overlays that draw them.
class AnnotationsStack : public SidebarFolder {
    Q_OBJECT

public:
    AnnotationsStack(QWidget* parent, const ViewState* viewState, ApiInterface* api);

    // The session, if there is one, must be the core's active one.
    void SetSession(std::shared_ptr<Session> session);

    // Each lists a record of the session or, given none, a new one. Without a session they do nothing.
    void AddBookmarkAnnotation(const std::weak_ptr<Bookmark>& record = {});
    void AddTimingMarkerAnnotation(const std::weak_ptr<TimingMarkerAnnotation>& record = {});
    void AddMeasurementAnnotation(const std::weak_ptr<ChannelMeasurement>& record = {});
    void AddCommentAnnotation(CommentType type, const std::weak_ptr<CommentAnnotation>& record = {});

    // These remove record, entry and overlays.
    void DeleteAnnotation(AnnotationWidget* entry);
    void DeleteAnnotations();

    // For the entry of the cycle under the mouse.
    void UpdateAnnotationMeasurementSlot(const ChannelMeasurement& measurement);
    void UpdateAnnotationVisibilitySlot(bool visible);

    void ClosePopoverSlot();

signals:
    // The range is in order.
    void JumpToRange(std::int64_t first, std::int64_t last);
    void JumpToPoint(std::int64_t sample);

    // The entry wants an overlay. One that is not already on screen has yet to be placed.
    void RequestForTimingMarker(TimingMarkerAnnotationWidget* entry,
                                TimingMarkerAnnotationWidget::UpdateSlot updateSlot, bool alreadyOnScreen,
                                std::int64_t sample, const std::string& name);
    void RequestForMeasurement(MeasurementAnnotationWidget* entry, bool alreadyOnScreen);
    void RequestForComment(CommentAnnotationWidget* entry, bool alreadyOnScreen);

private:
    void AddButtonDownSlot();
    void AddEntry(AnnotationWidget* entry, bool isNew);
    void AddRangeEntry(AnnotationWidget* entry, bool isNew);
    void AddToList(AnnotationWidget* entry);
    void RemoveEntry(AnnotationWidget* entry);
    // The entries go; their records stay in the session.
    void RemoveAnnotations();
    void LoadAnnotationsFromSession();
    void NameMarkers(TimingMarkerAnnotation& pair);
    void RelayJump(std::int64_t from, std::int64_t to);
    InstantaneousAnnotationWidget& GetInstantaneousWidget();

    const ViewState* mViewState;
    ApiInterface* mApiInterface;
    std::shared_ptr<Session> mSession;

    VorskBitmapButton* mAddButton;
    QPointer<MenuPopover> mMenu;
    SidebarList* mList;
    // Null until first wanted.
    InstantaneousAnnotationWidget* mInstantaneousWidget = nullptr;
    // All but the instantaneous one.
    std::vector<AnnotationWidget*> mEntries;
    // Gives each new pair its letter.
    int mTimingMarkerCount = 0;
};
