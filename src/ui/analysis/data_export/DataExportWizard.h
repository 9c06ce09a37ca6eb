#pragma once

#include "core/export/ExportTimeline.h"
#include "ui/dialogs/VorskDialog.h"

#include <vorsk/Channel.h>

#include <memory>
#include <vector>

class ExportChoice;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class ServerSession;
class Session;
struct DataExportSettings;

// The modal dialog that edits the export options in Settings and runs the export. Every change is stored at once, so
// closing it discards nothing.
class DataExportWizard : public VorskDialog {
    Q_OBJECT

public:
    // The two halves of one capture, which must hold samples. It need not stay the active one: a change of devices
    // can put another tab on show while the wizard is open.
    DataExportWizard(std::shared_ptr<const Session> session, std::shared_ptr<const ServerSession> capture);

private:
    // DataExportWizard_Controls.cpp
    void CreateControls();
    QGroupBox* AddGroup(const QString& title);
    ExportChoice* AddChoice(QGroupBox* group, const QString& name);
    void CreateChannelGroup();
    void CreateRangeGroup();
    void CreateCsvGroup();
    void CreateBinaryGroups();
    void CreateButtons();
    void OfferWordSizes(const DataExportSettings& settings);

    // DataExportWizard.cpp
    DataExportSettings ReadOpeningSettings();
    void DeriveRange(DataExportSettings& settings) const;
    std::vector<Channel> GetCheckedChannels() const;
    bool ReadTimes(DataExportSettings& settings) const;
    // Stores what the controls say, and returns whether that can be exported.
    bool UpdateSettingsFromDialog();
    void UpdateDialogFromSettings(const DataExportSettings& settings);
    void changedSlot();
    void exportSlot();
    bool ChooseFile();

    const std::shared_ptr<const Session> mSession;
    const std::shared_ptr<const ServerSession> mCapture;
    const ExportTimeline mTimeline;
    // Those that the capture view shows, in the order of the check list.
    const std::vector<Channel> mExportableChannels;
    // While the controls are being set, their signals are not the user's.
    bool mIsUpdating = true;

    QVBoxLayout* mLayout = nullptr;
    ExportChoice* mAllChannels = nullptr;
    QListWidget* mChannelList = nullptr;
    ExportChoice* mRange = nullptr;
    QWidget* mTimes = nullptr;
    QLineEdit* mStartingTime = nullptr;
    QLineEdit* mEndingTime = nullptr;
    ExportChoice* mFormat = nullptr;
    QGroupBox* mCsvGroup = nullptr;
    ExportChoice* mCsvHeaders = nullptr;
    ExportChoice* mCsvDelimiter = nullptr;
    ExportChoice* mCsvTimestamp = nullptr;
    ExportChoice* mCsvOutputMode = nullptr;
    ExportChoice* mCsvDensity = nullptr;
    ExportChoice* mCsvDisplayBase = nullptr;
    QGroupBox* mBinaryGroup = nullptr;
    ExportChoice* mBinaryOutputMode = nullptr;
    ExportChoice* mBinaryBitShifting = nullptr;
    ExportChoice* mBinaryWordSize = nullptr;
    QGroupBox* mOrderGroup = nullptr;
    QPushButton* mExportButton = nullptr;
};
