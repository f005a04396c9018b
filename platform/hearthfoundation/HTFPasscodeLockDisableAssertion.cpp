/*
 * Ties a registration with the lock controller to this object's lifetime.
 */
#include "hearthfoundation/HTFPasscodeLockDisableAssertion.h"

#include "hearthfoundation/HTFDeviceLockController.h"

HTFPasscodeLockDisableAssertion::HTFPasscodeLockDisableAssertion(std::string identifier, int type,
                                                                 const std::shared_ptr<HTFDeviceLockController>& controller)
    : identifier_(std::move(identifier)), type_(type), controller_(controller)
{
    // The controller receives a raw pointer, so the destructor must withdraw it. With a null
    // controller nothing is registered.
    if (controller)
        controller->_addPasscodeLockDisableAssertion(this);
}

HTFPasscodeLockDisableAssertion::~HTFPasscodeLockDisableAssertion()
{
    invalidate();
}

void HTFPasscodeLockDisableAssertion::invalidate()
{
    if (auto controller = controller_.lock())
        controller->_removePasscodeLockDisableAssertion(this);
    // Dropping the reference makes a second invalidate, including the destructor's, do nothing.
    controller_.reset();
}
