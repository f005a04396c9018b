#pragma once

#include "foundation/FNObject.h"

#include <memory>

class PWScreen;
class PWWindow;

// The control side of a screen's buttons and rotary control, for tests and the scenario runner:
// a press (PWPressType, or a car's back button, 7) goes down and up, or the knob gives an event
// of its subtype, to the screen's focus window while it is shown, else to the front-most shown
// window of the screen, at the virtual clock's time.
class PWPressInjector : public FNObject {
public:
    // The main screen's when none is given.
    explicit PWPressInjector(std::shared_ptr<PWScreen> screen = nullptr);

    // Answers the window that got it, or nullptr when the screen shows none.
    std::shared_ptr<PWWindow> pressButton(long type);
    std::shared_ptr<PWWindow> sendKnobEventWithSubtype(long subtype);

private:
    std::shared_ptr<PWWindow> frontmostWindow() const;

    std::shared_ptr<PWScreen> screen_;
};
