/*
 * Simulates removing passes with process-wide counters and a job on the global queue. A request is
 * counted as running before its job is queued; the job then reports progress, clears the payment
 * passes if it may, and reports the outcome. The state is atomic because callers and jobs touch it
 * from different threads.
 */
#include "payments/PYPassLibrary.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <atomic>

namespace {

struct PassLibrarySimulation {
    std::atomic<int> paymentPasses{0};
    std::atomic<int> removals{0};
    std::atomic<bool> removalFails{false};
};

PassLibrarySimulation& passLibrary()
{
    static PassLibrarySimulation state;
    return state;
}

const FNProcessStateReset kResetPassLibrary([] {
    passLibrary().paymentPasses = 0;
    passLibrary().removals = 0;
    passLibrary().removalFails = false;
    PYPassLibrary::recorder().clear();
});

} // namespace

bool PYPassLibrary::hasPassesOfType(int type) const
{
    return type == kPaymentPassType && passLibrary().paymentPasses > 0;
}

bool PYPassLibrary::isRemovingPassesOfType(int type) const
{
    return type == kPaymentPassType && passLibrary().removals > 0;
}

void PYPassLibrary::removePassesOfType(int type)
{
    recorder().record("removePassesOfType", {FNValue(static_cast<std::int64_t>(type))});
    // Raised before queueing, so a caller asking about payment passes right after the request
    // already sees a removal running.
    ++passLibrary().removals;
    // The job holds this reference so the library outlives it; the object must therefore be owned
    // by a shared_ptr.
    auto self = std::static_pointer_cast<PYPassLibrary>(shared_from_this());
    FNQueue::global()->async([self, type] {
        // Read when the job runs, so a failure set after the request can still apply.
        const bool success = !passLibrary().removalFails;
        auto delegate = self->delegate_.lock();
        if (delegate)
            delegate->passLibraryRemovingPassesOfTypeDidUpdateWithProgress(self, type, 0.5);
        if (success && type == kPaymentPassType)
            passLibrary().paymentPasses = 0;
        // Lowered before the final reports, so this removal no longer counts as running when the
        // delegate hears 1.0.
        --passLibrary().removals;
        if (delegate) {
            delegate->passLibraryRemovingPassesOfTypeDidUpdateWithProgress(self, type, 1.0);
            delegate->passLibraryRemovingPassesOfTypeDidFinishWithSuccess(self, type, success);
        }
    });
}

void PYPassLibrary::setPaymentPassCountForSimulation(int count)
{
    passLibrary().paymentPasses = count;
}

int PYPassLibrary::paymentPassCountForSimulation()
{
    return passLibrary().paymentPasses;
}

void PYPassLibrary::setRemovalFailsForSimulation(bool fails)
{
    passLibrary().removalFails = fails;
}

FNCallRecorder& PYPassLibrary::recorder()
{
    static FNCallRecorder calls;
    return calls;
}
