/*
 * Records the screen by taking pictures on the main queue and handing the changed ones to a video
 * writer. A start reserves the destination, observes commits and takes the first picture; from
 * then on scheduleCapture and capture call each other until the picture settles, and a later
 * commit sets them going again. At most one capture is pending at a time. The stop takes a last
 * picture before it ends the run and has the writer produce the file.
 */
#include "displayrecorder/DRVirtualDisplaySession.h"

#include "compositing/GXImage.h"
#include "compositing/LYAnimationClock.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNClock.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNLog.h"
#include "media/MDVideoWriter.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Errors waiting to be answered, zero meaning none. Each is swapped back to zero when it is read,
// so it fails one call and the next works.
struct DRVirtualDisplayFailures {
    int create = 0;
    int start = 0;
};

DRVirtualDisplayFailures& drVirtualDisplayFailures()
{
    static DRVirtualDisplayFailures failures;
    return failures;
}

const FNProcessStateReset kResetDRVirtualDisplayFailures([] { drVirtualDisplayFailures() = {}; });

// Pictures taken after the last change: an animation that has not ended yet changes the next one.
constexpr int kDRCapturesAfterChange = 3;

} // namespace

void DRVirtualDisplaySession::setCreateErrorForSimulation(int error) { drVirtualDisplayFailures().create = error; }

void DRVirtualDisplaySession::setStartErrorForSimulation(int error) { drVirtualDisplayFailures().start = error; }

DRVirtualDisplaySession::DRVirtualDisplaySession(std::string destination) : destination_(std::move(destination)) {}

DRVirtualDisplaySession::~DRVirtualDisplaySession()
{
    // The pending block holds a weak reference and would find no session; cancelling takes it off
    // the queue's hands. The video is written by stop(), not here.
    if (pendingCapture_)
        pendingCapture_->cancel();
}

int DRVirtualDisplaySession::create(const FNValue& options, std::shared_ptr<DRVirtualDisplaySession>& session)
{
    // Cleared first, so a caller who reuses the variable is not left with an earlier session after
    // an error.
    session = nullptr;
    if (const int error = std::exchange(drVirtualDisplayFailures().create, 0))
        return error;
    const FNValue sink = options[kDRVirtualDisplaySinkTypeKey];
    const FNValue destination = options[kDRVirtualDisplayDestinationKey];
    if (!sink.isString() || sink.stringValue() != kDRVirtualDisplaySinkTypeFileWriter || !destination.isString() ||
        destination.stringValue().empty())
        return kDRVirtualDisplayErrorBadOptions;
    session = std::make_shared<DRVirtualDisplaySession>(destination.stringValue());
    return 0;
}

int DRVirtualDisplaySession::start(const FNValue&, std::function<void(int error)> completion)
{
    // A simulated error skips the file checks below, so no file is made and the same path can be
    // started again.
    int error = std::exchange(drVirtualDisplayFailures().start, 0);
    auto files = FNFileManager::defaultManager();
    if (!error && !running_) {
        // The writer makes its file; one already there (or a link) is someone else's.
        if (files->fileExistsAtPath(destination_) || files->isSymbolicLinkAtPath(destination_))
            error = kDRVirtualDisplayErrorDestinationExists;
        else if (!FNDataWriteToFile(FNData(), destination_))
            error = kDRVirtualDisplayErrorWriteFailed;
    }
    if (!error) {
        running_ = true;
        startedAt_ = FNClock::current().uptime();
        lastCaptureAt_ = -1;
        unchangedCaptures_ = 0;
        writer_ = nullptr;
        writeFailure_.clear();
        // The session owns the observation, so a strong reference in its block would be a cycle
        // that keeps both alive. shared_from_this needs a session held by a shared_ptr, as
        // create() makes it.
        std::weak_ptr<DRVirtualDisplaySession> weak = std::static_pointer_cast<DRVirtualDisplaySession>(shared_from_this());
        commits_ = std::make_unique<LYCommitObservation>([weak] {
            if (auto self = weak.lock())
                self->scheduleCapture(true);
        });
        capture();
    }
    // Queued rather than called here, so the caller has the return value before the completion
    // runs.
    FNQueue::main()->async([completion = std::move(completion), error] {
        if (completion)
            completion(error);
    });
    return error;
}

