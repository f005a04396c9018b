#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// One of a banner's actions as its target runs it: the block, what it is (identifier,
// activation mode, behaviour 0 plain or 1 text input, the behaviour's parameters) and, for
// content another process draws, the service and view controller naming it.
class HTUIBannerAction : public FNObject {
public:
    // Runs with the banner's context and the response (the typed text's dictionary, or null);
    // answers whether the action did its work.
    using Block = std::function<bool(const std::shared_ptr<FNObject>& context, const FNValue& response)>;

    HTUIBannerAction(Block block, std::optional<std::string> remoteViewControllerClassName,
                     std::optional<std::string> remoteServiceBundleIdentifier, std::string identifier, int activationMode,
                     int behavior, FNValue parameters)
        : block_(std::move(block)), remoteViewControllerClassName_(std::move(remoteViewControllerClassName)),
          remoteServiceBundleIdentifier_(std::move(remoteServiceBundleIdentifier)), identifier_(std::move(identifier)),
          activationMode_(activationMode), behavior_(behavior), parameters_(std::move(parameters))
    {
    }

    const Block& actionBlock() const { return block_; }
    const std::optional<std::string>& remoteViewControllerClassName() const { return remoteViewControllerClassName_; }
    const std::optional<std::string>& remoteServiceBundleIdentifier() const { return remoteServiceBundleIdentifier_; }
    const std::string& identifier() const { return identifier_; }
    int activationMode() const { return activationMode_; }
    int behavior() const { return behavior_; }
    const FNValue& parameters() const { return parameters_; }

    std::string description() const override { return "<HTUIBannerAction: " + identifier_ + " behavior " + std::to_string(behavior_) + ">"; }

private:
    Block block_;
    std::optional<std::string> remoteViewControllerClassName_;
    std::optional<std::string> remoteServiceBundleIdentifier_;
    std::string identifier_;
    int activationMode_;
    int behavior_;
    FNValue parameters_;
};
