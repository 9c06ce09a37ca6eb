#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Session;

// The client sessions of all tabs, and which of them is where. A standard tab's id is that of its session; the
// capture tab has id 0, and holds the newest capture or nothing.
class ClientSessions {
public:
    // The session must bear the id that the core gave last: the two count in step.
    void Add(std::shared_ptr<Session> session);
    void Remove(std::uint32_t sessionId);
    bool Contains(std::uint32_t sessionId) const;

    // The session of that tab, which must exist. Null for an empty capture tab.
    std::shared_ptr<Session> GetSessionById(std::uint32_t tabId) const;
    std::shared_ptr<Session> GetShownSession() const { return GetSessionById(mCurrentTabId); }

    // The id of the tab's session: 0 only for an empty capture tab.
    std::uint32_t ToSessionId(std::uint32_t tabId) const { return tabId != 0 ? tabId : mCaptureTabSessionId; }

    std::uint32_t GetCurrentTabId() const { return mCurrentTabId; }
    void SetCurrentTabId(std::uint32_t tabId) { mCurrentTabId = tabId; }
    bool IsCaptureTabShown() const { return mCurrentTabId == 0; }

    // 0 while the capture tab is empty.
    std::uint32_t GetCaptureTabSessionId() const { return mCaptureTabSessionId; }
    void SetCaptureTabSessionId(std::uint32_t sessionId) { mCaptureTabSessionId = sessionId; }

private:
    std::vector<std::shared_ptr<Session>> mSessions;
    std::uint32_t mCurrentTabId = 0;
    std::uint32_t mCaptureTabSessionId = 0;
    std::uint32_t mNextSessionId = 1;
};
