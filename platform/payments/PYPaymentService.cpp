#include "payments/PYPaymentService.h"

#include "foundation/FNProcessState.h"

#include <memory>

namespace {

struct PYPaymentSimulation {
    bool available = false;
    std::vector<PYPaymentService::Presentation> presentations;
};

std::shared_ptr<PYPaymentSimulation> simulation()
{
    static FNProcessWide<PYPaymentSimulation> shared;
    return shared.get();
}

} // namespace

bool PYPaymentService::contactlessInterfaceCanBePresentedFromSource(int) { return simulation()->available; }

void PYPaymentService::presentContactlessInterfaceForPassWithUniqueIdentifierFromSourceCompletion(
    const std::optional<std::string>& passUniqueIdentifier, int source, std::function<void(bool)> completion)
{
    auto state = simulation();
    state->presentations.push_back({passUniqueIdentifier, source});
    if (completion)
        completion(state->available);
}

void PYPaymentService::setContactlessInterfaceAvailable(bool available) { simulation()->available = available; }

std::vector<PYPaymentService::Presentation> PYPaymentService::presentations() { return simulation()->presentations; }
