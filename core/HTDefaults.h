#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTLocalDefaults;

// Where every persistent setting of the shell is reached: its own local defaults by area.
class HTDefaults : public FNObject {
public:
    static std::shared_ptr<HTLocalDefaults> localDefaults();
};
