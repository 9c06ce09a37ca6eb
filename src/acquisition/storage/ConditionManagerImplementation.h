#pragma once

#include "acquisition/storage/ConditionManager.h"

#include <array>

class ConditionManagerImplementation final : public ConditionManager {
public:
    // What a session file keeps: whether each condition was notified, in the order of the members.
    using Record = std::array<bool, 4>;

    ConditionManagerImplementation();
    ~ConditionManagerImplementation() override;

    Record GetRecord() const;
    void Restore(const Record& record);
};
