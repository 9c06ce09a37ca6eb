#pragma once

class ServerSession;
class Session;

// Exports the capture with the options in Settings, behind a modal progress dialog. True when the file is complete. A
// failure is shown in a notice, which this does not wait for.
bool RunDataExport(const Session& session, const ServerSession& capture);
