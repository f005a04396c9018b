/*
 * Identity is settled by comparing identifier strings, so two distinct objects can count as one.
 */
#include "layout/HTLayoutElementDescriptor.h"

bool HTLayoutElementIdentity::hasSameIdentityAsElement(const HTLayoutElementIdentity* other) const
{
    if (!other)
        return false;
    auto mine = layoutIdentifier();
    auto theirs = other->layoutIdentifier();
    return mine && theirs && *mine == *theirs;
}
