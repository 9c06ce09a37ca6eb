#pragma once

#include "acquisition/capture/CaptureSettings.h"
#include "core/files/ApiClientSettings.h"

#include <iosfwd>
#include <optional>

// What a ".brelix_intermediate" file says of an 8-channel capture: its set-up and its view. It has no samples.
struct IntermediateFile {
    // Nothing if a value is missing or does not parse, or if the rate is 0. Reads the first MiB at most.
    static std::optional<IntermediateFile> Read(std::istream& source);

    CaptureSettings mCapture;
    ApiClientSettingsPc mClient;
};
