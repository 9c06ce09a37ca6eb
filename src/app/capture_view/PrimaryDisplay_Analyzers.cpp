#include "app/capture_view/PrimaryDisplay.h"

#include "ui/analysis/analyzers/AnalyzerStack.h"
#include "ui/waveform/sidebar/Sidebar.h"

void PrimaryDisplay::CreateAnalyzerStack()
{
    mAnalyzerStack = new AnalyzerStack(mSidebar, mApi, mViewState.get());
    mSidebar->AddFolder(mAnalyzerStack, 1);

    connect(this, &PrimaryDisplay::closePopoverSignal, mAnalyzerStack, &AnalyzerStack::ClosePopoverSlot);
    connect(mAnalyzerStack, &AnalyzerStack::ChannelLabelsChangedSignal, this,
            &PrimaryDisplay::ChannelLabelsChangedSlot);
    connect(mAnalyzerStack, &AnalyzerStack::AnalyzersChangedSignal, this,
            &PrimaryDisplay::UpdateProtocolSearchAnalyzers);
}
