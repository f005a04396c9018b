#include "alerts/HTAssertion.h"

#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"

std::shared_ptr<HTAssertion> HTAssertion::withClientPortReason(KNPortName port, const std::string& reason)
{
    auto assertion = std::make_shared<HTAssertion>(port, reason);
    if (port == KNPortNull)
        return nullptr;
    std::weak_ptr<HTAssertion> weak = assertion;
    assertion->source_ = KNPortRequestDeadNameNotice(port, FNQueue::main(), [weak] {
        if (auto alive = weak.lock())
            alive->clientDied();
    });
    return assertion->source_ ? assertion : nullptr;
}

HTAssertion::~HTAssertion()
{
    source_.reset();
    if (clientPort_ != KNPortNull && clientPort_ != KNPortDead)
        KNPortDeallocate(clientPort_);
    clientPort_ = KNPortNull;
}

void HTAssertion::clientDied()
{
    source_.reset();
    if (auto delegate = delegate_.lock())
        delegate->assertionExpired(std::static_pointer_cast<HTAssertion>(shared_from_this()));
}

std::string HTAssertion::description() const
{
    return FNFormat("<%@ %p: port=%u reason=%@>", className(), static_cast<const void*>(this), clientPort_, reason_);
}
