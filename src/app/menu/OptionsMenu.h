#pragma once

#include "app/screenshot/Screenshots.h"

#include <vorsk/DisplayBase.h>

#include <QKeySequence>
#include <QObject>

class MenuPopover;
class QAction;
class QActionGroup;
class QWidget;
class VorskBitmapButton;
class VorskStretchableButton;

// The menu under the title bar's options button, and its shortcuts, which work whether it is open or not. It knows
// the entries; what they do is up to whoever connects to its signals. The shortcuts exist from the start; the rows are
// built when the menu first opens, since most runs never open it.
class OptionsMenu : public QObject {
    Q_OBJECT

public:
    // It becomes a child of the window.
    OptionsMenu(QWidget& window, VorskBitmapButton* optionsButton);

    // Without a capture the rows that need one are disabled. Their shortcuts are not.
    void Show(bool hasCapture, DisplayBase displayBase);
    void Close();

    void SetUpdateText(const QString& text);
    void SetUpdateEnabled(bool enabled);

signals:
    void OpenSessionSignal();
    void SaveCaptureSignal();
    void ExportDataSignal();
    void DisplayBaseSignal(DisplayBase base);
    void ScreenshotSignal(ScreenshotArea area, ScreenshotDestination destination);
    void PreferencesSignal();
    void UpdatesSignal();
    void UsersGuideSignal();
    void FeedbackSignal();

private:
    QAction* CreateAction(const QString& text, const QKeySequence& shortcut);
    QAction* AddEntry(const QString& text, const QKeySequence& shortcut, void (OptionsMenu::*chosen)());
    void AddRadixChoice();
    // Returns the group, whose first action is chosen to begin with.
    QActionGroup* AddChoice(const QString& first, const QString& second);
    void BuildMenu();
    void screenshotSlot();

    QWidget& mWindow;
    VorskBitmapButton* mOptionsButton;
    MenuPopover* mMenu = nullptr;
    VorskStretchableButton* mSaveRow = nullptr;
    VorskStretchableButton* mExportRow = nullptr;
    VorskStretchableButton* mUpdateRow = nullptr;
    QString mUpdateText;
    bool mUpdateEnabled = true;
    QAction* mOpenAction;
    QAction* mSaveAction;
    QAction* mExportAction;
    QAction* mScreenshotAction;
    QAction* mPreferencesAction;
    QAction* mUpdateAction;
    QAction* mGuideAction;
    QAction* mFeedbackAction;
    QActionGroup* mRadixActions;
    QActionGroup* mAreaChoice;
    QActionGroup* mDestinationChoice;
};
