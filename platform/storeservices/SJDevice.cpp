/*
 * Appends each requested prompt to a list under the lock, then tells the handler, if there is one,
 * false with no error before returning.
 */
#include "storeservices/SJDevice.h"

#include "foundation/FNError.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<SJDevice> SJDevice::currentDevice()
{
    static FNProcessWide<SJDevice> shared;
    return shared.get();
}

void SJDevice::showPromptWithIdentifierCompletionHandler(const std::string& identifier,
                                                         std::function<void(bool, const std::optional<FNError>&)> handler)
{
    {
        // The lock ends with this block, so a handler may call back into this object without
        // deadlocking.
        std::lock_guard lock(mutex_);
        requestedPrompts_.push_back(identifier);
    }
    if (handler)
        handler(false, std::nullopt);
}

std::vector<std::string> SJDevice::requestedPrompts() const
{
    std::lock_guard lock(mutex_);
    return requestedPrompts_;
}
