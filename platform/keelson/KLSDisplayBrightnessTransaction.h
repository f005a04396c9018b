#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <utility>

class KLSDisplaySimulation;

// Held while the user steps the brightness (a brightness key is down), so the server saves the
// level as the user's once, when the last open transaction ends. Ends when it dies, on the display
// it began on (nothing once that display is gone).
class KLSDisplayBrightnessTransaction : public FNObject {
public:
    ~KLSDisplayBrightnessTransaction() override;

private:
    friend class KLSDisplaySimulation;
    KLSDisplayBrightnessTransaction(std::weak_ptr<KLSDisplaySimulation> display, std::uint64_t generation)
        : display_(std::move(display)), generation_(generation)
    {
    }

    const std::weak_ptr<KLSDisplaySimulation> display_;
    const std::uint64_t generation_;
};
