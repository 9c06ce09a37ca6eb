#include "sdk/results/FileExportJob.h"

#include "foundation/ThreadMustExitException.h"
#include "sdk/run/RunStatus.h"

#include <vorsk/AnalyzerHelpers.h>

#include <stdexcept>
#include <utility>

FileExportJob::OwnWrite::OwnWrite(ExportOutcome& outcome, const std::stop_token& stop) : mOutcome(outcome), mStop(stop)
{
    Begin();
}

void FileExportJob::OwnWrite::Begin()
{
    mOutcome.BeginOwnWrite();
    mIsOn = true;
}

void FileExportJob::OwnWrite::End()
{
    if (std::exchange(mIsOn, false))
        mOutcome.EndOwnWrite(mStop.stop_requested());
}

FileExportJob::FileExportJob(const ExportRequest& request, std::stop_token stop, ExportOutcome& outcome)
    : mRequest(request), mStop(std::move(stop)), mOutcome(outcome), mOpeningOrClosing(mOutcome, mStop),
      mFile(request.mPath, mStop)
{
    mOpeningOrClosing.End();
    ThrowIfOver();
}

FileExportJob::~FileExportJob()
{
    mOpeningOrClosing.Begin();
}

std::uint32_t FileExportJob::OptionId() const
{
    ThrowIfOver();
    return mRequest.mOptionId;
}

DisplayBase FileExportJob::Base() const
{
    ThrowIfOver();
    return mRequest.mBase;
}

std::optional<Frame> FileExportJob::NextFrame()
{
    const AnalyzerResults& results = mRequest.mResults;
    for (;;) {
        ThrowIfOver();
        // Asked before the frames are counted, so that none can slip in behind the count.
        const bool runHasEnded = mRequest.mRun->HasEnded();
        if (mNextFrame < results.GetNumFrames())
            break;
        if (runHasEnded)
            return std::nullopt;
        mRequest.mRun->WaitForEnd(std::chrono::milliseconds(20), mStop);
    }

    const double shareOfFrames = static_cast<double>(mNextFrame) / static_cast<double>(results.GetNumFrames());
    mOutcome.RaiseProgress(shareOfFrames * mRequest.mRun->GetProgress());
    return results.GetFrame(mNextFrame++);
}

std::string FileExportJob::TimeOf(std::uint64_t sample) const
{
    ThrowIfOver();
    return AnalyzerHelpers::GetTimeString(sample, mRequest.mRun->GetTriggerSample(), mRequest.mRun->GetSampleRateHz());
}

void FileExportJob::Write(std::string_view bytes)
{
    ThrowIfOver();
    {
        const OwnWrite writing(mOutcome, mStop);
        mFile.Write(bytes);
    }
    ThrowIfOver();
}

void FileExportJob::Commit()
{
    ThrowIfOver();
    // Neither of these files would hold the capture that was asked for, and nothing in them would show it.
    if (const std::string failure = mRequest.mRun->GetFailure(); !failure.empty())
        throw std::runtime_error("The capture was not decoded to its end. " + failure);
    if (mRequest.mRun->WasStopped() && !mRequest.mRunHadEnded)
        throw ThreadMustExitException();

    bool isInPlace = false;
    {
        const OwnWrite writing(mOutcome, mStop);
        isInPlace = mFile.Commit();
    }
    if (!isInPlace)
        ThrowIfOver();
}

void FileExportJob::ThrowIfOver() const
{
    if (mFile.WasCancelled())
        throw ThreadMustExitException();
    if (mFile.HasFailed())
        throw std::runtime_error(mFile.GetErrorText());
    if (mStop.stop_requested())
        throw ThreadMustExitException();
}
