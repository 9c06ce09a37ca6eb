#include "core/export/DataExport.h"

#include "core/export/ExportOutput.h"
#include "core/export/ExportSource.h"
#include "core/export/ExportWriters.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/settings/DataExportSettings.h"

#include <functional>
#include <utility>

namespace {

void WriteFormat(const DataExportSettings& settings, const ExportSource& source, const SliceFillPlan& fillPlan,
                 ExportOutput& output)
{
    switch (settings.mDataExportType) {
    case ExportFormat::Binary:
        return WriteBinary(settings, source, fillPlan, output);
    case ExportFormat::Csv:
        return WriteCsv(settings, source, output);
    case ExportFormat::Vcd:
        return WriteVcd(source, output);
    case ExportFormat::Matlab:
        return WriteMatlabMatFile(source, output);
    }
}

} // namespace

DataExport::DataExport(const DataExportSettings& settings, const Session& session, const ServerSession& capture,
                       const SliceFillPlan& fillPlan)
    : mFillPlan(fillPlan)
{
    try {
        mSource = std::make_unique<const ExportSource>(settings, session, capture);
        mThread = StartThread("DataExport", std::bind_front(&DataExport::ExportDataThread, this), settings);
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}

DataExport::~DataExport() = default;

DataExport::State DataExport::Wait()
{
    if (mThread.joinable())
        mThread.join();
    return mState;
}

void DataExport::ExportDataThread(std::stop_token stop, const DataExportSettings& settings)
{
    SetThreadName("DataExport");
    ThreadPriority::SetCurrentThreadPriority(ThreadPriority::Level::Lowest);
    try {
        ExportOutput output(settings.mFileName, std::move(stop), mProgress);
        output.SetWork(mSource->mSpan.mStart, mSource->mSpan.mEnd);
        WriteFormat(settings, *mSource, mFillPlan, output);
        output.Close();
        mState = State::Succeeded;
    } catch (const ExportCancelled&) {
        mState = State::Cancelled;
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}

void DataExport::Fail(std::string error)
{
    mError = std::move(error);
    mState = State::Failed;
}
