#pragma once

#include "foundation/FNObject.h"
#include "toolkit/PWEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class HSEvent;

// Modifier-key bits of a key event's flags.
inline constexpr std::uint32_t PWKeyModifierShift = 1u << 17;
inline constexpr std::uint32_t PWKeyModifierControl = 1u << 18;
inline constexpr std::uint32_t PWKeyModifierAlternate = 1u << 19;
inline constexpr std::uint32_t PWKeyModifierCommand = 1u << 20;
inline constexpr std::uint32_t PWKeyModifierMask =
    PWKeyModifierShift | PWKeyModifierControl | PWKeyModifierAlternate | PWKeyModifierCommand;

// The inputs of keys that type no character.
inline constexpr const char* PWKeyInputEmpty = "";
inline constexpr const char* PWKeyInputEscape = "\x1b";
inline constexpr const char* PWKeyInputUpArrow = "PWKeyInputUpArrow";
inline constexpr const char* PWKeyInputDownArrow = "PWKeyInputDownArrow";
inline constexpr const char* PWKeyInputLeftArrow = "PWKeyInputLeftArrow";
inline constexpr const char* PWKeyInputRightArrow = "PWKeyInputRightArrow";

// A key combination that performs an action by name while its owner takes key commands: the
// first responder is asked first, then the application.
class PWKeyCommand : public FNObject {
public:
    PWKeyCommand(std::string input, std::uint32_t modifierFlags, std::string action,
                 std::optional<std::string> discoverabilityTitle = std::nullopt)
        : input_(std::move(input)), modifierFlags_(modifierFlags), action_(std::move(action)),
          discoverabilityTitle_(std::move(discoverabilityTitle))
    {
    }
    static std::shared_ptr<PWKeyCommand> keyCommandWithInputModifierFlagsAction(const std::string& input,
                                                                               std::uint32_t modifierFlags,
                                                                               const std::string& action)
    {
        return std::make_shared<PWKeyCommand>(input, modifierFlags, action);
    }

    const std::string& input() const { return input_; }
    std::uint32_t modifierFlags() const { return modifierFlags_; }
    const std::string& action() const { return action_; }
    const std::optional<std::string>& discoverabilityTitle() const { return discoverabilityTitle_; }
    void setDiscoverabilityTitle(std::optional<std::string> title) { discoverabilityTitle_ = std::move(title); }

    // Whether a key going down with this input (before modifiers) and these flags triggers it.
    bool matches(const std::string& unmodifiedInput, std::uint32_t modifierFlags) const
    {
        return unmodifiedInput == input_ && (modifierFlags & PWKeyModifierMask) == modifierFlags_;
    }

    std::string description() const override;

private:
    std::string input_;
    std::uint32_t modifierFlags_;
    std::string action_;
    std::optional<std::string> discoverabilityTitle_;
};

// One key of a hardware keyboard going down or up, with the modifiers held at that moment and the
// hardware event it came from (none for a key made up in the process).
class PWKeyUIEvent : public PWEvent {
public:
    PWKeyUIEvent(double timestamp, bool keyDown, std::string modifiedInput, std::string unmodifiedInput,
                 std::uint32_t modifierFlags, std::shared_ptr<HSEvent> hidEvent)
        : PWEvent(PWEventType::PhysicalKeyboard, timestamp), keyDown_(keyDown), modifiedInput_(std::move(modifiedInput)),
          unmodifiedInput_(std::move(unmodifiedInput)), modifierFlags_(modifierFlags), hidEvent_(std::move(hidEvent))
    {
    }

    bool _isKeyDown() const { return keyDown_; }
    // The characters the key types with the modifiers applied, and without them.
    const std::string& _modifiedInput() const { return modifiedInput_; }
    const std::string& _unmodifiedInput() const { return unmodifiedInput_; }
    std::uint32_t _modifierFlags() const { return modifierFlags_; }
    const std::shared_ptr<HSEvent>& _hidEvent() const { return hidEvent_; }

private:
    bool keyDown_;
    std::string modifiedInput_;
    std::string unmodifiedInput_;
    std::uint32_t modifierFlags_;
    std::shared_ptr<HSEvent> hidEvent_;
};
