#pragma once

#include "acquisition/storage/DllSafeCondition.h"

#include <memory>

// The four conditions of one capture. The order of the members is a binary contract with the plug-ins.
class ConditionManager {
public:
    virtual ~ConditionManager() = 0;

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
