#include "toolkit/PWDevice.h"

std::shared_ptr<PWDevice> PWDevice::currentDevice()
{
    static const auto device = std::make_shared<PWDevice>();
    return device;
}
