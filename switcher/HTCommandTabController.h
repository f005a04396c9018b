#pragma once

#include "foundation/FNObject.h"

#include <memory>

// The keyboard application switcher, as far as transitions need it: whether its window shows,
// and its dismissal. Main thread only.
class HTCommandTabController : public FNObject {
public:
    static std::shared_ptr<HTCommandTabController> sharedInstance();

    void show() { visible_ = true; }
    bool isVisible() const { return visible_; }
    void dismiss() { visible_ = false; }

private:
    bool visible_ = false;
};
