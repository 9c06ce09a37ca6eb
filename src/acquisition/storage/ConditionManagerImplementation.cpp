#include "acquisition/storage/ConditionManagerImplementation.h"

#include "acquisition/storage/DllSafeConditionImplementation.h"
#include "foundation/VorskDebug.h"

#include <algorithm>
#include <memory>

ConditionManagerImplementation::ConditionManagerImplementation()
{
    mMoreProcessedDataReadyCondition = std::make_shared<DllSafeConditionImplementation>();
    mMoreUnprocessedDataReadyCondition = std::make_shared<DllSafeConditionImplementation>();
    mTriggeredCondition = std::make_shared<DllSafeConditionImplementation>();
    mInitialProcessedDataAvalible = std::make_shared<DllSafeConditionImplementation>();
}

ConditionManagerImplementation::~ConditionManagerImplementation()
{
    VORSK_LOG("");
}

ConditionManagerImplementation::Record ConditionManagerImplementation::GetRecord() const
{
    Record record;
    std::ranges::transform(GetConditions(), record.begin(), [](const DllSafeCondition* condition) {
        return static_cast<const DllSafeConditionImplementation*>(condition)->IsNotified();
    });
    return record;
}

void ConditionManagerImplementation::Restore(const Record& record)
{
    const auto conditions = GetConditions();
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        if (record[i])
            conditions[i]->Notify();
        else
            conditions[i]->ResetNotified();
    }
}
