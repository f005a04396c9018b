#include "displayrecorder/DRVirtualDisplaySession.h"

#include "foundation/FNClock.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <cmath>
#include <utility>

namespace {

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

// The display's refresh the writer samples.
constexpr double kDRVirtualDisplayFramesPerSecond = 60;

} // namespace

void DRVirtualDisplaySession::setCreateErrorForSimulation(int error) { drVirtualDisplayFailures().create = error; }

void DRVirtualDisplaySession::setStartErrorForSimulation(int error) { drVirtualDisplayFailures().start = error; }

DRVirtualDisplaySession::DRVirtualDisplaySession(std::string destination) : destination_(std::move(destination)) {}

int DRVirtualDisplaySession::create(const FNValue& options, std::shared_ptr<DRVirtualDisplaySession>& session)
{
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
    }
    FNQueue::main()->async([completion = std::move(completion), error] {
        if (completion)
            completion(error);
    });
    return error;
}

int DRVirtualDisplaySession::stop()
{
    if (!running_)
        return kDRVirtualDisplayErrorNotRunning;
    running_ = false;
    const double seconds = std::max(0.0, FNClock::current().uptime() - startedAt_);
    // A frame that ends on the clock's last tick counts, whatever the rounding of the sum of ticks.
    const auto frames = static_cast<long long>(std::floor(seconds * kDRVirtualDisplayFramesPerSecond + 1e-6));
    const std::string record = FNFormat("display recording\nframes %lld\nseconds %.3f\n", frames, seconds);
    return FNDataWriteToFile(FNData(record.begin(), record.end()), destination_) ? 0 : kDRVirtualDisplayErrorWriteFailed;
}
