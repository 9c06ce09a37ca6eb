#include "ui/analysis/data_export/DataExportWizard.h"

#include "core/session/Session.h"
#include "core/session/TimingMarkers.h"
#include "foundation/NumberText.h"
#include "foundation/settings/Settings.h"
#include "platform/AtomicFileWriter.h"
#include "ui/analysis/data_export/ExportChoice.h"
#include "ui/analysis/data_export/RunDataExport.h"
#include "ui/dialogs/SaveFileDialog.h"
#include "ui/widgets/PlainText.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace {

struct FileKind {
    QString mExtension;
    QString mFilter;
};

FileKind FileKindOf(const DataExportSettings& settings)
{
    if (settings.mDataExportType == ExportFormat::Binary)
        return {".bin", "Binary (*.bin)"};
    if (settings.mDataExportType == ExportFormat::Vcd)
        return {".vcd", "Value Change Dump (*.vcd)"};
    if (settings.mDataExportType == ExportFormat::Matlab)
        return {".mat", "Matlab (*.mat)"};
    if (settings.mCsvDelimiterType == CsvDelimiter::Tab)
        return {".tsv", "Tab Separated Values (*.tsv)"};
    return {".csv", "Comma Separated Values (*.csv)"};
}

std::vector<Channel> GetExportableChannels(const Session& session)
{
    std::vector<Channel> channels = session.GetCaptureSettings().GetDigitalChannels();
    ChannelSettingsMap rows = session.GetChannelSettings();
    std::erase_if(channels, [&](const Channel& channel) { return rows[channel].mMinimized; });
    return channels;
}

void ShowSeconds(QLineEdit& field, double seconds)
{
    field.setText(QString::fromStdString(FormatText("%.15g", seconds)));
    field.setCursorPosition(0);
}

std::optional<double> ReadSeconds(const QLineEdit& field)
{
    return ParseDouble(field.text().trimmed().toStdString());
}

void Store(const DataExportSettings& settings)
{
    Settings::GetInstance().SetDataExportSettings(settings);
    Settings::GetInstance().Save();
}

} // namespace

DataExportWizard::DataExportWizard(std::shared_ptr<const Session> session, std::shared_ptr<const ServerSession> capture)
    : VorskDialog(true), mSession(std::move(session)), mCapture(std::move(capture)),
      mTimeline(ExportTimeline::Of(*mCapture)), mExportableChannels(GetExportableChannels(*mSession))
{
    CreateControls();
    DataExportSettings settings = ReadOpeningSettings();
    Store(settings);

    ShowSeconds(*mStartingTime, settings.mStartingTime);
    ShowSeconds(*mEndingTime, settings.mEndingTime);
    // The last choice of channels is not offered again: it would too easily leave some out unnoticed.
    settings.mExportAllChannels = true;
    settings.mChannelsToExport = mExportableChannels;
    UpdateDialogFromSettings(settings);
    mExportButton->setEnabled(!mExportableChannels.empty());
    mIsUpdating = false;
}

// The stored options may come from another capture.
DataExportSettings DataExportWizard::ReadOpeningSettings()
{
    DataExportSettings settings = Settings::GetInstance().GetDataExportSettings();
    const auto isExportable = [this](const Channel& channel) {
        return std::ranges::find(mExportableChannels, channel) != mExportableChannels.end();
    };
    if (!std::ranges::all_of(settings.mChannelsToExport, isExportable))
        settings.mChannelsToExport = mExportableChannels;

    if (!FindMarkerSpan(*mSession)) {
        mRange->RemoveItem(static_cast<int>(ExportRange::BetweenTimingMarkers));
        if (settings.mSamplesRageType == ExportRange::BetweenTimingMarkers)
            settings.mSamplesRageType = ExportRange::AllTime;
    }

    if (!mTimeline.Holds(settings.mStartingTime, settings.mEndingTime)) {
        settings.mStartingTime = mTimeline.ToSeconds(mTimeline.mFirstSample);
        settings.mEndingTime = mTimeline.ToSeconds(mTimeline.mSampleCount);
    }
    DeriveRange(settings);
    return settings;
}

// Makes the times and the sample numbers agree.
void DataExportWizard::DeriveRange(DataExportSettings& settings) const
{
    if (settings.mSamplesRageType == ExportRange::BetweenSpecifiedTimes) {
        settings.mStartingSampleInclusive = mTimeline.ToSample(settings.mStartingTime);
        settings.mEndingSampleInclusive = mTimeline.ToSample(settings.mEndingTime);
        return;
    }
    const auto markers = FindMarkerSpan(*mSession);
    mTimeline.SetRange(settings, markers && settings.mSamplesRageType == ExportRange::BetweenTimingMarkers
                                     ? mTimeline.Clamp(markers->first, markers->second)
                                     : mTimeline.GetWholeSpan());
}

std::vector<Channel> DataExportWizard::GetCheckedChannels() const
{
    std::vector<Channel> channels;
    for (int row = 0; row < mChannelList->count(); ++row) {
        if (mChannelList->item(row)->checkState() == Qt::Checked)
            channels.push_back(mExportableChannels[row]);
    }
    return channels;
}

