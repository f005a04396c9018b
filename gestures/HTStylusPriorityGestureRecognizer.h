#pragma once

#include "toolkit/PWGestureRecognizer.h"

// Runs while a stylus touches the display, so that the system gestures a display's manager keeps
// from the stylus wait for it to fail and never begin under a pen. Main thread.
class HTStylusPriorityGestureRecognizer : public PWGestureRecognizer {
protected:
    // PWGestureRecognizer
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
};
