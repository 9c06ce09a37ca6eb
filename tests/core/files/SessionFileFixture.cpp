#include "SessionFileFixture.h"

#include "core/annotations/Bookmark.h"
#include "core/annotations/ChannelMeasurement.h"
#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/files/SessionFile.h"
#include "foundation/settings/TriggerSettings.h"
#include "support/platform/ScratchFolder.h"

#include <sstream>

HandMadeCapture SessionFileFixture::SmallCapture()
{
    return {.mSampleRateHz = 24'000'000,
            .mSampleCount = 5'000'000'000,
            .mSignals = {RandomSignal(1, 20, 200, 3000), {1, {500, 510, 1000, 90'000, 4'000'000'000}}, {}},
            .mFirstSample = 300,
            .mTriggerSample = 510};
}

void SessionFileFixture::AddFurnishedSession(const HandMadeCapture& capture)
{
    AddCapture(capture);
    mApi.SetAnalyzerDisplayBase(AddAnalyzer("I2C", {0, 1}), DisplayBase::Ascii, false);

    mClient = {};
    mClient.mZoom = Brelix::FixedPoint(2.75);
    mClient.mPan = Brelix::FixedPoint(-40);
    mClient.mLabelsMinimized = true;
    mClient.mChannelDisplaySettings[Ch(0)] = {.mR = 200, .mDisplayIndex = 2, .mLabel = "<SDA> & µ", .mMinimized = true};
    mClient.mChannelDisplaySettings[Ch(2)] = {.mB = 1, .mLabel = "IRQ", .mInvertData = true};
    mClient.mMetaDataSettings = {.mShowByte = true, .mT2Active = true, .mT2Sample = 700};
    mClient.mAnalyzerLabels = {"Sensor bus"};

    mClient.mTriggerSetup = std::make_shared<TriggerSettings>();
    mClient.mTriggerSetup->setTriggerChannel(Ch(1));
    mClient.mTriggerSetup->setTriggerType(TriggerType::FallingEdge);
    mClient.mTriggerSetup->setRequiredHighChannel(Ch(0));
    mClient.mTriggerSetup->setRequiredLowChannel(Ch(2));

    const auto markers = std::make_shared<TimingMarkerAnnotation>("Setup time", "A", "B");
    markers->SetT2(640);
    const auto measurement = std::make_shared<ChannelMeasurement>(&mApi, "Clock");
    measurement->SetSamples(400, 450, 2000, Ch(0), false);
    measurement->ToggleMeasurement(MeasurementId::RisingEdges);
    mClient.mBookmarkList = {{std::make_shared<Bookmark>(-5, 900, "Glitch"), 3}, {std::make_shared<Bookmark>(), 0}};
    mClient.mTimingMarkerList = {{markers, 1}};
    mClient.mMeasurementList = {{measurement, 2}};
}

SessionFileContent SessionFileFixture::FurnishedContent()
{
    AddFurnishedSession();
    std::istringstream stream(Save());
    return ReadSessionFile(stream, true);
}

std::string SessionFileFixture::Save()
{
    mApi.SaveFile(Path(), mClient);
    return ReadWholeFile(Path());
}

std::uint32_t SessionFileFixture::Load(const std::string& bytes)
{
    // Some file systems flush a file that is cut to nothing and written again.
    std::filesystem::remove(Path());
    WriteWholeFile(Path(), bytes);
    return mApi.LoadFile(Path(), mCapture, mClient);
}

std::string SessionFileFixture::Path() const
{
    return ScratchFolder() / "Prüfung.vorskdata";
}
