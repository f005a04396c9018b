#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// What a bulletin offers the user to do: its identifier and title, whether it brings its
// application to the front (activation mode 0) or runs in the background (1), its behaviour
// (0 plain, 1 text input), whether it needs the device unlocked, whether choosing it clears
// the bulletin, the application it launches, and the block the server runs for it.
class POAction : public FNObject {
public:
    // Run with the banner's context; answers whether it did its work.
    using Block = std::function<bool(const std::shared_ptr<FNObject>& context)>;

    static std::shared_ptr<POAction> actionWithLaunchBundleIDCallblock(std::string bundleID, Block block)
    {
        auto action = std::make_shared<POAction>();
        action->launchBundleID_ = std::move(bundleID);
        action->block_ = std::move(block);
        return action;
    }

    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    int activationMode() const { return activationMode_; }
    void setActivationMode(int mode) { activationMode_ = mode; }
    int behavior() const { return behavior_; }
    void setBehavior(int behavior) { behavior_ = behavior; }
    bool isAuthenticationRequired() const { return authenticationRequired_; }
    void setAuthenticationRequired(bool required) { authenticationRequired_ = required; }
    bool shouldDismissBulletin() const { return shouldDismissBulletin_; }
    void setShouldDismissBulletin(bool dismiss) { shouldDismissBulletin_ = dismiss; }
    bool isPluginAction() const { return pluginAction_; }
    void setPluginAction(bool plugin) { pluginAction_ = plugin; }
    const std::string& launchBundleID() const { return launchBundleID_; }
    const Block& block() const { return block_; }
    void setBlock(Block block) { block_ = std::move(block); }

private:
    std::string identifier_;
    std::optional<std::string> title_;
    int activationMode_ = 0;
    int behavior_ = 0;
    bool authenticationRequired_ = false;
    bool shouldDismissBulletin_ = true;
    bool pluginAction_ = false;
    std::string launchBundleID_;
    Block block_;
};
