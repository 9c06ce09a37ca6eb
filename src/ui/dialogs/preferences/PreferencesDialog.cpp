#include "ui/dialogs/preferences/PreferencesDialog.h"

#include "art/Palette.h"
#include "foundation/settings/DisplaySettings.h"
#include "foundation/settings/Settings.h"
#include "ui/widgets/UIUtilities.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::uint64_t, 4> kPreTriggerSizes = {1'000'000, 10'000'000, 100'000'000, 1'000'000'000};
constexpr int kDefaultPreTriggerIndex = 1;
constexpr int kLowestPort = 1;
constexpr int kHighestPort = 65535;
constexpr int kYes = 0;
constexpr int kNo = 1;

constexpr const char* kMemoryNote =
    "Note: Data is compressed as it is recorded, and the amount of memory required will depend on the number of "
    "transitions in the recorded data.   A capture ends by itself before memory runs out, and says how much it "
    "recorded -- so keep an eye on memory utilization during your really long captures.  You should be able to "
    "allocate around 1.8GB of memory on most systems.";

// A column of group boxes that keep to the top.
class Page : public QWidget {
public:
    Page() : mColumn(new QVBoxLayout(this))
    {
        mColumn->setSpacing(10);
        mColumn->addStretch(1);
    }

    QBoxLayout* AddGroup(const QString& caption, QBoxLayout::Direction direction = QBoxLayout::TopToBottom)
    {
        auto* group = new QGroupBox(caption);
        mColumn->insertWidget(mColumn->count() - 1, group);
        return new QBoxLayout(direction, group);
    }

    QButtonGroup* AddRadioGroup(const QString& caption, const QStringList& choices)
    {
        QBoxLayout* layout = AddGroup(caption);
        auto* buttons = new QButtonGroup(this);
        for (int id = 0; id < choices.size(); ++id) {
            buttons->addButton(new QRadioButton(choices[id]), id);
            layout->addWidget(buttons->button(id));
        }
        return buttons;
    }

    QComboBox* AddComboGroup(const QString& caption, const QStringList& choices)
    {
        auto* combo = new QComboBox;
        // The default delegate ignores the style sheet.
        combo->setItemDelegate(new QStyledItemDelegate(combo));
        combo->addItems(choices);
        AddGroup(caption)->addWidget(combo);
        return combo;
    }

private:
    QVBoxLayout* mColumn;
};

void Choose(QButtonGroup* group, int id)
{
    group->button(id)->setChecked(true);
}

int ToPreTriggerIndex(std::uint64_t samples)
{
    const auto found = std::ranges::find(kPreTriggerSizes, samples);
    return found != kPreTriggerSizes.end() ? static_cast<int>(found - kPreTriggerSizes.begin())
                                           : kDefaultPreTriggerIndex;
}

} // namespace

PreferencesDialog::PreferencesDialog() : VorskDialog(false), mPages(new QTabWidget)
{
    SetWidth(300);
    SetTitle("Preferences");

    mPages->addTab(CreateCapturePage(), "Capture");
    mPages->addTab(CreateInteractionPage(), "Interaction");
    mPages->addTab(CreateAestheticsPage(), "Aesthetics");
    mPages->addTab(CreateDeveloperPage(), "Developer");

    auto* saveButton = new QPushButton("Save");
    auto* cancelButton = new QPushButton("Cancel");
    connect(saveButton, &QPushButton::clicked, this, &PreferencesDialog::SaveButtonSlot);
    connect(cancelButton, &QPushButton::clicked, this, &PreferencesDialog::CancelButtonSlot);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(ContentWidget());
    layout->addWidget(mPages, 1);
    layout->addSpacing(7);
    layout->addLayout(buttons);
    saveButton->setDefault(true);

    UpdateDalogFromSettings();
    mPages->setCurrentIndex(Settings::GetInstance().GetPreferencesPageIndex());
}

QWidget* PreferencesDialog::CreateCapturePage()
{
    auto* page = new Page;
    mPreTriggerSize = page->AddComboGroup("Pre-trigger buffer size",
                                          {"1M samples", "10M samples (default)", "100M samples", "1000M samples"});

    mLongCaptures = new QCheckBox("Enable longer captures (up to 1 T samples)");
    mProtocolSearch = new QCheckBox("Enable Protocol Search");
    auto* note = new QLabel(kMemoryNote);
    note->setWordWrap(true);
    note->setMinimumWidth(20);
    SetPaletteColor(*note, QPalette::WindowText, Palette::OnLightMuted);

    QBoxLayout* group = page->AddGroup("Maximum number of samples");
    group->addWidget(mLongCaptures);
    group->addWidget(mProtocolSearch);
    group->addWidget(note);
    return page;
}

QWidget* PreferencesDialog::CreateInteractionPage()
{
    auto* page = new Page;
    mAllowUpdateCheck = page->AddRadioGroup("Check for updates on launch",
                                            {"Allow (updates a menu item)", "Don't allow (I'll check myself)"});
    mAnimateZoom = page->AddRadioGroup("Animate zooming", {"Yes (default)", "No"});
    mViewAfterCapture = page->AddRadioGroup(
        "View state after new capture", {"Zoom all the way out", "Show time zero, with previous zoom level (default)",
                                         "Keep exactly the same position as before (if possible)"});
    return page;
}

