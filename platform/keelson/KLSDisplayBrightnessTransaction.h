#pragma once

#include "foundation/FNObject.h"

#include <cstdint>

// Held while the user steps the brightness (a brightness key is down), so the server saves the
// level as the user's once, when the last open transaction ends. Ends when it dies.
class KLSDisplayBrightnessTransaction : public FNObject {
public:
    ~KLSDisplayBrightnessTransaction() override;

private:
    friend class KLSDisplaySimulation;
    explicit KLSDisplayBrightnessTransaction(std::uint64_t generation) : generation_(generation) {}

    const std::uint64_t generation_;
};