// Times that cannot be exported leave the stored ones alone.
bool DataExportWizard::ReadTimes(DataExportSettings& settings) const
{
    const std::optional<double> start = ReadSeconds(*mStartingTime);
    const std::optional<double> end = ReadSeconds(*mEndingTime);
    if (!start || !end || !mTimeline.Holds(*start, *end))
        return false;
    settings.mStartingTime = *start;
    settings.mEndingTime = *end;
    return true;
}

bool DataExportWizard::UpdateSettingsFromDialog()
{
    DataExportSettings settings = Settings::GetInstance().GetDataExportSettings();
    mAllChannels->ReadInto(settings.mExportAllChannels);
    settings.mChannelsToExport = settings.mExportAllChannels ? mExportableChannels : GetCheckedChannels();

    mRange->ReadInto(settings.mSamplesRageType);
    const bool hasRange = settings.mSamplesRageType != ExportRange::BetweenSpecifiedTimes || ReadTimes(settings);
    DeriveRange(settings);

    settings.mDataType = ExportDataType::DigitalOnly;
    mFormat->ReadInto(settings.mDataExportType);
    mCsvHeaders->ReadInto(settings.mCsvIncludeHeaders);
    mCsvDelimiter->ReadInto(settings.mCsvDelimiterType);
    mCsvTimestamp->ReadInto(settings.mCsvTimestampType);
    mCsvOutputMode->ReadInto(settings.mCsvOutputMode);
    mCsvDensity->ReadInto(settings.mCsvDensity);
    mCsvDisplayBase->ReadInto(settings.mCsvDisplayBase);
    mBinaryOutputMode->ReadInto(settings.mBinaryOutputMode);
    mBinaryBitShifting->ReadInto(settings.mBinaryBitShifting);
    mBinaryWordSize->ReadInto(settings.mBinaryOutputWordSize);

    Store(settings);
    return hasRange && !settings.mChannelsToExport.empty();
}

// The check marks and the two times stay as the user left them.
void DataExportWizard::UpdateDialogFromSettings(const DataExportSettings& settings)
{
    const QScopedValueRollback updating(mIsUpdating, true);

    mAllChannels->Select(settings.mExportAllChannels);
    mChannelList->setVisible(!settings.mExportAllChannels);
    for (int row = 0; settings.mExportAllChannels && row < mChannelList->count(); ++row)
        mChannelList->item(row)->setCheckState(Qt::Checked);

    mRange->Select(settings.mSamplesRageType);
    mTimes->setVisible(settings.mSamplesRageType == ExportRange::BetweenSpecifiedTimes);

    mFormat->Select(settings.mDataExportType);
    // Hiding comes first: with the groups of both formats the dialog would jump to make room.
    if (settings.mDataExportType != ExportFormat::Csv)
        mCsvGroup->hide();
    mBinaryGroup->setVisible(settings.mDataExportType == ExportFormat::Binary);
    mOrderGroup->setVisible(settings.mDataExportType == ExportFormat::Binary);
    mCsvGroup->setVisible(settings.mDataExportType == ExportFormat::Csv);

    mCsvHeaders->Select(settings.mCsvIncludeHeaders);
    mCsvDelimiter->Select(settings.mCsvDelimiterType);
    mCsvTimestamp->Select(settings.mCsvTimestampType);
    mCsvOutputMode->Select(settings.mCsvOutputMode);
    mCsvDensity->Select(settings.mCsvDensity);
    mCsvDisplayBase->Select(settings.mCsvDisplayBase);
    mCsvDisplayBase->setVisible(settings.mCsvOutputMode == CsvOutputMode::SingleNumber);

    mBinaryOutputMode->Select(settings.mBinaryOutputMode);
    mBinaryBitShifting->Select(settings.mBinaryBitShifting);
    mBinaryBitShifting->setEnabled(settings.mChannelsToExport.size() < mExportableChannels.size());
    OfferWordSizes(settings);
}

void DataExportWizard::changedSlot()
{
    if (mIsUpdating)
        return;
    mExportButton->setEnabled(UpdateSettingsFromDialog());
    UpdateDialogFromSettings(Settings::GetInstance().GetDataExportSettings());
}

void DataExportWizard::exportSlot()
{
    changedSlot();
    if (!mExportButton->isEnabled())
        return;

    hide();
    if (ChooseFile())
        RunDataExport(*mSession, *mCapture);
    accept();
}

bool DataExportWizard::ChooseFile()
{
    DataExportSettings settings = Settings::GetInstance().GetDataExportSettings();
    const FileKind kind = FileKindOf(settings);
    const std::optional<std::string> path =
        AskForSavePath(this, "Save File", "untitled" + kind.mExtension, kind.mFilter, WithExtension(kind.mExtension));
    if (!path)
        return false;
    settings.mFileName = *path;
    Settings::GetInstance().SetDataExportSettings(settings);

    // Nothing is made: an export cancelled later leaves no empty file of a new name behind, and a pipe's reader waits
    // for the export.
    if (AtomicFileWriter::Check(*path).empty())
        return true;
    ShowPlainMessage(nullptr, QMessageBox::Warning, "File Access Error",
                     "I'm sorry, but the specified file could not be accessed.\nPlease check to make sure that you "
                     "have permissions to the file, and that it is not currently being used.");
    return false;
}
