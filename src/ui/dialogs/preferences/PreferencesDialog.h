#pragma once

#include "ui/dialogs/VorskDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

// Shows the settings that the user may edit. "Save" stores them and writes the settings file; nothing else does.
class PreferencesDialog : public VorskDialog {
    Q_OBJECT

public:
    PreferencesDialog();

private:
    QWidget* CreateCapturePage();
    QWidget* CreateInteractionPage();
    QWidget* CreateAestheticsPage();
    QWidget* CreateDeveloperPage();

    void UpdateDalogFromSettings();
    void UpdateSettingsFromDialog();

    void SaveButtonSlot();
    void CancelButtonSlot();
    void BrowseSlot();

    QTabWidget* mPages;
    QComboBox* mPreTriggerSize;
    QCheckBox* mLongCaptures;
    QCheckBox* mProtocolSearch;
    // A radio button's id is its place in its group.
    QButtonGroup* mAllowUpdateCheck;
    QButtonGroup* mAnimateZoom;
    QButtonGroup* mViewAfterCapture;
    // Null on a system without glass.
    QButtonGroup* mUseGlass = nullptr;
    QComboBox* mLedBehavior;
    QLineEdit* mAnalyzerFolder;
    QLineEdit* mServerPort;
    QCheckBox* mEnableServer;
};
