#include "core/export/DataExport.h"
#include "core/session/ServerSession.h"
#include "core/session/Session.h"
#include "foundation/Threads.h"
#include "foundation/settings/DataExportSettings.h"
#include "support/Goals.h"
#include "support/core/CoreFixture.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace {

constexpr std::uint32_t kChannels = 8;
constexpr std::uint32_t kRateHz = 24'000'000;

// Eight channels of random runs, and the means to export them.
struct Recording {
    Recording(std::uint64_t sampleCount, std::uint64_t longestRun)
        : mCapture{.mSampleRateHz = kRateHz, .mSampleCount = sampleCount}
    {
        for (std::uint32_t channel = 0; channel < kChannels; ++channel)
            mCapture.mSignals.push_back(RandomSignal(channel + 1, 1, longestRun, sampleCount));
        mCore.AddCapture(mCapture);
        mSession = mCore.MakeClientSession();
        mSettings.mChannelsToExport = mSession->GetChannels();
        mSettings.mEndingSampleInclusive = sampleCount;
        mSettings.mCsvIncludeHeaders = CsvHeaders::LeaveOut;
        mSettings.mFileName = std::filesystem::path(std::getenv("HOME")) / "export";
    }

    void Export()
    {
        DataExport job(mSettings, *mSession, *mCore.mApi.ActiveSession());
        if (job.Wait() != DataExport::State::Succeeded)
            throw std::runtime_error(job.GetError());
    }

    // The best times of the plain writer, of the same writer followed by a flush to the disk, and of the export. An
    // export flushes its file before it puts it in place, so that a power cut leaves the earlier file or the whole
    // new one; the flushed plain write is the work that it is held to, and the difference is what the flush costs.
    // Each makes a new file on a thread of the lowest priority.
    struct Seconds {
        double mPlain = INFINITY;
        double mFlushed = INFINITY;
        double mExport = INFINITY;
    };

    Seconds Measure(const std::function<void(std::FILE*)>& writePlainly)
    {
        const auto secondsOfFresh = [this](const std::function<void()>& write) {
            std::filesystem::remove(mSettings.mFileName);
            return BestSeconds(write, 1);
        };
        const auto writeFile = [&](bool flush) {
            ThreadPriority::SetCurrentThreadPriority(ThreadPriority::Level::Lowest);
            const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(mSettings.mFileName.c_str(), "wb"),
                                                                       std::fclose);
            writePlainly(file.get());
            if (flush && (std::fflush(file.get()) != 0 || fsync(fileno(file.get())) != 0))
                throw std::runtime_error("the plain file could not be flushed");
        };
        // In turns, so that all meet the same load.
        Seconds best;
        for (int turn = 0; turn < 7; ++turn) {
            best.mPlain = std::min(best.mPlain, secondsOfFresh([&] { std::jthread{writeFile, false}; }));
            best.mFlushed = std::min(best.mFlushed, secondsOfFresh([&] { std::jthread{writeFile, true}; }));
            best.mExport = std::min(best.mExport, secondsOfFresh([this] { Export(); }));
        }
        return best;
    }

    HandMadeCapture mCapture;
    CoreFixture mCore;
    std::shared_ptr<Session> mSession;
    DataExportSettings mSettings;
};

struct Row {
    std::uint64_t mSample;
    unsigned mChanged;
    unsigned mLevels;
};

// The plain loops get their rows ready-made, whereas an export has to find them in the store.
std::vector<Row> ListRows(const HandMadeCapture& capture)
{
    std::vector<Row> edges;
    Row first{0, (1u << kChannels) - 1, 0};
    for (std::uint32_t channel = 0; channel < kChannels; ++channel) {
        first.mLevels |= static_cast<unsigned>(capture.mSignals[channel].mInitialLevel) << channel;
        for (const std::uint64_t sample : capture.mSignals[channel].mEdges)
            edges.push_back({sample, 1u << channel, 0});
    }
    std::ranges::sort(edges, {}, &Row::mSample);

    std::vector<Row> rows = {first};
    for (const Row& edge : edges) {
        if (edge.mSample != rows.back().mSample)
            rows.push_back({edge.mSample, 0, rows.back().mLevels});
        rows.back().mChanged |= edge.mChanged;
        rows.back().mLevels ^= edge.mChanged;
    }
    return rows;
}

} // namespace

