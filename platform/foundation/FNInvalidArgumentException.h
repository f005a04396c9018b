#pragma once

#include <stdexcept>
#include <string>

// Thrown for an argument a call cannot take in the receiver's present state (a programming error).
class FNInvalidArgumentException : public std::invalid_argument {
public:
    explicit FNInvalidArgumentException(const std::string& reason) : std::invalid_argument(reason) {}
};
