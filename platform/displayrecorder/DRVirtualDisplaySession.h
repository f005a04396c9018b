#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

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

// A recording of the main display into a file of the device: made with its options (a file-writer
// sink and a destination path), started, stopped. The writer makes the destination itself and never
// takes over a file or link already there; while the session runs it counts the display's frames, and
// the stop writes them out as the recording. Every session is on the main thread; the simulation can
// make the next creation or start fail.
class DRVirtualDisplaySession : public FNObject {
public:
    // 0 and the session, or the error.
    static int create(const FNValue& options, std::shared_ptr<DRVirtualDisplaySession>& session);
    explicit DRVirtualDisplaySession(std::string destination);

    // 0 once recording; the completion hears the start's outcome on the main queue either way.
    int start(const FNValue& options, std::function<void(int error)> completion);
    // 0 once the recording is written whole.
    int stop();
    bool isRunning() const { return running_; }
    const std::string& destination() const { return destination_; }

    // The next creation or start answers the error (0: works).
    static void setCreateErrorForSimulation(int error);
    static void setStartErrorForSimulation(int error);

private:
    const std::string destination_;
    bool running_ = false;
    double startedAt_ = 0;
};
