#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTAurigaSessionConfiguring;

// The status-bar data of a car display. So far the car's bar shows the record the status-bar
// server delivers to every bar of the shell; the provider keeps the session it is for.
class HTAurigaStatusBarStateProvider : public FNObject {
public:
    explicit HTAurigaStatusBarStateProvider(std::shared_ptr<HTAurigaSessionConfiguring> configuration);
    const std::shared_ptr<HTAurigaSessionConfiguring>& configuration() const { return configuration_; }

private:
    const std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
};
