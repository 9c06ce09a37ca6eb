#pragma once

#include "support/capture/WatchedFacade.h"

// A facade with both demonstration devices attached, without a window and without USB.
struct DemoFacade : WatchedFacade {
    DemoFacade() : WatchedFacade(DeviceSearch::DemonstrationOnly)
    {
        for (const DeviceId& id : AwaitDemonstrationDevices())
            (id.mDeviceType == DeviceType::Vorsk ? mVorsk : mVorsk16) = id;
    }

    DeviceId mVorsk;
    DeviceId mVorsk16;
};
