#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <set>

// The event-routing server's report that processes drew over the secure display.
class KLSInsecureDrawingAction : public FNObject {
public:
    explicit KLSInsecureDrawingAction(std::set<std::int32_t> processIds) : processIds_(std::move(processIds)) {}
    const std::set<std::int32_t>& processIds() const { return processIds_; }

private:
    const std::set<std::int32_t> processIds_;
};