VORSK_BENCHMARK(TextPerChange)
{
    Recording recording(25'000'000, 200);
    const std::vector<Row> rows = ListRows(recording.mCapture);

    const auto printCsv = [&](std::FILE* file) {
        for (const auto& [sample, changed, bits] : rows) {
            std::fprintf(file, "%.15f, %u, %u, %u, %u, %u, %u, %u, %u\r\n",
                         static_cast<double>(sample) * (1.0 / kRateHz), bits & 1, bits >> 1 & 1, bits >> 2 & 1,
                         bits >> 3 & 1, bits >> 4 & 1, bits >> 5 & 1, bits >> 6 & 1, bits >> 7 & 1);
        }
    };
    const Recording::Seconds csv = recording.Measure(printCsv);
    ReportAtLeast("CSV per change against fprintf and a flush", csv.mFlushed / csv.mExport, 1.5, "x");
    ReportFigure("  the same against fprintf alone", csv.mPlain / csv.mExport, "x");

    const auto printVcd = [&](std::FILE* file) {
        for (const auto& [sample, changed, bits] : rows) {
            std::fprintf(file, "#%" PRIu64 "\r\n",
                         static_cast<std::uint64_t>(static_cast<double>(sample) * (1e9 / kRateHz)));
            for (unsigned rest = changed; rest != 0; rest &= rest - 1)
                std::fprintf(file, "%u%c\r\n", bits >> std::countr_zero(rest) & 1, '!' + std::countr_zero(rest));
        }
    };
    recording.mSettings.mDataExportType = ExportFormat::Vcd;
    const Recording::Seconds vcd = recording.Measure(printVcd);
    ReportAtLeast("VCD against fprintf and a flush", vcd.mFlushed / vcd.mExport, 1.5, "x");
    ReportFigure("  the same against fprintf alone", vcd.mPlain / vcd.mExport, "x");
}

VORSK_BENCHMARK(BinaryPerSample)
{
    constexpr std::uint64_t kSamples = 256 << 20;
    const std::string block(1 << 20, 'x');
    const auto writeBlocks = [&](std::FILE* file) {
        for (std::uint64_t done = 0; done < kSamples; done += block.size())
            std::fwrite(block.data(), 1, block.size(), file);
    };
    const auto measureWith = [&](std::uint64_t samplesPerChange) {
        Recording recording(kSamples, 2 * kChannels * samplesPerChange);
        recording.mSettings.mDataExportType = ExportFormat::Binary;
        return recording.Measure(writeBlocks);
    };
    const Recording::Seconds sparse = measureWith(250);
    ReportAtLeast("binary per sample, a change in 250 samples, against a flushed write",
                  sparse.mFlushed / sparse.mExport, 0.9, "x");
    ReportFigure("  the same against a plain write alone", sparse.mPlain / sparse.mExport, "x");
    // What the flush costs a large export.
    ReportFigure("  its 256 MiB written plainly", sparse.mPlain, "s");
    ReportFigure("  the same and flushed", sparse.mFlushed, "s");
    ReportFigure("  the export, which flushes them", sparse.mExport, "s");
    const Recording::Seconds dense = measureWith(25);
    ReportAtLeast("binary per sample, a change in 25 samples, against a flushed write", dense.mFlushed / dense.mExport,
                  0.5, "x");
    ReportFigure("  the same against a plain write alone", dense.mPlain / dense.mExport, "x");
}

// The bytes are thrown away: a row for each of these samples would fill 40 GB.
VORSK_BENCHMARK(MemoryAtABillionSamples)
{
    Recording recording(1'000'000'000, 2000);
    DataExportSettings& settings = recording.mSettings;
    settings.mFileName = "/dev/null";
    const auto measure = [&](const std::string& name, ExportFormat format) {
        settings.mDataExportType = format;
        ResetPeakResident();
        const double before = ResidentMegabytes();
        recording.Export();
        ReportAtMost("extra memory, " + name, PeakResidentMegabytes() - before, 32, "MB");
    };

    measure("CSV per change", ExportFormat::Csv);
    measure("VCD", ExportFormat::Vcd);
    measure("MATLAB", ExportFormat::Matlab);
    measure("binary per sample", ExportFormat::Binary);
    settings.mBinaryOutputMode = BinaryOutputMode::OnChange;
    measure("binary per change", ExportFormat::Binary);
    settings.mCsvDensity = CsvDensity::RowPerSample;
    settings.mCsvTimestampType = CsvTimestamp::SampleNumber;
    measure("CSV per sample", ExportFormat::Csv);
}
