#include "ui/analysis/search/ProtocolSearch.h"

#include "core/ApiInterface.h"
#include "core/search/SearchQuery.h"
#include "core/session/Session.h"
#include "foundation/settings/Settings.h"
#include "ui/analysis/search/IndexingLabel.h"
#include "ui/analysis/search/ProtocolSearchResultView.h"
#include "ui/analysis/search/ProtocolSearchTextBox.h"
#include "ui/analysis/search/SearchSettingsMenu.h"

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>

#include <utility>

namespace {
constexpr int kTypingPauseMilliseconds = 100;
constexpr int kRefreshMilliseconds = 50;
// Keeps the lines clear of the side bar's rounded end.
constexpr int kBottomMargin = 4;
} // namespace

ProtocolSearch::ProtocolSearch(QWidget* parent, ApiInterface* api)
    : SidebarFolder(parent, "Decoded Protocols", false), mApi(api), mResultView(new ProtocolSearchResultView(mBody)),
      mIndexingLabel(new IndexingLabel(mBody)), mSearchTimer(new QTimer(this)), mRefreshTimer(new QTimer(this))
{
    CreateLayout();
    CreateMenuButton();
    ConnectParts();
}

// The parts are made in the body: moved there by the layout, the search box with its own style sheet would be
// polished a second time.
void ProtocolSearch::CreateLayout()
{
    auto* searchBox = new ProtocolSearchTextBox(mBody);
    // First among the body's children, where the layout used to put it.
    searchBox->lower();
    mSearchBox = searchBox->GetLineEdit();

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, kBottomMargin);
    layout->addWidget(searchBox);
    layout->addWidget(mResultView, 1);
    layout->addWidget(mIndexingLabel);
    mBodyLayout->addLayout(layout);
}

void ProtocolSearch::ConnectParts()
{
    mSearchTimer->setSingleShot(true);
    mSearchTimer->setInterval(kTypingPauseMilliseconds);
    mRefreshTimer->setInterval(kRefreshMilliseconds);

    connect(mSearchBox, &QLineEdit::textChanged, this, &ProtocolSearch::onSearchTextChangedSlot);
    connect(mSearchTimer, &QTimer::timeout, this, &ProtocolSearch::StartSearchTimerElapsed);
    connect(mRefreshTimer, &QTimer::timeout, this, &ProtocolSearch::RunSearch);
    connect(mResultView, &ProtocolSearchResultView::ItemSelectedSignal, this, &ProtocolSearch::onItemSelectedSlot);
    connect(mResultView, &ProtocolSearchResultView::ScrolledSignal, this, &ProtocolSearch::onResultViewScrolled);
    // Escape gives the keys back to the waveform.
    connect(this, &ProtocolSearch::ClosePopoverSignal, mSearchBox, &QWidget::clearFocus);
}

void ProtocolSearch::SetSession(std::shared_ptr<Session> session)
{
    mSession = std::move(session);
    std::erase_if(mChoices, [](const auto& entry) { return entry.first.expired(); });
    ListAnalyzers();
    if (!mSession) {
        mRefreshTimer->stop();
        SearchAnew({});
        return;
    }

    if (mChoices[mSession].mOfferedAnalyzers == mAnalyzerChoice.GetAnalyzers()) {
        mAnalyzerChoice.SetChecked(mSession->GetAnalyzerSearchAnalyzers());
        if (mSettingsMenu)
            mSettingsMenu->ShowChoice();
    }
    StoreAnalyzerSelection();
    mResultView->SetSelection(mSession->GetAnalyzerSearchSelectedFrame(),
                              static_cast<std::uint32_t>(mSession->GetAnalyzerSearchSelectedAnalyzer()));

    // A search that found nothing is not worth coming back to.
    if (mSession->GetAnalyzerSearchCount() == 0)
        SearchAnew({});
    else
        Search(QString::fromStdString(mSession->GetAnalyzerSearchText()), mSession->GetAnalyzerSearchFirstLine());
    mRefreshTimer->start();
}

void ProtocolSearch::RebuildAnalyzerMenu()
{
    ListAnalyzers();
    StoreAnalyzerSelection();
    // A decode that merely gets on must not take away what the user is typing.
    if (mSession && MakeRequest().mAnalyzers != mLatestRequest.mAnalyzers)
        SearchAnew({});
}

void ProtocolSearch::onSearchTextChangedSlot()
{
    if (!mSession)
        return;
    mResultView->Clear();
    mSearchTimer->start();
}

void ProtocolSearch::StartSearchTimerElapsed()
{
    SearchAnew(mSearchBox->text());
}

void ProtocolSearch::Search(const QString& text, int firstLine)
{
    if (mSearchBox->text() != text)
        mSearchBox->setText(text);
    mSearchTimer->stop();
    if (mSession) {
        mSession->SetAnalyzerSearchText(text.toStdString());
        mSession->SetAnalyzerSearchFirstLine(firstLine);
    }
    mResultView->SetFirstLine(firstLine);
    RunSearch();
}

std::shared_ptr<const SearchQuery> ProtocolSearch::RunSearch()
{
    if (mSearchTimer->isActive())
        return nullptr;

    // The core moves on to another session a little before the folder is told.
    const bool canSearch = mSession && mSession->GetSessionId() == mApi->GetActiveSessionId();
    std::shared_ptr<const SearchQuery> query;
    if (canSearch) {
        mLatestRequest = MakeRequest();
        query = mApi->GetAnalyzerSearchResults(mLatestRequest);
    }

    const SearchQuery::Status status = query ? query->GetStatus() : SearchQuery::Status();
    mResultView->ShowMatches(query, status.mMatchCount);
    mIndexingLabel->ShowStatus(status);
    mCanExport = status.mIsIndexComplete;
    if (mSettingsMenu)
        mSettingsMenu->GetExportAction()->setEnabled(mCanExport);
    if (canSearch)
        mSession->SetAnalyzerSearchCount(mResultView->GetResultCount());
    return query;
}

SearchRequest ProtocolSearch::MakeRequest()
{
    SearchRequest request{.mText = mSession->GetAnalyzerSearchText(), .mBounds = mChoices[mSession].mBounds};
    const DisplayBase systemBase = Settings::GetInstance().GetDisplayBase();
    for (const std::uint32_t index : mAnalyzerChoice.GetChecked()) {
        if (mApi->IsAnalyzerValidWithResults(index))
            request.mAnalyzers[index] = mApi->GetAnalyzerDisplayBase(index, systemBase, nullptr);
    }
    return request;
}

void ProtocolSearch::onItemSelectedSlot(const SearchMatch& match)
{
    if (!mSession || !mApi->IsAnalyzerValidWithResults(match.mAnalyzerIndex))
        return;
    mSession->SetAnalyzerSearchSelectedAnalyzer(static_cast<std::int32_t>(match.mAnalyzerIndex));
    mSession->SetAnalyzerSearchSelectedFrame(match.mFrameIndex);
    emit JumptoRangeSignal(static_cast<std::int64_t>(match.mFirstSample), static_cast<std::int64_t>(match.mLastSample));
}

void ProtocolSearch::onResultViewScrolled(int firstLine)
{
    if (mSession)
        mSession->SetAnalyzerSearchFirstLine(firstLine);
}

void ProtocolSearch::wheelEvent(QWheelEvent* event)
{
    if (const int delta = event->angleDelta().y(); delta != 0)
        mResultView->ScrollBy(delta < 0 ? 1 : -1);
}
