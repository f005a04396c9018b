#include "payments/PYPassLibrary.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <atomic>

namespace {

struct Simulation {
    std::atomic<int> paymentPasses{0};
    std::atomic<int> removals{0};
    std::atomic<bool> removalFails{false};
};

Simulation& simulation()
{
    static Simulation state;
    return state;
}

const FNProcessStateReset kResetSimulation([] {
    simulation().paymentPasses = 0;
    simulation().removals = 0;
    simulation().removalFails = false;
    PYPassLibrary::recorder().clear();
});

} // namespace

bool PYPassLibrary::hasPassesOfType(int type) const
{
    return type == kPaymentPassType && simulation().paymentPasses > 0;
}

bool PYPassLibrary::isRemovingPassesOfType(int type) const
{
    return type == kPaymentPassType && simulation().removals > 0;
}

void PYPassLibrary::removePassesOfType(int type)
{
    recorder().record("removePassesOfType", {FNValue(static_cast<std::int64_t>(type))});
    ++simulation().removals;
    auto self = std::static_pointer_cast<PYPassLibrary>(shared_from_this());
    FNQueue::global()->async([self, type] {
        const bool success = !simulation().removalFails;
        auto delegate = self->delegate_.lock();
        if (delegate)
            delegate->passLibraryRemovingPassesOfTypeDidUpdateWithProgress(self, type, 0.5);
        if (success && type == kPaymentPassType)
            simulation().paymentPasses = 0;
        --simulation().removals;
        if (delegate) {
            delegate->passLibraryRemovingPassesOfTypeDidUpdateWithProgress(self, type, 1.0);
            delegate->passLibraryRemovingPassesOfTypeDidFinishWithSuccess(self, type, success);
        }
    });
}

void PYPassLibrary::setPaymentPassCountForSimulation(int count)
{
    simulation().paymentPasses = count;
}

int PYPassLibrary::paymentPassCountForSimulation()
{
    return simulation().paymentPasses;
}

void PYPassLibrary::setRemovalFailsForSimulation(bool fails)
{
    simulation().removalFails = fails;
}

FNCallRecorder& PYPassLibrary::recorder()
{
    static FNCallRecorder calls;
    return calls;
}
