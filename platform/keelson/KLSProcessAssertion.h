#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A request to the event-routing server to keep an application's process running (not suspended)
// for a reason. The server answers on its own thread: the acquisition handler hears whether it
// was granted; later the server may end a granted one, which calls the invalidation handler on
// that thread too. The holder's invalidate gives it back and calls nothing.
class KLSProcessAssertion : public FNObject {
public:
    using AcquisitionHandler = std::function<void(bool acquired)>;
    using InvalidationHandler = std::function<void()>;

    KLSProcessAssertion(std::string bundleIdentifier, std::uint32_t flags, std::int32_t reason, std::string name,
                        AcquisitionHandler acquisitionHandler = {});
    ~KLSProcessAssertion() override;
    // Asks the server; called once, after the handlers are set.
    void acquire();

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    std::int32_t reason() const { return reason_; }
    std::uint32_t flags() const;
    void setFlags(std::uint32_t flags);
    std::string name() const;
    void setName(std::string name);
    // Granted and not ended.
    bool valid() const;
    void setInvalidationHandler(InvalidationHandler handler);
    void invalidate();

    std::string description() const override;

    // The assertions granted and held now, of one bundle identifier (empty: of every one).
    static std::vector<std::shared_ptr<KLSProcessAssertion>> heldAssertions(const std::string& bundleIdentifier = {});

private:
    enum class State { Waiting, Held, Refused, Ended };
    void _answer(bool granted);
    void _revoke();
    friend class KLSProcessAssertionSimulation;

    const std::string bundleIdentifier_;
    const std::int32_t reason_;
    mutable std::mutex mutex_;
    std::uint32_t flags_;
    std::string name_;
    State state_ = State::Waiting;
    AcquisitionHandler acquisitionHandler_;
    InvalidationHandler invalidationHandler_;
    const std::shared_ptr<FNHoldSource> holdSource_;
};

// What tests and the device's process side tell the server: refuse the next requests of an
// application, end its granted assertions, and wait until the server has answered everything.
class KLSProcessAssertionSimulation {
public:
    static void refuseNextAssertionsForBundleIdentifier(const std::string& bundleIdentifier, int count);
    static void revokeAssertionsForBundleIdentifier(const std::string& bundleIdentifier);
    static void waitUntilAnswered();
    // Forgets the refusals asked for (tests).
    static void reset();
};
