#pragma once

#include <cstdint>
#include <string>

// Errors from the operating system carry its error number in this domain.
inline constexpr const char* kFNPOSIXErrorDomain = "FNPOSIXErrorDomain";

// Why an operation on outside things (files, input) failed: where the code comes from, the code,
// and a line for logs.
struct FNError {
    std::string domain;
    std::int64_t code = 0;
    std::string description;

    // An error of the operating system: the error number and its text after what was being done.
    static FNError posix(int errorNumber, const std::string& what);
};

// Stores the error when the caller asked for it; always false, so a failure returns through it.
bool FNSetError(FNError* error, FNError value);
