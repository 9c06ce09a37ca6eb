#include "app/capture_view/PrimaryDisplay.h"

#include "foundation/settings/Settings.h"
#include "ui/analysis/search/ProtocolSearch.h"
#include "ui/waveform/sidebar/Sidebar.h"
#include "ui/waveform/view/ViewMath.h"

#include <algorithm>

// The folder goes below those that the side bar has already.
void PrimaryDisplay::CreateProtocolSearch()
{
    if (!Settings::GetInstance().GetEnableProtocolSearch())
        return;
    mProtocolSearch = new ProtocolSearch(mSidebar, mApi);
    mSidebar->AddFolder(mProtocolSearch, 3);
    connect(mProtocolSearch, &ProtocolSearch::JumptoRangeSignal, this, &PrimaryDisplay::JumpDisplayToFrame);
    connect(this, &PrimaryDisplay::closePopoverSignal, mProtocolSearch, &ProtocolSearch::ClosePopoverSignal);
}

// The view refuses to be filled with just a few samples, so a very short frame is shown with its surroundings.
void PrimaryDisplay::JumpDisplayToFrame(std::int64_t start, std::int64_t end)
{
    const int width = std::max(GetGraphWidth(), 1);
    while (IsZoomedInTooFar(ZoomToFit(static_cast<std::uint64_t>(end - start), width), width)) {
        start = std::max<std::int64_t>(start - 1, 0);
        ++end;
    }
    JumpDisplayToRange(start, end);
}

void PrimaryDisplay::UpdateProtocolSearchAnalyzers()
{
    if (mProtocolSearch)
        mProtocolSearch->RebuildAnalyzerMenu();
}
