#include "foundation/settings/SampleRateOption.h"

#include "foundation/VorskDebug.h"

std::uint32_t SampleRateOption::DigitalSampleRateHz() const
{
    VORSK_CHECK(mIsSet, "attempt to read un-set SampleRateOption");
    VORSK_CHECK(mDigitalHz, "digital sample rate is not valid");
    return *mDigitalHz;
}

std::uint32_t SampleRateOption::AnalogSampleRateHz() const
{
    VORSK_CHECK(mIsSet, "attempt to read un-set SampleRateOption");
    VORSK_CHECK(mAnalogHz, "analog sample rate is not valid");
    return *mAnalogHz;
}
