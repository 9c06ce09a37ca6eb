#include "ui/analysis/analyzers/AnalyzerStack.h"

#include "core/ApiInterface.h"
#include "core/session/Session.h"
#include "ui/analysis/analyzers/AnalyzerExport.h"
#include "ui/analysis/analyzers/AnalyzerWidget.h"
#include "ui/dialogs/analyzer/AnalyzerSettingsDialog.h"
#include "ui/waveform/label/ChannelStore.h"
#include "ui/waveform/sidebar/SidebarList.h"
#include "ui/waveform/view/ViewState.h"
#include "ui/widgets/ButtonMenu.h"
#include "ui/widgets/MenuPopover.h"
#include "ui/widgets/Notice.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <QAction>
#include <QBoxLayout>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kFeaturedAnalyzers[] = {"Async Serial", "SPI", "I2C"};
constexpr int kEntryHeight = 30;
constexpr int kLeastMenuWidth = 130;
constexpr std::uint32_t kHertzPerMegahertz = 1'000'000;

// The form of a new analyzer is also cancelled by a change of session, which has then already taken place in the core.
void RemoveFromSession(ApiInterface& api, std::uint32_t sessionId, std::uint32_t index)
{
    const std::uint32_t activeId = api.GetActiveSessionId();
    api.SetActiveSession(sessionId);
    api.RemoveAnalyzer(index);
    api.SetActiveSession(activeId);
}

} // namespace

AnalyzerStack::AnalyzerStack(QWidget* parent, ApiInterface* api, ViewState* viewState)
    : SidebarFolder(parent, "Analyzers", true), mApi(api), mViewState(viewState), mList(new SidebarList(mBody))
{
    // However low the window, the other folders leave room for one whole entry.
    mList->setMinimumHeight(kEntryHeight);
    mBodyLayout->addWidget(mList);

    const QString normal = "buttons/analyzer_stack/normal.png";
    const QString over = "buttons/analyzer_stack/over.png";
    auto* addButton = new VorskBitmapButton(mHeader, normal, normal, over, over);
    addButton->setObjectName("AddAnalyzerButton");
    addButton->setToolTip("Add a protocol analyzer");
    mHeaderLayout->addWidget(addButton, 0, Qt::AlignVCenter);
    mHeaderLayout->addSpacing(5);
    mHeaderWidgets.push_back(addButton);

    // The menu is built on the first press, since many runs never add an analyzer.
    mAddButton = addButton;
    connect(addButton, &VorskButton::mouseDown, this, &AnalyzerStack::AddButtonDownSlot);
}

AnalyzerStack::~AnalyzerStack()
{
    if (mSettingsDialog)
        mSettingsDialog->disconnect(this);
}

void AnalyzerStack::SetSession(std::shared_ptr<Session> session)
{
    ClosePopoverSlot();
    for (AnalyzerWidget* entry : std::exchange(mAnalyzerWidgets, {}))
        entry->Retire();

    mSession = std::move(session);
    for (const auto& [index, pluginName] : mApi->GetAnalyzers())
        AddEntry(index);
    mList->SetSession(mSession);
}

void AnalyzerStack::ClosePopoverSlot()
{
    if (mAddMenu)
        mAddMenu->close();
    if (mSettingsDialog)
        mSettingsDialog->reject();
}

void AnalyzerStack::CreateAddMenu()
{
    mAddMenu = new MenuPopover(mAddButton);
    connect(mAddMenu, &MenuPopover::aboutToHide, mAddButton, [this] { mAddButton->SetForceDown(false); });
    mAddMenu->SetSpacing(0);
    mAddMenu->ContentLayout()->addStrut(kLeastMenuWidth);

    // A developer's plug-in that replaces an installed one is listed twice.
    const std::vector<std::string> available = mApi->GetAvailableAnalyzers();
    const std::set<std::string> names(available.begin(), available.end());
    QList<QAction*> others;
    for (const std::string& name : names) {
        if (std::ranges::count(kFeaturedAnalyzers, name) != 0)
            mAddMenu->AddAction(CreatePluginAction(name));
        else
            others << CreatePluginAction(name);
    }
    if (!others.isEmpty()) {
        mAddMenu->AddSeparator();
        mAddMenu->AddShowMoreGroup(others, "Show more analyzers");
    }
    mAddMenu->AddSeparator();

    mRemoveAllAction = AddMenuCommand(*mAddMenu, "Remove all", [this] { removeAllSlot(); });
}

void AnalyzerStack::AddButtonDownSlot()
{
    if (!mAddMenu)
        CreateAddMenu();
    mRemoveAllAction->setEnabled(!mAnalyzerWidgets.empty());
    mAddButton->SetForceDown(true);
    mAddMenu->show();
}

QAction* AnalyzerStack::CreatePluginAction(const std::string& pluginName)
{
    auto* action = new QAction(QString::fromLatin1(pluginName), this);
    connect(action, &QAction::triggered, this, [this, pluginName] { AddAnalyzerSlot(pluginName); });
    return action;
}

