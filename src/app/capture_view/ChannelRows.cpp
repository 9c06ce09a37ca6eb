#include "app/capture_view/ChannelRows.h"

#include "foundation/settings/ChannelSettings.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/waveform/label/ChannelLabel.h"
#include "ui/waveform/label/ChannelStore.h"
#include "ui/waveform/label/ColorBar.h"

#include <QGridLayout>
#include <QScreen>

#include <algorithm>
#include <array>

namespace {
std::array<QWidget*, 3> GetWidgetsByColumn(const ChannelRow& row)
{
    return {row.mLabel, row.mColorBar, row.mGraph};
}

// Settings and files come from outside, and can lack a channel, hide them all or give one an absurd size.
ChannelSettingsMap MendRowSettings(const std::vector<ChannelRow>& rows, ChannelStore& store)
{
    ChannelSettingsMap all = store.GetChannelSettings();
    bool anyShown = false;
    for (const ChannelRow& row : rows) {
        const auto [entry, isNew] = all.try_emplace(row.mChannel);
        ChannelSettings& settings = entry->second;
        if (isNew) {
            settings.SetDefaults(row.mChannel.mChannelIndex);
            settings.mDisplayIndex = row.mChannel.mChannelIndex;
        }
        if (!settings.HasValidSizeScale())
            settings.mSizeScale = 1.0;
        anyShown = anyShown || !settings.mMinimized;
    }
    for (const ChannelRow& row : rows) {
        ChannelSettings& settings = all.at(row.mChannel);
        settings.mMinimized = settings.mMinimized && anyShown;
        store.StoreChannelSettings(row.mChannel, settings);
    }
    return all;
}

template <class Predicate>
const ChannelRow* FindRow(const std::vector<ChannelRow>& rows, Predicate matches)
{
    const auto found = std::ranges::find_if(rows, matches);
    return found == rows.end() ? nullptr : &*found;
}
} // namespace

bool ChannelRow::IsShown() const
{
    return !mGraph->isHidden();
}

void ChannelRows::Build(const std::shared_ptr<Session>& session, ViewState* viewState, ApiInterface* api)
{
    ClearChannelRows();
    QWidget* view = mGrid->parentWidget();
    for (const Channel& channel :
         Channel::FilterChannelType(ChannelStore(session).GetChannels(), ChannelDataType::Digital)) {
        mRows.push_back({channel, new ChannelLabel(session, channel, api, view),
                         new ColorBar(static_cast<int>(channel.mChannelIndex), view),
                         new DigitalGraph(view, channel, session, viewState, api)});
    }
}

void ChannelRows::Arrange(ChannelStore store)
{
    const ChannelSettingsMap all = MendRowSettings(mRows, store);
    std::ranges::stable_sort(mRows, {}, [&](const ChannelRow& row) { return all.at(row.mChannel).mDisplayIndex; });

    std::vector<double> shownScales;
    for (const ChannelRow& row : mRows) {
        if (!all.at(row.mChannel).mMinimized)
            shownScales.push_back(all.at(row.mChannel).mSizeScale);
    }
    const int unitHeight = FitUnitRowHeight(mGrid->parentWidget()->screen()->availableGeometry().height(), shownScales);

    TakeOutOfGrid();
    int gridRow = 0;
    for (ChannelRow& row : mRows) {
        const ChannelSettings& settings = all.at(row.mChannel);
        row.mSizeScale = settings.mSizeScale;
        row.mLabel->UpdateFromSession();
        row.mLabel->SetNameLabelHidden(store.GetMinimizeChannelLabels());
        row.mLabel->setMinimumHeight(GetLeastRowHeight(settings.mSizeScale, unitHeight));
        row.mGraph->lower();

        mGrid->setRowStretch(++gridRow, settings.mMinimized ? 0 : std::max(1, static_cast<int>(settings.mSizeScale)));
        int column = kLabelColumn;
        for (QWidget* widget : GetWidgetsByColumn(row)) {
            mGrid->addWidget(widget, gridRow, column++);
            widget->setVisible(!settings.mMinimized);
        }
    }
}

const ChannelRow* ChannelRows::Find(const Channel& channel) const
{
    return FindRow(mRows, [&](const ChannelRow& row) { return row.mChannel == channel; });
}

const ChannelRow* ChannelRows::FindFirstShown() const
{
    return FindRow(mRows, &ChannelRow::IsShown);
}

const ChannelRow* ChannelRows::FindGraphAt(QPoint point) const
{
    return FindRow(mRows,
                   [&](const ChannelRow& row) { return row.IsShown() && row.mGraph->geometry().contains(point); });
}

QRect ChannelRows::GetGraphAreaRect() const
{
    QRect area;
    for (const ChannelRow& row : mRows) {
        if (row.IsShown())
            area |= row.mGraph->geometry();
    }
    return area;
}

std::vector<RowExtent> ChannelRows::MeasureShownRows() const
{
    std::vector<RowExtent> extents;
    for (const ChannelRow& row : mRows) {
        if (row.IsShown())
            extents.push_back({row.mGraph->height(), row.mSizeScale});
    }
    return extents;
}

void ChannelRows::ClearChannelRows()
{
    TakeOutOfGrid();
    for (const ChannelRow& row : mRows) {
        for (QWidget* widget : GetWidgetsByColumn(row)) {
            // A label's pop-over may still be closing, and must not reach the rows of another session.
            widget->disconnect(mGrid->parentWidget());
            widget->hide();
            widget->deleteLater();
        }
    }
    mRows.clear();
}

void ChannelRows::TakeOutOfGrid()
{
    for (const ChannelRow& row : mRows) {
        for (QWidget* widget : GetWidgetsByColumn(row))
            mGrid->removeWidget(widget);
    }
    for (int gridRow = 0; gridRow < mGrid->rowCount(); ++gridRow)
        mGrid->setRowStretch(gridRow, 0);
}
