#include <vorsk/ChannelCursor.h>

#include "foundation/ThreadMustExitException.h"

bool ChannelCursor::HasNextEdge()
{
    UnwindIfStopped();
    while (mEdges.empty()) {
        if (!ReadAhead())
            return false;
    }
    return true;
}

void ChannelCursor::ReadAheadOrUnwind()
{
    ReportProgress();
    if (!ReadAhead())
        throw ThreadMustExitException();
}

void ChannelCursor::Unwind()
{
    throw ThreadMustExitException();
}
