#pragma once

#include <vorsk/Channel.h>

#include <cstdint>

class AnalyzerResults;
class ChannelCursor;

// One pass over a capture, as Analyzer::Decode sees it. The run keeps the progress by watching its cursors.
class DecodeRun {
public:
    virtual std::uint32_t SampleRateHz() const = 0;

    // A new cursor at the run's first sample; it lives as long as the run. A channel that the capture does not have
    // ends the run as a failure.
    virtual ChannelCursor& OpenChannel(const Channel& channel) = 0;

    // The object that Analyzer::MakeResults made for this run.
    template <class ConcreteResults>
    ConcreteResults& ResultsAs()
    {
        return static_cast<ConcreteResults&>(Results());
    }

protected:
    ~DecodeRun() = default;

private:
    virtual AnalyzerResults& Results() = 0;
};
