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

    std::uint32_t OptionId() const override;
    DisplayBase Base() const override;
    std::optional<Frame> NextFrame() override;
    std::string TimeOf(std::uint64_t sample) const override;
    void Write(std::string_view bytes) override;

    // Puts the file in its place.
    void Commit();

private:
    void ThrowIfOver() const;

    const ExportRequest& mRequest;
    const std::stop_token mStop;
    ExportOutcome& mOutcome;
    AtomicFileWriter mFile;
    std::uint64_t mNextFrame = 0;
};
