// Feeds any bytes to the session-file readers, as a file to open would. Whatever is not refused must give a session
// whose samples can be walked from end to end.

#include "acquisition/storage/BitCollection.h"
#include "acquisition/storage/DeviceCollection.h"
#include "core/files/LegacyFileImport.h"
#include "core/files/RestoreSession.h"
#include "core/files/SessionFile.h"
#include "core/files/SessionFileContent.h"
#include "core/session/ServerSession.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

namespace {

// A damaged file may hold runs by the million; a few thousand steps find what is wrong with them.
constexpr int kMostSteps = 4000;

void Walk(const BitCollectionSnapshot& snapshot)
{
    if (snapshot.mBeginningSample >= snapshot.mEndingSample)
        return;
    FindResults position = snapshot.GetSample(snapshot.mBeginningSample);
    for (int step = 0; step < kMostSteps && snapshot.MoveToNextRun(position); ++step) {
    }
    for (int step = 0; step < kMostSteps && snapshot.MoveToPreviousRun(position); ++step) {
    }
    const std::uint64_t last = snapshot.mEndingSample - 1;
    for (const std::uint64_t sample : {last, snapshot.mBeginningSample + (last - snapshot.mBeginningSample) / 2}) {
        FindResults found = snapshot.GetSample(sample);
        snapshot.MoveToSample(found, last);
    }
}

void Use(const ServerSession& session)
{
    for (const Channel& channel : session.mCaptureSettings.GetDigitalChannels()) {
        if (session.mDeviceCollection->HasBitCollection(channel))
            Walk(session.mDeviceCollection->GetBitCollection(channel)->GetSnapshot());
    }
}

void Read(const std::string& bytes, bool isXml)
{
    std::istringstream stream(bytes);
    try {
        SessionFileContent content =
            isXml ? LegacyFileImport::LoadLegacyFile(stream) : ReadSessionFile(stream, /*isPcClient=*/true);
        Use(*RestoreSession(content));
    } catch (const std::exception&) {
        // Refused, which is as good as loaded.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // An XML file fails the binary reader at its first byte, so both readers see every input.
    Read(bytes, false);
    Read(bytes, true);
    return 0;
}
