#include "app/files/IntermediateFile.h"

#include "foundation/settings/TriggerSettings.h"

#include <cmath>
#include <istream>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

namespace {

constexpr DeviceId kDevice(1, DeviceType::Vorsk);
constexpr std::uint32_t kChannelCount = 8;
constexpr std::size_t kLongestName = 255;
// Such a file takes a few hundred bytes. Nothing beyond this is read, so that a huge or endless one takes neither the
// memory nor the time: a line or a number is otherwise read to its end, however far that is.
constexpr std::streamsize kLongestFile = 1 << 20;

// Only the order of the items counts, not their captions.
std::istream& SkipCaption(std::istream& stream)
{
    return stream.ignore(std::numeric_limits<std::streamsize>::max(), ':');
}

template <class Value>
void ReadItem(std::istream& stream, Value& value)
{
    // The stream would wrap a negative number around.
    if ((SkipCaption(stream) >> std::ws).peek() == '-' && std::is_unsigned_v<Value>)
        stream.setstate(std::ios::failbit);
    stream >> value;
}

std::string ReadChannelName(std::istream& stream, std::uint32_t index)
{
    std::string name;
    std::getline(SkipCaption(stream), name);
    // The file's default names count from 1.
    if (name == "Input " + std::to_string(index + 1))
        return "Input " + std::to_string(index);
    return name.substr(0, kLongestName);
}

} // namespace

std::optional<IntermediateFile> IntermediateFile::Read(std::istream& source)
{
    std::string text(kLongestFile, '\0');
    source.read(text.data(), kLongestFile);
    text.resize(static_cast<std::size_t>(source.gcount()));
    std::istringstream stream(std::move(text));

    IntermediateFile file;
    CaptureSettings& capture = file.mCapture;
    ApiClientSettingsPc& client = file.mClient;
    MetaDataPanelSettings& panel = client.mMetaDataSettings;
    double pan = 0;
    double zoom = 0;
    std::uint64_t unused = 0;

    stream.imbue(std::locale::classic());
    stream >> std::boolalpha;
    ReadItem(stream, capture.mDigitalSampleRateHz);
    ReadItem(stream, pan);
    ReadItem(stream, zoom);
    ReadItem(stream, unused);
    ReadItem(stream, capture.mNumSamples);
    ReadItem(stream, panel.mT1Active);
    ReadItem(stream, panel.mT2Active);
    ReadItem(stream, panel.mT1Sample);
    ReadItem(stream, panel.mT2Sample);
    for (std::uint32_t index = 0; index < kChannelCount; ++index) {
        ChannelSettings& row = client.mChannelDisplaySettings[capture.mChannels.emplace_back(kDevice.mDeviceId, index)];
        row.SetDefaults(index);
        row.mDisplayIndex = index;
        row.mLabel = ReadChannelName(stream, index);
    }
    if (stream.fail() || capture.mDigitalSampleRateHz == 0)
        return std::nullopt;

    capture.mDeviceId = kDevice;
    capture.mDeviceType = kDevice.mDeviceType;
    client.mPan = Brelix::FixedPoint(pan);
    client.mZoom = Brelix::FixedPoint(std::trunc(zoom));
    client.mTriggerSetup = std::make_shared<TriggerSettings>();
    return file;
}
