#pragma once

#include "app/files/FileResult.h"

#include <memory>

class SessionFileSave;

// Follows a session save that has been started behind a modal progress window, which Cancel or Escape cancels; the
// event loop serves the window's timers and the automation server meanwhile. Returns once the save has ended, also
// when the program is asked to end: the save is then cancelled. A cancelled save fails with nothing to tell.
FileResult RunSessionSave(SessionFileSave& save);
