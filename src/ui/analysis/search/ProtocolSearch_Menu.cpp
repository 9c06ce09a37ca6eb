#include "ui/analysis/search/ProtocolSearch.h"

#include "core/ApiInterface.h"
#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/search/SearchExport.h"
#include "core/session/Session.h"
#include "ui/analysis/data_export/ExportProgressDialog.h"
#include "ui/analysis/search/SearchBetweenTimingMarkersDialog.h"
#include "ui/analysis/search/SearchSettingsMenu.h"
#include "ui/dialogs/SaveFileDialog.h"
#include "ui/waveform/label/ChannelStore.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {
constexpr int kNoPair = SearchBetweenTimingMarkersDialog::kNoPair;
}

void ProtocolSearch::CreateMenuButton()
{
    const auto picture = [](const QString& state) -> QString {
        return "buttons/protocol_search_panel/" + state + "/settings_menu.png";
    };
    mSettingsButton =
        new VorskBitmapButton(mHeader, picture("normal"), picture("normal"), picture("hover"), picture("down"));
    mSettingsButton->setObjectName("SearchSettingsButton");
    mSettingsButton->setToolTip("Edit measurement settings");
    mHeaderLayout->addWidget(mSettingsButton, 0, Qt::AlignVCenter);
    mHeaderLayout->addSpacing(5);
    mHeaderWidgets.push_back(mSettingsButton);
    connect(mSettingsButton, &VorskButton::mouseDown, this, &ProtocolSearch::AnalyzerSelectionDownSlot);
}

void ProtocolSearch::CreateMenu()
{
    mSettingsMenu = new SearchSettingsMenu(mSettingsButton, mAnalyzerChoice);
    mSettingsMenu->GetExportAction()->setEnabled(mCanExport);
    connect(mSettingsMenu, &AnchoredPopup::aboutToHide, this, [this] { mSettingsButton->SetForceDown(false); });
    connect(this, &ProtocolSearch::ClosePopoverSignal, mSettingsMenu, &QWidget::close);
    connect(mSettingsMenu, &SearchSettingsMenu::AnalyzerSelectionChangedSignal, this,
            &ProtocolSearch::UpdateAnalyzerSelectionSlot);
    connect(mSettingsMenu->GetMarkersAction(), &QAction::triggered, this,
            &ProtocolSearch::SearchBetweenTimingMarkersSlot);
    connect(mSettingsMenu->GetExportAction(), &QAction::triggered, this, &ProtocolSearch::ExportResultsSlot);
}

void ProtocolSearch::ListAnalyzers()
{
    const std::vector<Channel> channels = ChannelStore(mSession).GetChannels();
    SearchAnalyzerChoice::AnalyzerNames analyzers = mApi->GetAnalyzers();
    std::erase_if(analyzers, [&](const auto& analyzer) {
        return mSession ? !mApi->IsAnalyzerValidWithResults(analyzer.first)
                        : !mApi->IsAnalyzerValid(analyzer.first, channels);
    });
    mAnalyzerChoice.SetAnalyzers(analyzers);
    if (mSettingsMenu)
        mSettingsMenu->ShowChoice();
}

void ProtocolSearch::StoreAnalyzerSelection()
{
    if (!mSession)
        return;
    mChoices[mSession].mOfferedAnalyzers = mAnalyzerChoice.GetAnalyzers();
    mSession->SetAnalyzerSearchAnalyzers(mAnalyzerChoice.GetChecked());
}

void ProtocolSearch::AnalyzerSelectionDownSlot()
{
    if (!mSettingsMenu)
        CreateMenu();
    // With its markers gone there would be no way to see the restriction, or to lift it.
    if (mSession && FindMarkerPair() == kNoPair && std::exchange(mChoices[mSession].mBounds, std::nullopt))
        SearchAnew(mSearchBox->text());
    mSettingsMenu->GetMarkersAction()->setEnabled(mSession && !mSession->GetTimingMarkers().empty());

    if (mAnalyzerChoice.GetAnalyzers().empty())
        return;
    mSettingsButton->SetForceDown(true);
    mSettingsMenu->show();
}

void ProtocolSearch::UpdateAnalyzerSelectionSlot()
{
    StoreAnalyzerSelection();
    if (mSession)
        SearchAnew({});
}

int ProtocolSearch::FindMarkerPair()
{
    const AnnotationList<TimingMarkerAnnotation> pairs = mSession->GetTimingMarkers();
    const auto found =
        std::ranges::find(pairs, mChoices[mSession].mMarkerPair.lock(), [](const auto& entry) { return entry.first; });
    return found == pairs.end() ? kNoPair : static_cast<int>(found - pairs.begin());
}

void ProtocolSearch::SearchBetweenTimingMarkersSlot()
{
    if (!mSession)
        return;
    auto* dialog = new SearchBetweenTimingMarkersDialog(*mSession, FindMarkerPair());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    connect(dialog, &SearchBetweenTimingMarkersDialog::SearchBetweenTimingMarkersSignal, this,
            &ProtocolSearch::RecreateResultsTimingMarkersSlot);
    connect(this, &ProtocolSearch::ClosePopoverSignal, dialog, &QDialog::reject);
    connect(this, &QObject::destroyed, dialog, &QObject::deleteLater);
    dialog->show();
}

void ProtocolSearch::RecreateResultsTimingMarkersSlot(int pair)
{
    if (!mSession)
        return;
    const AnnotationList<TimingMarkerAnnotation> pairs = mSession->GetTimingMarkers();
    const std::shared_ptr<TimingMarkerAnnotation> markers =
        pair != kNoPair && pair < std::ssize(pairs) ? pairs[pair].first : nullptr;

    Choices& choices = mChoices[mSession];
    choices.mMarkerPair = markers;
    choices.mBounds.reset();
    if (markers && markers->IsT1Placed() && markers->IsT2Placed())
        choices.mBounds = SearchRequest::Bounds{markers->GetT1(), markers->GetT2()};
    SearchAnew({});
}

void ProtocolSearch::ExportResultsSlot()
{
    if (mSearchTimer->isActive())
        StartSearchTimerElapsed();
    // These are taken first, because a change of devices can put another tab on show while the file is being chosen.
    const std::shared_ptr<const SearchQuery> query = RunSearch();
    if (!query)
        return;
    const std::uint64_t triggerSample = mApi->GetTriggerSample();
    const std::uint32_t sampleRateHz = mApi->GetSampleRate();

    const std::optional<std::string> path =
        AskForSavePath(this, "Export Search Results", "untitled.csv", "csv (*.csv)");
    if (!path)
        return;

    SearchExport job(query, *path, triggerSample, sampleRateHz);
    const bool isCancelled =
        ExportProgressDialog([&] { return job.GetExportProgress(); }, [&] { job.Cancel(); }).exec() !=
        QDialog::Accepted;
    if (const std::string error = job.Wait(); !error.empty())
        ShowExportError(*path, error);
    else if (isCancelled && job.IsWritten())
        ShowExportCompletedDespiteCancel(*path);
}
