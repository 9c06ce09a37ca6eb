#include "app/capture_view/PrimaryDisplay.h"

#include "app/capture_view/GraphAnnotations.h"
#include "app/capture_view/MarqueeBox.h"
#include "app/capture_view/MetaDataArrow.h"
#include "app/capture_view/StartButton.h"
#include "core/ApiInterface.h"
#include "core/session/Session.h"
#include "foundation/VorskDebug.h"
#include "ui/analysis/analyzers/AnalyzerStack.h"
#include "ui/analysis/search/ProtocolSearch.h"
#include "ui/annotations/AnnotationsStack.h"
#include "ui/waveform/ruler/TimingDisplay.h"
#include "ui/waveform/sidebar/RightBorder.h"
#include "ui/waveform/sidebar/Sidebar.h"
#include "ui/waveform/tabs/TabBar.h"
#include "ui/waveform/tabs/TabTopBar.h"
#include "ui/waveform/view/ViewState.h"
#include "ui/waveform/view/VorskScrollbar.h"
#include "ui/widgets/LayoutStylingWidget.h"
#include "ui/widgets/PixmapWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopedValueRollback>

#include <utility>

namespace {
constexpr int kGap = 2;
}

PrimaryDisplay::PrimaryDisplay(QWidget* parent, ApiInterface* api)
    : QWidget(parent), mApi(api), mViewState(std::make_unique<ViewState>([this] { return GetGraphWidth(); },
                                                                         [this] { return GetGraphLeftX(); }, api)),
      mMetaData(api), mGrid(new QGridLayout), mRows(mGrid), mStartButton(new StartButton(this)),
      mTimingDisplay(new TimingDisplay(this, mViewState.get())), mRightBorder(new RightBorder(this)),
      mFiller(new LayoutStylingWidget("channel_label/channel_label_filler.png", this)),
      mScrollbar(new VorskScrollbar(this, mViewState.get())), mTabTopBar(new TabTopBar(this)),
      mTabBar(new TabBar(this)), mSidebar(new Sidebar(this)), mDragZoomBox(new MarqueeBox(this))
{
    setObjectName("Primary display");
    setMouseTracking(true);
    mDragZoomBox->hide();

    auto* arrow = new MetaDataArrow(this, "meta_data/left_arrow2.png", "meta_data/right_arrow2.png",
                                    "meta_data/small_right_arrow2.png");
    arrow->hide();
    mOverlays = {arrow, mScrollbar, mSidebar};

    CreateLayout();
    ConnectViewState();
    // The side bar's folders, from the top. Each is made inside the side bar, so that it is styled once.
    CreateAnalyzerStack();
    CreateAnnotations();
    CreateProtocolSearch();
    ConnectNavigation();
}

PrimaryDisplay::~PrimaryDisplay()
{
    // As the youngest child, the view state outlives all the widgets that point to it.
    mViewState.release()->setParent(this);
}

void PrimaryDisplay::SetSession(std::shared_ptr<Session> session)
{
    const QScopedValueRollback busy(mBusy, true);
    emit closePopoverSignal();
    VORSK_LOG("setting PrimaryDisplay's Session to %s.", session ? "a valid session" : "empty");

    const std::vector<RowExtent> oldRows = mRows.MeasureShownRows();
    const int oldHeight = parentWidget()->height();
    RememberWindowHeight();
    EndDragZoom();

    mSession = std::move(session);
    // The trigger may have been replaced by a copy while the session was not shown.
    if (mSession)
        mApi->CreateTrigger(mSession->GetTriggerSettings());

    mMetaData.Update(mSession);
    mTimingDisplay->SetSession(mSession);
    mScrollbar->SetSession(mSession);
    mAnalyzerStack->SetSession(mSession);
    mViewState->SetSession(mSession);
    if (mProtocolSearch)
        mProtocolSearch->SetSession(mSession);

    BuildChannelRows();
    RefreshGrid();
    mAnnotations->SetSession(mSession);
    const std::optional<int> remembered = GetRememberedWindowHeight();
    ResizeWindow(oldHeight, remembered ? remembered : FitWindowHeight(oldHeight, oldRows, mRows.MeasureShownRows()));

    if (mSession)
        emit delayedUpdateSignal(true);
}

void PrimaryDisplay::SetStartButtonText(const QString& text)
{
    mStartButton->SetText(text);
}

void PrimaryDisplay::UpdateViewStateClients()
{
    VORSK_CHECK(mSession, "UpdateViewStateClients Called on Primary Display with a null session");
    mViewState->UpdateClients();
}

void PrimaryDisplay::resizeEvent(QResizeEvent*)
{
    if (IsViewReady())
        mViewState->UpdateClients();
}

// The rest of the grid depends on the number of channels: see RefreshGrid.
void PrimaryDisplay::CreateLayout()
{
    mGrid->setSpacing(0);
    mGrid->setColumnStretch(kGraphColumn, 1);
    mGrid->addWidget(mStartButton, 0, kLabelColumn);
    mGrid->addWidget(new PixmapWidget("buttons/time_scale/left_pull_handle.png", this), 0, kColorBarColumn);
    mGrid->addWidget(mTimingDisplay, 0, kGraphColumn);
    mGrid->addWidget(new PixmapWidget("buttons/time_scale/right_pull_handle.png", this), 0, kBorderColumn);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kGap, 0, kGap, 0);
    layout->setSpacing(kGap);
    layout->addLayout(mGrid, 1);
    layout->addWidget(mSidebar);
}

void PrimaryDisplay::ConnectViewState()
{
    mViewState->AddClient([this] { mTimingDisplay->ViewStateChanged(); });
    mViewState->AddClient([this] { mScrollbar->ViewChanged(); });

    // Queued, so that the clients see the geometry that results from the change.
    connect(this, &PrimaryDisplay::delayedUpdateSignal, mViewState.get(),
            qOverload<bool>(&ViewState::DelayedUpdateSlot), Qt::QueuedConnection);
    connect(mSidebar, &Sidebar::WidthChangedSlot, this, [this] { emit delayedUpdateSignal(false); });
}

void PrimaryDisplay::CreateAnnotations()
{
    mAnnotations = std::make_unique<GraphAnnotations>(this, mSidebar, mViewState.get(), mApi, mRows);
    AnnotationsStack* stack = mAnnotations->GetStack();
    mSidebar->AddFolder(stack, 1);
    connect(this, &PrimaryDisplay::closePopoverSignal, stack, &AnnotationsStack::ClosePopoverSlot);
    connect(stack, &AnnotationsStack::JumpToRange, this, &PrimaryDisplay::JumpDisplayToRange);
    connect(stack, &AnnotationsStack::JumpToPoint, this, &PrimaryDisplay::JumpDisplayToSinglePoint);
}
