#pragma once

#include "core/files/SessionFileContent.h"
#include "support/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Saves and loads through the ApiServer, with a file's bytes as a string.
class SessionFileFixture : public testing::Test, protected CoreFixture {
protected:
    // Three channels with runs of every width, trimmed before the trigger.
    static HandMadeCapture SmallCapture();
    // Makes the capture the active session, with one analyzer, and fills every part of mClient.
    void AddFurnishedSession(const HandMadeCapture& capture = SmallCapture());
    // That session as a file holds it.
    SessionFileContent FurnishedContent();

    // The active session with mClient.
    std::string Save();
    // Replaces mClient and mCapture if the file loads.
    std::uint32_t Load(const std::string& bytes);

    std::string Path() const;

    ApiClientSettingsPc mClient;
    FlatCaptureSettings mCapture;
};
