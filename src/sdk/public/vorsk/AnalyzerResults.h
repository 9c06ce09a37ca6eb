#pragma once

#include <vorsk/Channel.h>
#include <vorsk/DisplayBase.h>
#include <vorsk/Frame.h>
#include <vorsk/MarkerType.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ExportJob;
class RunStatus;

enum class AnalyzerExportState { NotStarted, Running, Succeeded, Failed, Cancelled };

// The frames and markers of one run, and their texts.
//
// The run's worker appends while any number of other threads read; nothing that was appended ever changes. Channels
// are told apart by their index alone. Sample numbers count at the capture's digital rate. An index that is out of
// range, as one left over from an earlier run may be, gives an empty answer.
class AnalyzerResults {
public:
    virtual ~AnalyzerResults();

    // ---- For the decoder

    // A frame ends at or after its start. Frames come in time order: neither end may lie before the same end of the
    // previous frame. Markers of one channel come in time order too. A breach throws std::invalid_argument, which ends
    // the run. Once the run has been told to stop, each call adds nothing and unwinds the decoder as the cursors do
    // (ChannelCursor.h), again at every later call.
    void AddFrame(const Frame& frame);
    void AddMarker(const Channel& channel, std::uint64_t sample, MarkerType type);

    // ---- For the views

    bool DoBubblesAppearOnChannel(const Channel& channel) const;
    bool DoMarkersAppearOnChannel(const Channel& channel) const;

    std::uint64_t GetNumFrames() const;
    Frame GetFrame(std::uint64_t index) const;

    // The indexes [first, second) of the frames that touch the samples [start, end). False when there is none. Either
    // bound may lie outside the capture or be negative.
    bool GetFramesInRange(std::int64_t start, std::int64_t end, std::uint64_t& first, std::uint64_t& second) const;

    std::uint64_t GetNumMarkers(const Channel& channel) const;
    void GetMarker(const Channel& channel, std::uint64_t index, MarkerType& type, std::uint64_t& sample) const;

    // As GetFramesInRange, for the markers of one channel.
    bool GetMarkersInRange(const Channel& channel, std::int64_t start, std::int64_t end, std::uint64_t& first,
                           std::uint64_t& second) const;

    // Makes the texts of a frame's bubble, from short to long; none when the frame has no bubble on that channel.
    // GetResultStrings gives them, until the same thread calls MakeBubbleText again.
    void MakeBubbleText(std::uint64_t frameIndex, const Channel& channel, DisplayBase base) const;
    const std::vector<std::string>& GetResultStrings() const;

    // `prefix` followed by the search text of a frame. `channelOrdinal` counts the bubble channels in ascending index.
    std::string BuildSearchData(std::uint64_t frameIndex, DisplayBase base, std::uint32_t channelOrdinal,
                                const char* prefix = "") const;

    // ---- Export (start and cancel belong to the controlling thread)

    // Cancels an export in progress and writes the file on a thread of its own. The export follows a run that is still
    // decoding to its end, is cancelled when that run is stopped, and fails when it has failed. The file appears only
    // once it is complete: a failed or cancelled export leaves whatever was at `path` untouched.
    void StartExportThread(const std::string& path, DisplayBase base, std::uint32_t optionId);

    // Exactly 1.0 once the export has ended, however it ended; GetExportState then tells how.
    double GetProgress() const;

    // Asks the export to stop and waits for it, up to Analyzer::kStopPatienceMilliseconds. Harmless when none runs. An
    // export that has not ended by then in its plug-in's code is left running on its own (IsExportLeftBehind): it
    // fails, never writes its file, and no later export of these results starts.
    //
    // A wait in the program's own writing, on a stream that takes nothing or a disk that is slow to flush, is not the
    // plug-in's: such an export is never left behind, and ends as cancelled once the write returns (IsExportRunning
    // until then). With ExportWriteWait::None the call returns as soon as it finds the export there, so that a window
    // does not wait on a disk; call it again while IsExportStopping, since a plug-in that does not stop after the write
    // is left behind as any other.
    enum class ExportWriteWait { UpToPatience, None };
    void CancelExport(ExportWriteWait writeWait = ExportWriteWait::UpToPatience);

    // An export that did not stop when asked may still be running the plug-in's code on these results, which must
    // therefore not be destroyed before the process ends.
    bool IsExportLeftBehind() const;
    // Cancelled, and not yet ended nor left behind.
    bool IsExportStopping() const;
    // An export may still run on these results: one not yet ended, or one left behind. They must not be destroyed then.
    bool IsExportRunning() const;

    AnalyzerExportState GetExportState() const;

    // What to tell the user when the state is Failed.
    std::string GetExportError() const;

protected:
    // Unset channels in either list are left out, so optional lines can be passed as they are.
    AnalyzerResults(const std::vector<Channel>& bubbleChannels, const std::vector<Channel>& markerChannels);

    // These three run on different threads at once, so they must not change anything.

    // The texts of a frame's bubble on one of the bubble channels, from short to long.
    virtual std::vector<std::string> BubbleTexts(const Frame& frame, const Channel& channel,
                                                 DisplayBase base) const = 0;

    // The line under which the protocol search finds and lists a frame. The default is the longest bubble text.
    virtual std::string SearchText(const Frame& frame, const Channel& channel, DisplayBase base) const;

    // Writes the file of one of the export options that the settings offer.
    virtual void Export(ExportJob& job) const = 0;

private:
    friend class Analyzer;
    void Attach(std::shared_ptr<const RunStatus> run);

    struct State;
    std::unique_ptr<State> mState;
};
