#include "core/HTDefaults.h"

#include "core/HTExternalDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"

std::shared_ptr<HTLocalDefaults> HTDefaults::localDefaults()
{
    static const std::shared_ptr<HTLocalDefaults> defaults = std::make_shared<HTLocalDefaults>();
    return defaults;
}

std::shared_ptr<HTExternalDefaults> HTDefaults::externalDefaults()
{
    static const std::shared_ptr<HTExternalDefaults> defaults = std::make_shared<HTExternalDefaults>();
    return defaults;
}
