#pragma once

#include "acquisition/capture/CaptureSettings.h"
#include "acquisition/storage/ConditionManagerImplementation.h"
#include "acquisition/storage/ProgressManagerImplementation.h"
#include "acquisition/storage/StoreRecords.h"
#include "core/files/ApiClientSettings.h"

#include <vorsk/DisplayBase.h>

#include <algorithm>
#include <string>
#include <vector>

struct ConditionsRecord {
    ConditionManagerImplementation::Record mNotified = {};
};

// Four parallel lists, with one entry for each analyzer.
struct AnalyzersRecord {
    bool IsWellFormed() const
    {
        const std::size_t count = mNames.size();
        return mSettingsTexts.size() == count && mUseSystemDisplayBase.size() == count &&
               mDisplayBases.size() == count &&
               std::ranges::all_of(mDisplayBases, [](DisplayBase base) { return IsValid(base); });
    }

    std::vector<std::string> mNames;
    std::vector<std::string> mSettingsTexts;
    std::vector<bool> mUseSystemDisplayBase;
    std::vector<DisplayBase> mDisplayBases;
};

// All that a session file holds, whatever its format. It shares the samples with their store. As a reader leaves it,
// it may hold anything: RestoreSession checks it.
struct SessionFileContent {
    CaptureSettings mCapture;
    ApiClientSettingsPc mClient;
    ProgressRecord mProgress;
    ConditionsRecord mConditions;
    DeviceCollectionRecord mSamples;
    AnalyzersRecord mAnalyzers;
    // From before file version 11, or of the XML format.
    bool mIsOlder = false;
};
