#pragma once

#include <vorsk/Channel.h>

#include <QRect>

#include <functional>

// The rectangle of a channel's graph or, with `whole`, the one around all graphs, in the coordinates of the asking
// widget's parent. It is empty for a channel that is not shown.
using RowRectCallback = std::function<QRect(const Channel& channel, bool whole)>;
