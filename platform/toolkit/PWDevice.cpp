#include "toolkit/PWDevice.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<PWDevice> PWDevice::currentDevice()
{
    static FNProcessWide<PWDevice> shared;
    return shared.get();
}
