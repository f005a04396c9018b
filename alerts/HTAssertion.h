#pragma once

#include "foundation/FNObject.h"
#include "kernel/KNPortNames.h"

#include <memory>
#include <string>

class HTAssertion;

class HTAssertionDelegate {
public:
    virtual ~HTAssertionDelegate() = default;
    virtual void assertionExpired(const std::shared_ptr<HTAssertion>& assertion) = 0;
};

// A hold another process keeps on the shell for as long as its port lives: the assertion owns the
// client's send right and tells its delegate, on the main queue, when the client dies.
class HTAssertion : public FNObject {
public:
    // Nothing for port 0, or a port whose death cannot be watched (the right is let go of then).
    static std::shared_ptr<HTAssertion> withClientPortReason(KNPortName port, const std::string& reason);
    ~HTAssertion() override;

    std::shared_ptr<HTAssertionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTAssertionDelegate>& delegate) { delegate_ = delegate; }
    const std::string& reason() const { return reason_; }
    KNPortName clientPort() const { return clientPort_; }

    std::string description() const override;

    HTAssertion(KNPortName port, std::string reason) : reason_(std::move(reason)), clientPort_(port) {}

private:
    void clientDied();

    std::string reason_;
    KNPortName clientPort_;
    std::unique_ptr<KNDeadNameNotice> source_;
    std::weak_ptr<HTAssertionDelegate> delegate_;
};