QWidget* PreferencesDialog::CreateAestheticsPage()
{
    auto* page = new Page;
    if (DisplaySettings::Instance().GetSystemSupportsAeroGlass())
        mUseGlass = page->AddRadioGroup("Use Aero Glass style", {"Yes (default)", "No"});
    mLedBehavior = page->AddComboGroup("Vorsk16 LED", {"Off", "On", "Dim", "Fade (default)"});
    return page;
}

QWidget* PreferencesDialog::CreateDeveloperPage()
{
    auto* page = new Page;
    mAnalyzerFolder = new QLineEdit;
    auto* browseButton = new QPushButton("Browse");
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &PreferencesDialog::BrowseSlot);
    QBoxLayout* folderGroup = page->AddGroup("Search this path for analyzer plugins", QBoxLayout::LeftToRight);
    folderGroup->addWidget(mAnalyzerFolder, 1);
    folderGroup->addWidget(browseButton);

    mServerPort = new QLineEdit;
    mServerPort->setFixedWidth(65);
    auto* validator = new QIntValidator(kLowestPort, kHighestPort, mServerPort);
    QLocale digitsOnly = QLocale::c();
    digitsOnly.setNumberOptions(QLocale::RejectGroupSeparator);
    validator->setLocale(digitsOnly);
    mServerPort->setValidator(validator);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel("Socket server listening port (default 10429)"), 1);
    portRow->addWidget(mServerPort);

    mEnableServer = new QCheckBox("Enable scripting socket server");
    QBoxLayout* serverGroup = page->AddGroup("Remote scripting server");
    serverGroup->addLayout(portRow);
    serverGroup->addWidget(mEnableServer);
    return page;
}

void PreferencesDialog::UpdateDalogFromSettings()
{
    const Settings& settings = Settings::GetInstance();
    mPreTriggerSize->setCurrentIndex(ToPreTriggerIndex(settings.GetCapturePreTriggerBufferSize()));
    mLongCaptures->setChecked(settings.GetEnableLargeNumSamples());
    mProtocolSearch->setChecked(settings.GetEnableProtocolSearch());
    Choose(mAllowUpdateCheck, settings.GetAllowInternetAccess() ? kYes : kNo);
    Choose(mAnimateZoom, settings.GetAnimateZoom() ? kYes : kNo);
    Choose(mViewAfterCapture, static_cast<int>(settings.GetPostCaptureViewBehavior()));
    if (mUseGlass)
        Choose(mUseGlass, settings.GetUseAeroGlass() ? kYes : kNo);
    mLedBehavior->setCurrentIndex(static_cast<int>(settings.GetVorsk16LedBehavior()));
    mAnalyzerFolder->setText(QString::fromStdString(settings.GetDeveloperAnalyzerFolder()));
    mServerPort->setText(QString::number(settings.GetTcpSocketServerPort()));
    mEnableServer->setChecked(settings.GetEnableSocketServer());
}

void PreferencesDialog::UpdateSettingsFromDialog()
{
    Settings& settings = Settings::GetInstance();
    settings.SetCapturePreTriggerBufferSize(kPreTriggerSizes.at(mPreTriggerSize->currentIndex()));
    settings.SetEnableLargeNumSamples(mLongCaptures->isChecked());
    settings.SetEnableProtocolSearch(mProtocolSearch->isChecked());
    settings.SetAllowInternetAccess(mAllowUpdateCheck->checkedId() == kYes);
    settings.SetAnimateZoom(mAnimateZoom->checkedId() == kYes);
    settings.SetPostCaptureViewBehavior(static_cast<PostCaptureViewBehavior>(mViewAfterCapture->checkedId()));
    if (mUseGlass)
        settings.SetUseAeroGlass(mUseGlass->checkedId() == kYes);
    settings.SetVorsk16LedBehavior(static_cast<LedBehavior>(mLedBehavior->currentIndex()));
    settings.SetDeveloperAnalyzerFolder(mAnalyzerFolder->text().toStdString());

    // Switching the server on takes a port; switching it off does not.
    if (mServerPort->hasAcceptableInput())
        settings.SetTcpSocketServerPort(mServerPort->text().toUInt());
    if (mServerPort->hasAcceptableInput() || !mEnableServer->isChecked())
        settings.SetEnableSocketServer(mEnableServer->isChecked());

    settings.Save();
}

void PreferencesDialog::SaveButtonSlot()
{
    UpdateSettingsFromDialog();
    Settings::GetInstance().SetPreferencesPageIndex(mPages->currentIndex());
    accept();
}

void PreferencesDialog::CancelButtonSlot()
{
    Settings::GetInstance().SetPreferencesPageIndex(mPages->currentIndex());
    reject();
}

void PreferencesDialog::BrowseSlot()
{
    const QString current = mAnalyzerFolder->text();
    const QString folder = QFileDialog::getExistingDirectory(
        this, "Select path to search for analyzer plugins on startup", QDir(current).exists() ? current : QString());
    if (!folder.isEmpty())
        mAnalyzerFolder->setText(folder);
}
