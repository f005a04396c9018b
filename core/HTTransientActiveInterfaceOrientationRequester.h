/*
 * Holds an orientation and a reason that are both const, so a request cannot change once made, and
 * asserts at construction that the reason is not empty.
 */
#pragma once

#include "foundation/FNAssert.h"
#include "foundation/FNObject.h"

#include <string>

// One temporary override of the active interface orientation, named by its reason.
class HTTransientActiveInterfaceOrientationRequester : public FNObject {
public:
    HTTransientActiveInterfaceOrientationRequester(int orientation, std::string reason)
        : orientation_(orientation), reason_(std::move(reason))
    {
        // Checks the member, because the parameter has already been moved from.
        FN_ASSERT(!reason_.empty(), "A reason is required to create a HTTransientActiveInterfaceOrientationRequester.");
    }

    int orientation() const { return orientation_; }
    const std::string& reason() const { return reason_; }

private:
    const int orientation_;
    const std::string reason_;
};
