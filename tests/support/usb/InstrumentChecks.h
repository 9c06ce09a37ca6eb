#pragma once

#include "acquisition/capture/Capture.h"
#include "support/usb/UsbTestBed.h"

#include <cstdint>
#include <vector>

// Every stored sample of every channel is the one the instrument streamed; of `thinning` streamed, one is stored.
void ExpectStreamedSamples(const Capture& capture, std::uint64_t thinning = 1);

void ExpectMemoryHoldsFirmware(UsbTestBed& bed);

// The commands since the last call.
std::vector<Bytes> TakeCommands(UsbTestBed& bed);
