/*
 * Keeps one process-wide state with the availability switch, the presentations asked for and the
 * services that were made with a delegate. Requests go from a service into that state, while
 * dismissals and interruptions go the other way, from the state's client list out to the
 * delegates.
 */
#include "payments/PYPaymentService.h"

#include "foundation/FNProcessState.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

struct PYPaymentSimulation {
    bool available = false;
    std::vector<PYPaymentService::Presentation> presentations;
    // The services that have a delegate, as the payment process knows its clients.
    std::vector<PYPaymentService*> clients;
};

std::shared_ptr<PYPaymentSimulation> simulation()
{
    static FNProcessWide<PYPaymentSimulation> shared;
    return shared.get();
}

} // namespace

PYPaymentService::PYPaymentService(std::weak_ptr<PYPaymentServiceDelegate> delegate)
    : delegate_(std::move(delegate))
{
    // Only this constructor registers the service; one made by default never enters the list. The
    // pointer is not owning, so the destructor has to take it out again.
    simulation()->clients.push_back(this);
}

PYPaymentService::~PYPaymentService()
{
    // Does nothing for a service that was never registered.
    std::erase(simulation()->clients, this);
}

bool PYPaymentService::contactlessInterfaceCanBePresentedFromSource(int) { return simulation()->available; }

void PYPaymentService::presentContactlessInterfaceForPassWithUniqueIdentifierFromSourceCompletion(
    const std::optional<std::string>& passUniqueIdentifier, int source, std::function<void(bool)> completion)
{
    auto state = simulation();
    // Recorded even when the interface is unavailable; the completion, which runs before this call
    // returns, then hears false.
    state->presentations.push_back({passUniqueIdentifier, source});
    if (completion)
        completion(state->available);
}

void PYPaymentService::setContactlessInterfaceAvailable(bool available) { simulation()->available = available; }

std::vector<PYPaymentService::Presentation> PYPaymentService::presentations() { return simulation()->presentations; }

void PYPaymentService::presentContactlessInterfaceForDefaultPassFromSourceCompletion(int source, std::function<void(bool)> completion)
{
    presentContactlessInterfaceForPassWithUniqueIdentifierFromSourceCompletion(std::nullopt, source, std::move(completion));
}

namespace {

// Each delegate is told once, even when one of them drops its service while being told.
void tellClientDelegates(const std::function<void(PYPaymentServiceDelegate&)>& tell)
{
    // The delegates are gathered as strong references before the first is told. A delegate that
    // destroys its service changes the client list, which would break a loop still walking it.
    // Services whose delegate has gone are passed over.
    std::vector<std::shared_ptr<PYPaymentServiceDelegate>> delegates;
    for (PYPaymentService* client : simulation()->clients)
        if (auto delegate = client->delegate())
            delegates.push_back(std::move(delegate));
    for (const auto& delegate : delegates)
        tell(*delegate);
}

} // namespace

void PYPaymentService::dismissContactlessInterface(const std::vector<std::string>& identifiers, int source)
{
    tellClientDelegates([&](PYPaymentServiceDelegate& delegate) {
        delegate.contactlessInterfaceDidDismissForPassesWithUniqueIdentifiersFromSource(identifiers, source);
    });
}

void PYPaymentService::interruptConnection()
{
    tellClientDelegates([](PYPaymentServiceDelegate& delegate) { delegate.paymentServiceReceivedInterruption(); });
}
