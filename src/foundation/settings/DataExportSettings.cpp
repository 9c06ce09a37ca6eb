#include "foundation/settings/DataExportSettings.h"

#include "foundation/serialization/Repair.h"

void DataExportSettings::Repair()
{
    const DataExportSettings defaults;
    KeepUpTo(mSamplesRageType, ExportRange::BetweenSpecifiedTimes, defaults.mSamplesRageType);
    KeepFinite(mStartingTime, defaults.mStartingTime);
    KeepFinite(mEndingTime, defaults.mEndingTime);
    KeepUpTo(mDataExportType, ExportFormat::Matlab, defaults.mDataExportType);
    KeepUpTo(mCsvIncludeHeaders, CsvHeaders::LeaveOut, defaults.mCsvIncludeHeaders);
    KeepUpTo(mCsvDelimiterType, CsvDelimiter::Tab, defaults.mCsvDelimiterType);
    KeepUpTo(mCsvOutputMode, CsvOutputMode::ColumnPerChannel, defaults.mCsvOutputMode);
    KeepUpTo(mCsvTimestampType, CsvTimestamp::SampleNumber, defaults.mCsvTimestampType);
    KeepUpTo(mCsvDensity, CsvDensity::RowPerSample, defaults.mCsvDensity);
    KeepUpTo(mCsvDisplayBase, DisplayBase::Hexadecimal, defaults.mCsvDisplayBase);
    KeepUpTo(mDataType, ExportDataType::DigitalOnly, defaults.mDataType);
    KeepUpTo(mBinaryOutputMode, BinaryOutputMode::OnChange, defaults.mBinaryOutputMode);
    KeepUpTo(mBinaryBitShifting, BinaryBitShifting::ShiftRight, defaults.mBinaryBitShifting);
    KeepUpTo(mBinaryOutputWordSize, BinaryWordSize::Bits64, defaults.mBinaryOutputWordSize);
}
