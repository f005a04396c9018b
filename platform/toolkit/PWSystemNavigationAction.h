#pragma once

#include "toolkit/PWAction.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class FNQueue;

// One way back an application may offer: an application (or system search) by title and bundle
// identifier, or a link by its URL.
class PWSystemNavigationActionDestinationContext : public FNObject {
public:
    static std::shared_ptr<PWSystemNavigationActionDestinationContext>
    systemNavigationActionContextWithTitleBundleId(std::optional<std::string> title, std::string bundleId);
    static std::shared_ptr<PWSystemNavigationActionDestinationContext> systemNavigationActionContextWithURL(std::string url);

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& bundleId() const { return bundleId_; }
    const std::optional<std::string>& URL() const { return url_; }

private:
    std::optional<std::string> title_;
    std::optional<std::string> bundleId_;
    std::optional<std::string> url_;
};

// What the application answers when the user picks a way back: two settings of its info
// (1 and 2; 2 yes when the link was chosen), or an error when the user let it go.
class PWSystemNavigationActionResponse : public FNObject {
public:
    static std::shared_ptr<PWSystemNavigationActionResponse> responseWithInfo(bool setting1, bool setting2);
    static std::shared_ptr<PWSystemNavigationActionResponse> responseWithError(std::string error);

    bool boolForInfoSetting(int setting) const;
    const std::optional<std::string>& error() const { return error_; }

private:
    bool setting1_ = false;
    bool setting2_ = false;
    std::optional<std::string> error_;
};

// The way back handed to an application as it activates: destination 0 the application (or
// search) the user came from, destination 1 a link to escape to. The application answers once;
// the answer runs the handler on the queue given. An invalidated action, or one already answered,
// drops later answers.
class PWSystemNavigationAction : public PWAction {
public:
    using Destinations = std::map<int, std::shared_ptr<PWSystemNavigationActionDestinationContext>>;
    using Handler = std::function<void(const std::shared_ptr<PWSystemNavigationActionResponse>&)>;

    PWSystemNavigationAction(Destinations destinations, std::shared_ptr<FNQueue> queue, Handler handler);
    int actionType() const override { return PWActionTypeSystemNavigation; }

    const Destinations& destinationContexts() const { return destinations_; }
    std::optional<std::string> bundleIdForDestination(int destination) const;
    std::optional<std::string> URLForDestination(int destination) const;

    bool isValid() const { return valid_; }
    void invalidate();
    // The application's answer; answers whether it was taken.
    bool sendResponse(const std::shared_ptr<PWSystemNavigationActionResponse>& response);
    std::string description() const override;

private:
    const Destinations destinations_;
    std::shared_ptr<FNQueue> queue_;
    Handler handler_;
    bool valid_ = true;
};
