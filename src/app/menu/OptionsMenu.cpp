#include "app/menu/OptionsMenu.h"

#include "foundation/VorskDebug.h"
#include "ui/widgets/MenuPopover.h"
#include "ui/widgets/VorskBitmapButton.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QAction>
#include <QActionGroup>

namespace {

constexpr int kMinimumWidth = 280;
constexpr int kChoiceLabelWidth = 65;

struct Radix {
    const char* mText;
    QKeyCombination mShortcut;
    DisplayBase mBase;
};

constexpr Radix kRadixes[] = {
    {"Ascii", Qt::CTRL | Qt::Key_A, DisplayBase::Ascii},
    {"Ascii & Hex", Qt::CTRL | Qt::SHIFT | Qt::Key_A, DisplayBase::AsciiHex},
    {"Bin", Qt::CTRL | Qt::Key_B, DisplayBase::Binary},
    {"Dec", Qt::CTRL | Qt::Key_D, DisplayBase::Decimal},
    {"Hex", Qt::CTRL | Qt::Key_H, DisplayBase::Hexadecimal},
};

} // namespace

OptionsMenu::OptionsMenu(QWidget& window, VorskBitmapButton* optionsButton)
    : QObject(&window), mWindow(window), mOptionsButton(optionsButton)
{
    mOpenAction = AddEntry("Open session", Qt::CTRL | Qt::Key_O, &OptionsMenu::OpenSessionSignal);
    mSaveAction = AddEntry("Save capture", Qt::CTRL | Qt::Key_S, &OptionsMenu::SaveCaptureSignal);
    mExportAction = AddEntry("Export data", Qt::CTRL | Qt::Key_E, &OptionsMenu::ExportDataSignal);
    AddRadixChoice();
    mScreenshotAction = AddEntry("Save screenshot / region", Qt::CTRL | Qt::Key_I, &OptionsMenu::screenshotSlot);
    mAreaChoice = AddChoice("Window", "Region");
    mDestinationChoice = AddChoice("Save to file", "Clipboard");
    mPreferencesAction = AddEntry("Preferences", {}, &OptionsMenu::PreferencesSignal);
    const QString version = QString::fromStdString(VorskDebug::GetVersionString());
    mUpdateText = "Check for updates ( This is version " + version + " )";
    mUpdateAction = AddEntry(mUpdateText, {}, &OptionsMenu::UpdatesSignal);
    mGuideAction = AddEntry("User's guide", {}, &OptionsMenu::UsersGuideSignal);
    mFeedbackAction = AddEntry("Give feedback / Report issue", {}, &OptionsMenu::FeedbackSignal);
}

void OptionsMenu::BuildMenu()
{
    mMenu = new MenuPopover(mOptionsButton, PinSide::Top, PinPosition::End);
    mMenu->setMinimumWidth(kMinimumWidth);
    connect(mMenu, &MenuPopover::aboutToHide, this, [this] { mOptionsButton->SetForceDown(false); });

    mMenu->AddAction(mOpenAction);
    mMenu->AddSeparator();
    mSaveRow = mMenu->AddAction(mSaveAction);
    mMenu->AddSeparator();
    mExportRow = mMenu->AddAction(mExportAction);
    mMenu->AddSeparator();
    mMenu->AddLabel("Display radix");
    mMenu->AddSegmentedControl(mRadixActions->actions());
    mMenu->AddSeparator();
    mMenu->AddAction(mScreenshotAction);
    mMenu->AddSegmentedControl(mAreaChoice->actions(), "Capture", kChoiceLabelWidth);
    mMenu->AddSegmentedControl(mDestinationChoice->actions(), "Destination", kChoiceLabelWidth);
    mMenu->AddSeparator();
    mMenu->AddAction(mPreferencesAction);
    mMenu->AddSeparator();
    mUpdateRow = mMenu->AddAction(mUpdateAction);
    if (mUpdateText != mUpdateAction->text())
        mUpdateRow->SetText(mUpdateText);
    mUpdateRow->setEnabled(mUpdateEnabled);
    mMenu->AddSeparator();
    mMenu->AddAction(mGuideAction);
    mMenu->AddSeparator();
    mMenu->AddAction(mFeedbackAction);
}

void OptionsMenu::Show(bool hasCapture, DisplayBase displayBase)
{
    if (!mMenu)
        BuildMenu();
    mSaveRow->setEnabled(hasCapture);
    mExportRow->setEnabled(hasCapture);
    for (QAction* action : mRadixActions->actions())
        action->setChecked(action->data().value<DisplayBase>() == displayBase);
    mOptionsButton->SetForceDown(true);
    mMenu->show();
}

void OptionsMenu::Close()
{
    if (mMenu && mMenu->isVisible())
        mMenu->close();
}

void OptionsMenu::SetUpdateText(const QString& text)
{
    mUpdateText = text;
    if (mUpdateRow)
        mUpdateRow->SetText(text);
}

void OptionsMenu::SetUpdateEnabled(bool enabled)
{
    mUpdateEnabled = enabled;
    if (mUpdateRow)
        mUpdateRow->setEnabled(enabled);
}

QAction* OptionsMenu::CreateAction(const QString& text, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    // An open pop-over, this menu included, has the keyboard in a window of its own.
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setAutoRepeat(false);
    mWindow.addAction(action);
    return action;
}

QAction* OptionsMenu::AddEntry(const QString& text, const QKeySequence& shortcut, void (OptionsMenu::*chosen)())
{
    QAction* action = CreateAction(text, shortcut);
    connect(action, &QAction::triggered, this, &OptionsMenu::Close);
    connect(action, &QAction::triggered, this, chosen);
    return action;
}

void OptionsMenu::AddRadixChoice()
{
    mRadixActions = new QActionGroup(this);
    for (const Radix& radix : kRadixes) {
        QAction* action = mRadixActions->addAction(CreateAction(radix.mText, radix.mShortcut));
        action->setCheckable(true);
        action->setData(QVariant::fromValue(radix.mBase));
        connect(action, &QAction::triggered, this, [this, base = radix.mBase] { emit DisplayBaseSignal(base); });
    }
}

QActionGroup* OptionsMenu::AddChoice(const QString& first, const QString& second)
{
    auto* group = new QActionGroup(this);
    for (const QString& text : {first, second})
        group->addAction(CreateAction(text, {}))->setCheckable(true);
    group->actions().front()->setChecked(true);
    return group;
}

void OptionsMenu::screenshotSlot()
{
    emit ScreenshotSignal(mAreaChoice->actions().back()->isChecked() ? ScreenshotArea::Region : ScreenshotArea::Window,
                          mDestinationChoice->actions().back()->isChecked() ? ScreenshotDestination::Clipboard
                                                                            : ScreenshotDestination::File);
}
