#pragma once

#include "toolkit/PWView.h"

// The toolkit's default timing: its default damped spring, a mass of 1 on a stiffness of 300 with
// a damping of 30 (a damping ratio of about 0.87, so it comes to rest barely past its target),
// taken as settled once it stays within a thousandth of the change.
struct PWViewDefaultTimingSpring {
    static constexpr double kMass = 1;
    static constexpr double kStiffness = 300;
    static constexpr double kDamping = 30;
    static constexpr double kEpsilon = 0.001;
};

// Animates the changes with the default timing, at once and from rest. Of the options it takes
// the layout of the changed views and whether the moving views take touches; the curves do not
// apply to a spring, whose own motion paces the change.
void PWViewAnimateUsingDefaultTimingWithOptionsAnimationsCompletion(unsigned options, const PWView::Animations& animations,
                                                                   PWView::Completion completion = nullptr);
