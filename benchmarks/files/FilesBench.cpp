// Saving and loading a capture of 500 MB, against plain writing and reading of as many bytes.

#include "core/files/ApiClientSettings.h"
#include "support/Goals.h"
#include "support/core/CoreFixture.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

void Require(bool condition, const char* failure)
{
    if (!condition)
        throw std::runtime_error(failure);
}

// Short runs give the checks the most to do for each byte. With its share of the index, a run takes 4.2 bytes.
void AddLargeCapture(CoreFixture& core)
{
    constexpr std::uint64_t kRunsPerChannel = 15'600'000;
    constexpr std::uint64_t kLongestRun = 15;
    HandMadeCapture capture{.mSampleCount = kRunsPerChannel * (1 + kLongestRun) / 2};
    for (std::uint64_t channel = 0; channel < 8; ++channel)
        capture.mSignals.push_back(RandomSignal(channel + 1, 1, kLongestRun, capture.mSampleCount));
    core.AddCapture(capture);
}

std::unique_ptr<char[]> ReadPlainly(const std::string& path, std::size_t size)
{
    auto bytes = std::make_unique_for_overwrite<char[]>(size);
    Require(std::ifstream(path, std::ios::binary).read(bytes.get(), static_cast<std::streamsize>(size)).good(),
            "the plain read failed");
    return bytes;
}

void WritePlainly(const std::string& path, const char* bytes, std::size_t size)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Require(write(file, bytes, size) == static_cast<ssize_t>(size) && fsync(file) == 0, "the plain write failed");
    close(file);
}

// Returns the resident megabytes. Freed memory is given back first, or a copy could hide in it.
double StartWatchingMemory()
{
    malloc_trim(0);
    ResetPeakResident();
    return ResidentMegabytes();
}

} // namespace

VORSK_BENCHMARK(SessionFile)
{
    const QTemporaryDir folder;
    const std::string path = folder.filePath("large.vorskdata").toStdString();
    CoreFixture core;
    ApiServer& api = core.mApi;
    ApiClientSettingsPc client;
    FlatCaptureSettings capture;
    AddLargeCapture(core);

    const double beforeSaving = StartWatchingMemory();
    const double saveSeconds = BestSeconds([&] { api.SaveFile(path, client); });
    const double savingMegabytes = PeakResidentMegabytes() - beforeSaving;
    const std::size_t size = std::filesystem::file_size(path);
    const double fileMegabytes = static_cast<double>(size) / (1 << 20); // As resident memory is counted.

    // Every result is kept, so that each run fills fresh memory.
    std::vector<std::unique_ptr<char[]>> copies;
    const double readSeconds = BestSeconds([&] { copies.push_back(ReadPlainly(path, size)); });
    const double writeSeconds = BestSeconds([&] { WritePlainly(path + ".plain", copies.front().get(), size); });
    copies.clear();

    int loadCount = 0;
    const double beforeLoading = StartWatchingMemory();
    const double loadSeconds = BestSeconds([&] {
        Require(api.LoadFile(path, capture, client) != 0, "the file was refused");
        ++loadCount;
    });
    const double loadingMegabytes = PeakResidentMegabytes() - beforeLoading - (loadCount - 1) * fileMegabytes;

    ReportFigure("size of the file", fileMegabytes, "MB");
    ReportAtLeast("saving against a plain flushed write", writeSeconds / saveSeconds, 0.5, "x");
    ReportAtLeast("loading with all checks against a plain read", readSeconds / loadSeconds, 0.25, "x");
    ReportAtMost("memory taken by saving, against the file", savingMegabytes / fileMegabytes, 0.1, "x");
    ReportAtMost("memory taken by loading, against the file", loadingMegabytes / fileMegabytes, 1.1, "x");
}
