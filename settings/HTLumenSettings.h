#pragma once

#include "foundation/FNObject.h"

// The system search's tunables: where search can be opened from on the home screen.
class HTLumenSettings : public FNObject {
public:
    HTLumenSettings() { setDefaultValues(); }

    // Both on, except that search leaves the page left of the first home-screen page on devices
    // of the Q9 generation.
    void setDefaultValues();

    bool enableLumenHomeScreenGesture() const { return enableLumenHomeScreenGesture_; }
    void setEnableLumenHomeScreenGesture(bool enable) { enableLumenHomeScreenGesture_ = enable; }
    bool enableLumenOnMinusPage() const { return enableLumenOnMinusPage_; }
    void setEnableLumenOnMinusPage(bool enable) { enableLumenOnMinusPage_ = enable; }

private:
    bool enableLumenHomeScreenGesture_ = true;
    bool enableLumenOnMinusPage_ = true;
};
