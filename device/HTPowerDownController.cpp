#include "device/HTPowerDownController.h"

#include "foundation/FNLog.h"

void HTPowerDownController::orderFront()
{
    FNLog("Showing the power-down alert");
    orderedFront_ = true;
}

void HTPowerDownController::orderOutWithCompletion(std::function<void()> completion)
{
    orderedFront_ = false;
    if (completion)
        completion();
}

void HTPowerDownController::powerDown()
{
    if (auto delegate = delegate_.lock())
        delegate->powerDownRequested(std::static_pointer_cast<HTPowerDownController>(shared_from_this()));
}

void HTPowerDownController::cancel()
{
    if (auto delegate = delegate_.lock())
        delegate->powerDownCanceled(std::static_pointer_cast<HTPowerDownController>(shared_from_this()));
}
