#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class HTAssertion;
class MPDeadNameNotice;
class MPSendRight;

class HTAssertionDelegate {
public:
    virtual ~HTAssertionDelegate() = default;
    virtual void assertionExpired(const std::shared_ptr<HTAssertion>& assertion) = 0;
};

// A hold another process keeps on the shell for as long as its port lives: the assertion owns the
// client's send right and tells its delegate, on the main queue, when the client dies.
class HTAssertion : public FNObject {
public:
    // Nothing without a right.
    static std::shared_ptr<HTAssertion> withClientPortReason(std::shared_ptr<MPSendRight> port, const std::string& reason);
    ~HTAssertion() override;

    std::shared_ptr<HTAssertionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTAssertionDelegate>& delegate) { delegate_ = delegate; }
    const std::string& reason() const { return reason_; }
    const std::shared_ptr<MPSendRight>& clientPort() const { return clientPort_; }

    std::string description() const override;

    HTAssertion(std::shared_ptr<MPSendRight> port, std::string reason)
        : reason_(std::move(reason)), clientPort_(std::move(port))
    {
    }

protected:
    // Starts listening for the client's death; a subclass's factory calls it once made.
    void watchClientPort();

private:
    void clientDied();

    std::string reason_;
    std::shared_ptr<MPSendRight> clientPort_;
    std::shared_ptr<MPDeadNameNotice> source_;
    std::weak_ptr<HTAssertionDelegate> delegate_;
};
