#pragma once

// Between a client session and its half of a session file.

#include "core/files/ApiClientSettings.h"

#include <memory>

// The session must be the core's active one, whose analyzers get their labels here.
ApiClientSettingsPc GetClientSettings(const Session& session, ApiInterface& api);

// The client's half of the core's active session, which was just made from a file.
std::shared_ptr<Session> MakeClientSession(const CaptureSettings& capture, const ApiClientSettingsPc& client,
                                           ApiInterface& api);
