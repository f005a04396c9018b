#pragma once

#include "foundation/FNObject.h"
#include "toolkit/PWPress.h"
#include "toolkit/PWTouch.h"

#include <memory>

class PWView;
class PWWindow;

// Wheel: a rotary control (a car's knob) turned or nudged; its subtype says which way.
enum class PWEventType { Touches = 0, Presses = 3, PhysicalKeyboard = 4, Wheel = 7 };

// One delivery of input: every finger on the screen (those that changed and those that stayed)
// or every button held, at one time.
class PWEvent : public FNObject {
public:
    PWEvent(PWEventType type, double timestamp) : type_(type), timestamp_(timestamp) {}

    PWEventType type() const { return type_; }
    double timestamp() const { return timestamp_; }
    long subtype() const { return subtype_; }
    void _setSubtype(long subtype) { subtype_ = subtype; }

    const PWTouchSet& allTouches() const { return touches_; }
    // The touches that went down on the view, or in the window.
    PWTouchSet touchesForView(const PWView* view) const;
    PWTouchSet touchesForWindow(const PWWindow* window) const;
    const PWPressSet& allPresses() const { return presses_; }

    void _setTouches(PWTouchSet touches) { touches_ = std::move(touches); }
    void _setPresses(PWPressSet presses) { presses_ = std::move(presses); }

private:
    PWEventType type_;
    double timestamp_;
    long subtype_ = 0;
    PWTouchSet touches_;
    PWPressSet presses_;
};
