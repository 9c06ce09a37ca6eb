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
    : QObject(&window), mWindow(window), mOptionsButton(optionsButton),
      mMenu(new MenuPopover(optionsButton, PinSide::Top, PinPosition::End))
{
    mMenu->setMinimumWidth(kMinimumWidth);
    connect(mMenu, &MenuPopover::aboutToHide, this, [this] { mOptionsButton->SetForceDown(false); });

    AddEntry("Open session", Qt::CTRL | Qt::Key_O, &OptionsMenu::OpenSessionSignal);
    mMenu->AddSeparator();
    mSaveRow = AddEntry("Save capture", Qt::CTRL | Qt::Key_S, &OptionsMenu::SaveCaptureSignal);
    mMenu->AddSeparator();
    mExportRow = AddEntry("Export data", Qt::CTRL | Qt::Key_E, &OptionsMenu::ExportDataSignal);
    mMenu->AddSeparator();
    AddRadixChoice();
    mMenu->AddSeparator();
    AddEntry("Save screenshot / region", Qt::CTRL | Qt::Key_I, &OptionsMenu::screenshotSlot);
    mRegionAction = AddChoice("Capture", "Window", "Region");
    mClipboardAction = AddChoice("Destination", "Save to file", "Clipboard");
    mMenu->AddSeparator();
    AddEntry("Preferences", {}, &OptionsMenu::PreferencesSignal);
    mMenu->AddSeparator();
    const QString version = QString::fromStdString(VorskDebug::GetVersionString());
    mUpdateRow = AddEntry("Check for updates ( This is version " + version + " )", {}, &OptionsMenu::UpdatesSignal);
    mMenu->AddSeparator();
    AddEntry("User's guide", {}, &OptionsMenu::UsersGuideSignal);
    mMenu->AddSeparator();
    AddEntry("Give feedback / Report issue", {}, &OptionsMenu::FeedbackSignal);
}

void OptionsMenu::Show(bool hasCapture, DisplayBase displayBase)
{
    mSaveRow->setEnabled(hasCapture);
    mExportRow->setEnabled(hasCapture);
    for (QAction* action : mRadixActions->actions())
        action->setChecked(action->data().value<DisplayBase>() == displayBase);
    mOptionsButton->SetForceDown(true);
    mMenu->show();
}

void OptionsMenu::Close()
{
    if (mMenu->isVisible())
        mMenu->close();
}

void OptionsMenu::SetUpdateText(const QString& text)
{
    mUpdateRow->SetText(text);
}

void OptionsMenu::SetUpdateEnabled(bool enabled)
{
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

VorskStretchableButton* OptionsMenu::AddEntry(const QString& text, const QKeySequence& shortcut,
                                              void (OptionsMenu::*chosen)())
{
    QAction* action = CreateAction(text, shortcut);
    connect(action, &QAction::triggered, this, &OptionsMenu::Close);
    connect(action, &QAction::triggered, this, chosen);
    return mMenu->AddAction(action);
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
    mMenu->AddLabel("Display radix");
    mMenu->AddSegmentedControl(mRadixActions->actions());
}

QAction* OptionsMenu::AddChoice(const QString& label, const QString& first, const QString& second)
{
    auto* group = new QActionGroup(this);
    for (const QString& text : {first, second})
        group->addAction(CreateAction(text, {}))->setCheckable(true);
    const QList<QAction*> actions = group->actions();
    actions.front()->setChecked(true);
    mMenu->AddSegmentedControl(actions, label, kChoiceLabelWidth);
    return actions.back();
}

void OptionsMenu::screenshotSlot()
{
    emit ScreenshotSignal(mRegionAction->isChecked() ? ScreenshotArea::Region : ScreenshotArea::Window,
                          mClipboardAction->isChecked() ? ScreenshotDestination::Clipboard
                                                        : ScreenshotDestination::File);
}
