#pragma once

#include "acquisition/storage/BitCollectionSnapshot.h"
#include "acquisition/storage/StoreRecords.h"

#include <cstdint>

BitCollectionRecord ToRecord(const BitCollectionSnapshot& snapshot, std::uint32_t sampleRateMultiplier);

// Readers trust a snapshot blindly, so this walks every index entry and run word that they could reach.
// Throws InvalidStoreError.
BitCollectionSnapshot ToCheckedSnapshot(const BitCollectionRecord& record);
