#include "core/export/ExportOutput.h"

#include "core/export/ExportSource.h"
#include "platform/AtomicFileWriter.h"

#include <algorithm>
#include <utility>

namespace {
// Exactly 1 is kept for an export that has ended.
constexpr double kAlmostDone = 0.999;
} // namespace

ExportOutput::ExportOutput(const std::string& path, std::stop_token stop, std::atomic<double>& progress)
    : mFile(std::make_unique<AtomicFileWriter>(path, stop)), mStop(std::move(stop)), mProgress(progress),
      mBlock(std::make_unique_for_overwrite<char[]>(kBlockSize + kRoom))
{
    if (mFile->HasFailed())
        Fail();
}

ExportOutput::~ExportOutput() = default;

void ExportOutput::Write(std::string_view bytes)
{
    if (mUsed == 0 && bytes.size() >= kBlockSize) {
        const std::size_t wholeBlocks = bytes.size() / kBlockSize * kBlockSize;
        WriteToFile(bytes.data(), wholeBlocks);
        bytes.remove_prefix(wholeBlocks);
        CheckIn();
    }
    while (!bytes.empty()) {
        const std::string_view part = bytes.substr(0, kRoom);
        Keep(std::ranges::copy(part, Reserve()).out);
        bytes.remove_prefix(part.size());
    }
}

void ExportOutput::ExpectSize(std::uint64_t bytes)
{
    mFile->ExpectSize(bytes);
}

void ExportOutput::SetWork(std::uint64_t first, std::uint64_t last)
{
    mFirst = mPosition = first;
    mLast = last;
}

void ExportOutput::CheckIn()
{
    if (mStop.stop_requested())
        throw ExportCancelled();
    if (mLast > mFirst)
        mProgress =
            std::min(static_cast<double>(mPosition - mFirst) / static_cast<double>(mLast - mFirst), kAlmostDone);
}

void ExportOutput::Close()
{
    Flush(mUsed);
    // A network file system may report a full disk no earlier than this.
    if (!mFile->Commit())
        Fail();
}

void ExportOutput::Flush(std::size_t size)
{
    WriteToFile(mBlock.get(), size);
    mUsed -= size;
    std::copy_n(mBlock.get() + size, mUsed, mBlock.get());
    CheckIn();
}

void ExportOutput::WriteToFile(const char* bytes, std::size_t size)
{
    mFile->Write(bytes, size);
    if (mFile->HasFailed())
        Fail();
}

void ExportOutput::Fail() const
{
    if (mFile->WasCancelled())
        throw ExportCancelled();
    throw ExportError(mFile->GetErrorText());
}
