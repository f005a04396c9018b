#include "core/HTDefaults.h"

#include "hearthfoundation/HTLocalDefaults.h"

std::shared_ptr<HTLocalDefaults> HTDefaults::localDefaults()
{
    static std::shared_ptr<HTLocalDefaults> defaults = std::make_shared<HTLocalDefaults>();
    return defaults;
}
