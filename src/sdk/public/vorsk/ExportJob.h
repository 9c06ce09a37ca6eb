#pragma once

#include <vorsk/DisplayBase.h>
#include <vorsk/Frame.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// One export, as AnalyzerResults::Export sees it. The job keeps the progress, and unwinds the export with an exception
// when it is cancelled or a write fails, so the plug-in checks for neither. From then on every call unwinds it again,
// before anything more is written.
class ExportJob {
public:
    virtual std::uint32_t OptionId() const = 0;
    virtual DisplayBase Base() const = 0;

    // Every frame in turn, then nothing. Waits for frames that are still being decoded.
    virtual std::optional<Frame> NextFrame() = 0;

    // Seconds from the trigger.
    virtual std::string TimeOf(std::uint64_t sample) const = 0;

    virtual void Write(std::string_view bytes) = 0;

    // One line of comma-separated values, quoted where they need it.
    void WriteRow(std::initializer_list<std::string_view> fields);

protected:
    ~ExportJob() = default;
};
