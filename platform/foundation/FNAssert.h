#pragma once

#include "foundation/FNFormat.h"

#include <stdexcept>
#include <string>

// Thrown for programming errors only: a broken argument rule or an impossible state. Outside
// input never gets here; it is refused with a log line instead.
class FNInternalInconsistencyException : public std::logic_error {
public:
    explicit FNInternalInconsistencyException(const std::string& reason) : std::logic_error(reason) {}
};

[[noreturn]] void FNRaiseInternalInconsistency(const std::string& reason);

// FN_PARAMETER_ASSERT(x != nullptr) throws "Invalid parameter not satisfying: x != nullptr".
#define FN_PARAMETER_ASSERT(condition)                                                                       \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", #condition));      \
    } while (0)

// The same, for a check whose text is spelled apart from the C++ condition ("context != nil").
#define FN_PARAMETER_ASSERT_TEXT(condition, text)                                                            \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", text));            \
    } while (0)

// FN_ASSERT(condition, "format", args...) names the function, file and line of the broken rule.
#define FN_ASSERT(condition, ...)                                                                            \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            FNRaiseInternalInconsistency(FNFormat("%s (%s:%d): %@", __func__, __FILE__, __LINE__,            \
                                                  FNFormat(__VA_ARGS__)));                                    \
    } while (0)