void DRVirtualDisplaySession::scheduleCapture(bool committed)
{
    // Done even when a capture is already pending, so the count starts afresh for this commit.
    if (committed)
        unchangedCaptures_ = 0;
    // Commits that arrive while a capture is pending share it.
    if (pendingCapture_ || !running_)
        return;
    const double interval = 1 / kFramesPerSecond;
    // With the last capture at 10.00 s and now at 10.01 s, the delay is about 0.023 s; at 10.50 s
    // the difference is negative and the capture is due at once.
    const double delay = std::max(0.0, lastCaptureAt_ + interval - FNClock::current().uptime());
    std::weak_ptr<DRVirtualDisplaySession> weak = std::static_pointer_cast<DRVirtualDisplaySession>(shared_from_this());
    pendingCapture_ = FNQueue::main()->asyncAfter(delay, [weak] {
        if (auto self = weak.lock()) {
            // Cleared before the capture, which may schedule the next one and would be turned away
            // while this is set.
            self->pendingCapture_ = nullptr;
            self->capture();
        }
    });
}

void DRVirtualDisplaySession::capture()
{
    if (!running_ || !writeFailure_.empty())
        return;
    const double now = FNClock::current().uptime();
    lastCaptureAt_ = now;
    auto picture = PWScreenRenderImageOfScreen(PWScreen::mainScreen());
    if (!picture)
        return;
    const std::uint64_t digest = picture->pixelDigest();
    // The first picture counts as changed whatever the digest, because lastDigest_ may remain from
    // an earlier run.
    const bool changed = !writer_ || digest != lastDigest_;
    if (changed) {
        std::string failure;
        // The writer is made late because its size comes from the first picture.
        if (!writer_)
            writer_ = MDVideoWriter::writerWithPixelSize(picture->pixelWidth(), picture->pixelHeight(), &failure);
        if (!writer_ || !writer_->appendFrame(*picture, now - startedAt_, &failure)) {
            // What was taken so far is still written at the stop.
            writeFailure_ = failure;
            FNLogError("The display recording into %@ takes no more pictures: %@", destination_, failure);
            return;
        }
        lastDigest_ = digest;
    }
    // After a change the count is 0; three equal pictures take it to 1, 2 and 3, and at 3 the
    // captures stop unless an animation runs.
    unchangedCaptures_ = changed ? 0 : unchangedCaptures_ + 1;
    // A running animation changes the picture without a commit: pictures go on until it ends.
    if (unchangedCaptures_ < kDRCapturesAfterChange || LYAnimationClock::shared().hasRunningAnimations())
        scheduleCapture(false);
}

int DRVirtualDisplaySession::stop()
{
    if (!running_)
        return kDRVirtualDisplayErrorNotRunning;
    // The display as it shows at the stop ends the video.
    capture();
    // Cleared after the last capture, which does nothing once this is false. That capture may have
    // scheduled another, so the pending one is cancelled below.
    running_ = false;
    commits_ = nullptr;
    if (auto pending = std::exchange(pendingCapture_, nullptr))
        pending->cancel();
    // The full length of the run, passed on because the last changed picture may be much older
    // than the stop.
    const double seconds = std::max(0.0, FNClock::current().uptime() - startedAt_);
    auto writer = std::exchange(writer_, nullptr);
    std::string failure;
    // There is no writer when no picture could be taken or the writer could not be made. One that
    // failed on a later picture still finishes with what it has.
    if (!writer || !writer->finishWritingToFile(destination_, seconds, &failure)) {
        FNLogError("The display recording into %@ cannot be written: %@", destination_,
                   writer ? failure : std::string(writeFailure_.empty() ? "no picture of the display" : writeFailure_));
        return kDRVirtualDisplayErrorWriteFailed;
    }
    return 0;
}
