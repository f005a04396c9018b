#pragma once

#include "compositing/LYCommitObservation.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Options of a session.
inline constexpr const char* kDRVirtualDisplaySinkTypeKey = "sinkType";
inline constexpr const char* kDRVirtualDisplaySinkTypeFileWriter = "filewriter";
inline constexpr const char* kDRVirtualDisplayDestinationKey = "Destination";

// Errors a session answers.
inline constexpr int kDRVirtualDisplayErrorBadOptions = -12780;
inline constexpr int kDRVirtualDisplayErrorDestinationExists = -12781;
inline constexpr int kDRVirtualDisplayErrorNotRunning = -12783;
inline constexpr int kDRVirtualDisplayErrorWriteFailed = -12784;

class FNCancellable;
class MDVideoWriter;

// A recording of the main display into a video file of the device: made with its options (a
// file-writer sink and a destination path), started, stopped. The writer makes the destination
// itself and never takes over a file or link already there. While the session runs it takes the
// display's picture after each commit (and frame by frame while the picture still changes, at most
// 30 a second), as the screen shows it, and encodes the pictures that changed at their times; the
// stop writes the video whole. Every session is on the main thread; the simulation can make the
// next creation or start fail.
class DRVirtualDisplaySession : public FNObject {
public:
    // 0 and the session, or the error.
    static int create(const FNValue& options, std::shared_ptr<DRVirtualDisplaySession>& session);
    explicit DRVirtualDisplaySession(std::string destination);
    ~DRVirtualDisplaySession() override;

    // 0 once recording; the completion hears the start's outcome on the main queue either way.
    int start(const FNValue& options, std::function<void(int error)> completion);
    // 0 once the recording is written whole.
    int stop();
    bool isRunning() const { return running_; }
    const std::string& destination() const { return destination_; }

    // The next creation or start answers the error (0: works).
    static void setCreateErrorForSimulation(int error);
    static void setStartErrorForSimulation(int error);

    // The most pictures a second the session takes.
    static constexpr double kFramesPerSecond = 30;

private:
    void scheduleCapture(bool committed);
    void capture();

    const std::string destination_;
    bool running_ = false;
    double startedAt_ = 0;
    double lastCaptureAt_ = -1;
    std::uint64_t lastDigest_ = 0;
    int unchangedCaptures_ = 0;
    std::shared_ptr<MDVideoWriter> writer_;
    // Set once a picture could not be encoded: the rest of the recording is not taken.
    std::string writeFailure_;
    std::unique_ptr<LYCommitObservation> commits_;
    std::shared_ptr<FNCancellable> pendingCapture_;
};
