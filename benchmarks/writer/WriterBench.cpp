// Writing a large file through AtomicFileWriter, against plain writing of as many bytes.

#include "platform/AtomicFileWriter.h"
#include "support/Goals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t kPieceSize = 1 << 20;
constexpr int kPieces = 256;

void Require(bool condition, const char* failure)
{
    if (!condition)
        throw std::runtime_error(failure);
}

// What the writer does without it: truncate the file in place, write and flush it.
void WritePlainly(const std::string& path, const std::string& piece)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    Require(file >= 0, "the plain file could not be opened");
    for (int i = 0; i < kPieces; ++i)
        Require(write(file, piece.data(), piece.size()) == static_cast<ssize_t>(piece.size()),
                "the plain write failed");
    Require(fsync(file) == 0 && close(file) == 0, "the plain flush failed");
}

// What the writer did with a hidden file of its own: write and flush that, rename it, and flush the folder.
void WritePlainlyAside(const std::string& path, const std::string& piece)
{
    const std::string aside = path + ".aside";
    WritePlainly(aside, piece);
    Require(std::rename(aside.c_str(), path.c_str()) == 0, "the plain rename failed");
    const int folder = open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Require(folder >= 0 && fsync(folder) == 0 && close(folder) == 0, "the folder could not be flushed");
}

void WriteThroughWriter(const std::string& path, const std::string& piece)
{
    AtomicFileWriter file(path);
    for (int i = 0; i < kPieces; ++i)
        file.Write(piece);
    Require(file.Commit(), "the writer failed");
}

} // namespace

VORSK_BENCHMARK(AtomicWrite)
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "writer";
    std::filesystem::create_directories(folder);
    const std::string plain = folder / "plain";
    const std::string aside = folder / "aside";
    const std::string atomic = folder / "atomic";
    const std::string piece(kPieceSize, 'v');

    constexpr int kRuns = 5;
    const double plainSeconds = BestSeconds([&] { WritePlainly(plain, piece); }, kRuns);
    const double asideSeconds = BestSeconds([&] { WritePlainlyAside(aside, piece); }, kRuns);
    const double writerSeconds = BestSeconds([&] { WriteThroughWriter(atomic, piece); }, kRuns);

    ReportFigure("256 MiB written and flushed in place", plainSeconds, "s");
    ReportAtMost("the writer against a plain flushed write in place", writerSeconds / plainSeconds, 1.1, "x");
    ReportAtMost("the writer against a plain flushed write aside and a rename", writerSeconds / asideSeconds, 1.1, "x");
}
