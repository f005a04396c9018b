/*
 * Routes a key event along a chain that stops at the first taker: the first responder, then the
 * text field being edited, then the key commands. A view controller joins the chain by becoming
 * first responder, a role the application holds in one slot. The first responder is offered key
 * releases too; the later steps act on presses alone.
 */
#include "toolkit/PWApplication.h"

#include "toolkit/PWKeyCommand.h"
#include "toolkit/PWTextField.h"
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
    // Clears the slot only while this controller holds it, so a late resignation does not unseat a
    // successor; the answer is true either way.
    if (application && application->_firstResponder().get() == this)
        application->_setFirstResponder(nullptr);
    return true;
}

bool PWViewController::isFirstResponder() const
{
    auto application = PWApplication::sharedApplication();
    return application && application->_firstResponder().get() == this;
}

// A key typed with no command modifiers goes into the field being edited: its character, the
// return key, or a deletion.
static bool _typeKeyIntoEditingTextField(const std::shared_ptr<PWKeyUIEvent>& event)
{
    auto field = PWTextField::_editingTextField();
    // Shift is not in this mask, so shifted characters are still typed.
    if (!field || (event->_modifierFlags() & (PWKeyModifierCommand | PWKeyModifierControl | PWKeyModifierAlternate)))
        return false;
    const std::string& input = event->_modifiedInput();
    if (input == "\r" || input == "\n") {
        field->insertText("\n");
        return true;
    }
    if (input == "\b" || input == "\x7f") {
        field->deleteBackward();
        return true;
    }
    // A control character such as tab (0x09) is not typed and goes on to the key commands.
    if (input.size() != 1 || static_cast<unsigned char>(input[0]) < 0x20)
        return false;
    field->insertText(input);
    return true;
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
    if (_typeKeyIntoEditingTextField(event))
        return true;
    for (const auto& command : keyCommands()) {
        if (!command || !command->matches(event->_unmodifiedInput(), event->_modifierFlags()))
            continue;
        // The responder may have gone while handling the event.
        responder = _firstResponder();
        // A matching command that neither the responder nor the application performs does not end
        // the search; the next match is tried.
        if (responder && responder->performKeyCommandAction(command->action(), command))
            return true;
        if (performKeyCommandAction(command->action(), command))
            return true;
    }
    return false;
}
