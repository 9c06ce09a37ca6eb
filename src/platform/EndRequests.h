#pragma once

namespace Platform {

// SIGTERM, SIGINT and SIGHUP (a logout, a service stop, Ctrl+C, a closed terminal) ask the program to end, which it
// does as when its window is closed: nothing may be lost on the way. A handler may do almost nothing safely, so the one
// here only notes the request and writes a byte to a pipe that the event loop watches. A second request while the first
// is being met ends the process at once, by that signal, for whoever cannot wait.
//
// Installed once, as early as possible; a request before that ends the process as the system does. A signal that the
// process was started to ignore stays ignored.
void InstallEndRequestHandlers();

// Readable once a request has come. -1 before the handlers are installed.
int GetEndRequestDescriptor();

// The signal of the first request, or 0. Any thread.
int GetEndRequestSignal();

// Empties the pipe, so that the descriptor is readable again only on another request.
void DrainEndRequests();

} // namespace Platform
