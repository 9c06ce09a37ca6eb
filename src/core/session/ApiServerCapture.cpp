// The life of a capture, from its start to its completion, cancellation or failure.

#include "core/ApiServer.h"

#include "acquisition/capture/DataFacade.h"
#include "acquisition/capture/Trigger.h"
#include "acquisition/storage/DeviceCollection.h"
#include "acquisition/storage/ProgressManagerImplementation.h"
#include "core/session/ServerSession.h"
#include "foundation/VorskDebug.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The two counts are read one after the other while both grow.
std::uint64_t Lead(std::uint64_t ahead, std::uint64_t behind)
{
    return ahead - std::min(ahead, behind);
}

std::uint32_t RateMultiplier(std::uint32_t timeBaseHz, std::uint32_t rateHz)
{
    return rateHz == 0 ? 0 : timeBaseHz / rateHz;
}

// The trigger can be found in a buffer that is not counted yet; the capture never ends before it.
void EndNoLaterThan(std::uint64_t sample, ProgressManager& manager)
{
    manager.SetTargetSample(std::clamp(sample, manager.GetTriggerSample(), manager.GetTargetSample()));
}

CaptureProgress DescribeProgress(const ServerSession& session)
{
    constexpr std::uint64_t kBytesPerMegabyte = 1'000'000;
    const ProgressManagerImplementation& manager = *session.mProgressManager;

    CaptureProgress progress;
    // An error that came after this poll's look at it is left to the next, which also ends the capture.
    progress.mHasError = !session.mIsCapturing && manager.HasError();
    progress.mOutOfMemory =
        progress.mHasError && session.mDeviceCollection && session.mDeviceCollection->RanOutOfMemory();
    if (progress.mHasError)
        progress.mErrorReason = manager.GetErrorReason();
    progress.mTriggered = manager.IsTriggered();
    const OverallProgress overall = session.GetOverallProgress();
    progress.mSamplesCollected = overall.mSamplesCollected;
    progress.mProcessingBacklog = Lead(overall.mSamplesCollected, overall.mSamplesProcessed);
    progress.mMemoryUsedMB = static_cast<std::uint32_t>(overall.mMemoryConsumedBytes / kBytesPerMegabyte);
    progress.mDigitalRateMultiplier =
        RateMultiplier(session.mSampleRateHz, session.mCaptureSettings.mDigitalSampleRateHz);
    progress.mAnalogRateMultiplier =
        RateMultiplier(session.mSampleRateHz, session.mCaptureSettings.mAnalogSampleRateHz);

    if (progress.mTriggered) {
        progress.mSamplesAfterTrigger = Lead(overall.mSamplesCollected, manager.GetTriggerSample());
        const double justBelowOne = std::nextafter(1.0, 0.0);
        progress.mProgress =
            session.mIsCapturing ? std::min(overall.mCollectedFraction, justBelowOne) : overall.mCollectedFraction;
        if (!session.mIsCapturing) {
            const std::uint64_t kept = Lead(manager.GetTargetSample(), manager.GetStartingSample());
            progress.mSecondsKept = static_cast<double>(kept) / session.mSampleRateHz;
        }
    } else {
        progress.mTriggerSearchBacklog = Lead(overall.mSamplesCollected, manager.GetTriggerProgressSample());
        progress.mProgress = 1.0; // there is no target yet
    }
    return progress;
}

} // namespace

std::uint32_t ApiServer::CreateNewCaptureSession(const CaptureSettings& settings,
                                                 std::shared_ptr<TriggerSettings> triggerSettings)
{
    const auto session = std::make_shared<ServerSession>(settings, std::move(triggerSettings));
    session->mIsCapturing = true;
    mLatestCaptureId = AddSession(session);
    for (const auto& [index, analyzer] : mPendingAnalyzers)
        MigrateAnalyzer(0, session->mId, index, {}, 0);

    VORSK_LOG("Creating and Starting API capture session %u", session->mId);
    mDataFacade->StartCollection(session);
    session->AdoptAnalyzerRuns();
    return session->mId;
}

CaptureProgress ApiServer::GetCaptureProgress()
{
    const std::shared_ptr<ServerSession> session = ActiveSession();
    if (session->mIsCapturing)
        AdvanceCapture(*session);
    return DescribeProgress(*session);
}

// A capture that fails after its trigger can be kept, so it ends as a complete one does: all that was collected is
// encoded, and the analyzers go on to the last sample.
void ApiServer::AdvanceCapture(ServerSession& session)
{
    ProgressManager& manager = *session.mProgressManager;
    const bool hasFailed = manager.HasError();
    if (hasFailed && !manager.IsTriggered())
        return AbortCapture(session);

    if (!session.mIsCollected && (hasFailed || manager.IsFull())) {
        mDataFacade->StopCollection();
        session.mIsCollected = true;
    }
    if (!session.mIsCollected || !session.mDeviceCollection->IsIdle())
        return;

    if (manager.HasError()) {
        VORSK_LOG("Capture error condition detected by GetCaptureProgress when capture already triggered, but "
                  "we're still killing all threads. Possible error condition.");
    }
    session.mDeviceCollection->StopWorkerThreads();
    // The last few samples may have come without the rest of their word, and can then never be encoded.
    EndNoLaterThan(manager.GetOverallProgress().mSamplesProcessed, manager);
    session.mIsCapturing = false;
}

void ApiServer::AbortCapture(ServerSession& session)
{
    // The engine knows only its latest capture, which must not suffer for another session.
    if (session.mId == mLatestCaptureId) {
        mDataFacade->StopCollection();
        mDataFacade->StopThreads();
    }
    session.mIsCapturing = false;
}

void ApiServer::CancelCapture()
{
    const std::shared_ptr<ServerSession> session = ActiveSession();
    if (!session->mIsCapturing)
        VORSK_LOG("Cancel called when IsCapturing was false - possible cause device disconnected");
    AbortCapture(*session);
}

void ApiServer::StopCapture()
{
    const std::shared_ptr<ServerSession> session = ActiveSession();
    if (!session->mIsCapturing)
        return;
    ProgressManager& manager = *session->mProgressManager;
    VORSK_CHECK(manager.IsTriggered(), "Capture needs to be triggered for stop function to work!");
    EndNoLaterThan(manager.GetOverallProgress().mSamplesCollected, manager);
}

void ApiServer::SkipTrigger()
{
    VORSK_FATAL("not implemented yet.");
}

void ApiServer::CreateTrigger(std::shared_ptr<TriggerSettings> triggerSettings)
{
    ActiveSession()->GetTrigger()->SetTriggerSettings(std::move(triggerSettings));
}