void AnalyzerStack::AddEntry(std::uint32_t index)
{
    auto* entry = new AnalyzerWidget(index, mSession, mApi, mViewState, nullptr);
    mAnalyzerWidgets.push_back(entry);
    mList->EntryLayout()->addWidget(entry);
    entry->show();

    connect(entry, &AnalyzerWidget::EditRequestedSignal, this, [this, entry] { ShowEditDialogSlot(entry); });
    connect(entry, &AnalyzerWidget::RemoveRequestedSignal, this, [this, entry] { RemoveAnalyzerSlot(entry); });
    connect(entry, &AnalyzerWidget::RenamedSignal, this, &AnalyzerStack::ChannelLabelsChangedSignal);
    connect(entry, &AnalyzerWidget::ResultsChangedSignal, this, &AnalyzerStack::AnnounceChange);
    connect(entry, &AnalyzerWidget::FailedSignal, this,
            [this, index](const QString& explanation) { ShowFailure(index, explanation); });
    // Queued, because the entry and its menu can be deleted while the export's dialogs are open.
    connect(
        entry, &AnalyzerWidget::ExportRequestedSignal, this,
        [this, entry](const AnalyzerExportOption& option) { ExportResultsSlot(entry, option); }, Qt::QueuedConnection);
}

// The form works on an analyzer, so that is made first, and goes again unless its settings are saved.
void AnalyzerStack::AddAnalyzerSlot(const std::string& pluginName)
{
    const std::uint32_t index = mApi->AddAnalyzer(pluginName);
    // A new analyzer has run nothing, so a failure can only be that its plug-in could not make it: it would have an
    // empty form and never decode.
    if (const std::string failure = mApi->GetAnalyzerFailure(index); !failure.empty()) {
        RemoveFromSession(*mApi, mApi->GetActiveSessionId(), index);
        ShowPlainNotice(window(), QMessageBox::Warning, "Analyzer Error",
                        "The analyzer \"" + QString::fromStdString(pluginName) + "\" cannot be used.\n" +
                            QString::fromStdString(failure));
        return;
    }
    // A removed analyzer may have left its name with the index.
    ChannelStore(mSession).SetAnalyzerClientName(index, QString::fromLatin1(pluginName).toStdString());

    OpenSettingsForm(index, [this, index, sessionId = mApi->GetActiveSessionId()](bool accepted) {
        if (!accepted) {
            RemoveFromSession(*mApi, sessionId, index);
            return;
        }
        AddEntry(index);
        mList->ScrollToEnd();
        AnnounceChange();
        WarnOfLowSampleRate(index);
    });
}

void AnalyzerStack::WarnOfLowSampleRate(std::uint32_t index)
{
    const std::uint32_t minimumHz = mApi->GetAnalyzerMinimumSampleRate(index);
    if (!mSession || mSession->GetDigitalSampleRate() >= minimumHz)
        return;
    const QString text("This analyzer reports needing a higher sample rate (%1 MHz)  than your data was collected at "
                       "(%2 MHz).\nWe’ll try to use it anyway, but you might consider capturing more data at a higher "
                       "sample rate.");
    ShowPlainNotice(
        window(), QMessageBox::Warning, "Analyzer Warning",
        text.arg(minimumHz / kHertzPerMegahertz).arg(mSession->GetDigitalSampleRate() / kHertzPerMegahertz));
}

void AnalyzerStack::ShowEditDialogSlot(AnalyzerWidget* entry)
{
    OpenSettingsForm(entry->GetAnalyzerIndex(), [this, entry](bool accepted) {
        if (!accepted)
            return;
        entry->AnalyzerStarted();
        AnnounceChange();
    });
}

void AnalyzerStack::OpenSettingsForm(std::uint32_t index, std::function<void(bool accepted)> onFinished)
{
    const ChannelStore store(mSession);
    mSettingsDialog = std::make_unique<AnalyzerSettingsDialog>(
        mApi, index, Channel::FilterChannelType(store.GetChannels(), ChannelDataType::Digital),
        store.GetChannelSettings());
    const auto finish = [this, onFinished = std::move(onFinished)](int result) {
        mSettingsDialog.release()->deleteLater();
        onFinished(result == QDialog::Accepted);
    };
    connect(mSettingsDialog.get(), &QDialog::finished, this, finish, Qt::SingleShotConnection);
    mSettingsDialog->setModal(true);
    mSettingsDialog->show();
}

void AnalyzerStack::ExportResultsSlot(const AnalyzerWidget* entry, const AnalyzerExportOption& option)
{
    if (std::ranges::count(mAnalyzerWidgets, entry) != 0)
        ExportAnalyzerResults(window(), *mApi, entry->GetAnalyzerIndex(), option);
}

void AnalyzerStack::RemoveAnalyzerSlot(AnalyzerWidget* entry)
{
    std::erase(mAnalyzerWidgets, entry);
    entry->Retire();
    mApi->RemoveAnalyzer(entry->GetAnalyzerIndex());
    AnnounceChange();
}

void AnalyzerStack::removeAllSlot()
{
    while (!mAnalyzerWidgets.empty())
        RemoveAnalyzerSlot(mAnalyzerWidgets.back());
}

void AnalyzerStack::AnnounceChange()
{
    emit ChannelLabelsChangedSignal();
    emit AnalyzersChangedSignal();
    if (mSession)
        mViewState->UpdateClients();
}

void AnalyzerStack::ShowFailure(std::uint32_t index, const QString& explanation)
{
    if (mShownFailures.emplace(mSession ? mSession->GetSessionId() : 0, index, explanation).second)
        ShowPlainNotice(window(), QMessageBox::Warning, "Analyzer Error", explanation);
}
