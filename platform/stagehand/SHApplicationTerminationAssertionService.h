#pragma once

#include "foundation/FNError.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class SHApplicationTerminationAssertionService;

inline constexpr const char* SHSApplicationTerminationAssertionErrorDomain = "SHSApplicationTerminationAssertionErrorDomain";

// Why a peer keeps an application terminated.
enum SHSApplicationTerminationAssertionReason : int {
    SHSApplicationTerminationAssertionReasonCritical = 0,
    SHSApplicationTerminationAssertionReasonInstallation = 1,
    SHSApplicationTerminationAssertionReasonCacheDeletion = 2,
    SHSApplicationTerminationAssertionReasonOther = 3,
};

// A peer's hold that keeps one application terminated until it is given back.
class SHApplicationTerminationAssertion : public FNObject {
public:
    SHApplicationTerminationAssertion(std::string bundleID, int reason) : bundleID_(std::move(bundleID)), reason_(reason) {}
    const std::string& bundleID() const { return bundleID_; }
    int reason() const { return reason_; }
    std::string description() const override;

private:
    const std::string bundleID_;
    const int reason_;
};

// Decides whether an assertion may be taken and hears of those taken and given back; called on
// the thread the peer's request arrives on.
class SHApplicationTerminationAssertionServiceDelegate {
public:
    virtual ~SHApplicationTerminationAssertionServiceDelegate() = default;
    // The completion gets nothing to allow, an error to refuse.
    virtual void serviceCanAcquireTerminationAssertionCompletionHandler(
        SHApplicationTerminationAssertionService& service, const std::shared_ptr<SHApplicationTerminationAssertion>& assertion,
        std::function<void(std::optional<FNError>)> completion) = 0;
    virtual void serviceDidAcquireTerminationAssertion(SHApplicationTerminationAssertionService& service,
                                                       const std::shared_ptr<SHApplicationTerminationAssertion>& assertion) = 0;
    virtual void serviceDidRelinquishTerminationAssertion(SHApplicationTerminationAssertionService& service,
                                                          const std::shared_ptr<SHApplicationTerminationAssertion>& assertion) = 0;
};

// The scene server's termination-assertion service: installers and the cache-deletion service ask
// it for assertions (the simulation's control side), the shell as its delegate decides.
class SHApplicationTerminationAssertionService : public FNObject {
public:
    static std::shared_ptr<SHApplicationTerminationAssertionService> sharedInstance();

    void setDelegate(const std::shared_ptr<SHApplicationTerminationAssertionServiceDelegate>& delegate);
    std::shared_ptr<SHApplicationTerminationAssertionServiceDelegate> delegate() const;

    // A peer's request: the assertion when the delegate allows it, else nothing and the error.
    std::shared_ptr<SHApplicationTerminationAssertion> acquireAssertion(const std::string& bundleID, int reason,
                                                                        FNError* error = nullptr);
    void relinquishAssertion(const std::shared_ptr<SHApplicationTerminationAssertion>& assertion);
    std::vector<std::shared_ptr<SHApplicationTerminationAssertion>> heldAssertions() const;

private:
    mutable std::mutex mutex_;
    std::weak_ptr<SHApplicationTerminationAssertionServiceDelegate> delegate_;
    std::vector<std::shared_ptr<SHApplicationTerminationAssertion>> held_;
};
