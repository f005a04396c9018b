#include "toolkit/PWKeyboardInjector.h"

#include "foundation/FNClock.h"
#include "hidevents/HSEvent.h"
#include "keelson/KLSHIDServices.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWKeyCommand.h"

#include <cctype>

namespace {

constexpr int kPWKeyboardUsagePage = 0x07;

int PWKeyboardInjectorModifierUsage(std::uint32_t modifier)
{
    switch (modifier) {
    case PWKeyModifierShift:
        return 0xE1;
    case PWKeyModifierControl:
        return 0xE0;
    case PWKeyModifierAlternate:
        return 0xE2;
    default:
        return 0xE3;
    }
}

int PWKeyboardInjectorUsageForInput(const std::string& input)
{
    if (input == "\t")
        return 0x2B;
    if (input == PWKeyInputEscape)
        return 0x29;
    if (input == " ")
        return 0x2C;
    if (input == "\r")
        return 0x28;
    if (input == "\b")
        return 0x2A;
    if (input == "0")
        return 0x27;
    if (input.size() == 1 && input[0] >= '1' && input[0] <= '9')
        return 0x1E + (input[0] - '1');
    if (input == PWKeyInputRightArrow)
        return 0x4F;
    if (input == PWKeyInputLeftArrow)
        return 0x50;
    if (input == PWKeyInputDownArrow)
        return 0x51;
    if (input == PWKeyInputUpArrow)
        return 0x52;
    if (input.size() == 1 && std::isalpha(static_cast<unsigned char>(input[0])))
        return 0x04 + (std::tolower(static_cast<unsigned char>(input[0])) - 'a');
    return 0;
}

} // namespace

bool PWKeyboardInjector::pressModifier(std::uint32_t modifier)
{
    modifierFlags_ |= modifier;
    return deliver(PWKeyboardInjectorModifierUsage(modifier), true, PWKeyInputEmpty);
}

bool PWKeyboardInjector::releaseModifier(std::uint32_t modifier)
{
    modifierFlags_ &= ~modifier;
    return deliver(PWKeyboardInjectorModifierUsage(modifier), false, PWKeyInputEmpty);
}

bool PWKeyboardInjector::keyDown(const std::string& input)
{
    return deliver(PWKeyboardInjectorUsageForInput(input), true, input);
}

bool PWKeyboardInjector::keyUp(const std::string& input)
{
    return deliver(PWKeyboardInjectorUsageForInput(input), false, input);
}

bool PWKeyboardInjector::typeKey(const std::string& input)
{
    const bool consumed = keyDown(input);
    keyUp(input);
    return consumed;
}

bool PWKeyboardInjector::deliver(int usage, bool down, const std::string& input)
{
    auto hidEvent = HSEvent::keyboardEvent(kPWKeyboardUsagePage, usage, down, HSMachTimeNow());
    KLSHIDEventSetSource(hidEvent, source_);
    // Shift changes the letters it types; the keys the shell reads are unchanged by it.
    std::string modified = input;
    if ((modifierFlags_ & PWKeyModifierShift) && modified.size() == 1)
        modified[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(modified[0])));
    auto event = std::make_shared<PWKeyUIEvent>(FNClock::current().uptime(), down, modified, input, modifierFlags_,
                                                std::move(hidEvent));
    auto application = PWApplication::sharedApplication();
    return application && application->_handleKeyUIEvent(event);
}
