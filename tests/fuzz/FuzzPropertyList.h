#pragma once

#include "FNPropertyListRoundTripCheck.h"

#include <cstdio>
#include <cstdlib>

// Aborts, so that libFuzzer keeps the input, when the round-trip check fails.
inline void FNFuzzPropertyList(const std::uint8_t* data, std::size_t size, FNPropertyListFormat form)
{
    const std::string failure = FNPropertyListRoundTripFailure(std::span<const std::uint8_t>(data, size), form);
    if (failure.empty())
        return;
    std::fprintf(stderr, "property-list fuzz check failed: %s\n", failure.c_str());
    std::abort();
}
