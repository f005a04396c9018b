#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <mutex>

// Which process receives the hardware events of the main display: the shell keeps them while
// it shows something over the applications.
// Every call is recorded by the simulated server.
class KLSEventFocusManager : public FNObject {
public:
    static std::shared_ptr<KLSEventFocusManager> sharedInstance();
    void setSystemAppControlsFocusOnMainDisplay(bool controls);
    bool systemAppControlsFocusOnMainDisplay() const;

private:
    mutable std::mutex mutex_;
    bool systemAppControlsFocus_ = false;
};
