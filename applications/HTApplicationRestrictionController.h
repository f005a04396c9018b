#pragma once

#include "foundation/FNObject.h"

#include <string>

// Whether restrictions forbid an application: the carrier's disabled applications.
class HTApplicationRestrictionController : public FNObject {
public:
    bool isApplicationIdentifierRestricted(const std::string& bundleIdentifier) const;
};
