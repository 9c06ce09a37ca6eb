#include "ui/analysis/analyzers/AnalyzerWidget.h"

#include "core/ApiInterface.h"
#include "core/session/Session.h"
#include "core/session/TimingMarkers.h"
#include "foundation/settings/Settings.h"
#include "ui/analysis/analyzers/AnalyzerWidgetTopBar.h"
#include "ui/waveform/label/ChannelStore.h"
#include "ui/waveform/view/ViewState.h"
#include "ui/widgets/ButtonMenu.h"
#include "ui/widgets/EditableLabel.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kPollMilliseconds = 66;

} // namespace

AnalyzerWidget::AnalyzerWidget(std::uint32_t analyzerIndex, std::shared_ptr<Session> session, ApiInterface* api,
                               ViewState* viewState, QWidget* parent)
    : QWidget(parent), mAnalyzerIndex(analyzerIndex), mSession(std::move(session)), mApi(api), mViewState(viewState),
      mTopBar(new AnalyzerWidgetTopBar(LoadDisplayName(), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(mTopBar);
    CreateMenu();

    connect(mTopBar->GetNameLabel(), &EditableLabel::textChanged, this, &AnalyzerWidget::LabelChangedSlot);
    connect(&mPollTimer, &QTimer::timeout, this, &AnalyzerWidget::Poll);
    AnalyzerStarted();
}

void AnalyzerWidget::AnalyzerStarted()
{
    const bool valid = mApi->IsAnalyzerValid(mAnalyzerIndex, ChannelStore(mSession).GetChannels());
    mTopBar->SetAnalyzerValid(valid);
    mTopBar->ClearStatus();
    mIsDone = false;
    mDrawnUpTo = 0;
    if (valid && mSession)
        mPollTimer.start(kPollMilliseconds);
    else
        mPollTimer.stop();

    // An analyzer that its plug-in could not make has no run to follow, only its failure. Before a capture only the
    // entry says so, since that comes with the start of the program, where a box would stand in the way.
    if (mApi->ShareAnalyzerResults(mAnalyzerIndex))
        return;
    if (mSession)
        ReportFailure();
    else if (const std::string failure = mApi->GetAnalyzerFailure(mAnalyzerIndex); !failure.empty())
        mTopBar->ShowFailure("The analyzer \"" + mTopBar->GetNameLabel()->GetText() + "\" cannot be used.\n" +
                             QString::fromStdString(failure));
}

void AnalyzerWidget::Retire()
{
    mPollTimer.stop();
    // A name that is being typed is kept, but nobody needs to hear of it.
    blockSignals(true);
    mTopBar->GetNameLabel()->setDisplayModeSlot();
    mMenu->close();
    hide();
    deleteLater();
}

// An analyzer without a name gets that of its plug-in.
QString AnalyzerWidget::LoadDisplayName()
{
    ChannelStore store(mSession);
    if (store.GetAnalyzerClientName(mAnalyzerIndex).empty()) {
        const QString pluginName = QString::fromLatin1(mApi->GetAnalyzers().at(mAnalyzerIndex));
        store.SetAnalyzerClientName(mAnalyzerIndex, pluginName.toStdString());
    }
    return QString::fromStdString(store.GetAnalyzerClientName(mAnalyzerIndex));
}

void AnalyzerWidget::CreateMenu()
{
    bool followsGlobalBase = false;
    const DisplayBase base =
        mApi->GetAnalyzerDisplayBase(mAnalyzerIndex, Settings::GetInstance().GetDisplayBase(), &followsGlobalBase);
    VorskBitmapButton* button = mTopBar->GetEditButton();
    mMenu = new AnalyzerMenu(button, mApi->GetAnalyzerExportOptions(mAnalyzerIndex),
                             followsGlobalBase ? std::nullopt : AnalyzerMenu::Radix(base));
    OpenMenuOnPress(*button, *mMenu);

    connect(mMenu, &AnalyzerMenu::EditSignal, this, &AnalyzerWidget::EditRequestedSignal);
    connect(mMenu, &AnalyzerMenu::ExportActionSignal, this, &AnalyzerWidget::ExportRequestedSignal);
    connect(mMenu, &AnalyzerMenu::RerunSignal, this, &AnalyzerWidget::RerunAnalyzerFromT1Slot);
    connect(mMenu, &AnalyzerMenu::RadixSignal, this, &AnalyzerWidget::ChangeRadixSlot);
    connect(mMenu, &AnalyzerMenu::RemoveSignal, this, &AnalyzerWidget::RemoveRequestedSignal);
}

void AnalyzerWidget::LabelChangedSlot(const QString& text)
{
    ChannelStore store(mSession);
    store.SetAnalyzerClientName(mAnalyzerIndex, text.toStdString());
    // An empty name is not taken, so the old one comes back.
    mTopBar->GetNameLabel()->setText(QString::fromStdString(store.GetAnalyzerClientName(mAnalyzerIndex)));
    emit RenamedSignal();
}

void AnalyzerWidget::ChangeRadixSlot(AnalyzerMenu::Radix radix)
{
    mApi->SetAnalyzerDisplayBase(mAnalyzerIndex, radix.value_or(DisplayBase::Ascii), !radix);
    emit ResultsChangedSignal();
}

void AnalyzerWidget::RerunAnalyzerFromT1Slot()
{
    if (!mSession)
        return;
    mApi->StartAnalyzerAt(mAnalyzerIndex, FindMarkerT1(*mSession));
    AnalyzerStarted();
    emit ResultsChangedSignal();
}

void AnalyzerWidget::Poll()
{
    // There is no run to follow, as in a capture without samples.
    if (!mApi->ShareAnalyzerResults(mAnalyzerIndex)) {
        mPollTimer.stop();
        return;
    }

    bool done = false;
    const double progress = mApi->GetAnalyzerProgress(mAnalyzerIndex, done);
    const bool wasDone = std::exchange(mIsDone, done);
    if (!done) {
        mTopBar->ShowProgress(progress);
        RefreshViewOnceDecoded();
        return;
    }

    // A run that only stands still counts as done too, but it may yet go on, or fail.
    const bool hasEnded = progress >= 1;
    if (hasEnded || !wasDone) {
        mTopBar->ClearStatus();
        mViewState->UpdateClients();
    }
    if (hasEnded) {
        mPollTimer.stop();
        ReportFailure();
    }
}

// Drawing once for each view is enough, when all of it has been decoded. The user may move it ahead of the decoder.
void AnalyzerWidget::RefreshViewOnceDecoded()
{
    const std::uint64_t decodedUpTo = mApi->GetAnalyzerLastProcessedSample(mAnalyzerIndex);
    // The analyzer has asked to run again.
    if (decodedUpTo < mDrawnUpTo)
        mDrawnUpTo = 0;

    std::int64_t first = 0;
    std::int64_t last = 0;
    mViewState->GetVisibleRange(first, last);
    if (std::cmp_less_equal(mDrawnUpTo, last) && std::cmp_greater(decodedUpTo, last)) {
        mDrawnUpTo = decodedUpTo;
        mViewState->UpdateClients();
    }
}

void AnalyzerWidget::ReportFailure()
{
    const std::string failure = mApi->GetAnalyzerFailure(mAnalyzerIndex);
    if (failure.empty())
        return;
    // The user was told once, with a box, when the decode was left running; the entry only says why it has not run.
    if (mApi->IsAnalyzerHeldBack(mAnalyzerIndex)) {
        mTopBar->ShowNotRun(QString::fromStdString(failure));
        return;
    }
    const QString explanation = "The analyzer \"" + mTopBar->GetNameLabel()->GetText() +
                                "\" failed, so the capture was not decoded to its end.\n" +
                                QString::fromStdString(failure);
    mTopBar->ShowFailure(explanation);
    emit FailedSignal(explanation);
}
