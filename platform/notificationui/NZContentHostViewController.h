#pragma once

#include "foundation/FNValue.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <string>

class NZBannerAccessoryHostViewController;

// A view another process draws for a notification, asked for by the service's bundle identifier
// and view controller name: a plate of the size the service gives with a line of its text. It
// stays connected until disconnected, and tells the content service when it is.
class NZContentHostViewController : public PWViewController {
public:
    using Completion = std::function<void(const std::shared_ptr<NZContentHostViewController>&)>;

    // The completion runs on the main queue with the connected host, or nullptr when the
    // service has no such view controller.
    static void requestContentViewControllerWithNameBundleIdentifierContextCompletion(const std::string& name,
                                                                                    const std::string& bundleIdentifier,
                                                                                    const FNValue& context,
                                                                                    Completion completion);

    NZContentHostViewController(std::string key, FNSize size, std::string text, FNValue context);

    const std::string& key() const { return key_; }
    const FNValue& notificationContext() const { return context_; }
    bool isConnected() const { return connected_; }
    void disconnect();

    // PWViewController
    void loadView() override;

private:
    std::string key_;
    FNSize size_;
    std::string text_;
    FNValue context_;
    bool connected_ = true;
};

// What a banner's accessory tells the banner.
class NZBannerAccessoryHostViewControllerDelegate {
public:
    virtual ~NZBannerAccessoryHostViewControllerDelegate() = default;
    virtual void bannerAccessoryHostViewControllerDidRequestSticky(NZBannerAccessoryHostViewController&) {}
};

// The small view another process draws at the trailing edge of a banner.
class NZBannerAccessoryHostViewController : public NZContentHostViewController {
public:
    using Completion = std::function<void(const std::shared_ptr<NZBannerAccessoryHostViewController>&)>;

    static void requestBannerAccessoryViewControllerWithNameBundleIdentifierContextCompletion(const std::string& name,
                                                                                            const std::string& bundleIdentifier,
                                                                                            const FNValue& context,
                                                                                            Completion completion);

    using NZContentHostViewController::NZContentHostViewController;

    void setDelegate(const std::shared_ptr<NZBannerAccessoryHostViewControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<NZBannerAccessoryHostViewControllerDelegate> delegate() const { return delegate_.lock(); }

private:
    std::weak_ptr<NZBannerAccessoryHostViewControllerDelegate> delegate_;
};
