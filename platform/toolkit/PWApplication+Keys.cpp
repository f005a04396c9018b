#include "toolkit/PWApplication.h"

#include "toolkit/PWKeyCommand.h"
#include "toolkit/PWViewController.h"

bool PWViewController::becomeFirstResponder()
{
    auto application = PWApplication::sharedApplication();
    if (!application || !canBecomeFirstResponder())
        return false;
    application->_setFirstResponder(std::static_pointer_cast<PWViewController>(shared_from_this()));
    return true;
}

bool PWViewController::resignFirstResponder()
{
    auto application = PWApplication::sharedApplication();
    if (application && application->_firstResponder().get() == this)
        application->_setFirstResponder(nullptr);
    return true;
}

bool PWViewController::isFirstResponder() const
{
    auto application = PWApplication::sharedApplication();
    return application && application->_firstResponder().get() == this;
}

bool PWApplication::_handleKeyUIEvent(const std::shared_ptr<PWKeyUIEvent>& event)
{
    if (!event)
        return false;
    auto responder = _firstResponder();
    if (responder && responder->_handleKeyUIEvent(event))
        return true;
    if (!event->_isKeyDown())
        return false;
    for (const auto& command : keyCommands()) {
        if (!command || !command->matches(event->_unmodifiedInput(), event->_modifierFlags()))
            continue;
        // The responder may have gone while handling the event.
        responder = _firstResponder();
        if (responder && responder->performKeyCommandAction(command->action(), command))
            return true;
        if (performKeyCommandAction(command->action(), command))
            return true;
    }
    return false;
}
