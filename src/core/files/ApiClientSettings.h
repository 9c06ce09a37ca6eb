#pragma once

#include "core/session/Session.h"
#include "foundation/FixedPoint.h"
#include "foundation/settings/ChannelSettings.h"
#include "foundation/settings/MetaDataPanelSettings.h"

#include <memory>
#include <string>
#include <vector>

// The client's half of a session file. The type of the record tells the core which platform the client is.
class ApiClientSettings {
public:
    virtual ~ApiClientSettings() = default;
};

class ApiClientSettingsPc : public ApiClientSettings {
public:
    Brelix::FixedPoint mZoom;
    Brelix::FixedPoint mPan;
    bool mLabelsMinimized = false;
    bool mFindersHidden = false;
    ChannelSettingsMap mChannelDisplaySettings;
    MetaDataPanelSettings mMetaDataSettings;
    std::shared_ptr<TriggerSettings> mTriggerSetup;
    // One for each analyzer, by ascending index. A file of the XML format has none.
    std::vector<std::string> mAnalyzerLabels;
    AnnotationList<Bookmark> mBookmarkList;
    AnnotationList<TimingMarkerAnnotation> mTimingMarkerList;
    AnnotationList<ChannelMeasurement> mMeasurementList;
};
