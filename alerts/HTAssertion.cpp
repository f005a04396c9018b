/*
 * Ties an assertion to the life of a client's port: the factory makes the object, then asks for a
 * notice on the main queue, and the delegate hears when the port dies.
 */
#include "alerts/HTAssertion.h"

#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "ports/MPPort.h"

std::shared_ptr<HTAssertion> HTAssertion::withClientPortReason(std::shared_ptr<MPSendRight> port,
                                                               const std::string& reason)
{
    if (!port)
        return nullptr;
    auto assertion = std::make_shared<HTAssertion>(std::move(port), reason);
    assertion->watchClientPort();
    return assertion;
}

// Needs an object already owned by a shared pointer, so it cannot run from the constructor. The
// weak capture keeps the notice from holding the assertion alive.
void HTAssertion::watchClientPort()
{
    std::weak_ptr<HTAssertion> weak = std::static_pointer_cast<HTAssertion>(shared_from_this());
    source_ = clientPort_->requestDeadNameNotice(FNQueue::main(), [weak] {
        if (auto alive = weak.lock())
            alive->clientDied();
    });
}

HTAssertion::~HTAssertion()
{
    if (source_)
        source_->cancel();
}

void HTAssertion::clientDied()
{
    // Dropped first, so the destructor does not cancel a notice that has already fired.
    source_ = nullptr;
    if (auto delegate = delegate_.lock())
        delegate->assertionExpired(std::static_pointer_cast<HTAssertion>(shared_from_this()));
}

std::string HTAssertion::description() const
{
    return FNFormat("<%@ %p: port=%u reason=%@>", className(), static_cast<const void*>(this),
                    clientPort_ ? clientPort_->portName() : 0u, reason_);
}
