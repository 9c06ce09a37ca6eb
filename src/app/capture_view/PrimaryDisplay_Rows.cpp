#include "app/capture_view/PrimaryDisplay.h"

#include "app/capture_view/GraphAnnotations.h"
#include "core/ApiInterface.h"
#include "core/session/Session.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/waveform/label/ChannelLabel.h"
#include "ui/waveform/label/ChannelStore.h"
#include "ui/waveform/tabs/TabBar.h"
#include "ui/waveform/view/ViewState.h"
#include "ui/waveform/view/VorskScrollbar.h"

#include <QGridLayout>
#include <QScreen>

#include <algorithm>

namespace {
constexpr int kGraphWidthWithoutRows = 800;
}

int PrimaryDisplay::GetGraphLeftX() const
{
    const ChannelRow* row = mRows.FindFirstShown();
    return row ? row->mGraph->x() : 0;
}

int PrimaryDisplay::GetGraphWidth() const
{
    const ChannelRow* row = mRows.FindFirstShown();
    return row ? row->mGraph->width() : kGraphWidthWithoutRows;
}

void PrimaryDisplay::ChannelLabelsChangedSlot()
{
    for (const ChannelRow& row : mRows)
        row.mLabel->UpdateFromSession();
}

void PrimaryDisplay::BuildChannelRows()
{
    mViewState->ClearChannelClients();
    mRows.Build(mSession, mViewState.get(), mApi);

    for (const ChannelRow& row : mRows) {
        connect(row.mLabel, &ChannelLabel::channelSettingChangedSignal, this,
                &PrimaryDisplay::channelSettingsChangedSlot);
        connect(row.mLabel, &ChannelLabel::TriggerChangedSignal, this, &PrimaryDisplay::ChannelLabelsChangedSlot);
        connect(row.mLabel, &ChannelLabel::NextTriggerClicked, this, &PrimaryDisplay::nextTriggerSlot);
        connect(row.mLabel, &ChannelLabel::PreviousTriggerClicked, this, &PrimaryDisplay::previousTriggerSlot);
        // All labels are equally wide, so one that is shown speaks for them.
        connect(row.mLabel, &ChannelLabel::WidthChangedSlot, this, [this, label = row.mLabel] {
            const ChannelRow* first = mRows.FindFirstShown();
            if (IsViewReady() && first && first->mLabel == label)
                emit delayedUpdateSignal(false);
        });

        connect(row.mGraph, &DigitalGraph::jumpToNextLeftEdgeSignal, this, &PrimaryDisplay::JumpToEdge);
        connect(row.mGraph, &DigitalGraph::jumpToNextRightEdgeSignal, this, &PrimaryDisplay::JumpToEdge);
        if (mSession)
            mViewState->AddChannelClient([graph = row.mGraph] { graph->ViewStateChanged(); });
    }
}

void PrimaryDisplay::RefreshGrid()
{
    for (QWidget* widget : std::initializer_list<QWidget*>{mRightBorder, mFiller, mScrollbar, mTabTopBar, mTabBar})
        mGrid->removeWidget(widget);

    mRows.Arrange(ChannelStore(mSession));

    const int count = std::max(1, mRows.GetCount());
    mGrid->addWidget(mRightBorder, 1, kBorderColumn, count, 1);
    mGrid->addWidget(mFiller, count + 1, kLabelColumn);
    mGrid->addWidget(mScrollbar, count + 1, kColorBarColumn, 1, kGridColumnCount - kColorBarColumn);
    mGrid->addWidget(mTabTopBar, count + 2, kLabelColumn, 1, kGridColumnCount);
    mGrid->addWidget(mTabBar, count + 3, kLabelColumn, 1, kGridColumnCount);
    RaiseOverlays();

    const ChannelRow* edgeRow = mRows.Find(mEdgeChannel);
    const ChannelRow* firstRow = mRows.FindFirstShown();
    if (firstRow && (!edgeRow || !edgeRow->IsShown()))
        mEdgeChannel = firstRow->mChannel;
}

void PrimaryDisplay::RaiseOverlays()
{
    for (QWidget* overlay : mOverlays)
        overlay->raise();
    mAnnotations->RowsChanged();
    for (const ChannelRow& row : mRows)
        row.mLabel->raise();
}

void PrimaryDisplay::channelSettingsChangedSlot()
{
    const std::vector<RowExtent> oldRows = mRows.MeasureShownRows();
    const int oldHeight = parentWidget()->height();
    RefreshGrid();
    ResizeWindow(oldHeight, FitWindowHeight(oldHeight, oldRows, mRows.MeasureShownRows()));

    if (mSession) {
        mApi->CreateTrigger(mSession->GetTriggerSettings());
        // Overlays follow their rows.
        emit delayedUpdateSignal(false);
    }
}

void PrimaryDisplay::KeepHeightForEmptyTab()
{
    if (!parentWidget()->isMaximized())
        mEmptyTabHeight = parentWidget()->height();
}

void PrimaryDisplay::RememberWindowHeight()
{
    if (!mSession)
        KeepHeightForEmptyTab();
    else if (!parentWidget()->isMaximized())
        mSession->SetViewHeight(parentWidget()->height());
}

std::optional<int> PrimaryDisplay::GetRememberedWindowHeight() const
{
    if (!mSession)
        return mEmptyTabHeight;
    return mSession->HasViewHeight() ? std::optional(mSession->GetViewHeight()) : std::nullopt;
}

void PrimaryDisplay::ResizeWindow(int oldHeight, std::optional<int> height)
{
    QWidget* window = parentWidget();

    // The window can shrink only once its layout knows what the new rows need.
    layout()->activate();
    window->layout()->activate();
    if (window->isMaximized())
        return;

    const QRect screen = window->screen()->availableGeometry();
    const int room = screen.bottom() - window->y() + 1;
    if (height)
        window->resize(window->width(), std::min(*height, std::max(room, oldHeight)));

    // Rows that need more room than there is below would push the tabs off the screen.
    if (window->height() > std::max(room, oldHeight))
        window->move(window->x(), std::max(screen.top(), screen.bottom() - window->height() + 1));
}
