#pragma once

#include "acquisition/storage/DllSafeCondition.h"

#include <array>
#include <cstdint>
#include <memory>

// How long a thread that follows a capture sleeps, if nobody wakes it, before it looks again.
inline constexpr std::uint32_t kCaptureWaitStepMs = 250;

// The four conditions of one capture. The order of the members is a binary contract with the plug-ins.
class ConditionManager {
public:
    virtual ~ConditionManager() = 0;

    // In the order of the members.
    std::array<DllSafeCondition*, 4> GetConditions() const
    {
        return {mMoreProcessedDataReadyCondition.get(), mMoreUnprocessedDataReadyCondition.get(),
                mTriggeredCondition.get(), mInitialProcessedDataAvalible.get()};
    }

    // A device has encoded another buffer; also notified to wake readers that are being stopped.
    std::shared_ptr<DllSafeCondition> mMoreProcessedDataReadyCondition;
    // A device has queued another raw buffer; also notified to wake a device worker that is being stopped.
    std::shared_ptr<DllSafeCondition> mMoreUnprocessedDataReadyCondition;
    // The trigger sample is settled.
    std::shared_ptr<DllSafeCondition> mTriggeredCondition;
    // Every device has encoded some samples.
    std::shared_ptr<DllSafeCondition> mInitialProcessedDataAvalible;
};

inline ConditionManager::~ConditionManager() = default;
