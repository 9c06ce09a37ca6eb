#include "app/window/ClientSessions.h"

#include "core/session/Session.h"
#include "foundation/VorskDebug.h"

#include <algorithm>
#include <utility>

void ClientSessions::Add(std::shared_ptr<Session> session)
{
    VORSK_CHECK(session->GetSessionId() == mNextSessionId, "Client and Server session IDs are out of sync!!");
    ++mNextSessionId;
    mSessions.push_back(std::move(session));
}

void ClientSessions::Remove(std::uint32_t sessionId)
{
    std::erase(mSessions, GetSessionById(sessionId));
    if (mCaptureTabSessionId == sessionId)
        mCaptureTabSessionId = 0;
}

bool ClientSessions::Contains(std::uint32_t sessionId) const
{
    return std::ranges::find(mSessions, sessionId, &Session::GetSessionId) != mSessions.end();
}

std::shared_ptr<Session> ClientSessions::GetSessionById(std::uint32_t tabId) const
{
    const std::uint32_t sessionId = ToSessionId(tabId);
    if (sessionId == 0)
        return nullptr;
    const auto found = std::ranges::find(mSessions, sessionId, &Session::GetSessionId);
    VORSK_CHECK(found != mSessions.end(), "Could not find session id in mSessions");
    return *found;
}
