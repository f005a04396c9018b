#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTExternalDefaults;
class HTLocalDefaults;

// Where every persistent setting of the shell is reached: its own local defaults by area, and the
// defaults domains of the other components. Both are made once, on first use, from any thread.
class HTDefaults : public FNObject {
public:
    static std::shared_ptr<HTLocalDefaults> localDefaults();
    static std::shared_ptr<HTExternalDefaults> externalDefaults();
};
