#pragma once

#include "foundation/FNObject.h"

// Coordinates reading or writing a file with other processes that use it. Whoever waits on it may
// give up: a cancelled coordinator grants nothing more.
class FNFileCoordinator : public FNObject {
public:
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

private:
    bool cancelled_ = false;
};
