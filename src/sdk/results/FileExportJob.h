#pragma once

#include "platform/AtomicFileWriter.h"
#include "sdk/results/ResultsExport.h"

#include <vorsk/ExportJob.h>

#include <stop_token>

// An export on its way into a file. It throws std::runtime_error when the file cannot be written, and
// ThreadMustExitException when it is cancelled, from every call once either has happened and before anything more is
// written: an export that swallows the exception and goes on calling adds nothing to the disk.
class FileExportJob final : public ExportJob {
public:
    FileExportJob(const ExportRequest& request, std::stop_token stop, ExportOutcome& outcome);
    ~FileExportJob();
    FileExportJob(const FileExportJob&) = delete;
    FileExportJob& operator=(const FileExportJob&) = delete;

    std::uint32_t OptionId() const override;
    DisplayBase Base() const override;
    std::optional<Frame> NextFrame() override;
    std::string TimeOf(std::uint64_t sample) const override;
    void Write(std::string_view bytes) override;

    // Puts the file in its place.
    void Commit();

private:
    // The time that the program's own writing takes, on a stream that takes nothing or a disk that is slow, is not the
    // plug-in's: while one of these is on, ExportOutcome::IsInOwnWrite tells a cancel so. On from its construction.
    class OwnWrite {
    public:
        OwnWrite(ExportOutcome& outcome, const std::stop_token& stop);
        ~OwnWrite() { End(); }
        OwnWrite(const OwnWrite&) = delete;
        OwnWrite& operator=(const OwnWrite&) = delete;
        void Begin();
        void End();

    private:
        ExportOutcome& mOutcome;
        const std::stop_token& mStop;
        bool mIsOn = false;
    };

    void ThrowIfOver() const;

    const ExportRequest& mRequest;
    const std::stop_token mStop;
    ExportOutcome& mOutcome;
    // Made before the file is opened and destroyed after it is closed, so that both count as the program's writing.
    OwnWrite mOpeningOrClosing;
    AtomicFileWriter mFile;
    std::uint64_t mNextFrame = 0;
};
