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
// the entries; what they do is up to whoever connects to its signals.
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
    VorskStretchableButton* AddEntry(const QString& text, const QKeySequence& shortcut, void (OptionsMenu::*chosen)());
    void AddRadixChoice();
    // Returns the second of the two; the first is chosen to begin with.
    QAction* AddChoice(const QString& label, const QString& first, const QString& second);
    void screenshotSlot();

    QWidget& mWindow;
    VorskBitmapButton* mOptionsButton;
    MenuPopover* mMenu;
    VorskStretchableButton* mSaveRow;
    VorskStretchableButton* mExportRow;
    VorskStretchableButton* mUpdateRow;
    QActionGroup* mRadixActions;
    QAction* mRegionAction;
    QAction* mClipboardAction;
};
