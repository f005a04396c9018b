#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The payment service as the shell sees it: whether its contactless interface (the passes held
// to a reader) can come up from a source, and asking it to. The simulated device has no payment
// hardware unless its control interface says so; every presentation asked for is recorded. Main
// thread.
class PYPaymentService : public FNObject {
public:
    struct Presentation {
        std::optional<std::string> passUniqueIdentifier;
        int source;
    };

    static bool contactlessInterfaceCanBePresentedFromSource(int source);
    void presentContactlessInterfaceForPassWithUniqueIdentifierFromSourceCompletion(
        const std::optional<std::string>& passUniqueIdentifier, int source, std::function<void(bool)> completion);

    // The simulation's control interface.
    static void setContactlessInterfaceAvailable(bool available);
    static std::vector<Presentation> presentations();
};
