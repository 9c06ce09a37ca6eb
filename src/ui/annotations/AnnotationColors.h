#pragma once

#include <QColor>

// What the annotations paint by themselves, without a picture.
namespace AnnotationColors {

// On the graph
inline constexpr QColor ReadOut{119, 119, 119};
inline constexpr QColor DimmedRows{30, 30, 30, 130};
inline constexpr QColor CommentBox{15, 15, 15};
inline constexpr QColor CommentText{141, 141, 141};

// In the list
inline constexpr QColor Title{79, 79, 79};
inline constexpr QColor TitleHovered{73, 73, 73};
inline constexpr QColor TitleActive{51, 51, 51};
inline constexpr QColor JumpArea{65, 65, 65};
inline constexpr QColor JumpAreaActive{36, 77, 49};
inline constexpr QColor JumpAreaBorder{42, 42, 42};
inline constexpr QColor Contents{48, 48, 48};
inline constexpr QColor ContentsBorder{28, 28, 28};
inline constexpr QColor EntryText{143, 143, 143};
inline constexpr QColor MarkerButtonText{135, 135, 135};
inline constexpr QColor MarkerTime{100, 100, 100};

} // namespace AnnotationColors
