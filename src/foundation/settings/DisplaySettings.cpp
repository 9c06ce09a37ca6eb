#include "foundation/settings/DisplaySettings.h"

#include "foundation/settings/Settings.h"
#include "platform/SystemInfo.h"

DisplaySettings& DisplaySettings::Instance()
{
    static DisplaySettings sInstance;
    return sInstance;
}

DisplaySettings::DisplaySettings() : mSupportsGlass(SystemSupportsAeroGlassInit()) {}

bool DisplaySettings::SystemSupportsAeroGlassInit()
{
    return Platform::SupportsGlass();
}

void DisplaySettings::UpdateFromSettings()
{
    mDisplayMode =
        mSupportsGlass && Settings::GetInstance().GetUseAeroGlass() ? DisplayMode::Glass : DisplayMode::Plain;
}
