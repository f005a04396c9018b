#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The payment service as the shell sees it: whether its contactless interface (the passes held
// to a reader) can come up from a source, and asking it to. The simulated device has no payment
// hardware unless its control interface says so; every presentation asked for is recorded. Main
// thread.
// Told, off the main thread in the real service, when the contactless interface has gone or the
// service's connection broke.
class PYPaymentServiceDelegate {
public:
    virtual ~PYPaymentServiceDelegate() = default;
    virtual void contactlessInterfaceDidDismissForPassesWithUniqueIdentifiersFromSource(const std::vector<std::string>& identifiers,
                                                                                      int source) = 0;
    virtual void paymentServiceReceivedInterruption() = 0;
};

class PYPaymentService : public FNObject {
public:
    struct Presentation {
        std::optional<std::string> passUniqueIdentifier;
        int source;
    };

    PYPaymentService() = default;
    explicit PYPaymentService(std::weak_ptr<PYPaymentServiceDelegate> delegate);
    ~PYPaymentService() override;

    static bool contactlessInterfaceCanBePresentedFromSource(int source);
    void presentContactlessInterfaceForPassWithUniqueIdentifierFromSourceCompletion(
        const std::optional<std::string>& passUniqueIdentifier, int source, std::function<void(bool)> completion);
    // The pass the user chose as default; none is named to the interface.
    void presentContactlessInterfaceForDefaultPassFromSourceCompletion(int source, std::function<void(bool)> completion);

    // The simulation's control interface. A test speaks for the payment process: its interface
    // going away (from the source it was shown from, with the passes it showed) or its connection
    // breaking reaches the delegate of every service made with one.
    static void setContactlessInterfaceAvailable(bool available);
    static std::vector<Presentation> presentations();
    static void dismissContactlessInterface(const std::vector<std::string>& identifiers, int source);
    static void interruptConnection();

    std::shared_ptr<PYPaymentServiceDelegate> delegate() const { return delegate_.lock(); }

private:
    std::weak_ptr<PYPaymentServiceDelegate> delegate_;
};
