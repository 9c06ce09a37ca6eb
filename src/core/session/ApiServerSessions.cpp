// The list of sessions.

#include "core/ApiServer.h"

#include "core/search/SearchDB.h"
#include "core/session/ServerSession.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"

#include <algorithm>
#include <utility>

ApiServer::ApiServer(std::shared_ptr<DataFacade> dataFacade)
    : mDataFacade(std::move(dataFacade)), mSearchDB(SearchDB::Instance())
{
}

ApiServer::~ApiServer()
{
    for (const std::shared_ptr<ServerSession>& session : mSessions)
        CloseSession(*session);
}

std::shared_ptr<ServerSession> ApiServer::FindSession(std::uint32_t sessionId) const
{
    const auto entry = std::ranges::find(mSessions, sessionId, &ServerSession::mId);
    return entry == mSessions.end() ? nullptr : *entry;
}

std::shared_ptr<ServerSession> ApiServer::GetSessionById(std::uint32_t sessionId) const
{
    VORSK_CHECK(sessionId != 0, "attempeted to access the API server session when id was 0");
    std::shared_ptr<ServerSession> session = FindSession(sessionId);
    VORSK_CHECK(session, "Could not find session id in mSessions");
    return session;
}

std::shared_ptr<ServerSession> ApiServer::ActiveSession() const
{
    return GetSessionById(mActiveSessionId);
}

std::shared_ptr<DeviceCollection> ApiServer::GetDeviceCollection() const
{
    return ActiveSession()->GetDeviceCollection();
}

std::uint32_t ApiServer::AddSession(std::shared_ptr<ServerSession> session)
{
    mActiveSessionId = mNextSessionId++;
    session->mId = mActiveSessionId;
    // The preference is one of capturing: a session from a file can always be searched.
    if (!session->mIsCapturing || Settings::GetInstance().GetEnableProtocolSearch())
        session->EnableSearch(mSearchDB);
    mSessions.push_back(std::move(session));
    return mActiveSessionId;
}

std::uint32_t ApiServer::GetActiveSessionId()
{
    return mActiveSessionId;
}

void ApiServer::SetActiveSession(std::uint32_t sessionId)
{
    VORSK_LOG("Setting API Session to %u. Previous id: %u", sessionId, mActiveSessionId);
    VORSK_CHECK(sessionId == 0 || FindSession(sessionId), "API server could not find the session specified");
    mActiveSessionId = sessionId;
}

void ApiServer::DeleteSession(std::uint32_t sessionId)
{
    VORSK_CHECK(sessionId != mActiveSessionId, "trying to delete the active session!");
    VORSK_LOG("Deleting API Session %u. Current id: %u", sessionId, mActiveSessionId);
    const std::shared_ptr<ServerSession> session = FindSession(sessionId);
    VORSK_CHECK(session, "Failed to delete server session");
    CloseSession(*session);
    std::erase(mSessions, session);
}

void ApiServer::CloseSession(ServerSession& session)
{
    if (session.mIsCapturing)
        AbortCapture(session);
    session.Close();
}
