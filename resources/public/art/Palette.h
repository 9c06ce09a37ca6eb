#pragma once

#include <QColor>

// Every colour of the design, once. Painting code and the art say Palette::Accent; a style fragment says @Accent.
// clang-format off
#define VORSK_PALETTE(COLOR)                                                                                          \
    /* Dark surfaces, from the deepest to the nearest. */                                                             \
    COLOR(Graph,             4,   4,   4) /* behind the waveforms and the time ruler, whose greys need it this deep */\
    COLOR(Seam,             16,  16,  16) /* the line between two dark surfaces */                                    \
    COLOR(Well,             35,  35,  35) /* side-bar body, scroll trays, dark text fields */                         \
    COLOR(Panel,            46,  46,  46) /* the window, channel labels, the tab strip */                             \
    COLOR(PanelHover,       54,  54,  54)                                                                             \
    COLOR(Raised,           62,  62,  62) /* headers, the active tab, buttons on a panel */                           \
    COLOR(RaisedHover,      79,  79,  79)                                                                             \
    COLOR(RaisedDown,       30,  30,  30)                                                                             \
    COLOR(Slider,           99,  99,  99) /* scroll-bar sliders and grips */                                          \
    COLOR(SliderHover,     128, 128, 128)                                                                             \
    /* Text and glyphs on a dark surface. */                                                                          \
    COLOR(OnDarkStrong,    255, 255, 255) /* hovered or active; also on Accent, Start and Danger */                   \
    COLOR(OnDark,          204, 204, 204)                                                                             \
    COLOR(OnDarkMuted,     161, 161, 161)                                                                             \
    COLOR(OnDarkDisabled,   92,  92,  92)                                                                             \
    /* Light surfaces. */                                                                                             \
    COLOR(Field,           255, 255, 255) /* text fields and lists */                                                 \
    COLOR(Paper,           250, 250, 250) /* pop-overs, bubbles, tool tips */                                         \
    COLOR(Control,         244, 244, 244) /* buttons and segments */                                                  \
    COLOR(ControlHover,    229, 240, 252)                                                                             \
    COLOR(ControlDown,     196, 224, 252) /* pressed or chosen, while keeping dark text readable */                   \
    COLOR(Chrome,          235, 235, 235) /* title bars and plain dialogs */                                          \
    COLOR(ChromeHover,     216, 216, 216)                                                                             \
    COLOR(ChromeDown,      196, 196, 196)                                                                             \
    COLOR(Rule,            222, 222, 222) /* separators, and the outline of what is disabled */                       \
    COLOR(Border,          176, 176, 176) /* the outline of controls and pop-overs */                                 \
    /* Text and glyphs on a light surface. */                                                                         \
    COLOR(OnLightStrong,    15,  15,  15)                                                                             \
    COLOR(OnLight,          55,  55,  55)                                                                             \
    COLOR(OnLightMuted,    112, 112, 112)                                                                             \
    COLOR(OnLightDisabled, 166, 166, 166)                                                                             \
    /* Colours that mean something. */                                                                                \
    COLOR(Accent,           36, 120, 220) /* selection and focus */                                                   \
    COLOR(AccentHover,      86, 157, 229) /* also the accent of thin lines on a dark surface */                       \
    COLOR(AccentDown,       26,  92, 172)                                                                             \
    COLOR(Start,            26, 104,  56) /* the Start button, under its pale green caption */                        \
    COLOR(StartHover,       32, 122,  66)                                                                             \
    COLOR(StartDown,        20,  82,  44)                                                                             \
    COLOR(StartDisabled,   140, 140, 140) /* under a dark caption */                                                  \
    COLOR(Signal,           92, 214, 124) /* small green marks on a dark surface */                                   \
    COLOR(Warning,         240, 180,  60)                                                                             \
    COLOR(Danger,          216,  56,  52)                                                                             \
    COLOR(DangerDown,      172,  40,  38)                                                                             \
    /* The wire colours of the channels, for the colour bars only. */                                                 \
    COLOR(ChannelBlack,      8,   8,   8)                                                                             \
    COLOR(ChannelBrown,    148,  94,  56)                                                                             \
    COLOR(ChannelRed,      224,  68,  62)                                                                             \
    COLOR(ChannelOrange,   242, 140,  48)                                                                             \
    COLOR(ChannelYellow,   240, 208,  64)                                                                             \
    COLOR(ChannelGreen,     72, 180,  96)                                                                             \
    COLOR(ChannelBlue,      62, 132, 228)                                                                             \
    COLOR(ChannelViolet,   156, 100, 220)
// clang-format on

namespace Palette {

#define VORSK_DEFINE_COLOR(name, red, green, blue) inline constexpr QColor name{red, green, blue};
VORSK_PALETTE(VORSK_DEFINE_COLOR)
#undef VORSK_DEFINE_COLOR

inline constexpr QColor Clear{0, 0, 0, 0};

// The colour at an opacity from 0 to 255.
inline QColor WithAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

} // namespace Palette
