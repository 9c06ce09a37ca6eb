#pragma once

#include "foundation/serialization/SerializableChannel.h"

#include <vorsk/DisplayBase.h>

#include <cstdint>
#include <string>
#include <vector>

enum class ExportRange : int { AllTime = 0, BetweenTimingMarkers = 1, BetweenSpecifiedTimes = 2 };
enum class ExportFormat : int { Binary = 0, Csv = 1, Vcd = 2, Matlab = 3 };
enum class ExportDataType : int { DigitalAndAnalog = 0, AnalogOnly = 1, DigitalOnly = 2 };
enum class CsvHeaders : int { Include = 0, LeaveOut = 1 };
enum class CsvDelimiter : int { Comma = 0, Tab = 1 };
enum class CsvOutputMode : int { SingleNumber = 0, ColumnPerChannel = 1 };
enum class CsvTimestamp : int { Seconds = 0, SampleNumber = 1 };
enum class CsvDensity : int { RowPerChange = 0, RowPerSample = 1 };
enum class BinaryOutputMode : int { EachSample = 0, OnChange = 1 };
enum class BinaryBitShifting : int { OriginalPositions = 0, ShiftRight = 1 };
enum class BinaryWordSize : int { Bits8 = 0, Bits16 = 1, Bits32 = 2, Bits64 = 3 };

// Every option of a sample export.
struct DataExportSettings {
    // Gives each option that a file left outside its range its default.
    void Repair();

    bool operator==(const DataExportSettings& other) const = default;

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mExportAllChannels);
        VORSK_STORE(archive, mChannelsToExport);
        VORSK_STORE(archive, mSamplesRageType);
        VORSK_STORE(archive, mStartingTime);
        VORSK_STORE(archive, mEndingTime);
        VORSK_STORE(archive, mStartingSampleInclusive);
        VORSK_STORE(archive, mEndingSampleInclusive);
        VORSK_STORE(archive, mDataExportType);
        VORSK_STORE(archive, mCsvIncludeHeaders);
        VORSK_STORE(archive, mCsvDelimiterType);
        VORSK_STORE(archive, mCsvOutputMode);
        VORSK_STORE(archive, mCsvTimestampType);
        VORSK_STORE(archive, mCsvDensity);
        VORSK_STORE(archive, mCsvDisplayBase);
        VORSK_STORE(archive, mDataType);
        VORSK_STORE(archive, mBinaryOutputMode);
        VORSK_STORE(archive, mBinaryBitShifting);
        VORSK_STORE(archive, mBinaryOutputWordSize);
        VORSK_STORE(archive, mFileName);
    }

    bool mExportAllChannels = true;
    // Columns, bits and variables follow this order.
    std::vector<Channel> mChannelsToExport;
    // Files depend on this spelling.
    ExportRange mSamplesRageType = ExportRange::AllTime;
    // Seconds from the trigger sample.
    double mStartingTime = 0.0;
    double mEndingTime = 1.0;
    std::uint64_t mStartingSampleInclusive = 0;
    std::uint64_t mEndingSampleInclusive = 0;
    ExportFormat mDataExportType = ExportFormat::Csv;
    CsvHeaders mCsvIncludeHeaders = CsvHeaders::Include;
    CsvDelimiter mCsvDelimiterType = CsvDelimiter::Comma;
    CsvOutputMode mCsvOutputMode = CsvOutputMode::ColumnPerChannel;
    CsvTimestamp mCsvTimestampType = CsvTimestamp::Seconds;
    CsvDensity mCsvDensity = CsvDensity::RowPerChange;
    // Binary, decimal or hexadecimal.
    DisplayBase mCsvDisplayBase = DisplayBase::Hexadecimal;
    ExportDataType mDataType = ExportDataType::DigitalOnly;
    BinaryOutputMode mBinaryOutputMode = BinaryOutputMode::EachSample;
    BinaryBitShifting mBinaryBitShifting = BinaryBitShifting::OriginalPositions;
    BinaryWordSize mBinaryOutputWordSize = BinaryWordSize::Bits8;
    std::string mFileName;
};
