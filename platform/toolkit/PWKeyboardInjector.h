#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <string>

// The control side of a simulated hardware keyboard, for tests and the scenario runner: modifier
// keys are held and let go, other keys go down and up with the characters they type. Every change
// is a hardware keyboard event of the keyboard's source, annotated as the event-routing server
// does, handed to the application object's key handling at the virtual clock's time.
class PWKeyboardInjector : public FNObject {
public:
    // Sources 1 and 3 are keyboards; others are accessories.
    explicit PWKeyboardInjector(int source = 1) : source_(source) {}

    // Each answers whether the application consumed the event. The flag is one of the modifier bits.
    bool pressModifier(std::uint32_t modifier);
    bool releaseModifier(std::uint32_t modifier);
    bool keyDown(const std::string& input);
    bool keyUp(const std::string& input);
    // Down and up at once; answers whether the key going down was consumed.
    bool typeKey(const std::string& input);

    std::uint32_t modifierFlags() const { return modifierFlags_; }

private:
    bool deliver(int usage, bool down, const std::string& input);

    const int source_;
    std::uint32_t modifierFlags_ = 0;
};
