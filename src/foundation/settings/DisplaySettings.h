#pragma once

#include <QColor>

enum class DisplayMode : int { Glass = 1, Plain = 2 };

// The window appearance that the system and the user's settings allow. GUI thread only.
class DisplaySettings {
public:
    static DisplaySettings& Instance();

    bool GetSystemSupportsAeroGlass() const { return mSupportsGlass; }
    // The side bar's. Its pictures are drawn on the same colour, the palette's Well.
    QColor GetDarkBackgroundColor() const { return QColor(35, 35, 35); }

    void UpdateFromSettings();

private:
    DisplaySettings();
    static bool SystemSupportsAeroGlassInit();

    DisplayMode mDisplayMode = DisplayMode::Plain;
    bool mSupportsGlass;
};
