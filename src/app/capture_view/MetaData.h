#pragma once

#include <cstdint>
#include <memory>

class ApiInterface;
class Session;

// The figures of the capture that is shown, which stay as they are for as long as it is.
class MetaData {
public:
    explicit MetaData(ApiInterface* api) : mApi(api) {}

    // The session must be the core's active one. Without a session every figure is 0.
    void Update(const std::shared_ptr<Session>& session);

    std::uint64_t GetTriggerSample() const { return mTriggerSample; }

private:
    ApiInterface* mApi;
    std::uint64_t mTriggerSample = 0;
};
