#pragma once

#include "toolkit/PWView.h"

// The keyboard of a passcode of letters and digits; a scroll of the lock screen never takes its
// fingers.
class HTPasscodeKeyboard : public PWView {
public:
    using PWView::PWView;
};
