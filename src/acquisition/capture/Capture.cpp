#include "acquisition/capture/Capture.h"

#include "acquisition/capture/Trigger.h"
#include "acquisition/storage/ConditionManagerImplementation.h"
#include "acquisition/storage/ProgressManagerImplementation.h"
#include "foundation/ComputationUtilities.h"
#include "foundation/VorskDebug.h"

#include <utility>

Capture::Capture(const CaptureSettings& settings, std::shared_ptr<TriggerSettings> triggerSettings)
    : mCaptureSettings(settings),
      mSampleRateHz(LcmWithFactors(settings.mDigitalSampleRateHz, settings.mAnalogSampleRateHz)),
      mConditionManager(std::make_unique<ConditionManagerImplementation>()),
      mProgressManager(std::make_unique<ProgressManagerImplementation>(mConditionManager.get())),
      mTrigger(std::make_shared<Trigger>(*this, std::move(triggerSettings)))
{
    VORSK_CHECK(mSampleRateHz != 0, "both sample rates were zero");
}

Capture::~Capture() = default;

std::uint32_t Capture::GetDigitalMultiplier() const
{
    const std::uint32_t digitalRate = mCaptureSettings.mDigitalSampleRateHz;
    return digitalRate == 0 ? 1 : mSampleRateHz / digitalRate;
}
