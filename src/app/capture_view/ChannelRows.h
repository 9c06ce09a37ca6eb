#pragma once

#include "app/capture_view/WindowHeight.h"

#include <vorsk/Channel.h>

#include <QRect>

#include <memory>
#include <vector>

class ApiInterface;
class ChannelLabel;
class ChannelStore;
class DigitalGraph;
class QGridLayout;
class QWidget;
class Session;
class ViewState;

// The columns of the capture view's grid.
enum GridColumn { kLabelColumn, kColorBarColumn, kGraphColumn, kBorderColumn, kGridColumnCount };

// The widgets of one channel. They are children of the capture view.
struct ChannelRow {
    bool IsShown() const;

    Channel mChannel;
    ChannelLabel* mLabel;
    QWidget* mColorBar;
    DigitalGraph* mGraph;
    double mSizeScale = 1.0;
};

// The channel rows of the capture view, in display order. All geometry is in the view's coordinates.
class ChannelRows {
public:
    // The rows take the grid's rows from 1 on.
    explicit ChannelRows(QGridLayout* grid) : mGrid(grid) {}

    // Replaces all rows by those of the session or, without one, of the next capture. Follow it with Arrange.
    void Build(const std::shared_ptr<Session>& session, ViewState* viewState, ApiInterface* api);

    // Orders, sizes, shows and hides the rows. Settings that cannot be shown, such as all rows hidden, are mended in
    // the store, so at least one row is shown afterwards.
    void Arrange(ChannelStore store);

    auto begin() const { return mRows.begin(); }
    auto end() const { return mRows.end(); }
    int GetCount() const { return static_cast<int>(mRows.size()); }

    // Each is null when there is no such row.
    const ChannelRow* Find(const Channel& channel) const;
    const ChannelRow* FindFirstShown() const;
    const ChannelRow* FindGraphAt(QPoint point) const;

    // Around the graphs that are shown; empty without rows.
    QRect GetGraphAreaRect() const;
    std::vector<RowExtent> MeasureShownRows() const;

private:
    void ClearChannelRows();
    void TakeOutOfGrid();

    QGridLayout* mGrid;
    std::vector<ChannelRow> mRows;
};
