/*
 * Builds errors from system error numbers and stores them for callers that passed a place for one.
 */
#include "foundation/FNError.h"

#include <cstring>
#include <utility>

FNError FNError::posix(int errorNumber, const std::string& what)
{
    return {kFNPOSIXErrorDomain, errorNumber, what + ": " + std::strerror(errorNumber)};
}

bool FNSetError(FNError* error, FNError value)
{
    if (error)
        *error = std::move(value);
    return false;
}
