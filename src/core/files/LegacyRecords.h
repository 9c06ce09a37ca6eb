#pragma once

// The records that only session files of the XML format hold. Nothing writes them any more.

#include "core/files/SessionFileContent.h"
#include "foundation/FixedPoint.h"
#include "foundation/serialization/SerializableChannel.h"
#include "foundation/settings/ChannelSettings.h"
#include "foundation/settings/DataExportSettings.h"
#include "foundation/settings/FinderSettings.h"
#include "foundation/settings/MetaDataPanelSettings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// These have the elements of today's records, down to a finder's states and edge conditions.
using LegacyMetaDataPanelSettings = MetaDataPanelSettings;
using LegacyFinder = FinderSettings;
using LegacyEdgeCondition = FinderEdgeConditionSettings;

// Whatever its own version, it ends before the size scale.
struct LegacyChannelSettings : ChannelSettings {
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        ChannelSettings::serialize(archive, 10);
    }
};

struct LegacySessionSettings {
    template <class Archive>
    void serialize(Archive& archive, unsigned version)
    {
        VORSK_STORE(archive, mSampleRateHz);
        VORSK_STORE(archive, mTargetPreTriggerSamples);
        VORSK_STORE(archive, mTargetPostTriggerSamples);
        VORSK_STORE(archive, mDisplayBase);
        VORSK_STORE(archive, mChannelSettings);
        VORSK_STORE(archive, mMetaDataPanelSettings);
        VORSK_STORE(archive, mDataExportSettings);
        VORSK_STORE(archive, mSavedAnalyzers);
        VORSK_STORE(archive, mSavedEdgeFinderWidgets);
        if (version >= 4) {
            VORSK_STORE(archive, mMinimizeChannelLabels);
            VORSK_STORE(archive, mHideFinders);
        }
    }

    std::uint32_t mSampleRateHz = 0;
    std::uint64_t mTargetPreTriggerSamples = 0;
    std::uint64_t mTargetPostTriggerSamples = 0;
    int mDisplayBase = 0;
    std::map<Channel, LegacyChannelSettings> mChannelSettings;
    LegacyMetaDataPanelSettings mMetaDataPanelSettings;
    DataExportSettings mDataExportSettings;
    // Each of these two is an XML archive of its own.
    std::string mSavedAnalyzers;
    std::string mSavedEdgeFinderWidgets;
    bool mMinimizeChannelLabels = false;
    bool mHideFinders = false;
};

struct LegacyDeviceSettings {
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mDeviceId);
        VORSK_STORE(archive, mType);
        VORSK_STORE(archive, mUse);
        VORSK_STORE(archive, mIsFake);
        VORSK_STORE(archive, mChannels);
        VORSK_STORE(archive, mName);
    }

    std::uint64_t mDeviceId = 0;
    DeviceType mType = DeviceType::None;
    bool mUse = false;
    bool mIsFake = false;
    std::vector<Channel> mChannels;
    std::string mName;
};

struct LegacyViewState {
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mSampleRateHz);
        VORSK_STORE(archive, mZoomSamplesPerPx);
        VORSK_STORE(archive, mPanStartingSample);
    }

    std::uint32_t mSampleRateHz = 0;
    Brelix::FixedPoint mZoomSamplesPerPx;
    Brelix::FixedPoint mPanStartingSample;
};

struct LegacyEdgeFinderWidget {
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mFinder);
    }

    std::shared_ptr<LegacyFinder> mFinder;
};

struct LegacySessionAnalyzers : AnalyzersRecord {
    template <class Archive>
    void serialize(Archive& archive, unsigned version)
    {
        Store(archive, "mAnalyzerNameStrings", mNames);
        Store(archive, "mAnalyzerSettingsStrings", mSettingsTexts);
        if (version >= 3) {
            Store(archive, "mAnalyzerUseSystemDisplayBase", mUseSystemDisplayBase);
            Store(archive, "mAnalyzerDisplayBase", mDisplayBases);
        }
    }
};
