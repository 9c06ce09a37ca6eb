#pragma once

#include "app/capture_view/ChannelRows.h"
#include "app/capture_view/MetaData.h"
#include "app/capture_view/TriggerEventSearch.h"

#include <vorsk/Channel.h>

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AnalyzerStack;
class ApiInterface;
class GraphAnnotations;
class ProtocolSearch;
class QGridLayout;
class Session;
class Sidebar;
class StartButton;
class TabBar;
class TimingDisplay;
class ViewState;
class VorskScrollbar;

// The capture view: start button, time ruler, channel rows, scroll bar, tab bar and side bar. There is one, and it
// shows each tab's session in turn. It composes these parts and decides what a gesture means; the parts do the work.
//
// Its operations are defined by topic in the PrimaryDisplay_*.cpp files.
class PrimaryDisplay : public QWidget {
    Q_OBJECT

public:
    // The view adjusts the height of `parent`, the main window, to its rows. There are no rows before SetSession.
    PrimaryDisplay(QWidget* parent, ApiInterface* api);
    ~PrimaryDisplay() override;

    // ---- Composition and session: PrimaryDisplay.cpp ----

    // Shows the session, which must be the core's active one, or for null the rows of the next capture.
    void SetSession(std::shared_ptr<Session> session);
    const std::shared_ptr<Session>& GetSession() const { return mSession; }

    ViewState* GetViewState() const { return mViewState.get(); }
    const MetaData& GetMetaData() const { return mMetaData; }
    TabBar* GetTabBar() const { return mTabBar; }
    StartButton* GetStartButton() const { return mStartButton; }
    void SetStartButtonText(const QString& text);

    // Everything that depends on the view draws itself anew. Needs a session.
    void UpdateViewStateClients();

    // ---- Channel rows and the window's height: PrimaryDisplay_Rows.cpp ----

    const ChannelRows& GetRows() const { return mRows; }
    int GetGraphLeftX() const;
    int GetGraphWidth() const;

    // Makes the window's present height that of the empty capture tab, so that showing it leaves the window alone.
    void KeepHeightForEmptyTab();

    // The analyzers, their channels or the trigger have changed.
    void ChannelLabelsChangedSlot();

    // ---- The protocol search: PrimaryDisplay_Search.cpp ----

    // The analyzers, or the bases that they are shown in, have changed.
    void UpdateProtocolSearchAnalyzers();

    // ---- Navigation: PrimaryDisplay_Navigation.cpp. Without a session none of these does anything. ----

    void JumpDisplayToRange(std::int64_t start, std::int64_t end);
    void JumpDisplayToSinglePoint(std::int64_t sample);
    void nextTriggerSlot();
    void previousTriggerSlot();

    void escSlot() { emit closePopoverSignal(); }

signals:
    // Every pop-over and menu of the view is to close.
    void closePopoverSignal();
    void delayedUpdateSignal(bool chooseFirstView);

protected:
    void resizeEvent(QResizeEvent* event) override;

    // ---- The mouse: PrimaryDisplay_Mouse.cpp ----

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Composition and session
    void CreateLayout();
    void ConnectViewState();
    void CreateAnnotations();
    // True when there is a session and its rows are in place.
    bool IsViewReady() const { return mSession && !mBusy; }

    // Channel rows and the window's height
    void BuildChannelRows();
    void RefreshGrid();
    void RaiseOverlays();
    void channelSettingsChangedSlot();
    void RememberWindowHeight();
    std::optional<int> GetRememberedWindowHeight() const;
    // `oldHeight` is the window's height before the rows changed: their layout may already have grown it.
    void ResizeWindow(int oldHeight, std::optional<int> height);

    // The protocol search
    void CreateProtocolSearch();
    void JumpDisplayToFrame(std::int64_t start, std::int64_t end);

    // Navigation
    void ConnectNavigation();
    void zoomInSlot(int amountX1000);
    void zoomOutSlot(int amountX1000);
    void zoomToKnownValueSlot();
    void leftSlot(int screensX1000);
    void rightSlot(int screensX1000);
    void sliderMoveSlot();
    void nextEdgeSlot();
    void previousEdgeSlot();
    void JumpToEdge(quint64 sample, quint64 deviceId, quint32 channelIndex);
    bool IsInsideCapture(std::int64_t sample) const;

    // The analyzer folder: PrimaryDisplay_Analyzers.cpp
    void CreateAnalyzerStack();

    // The mouse
    int ToGraphX(int x) const { return x - GetGraphLeftX(); }
    bool OnShiftMouseMoveUpdateGraphArea(const QMouseEvent& event);
    void FinishDragZoom(const QMouseEvent& event);
    void EndDragZoom();

    ApiInterface* mApi;
    std::shared_ptr<Session> mSession;
    std::unique_ptr<ViewState> mViewState;
    MetaData mMetaData;
    // Set while SetSession replaces the rows.
    bool mBusy = false;

    QGridLayout* mGrid;
    ChannelRows mRows;
    StartButton* mStartButton;
    TimingDisplay* mTimingDisplay;
    QWidget* mRightBorder;
    QWidget* mFiller;
    VorskScrollbar* mScrollbar;
    QWidget* mTabTopBar;
    TabBar* mTabBar;
    Sidebar* mSidebar;
    AnalyzerStack* mAnalyzerStack = nullptr;
    // Null when the search was switched off as the view was made.
    ProtocolSearch* mProtocolSearch = nullptr;
    // These lie above the graphs and below the channel labels.
    std::vector<QWidget*> mOverlays;
    std::unique_ptr<GraphAnnotations> mAnnotations;

    std::optional<int> mEmptyTabHeight;
    // The channel whose edges the keys step through.
    Channel mEdgeChannel;
    TriggerEventSearch mTriggerSearch{
        mApi, this, [this](std::uint64_t event) { JumpDisplayToSinglePoint(static_cast<std::int64_t>(event)); }};

    QWidget* mDragZoomBox;
    std::optional<int> mDragZoomStartX;
};
