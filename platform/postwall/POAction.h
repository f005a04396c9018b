#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// A colour as the bulletin server carries it, components 0 to 1.
struct POColor {
    double red = 0, green = 0, blue = 0, alpha = 1;
    bool operator==(const POColor&) const = default;
};

// How an action's button looks: its title, its style (0 plain, 1 destructive), and optionally a
// colour of its own and the name of a button class that draws it.
class POActionAppearance : public FNObject {
public:
    static std::shared_ptr<POActionAppearance> appearanceWithTitle(std::optional<std::string> title)
    {
        auto appearance = std::make_shared<POActionAppearance>();
        appearance->setTitle(std::move(title));
        return appearance;
    }

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    int style() const { return style_; }
    void setStyle(int style) { style_ = style; }
    const std::optional<POColor>& color() const { return color_; }
    void setColor(std::optional<POColor> color) { color_ = color; }
    const std::optional<std::string>& viewClassName() const { return viewClassName_; }
    void setViewClassName(std::optional<std::string> name) { viewClassName_ = std::move(name); }

private:
    std::optional<std::string> title_;
    int style_ = 0;
    std::optional<POColor> color_;
    std::optional<std::string> viewClassName_;
};

// Activation modes of an action: in front (the application opens) or in the background.
inline constexpr int POActionActivationModeForeground = 0;
inline constexpr int POActionActivationModeBackground = 1;

// Something a person may do with a bulletin: its identifier, its button's appearance, whether it
// runs in front or in the background, its behaviour (0 plain, 1 text input), whether it removes
// the bulletin, whether it needs the device unlocked first, the application it launches and the
// block the server runs for it.
class POAction : public FNObject {
public:
    // Run with the banner's context; answers whether it did its work.
    using Block = std::function<bool(const std::shared_ptr<FNObject>& context)>;
    // Run instead of the block when set: with the banner's context and what the person answered
    // (a dictionary with the typed text of a text-input action, or null).
    using ResponseBlock = std::function<bool(const std::shared_ptr<FNObject>& context, const FNValue& response)>;

    // A new empty action.
    static std::shared_ptr<POAction> action() { return std::make_shared<POAction>(); }
    static std::shared_ptr<POAction> actionWithIdentifierTitle(std::string identifier, std::optional<std::string> title)
    {
        auto made = action();
        made->setIdentifier(std::move(identifier));
        made->setAppearance(POActionAppearance::appearanceWithTitle(std::move(title)));
        return made;
    }
    // An action that launches the application and clears its bulletin.
    static std::shared_ptr<POAction> actionWithLaunchBundleIDCallblock(std::string bundleID, Block block)
    {
        auto made = action();
        made->launchBundleID_ = std::move(bundleID);
        made->block_ = std::move(block);
        made->shouldDismissBulletin_ = true;
        return made;
    }
    // An action that opens the URL and clears its bulletin.
    static std::shared_ptr<POAction> actionWithLaunchURL(std::string url)
    {
        auto made = action();
        made->launchURL_ = std::move(url);
        made->shouldDismissBulletin_ = true;
        return made;
    }
    // A separate action with the same settings (the appearance is shared: nobody changes it).
    std::shared_ptr<POAction> copy() const
    {
        auto made = action();
        made->identifier_ = identifier_;
        made->appearance_ = appearance_;
        made->activationMode_ = activationMode_;
        made->shouldDismissBulletin_ = shouldDismissBulletin_;
        made->authenticationRequired_ = authenticationRequired_;
        made->canBypassPinLock_ = canBypassPinLock_;
        made->behavior_ = behavior_;
        made->pluginAction_ = pluginAction_;
        made->launchBundleID_ = launchBundleID_;
        made->launchURL_ = launchURL_;
        made->remoteServiceBundleIdentifier_ = remoteServiceBundleIdentifier_;
        made->remoteViewControllerClassName_ = remoteViewControllerClassName_;
        made->block_ = block_;
        made->responseBlock_ = responseBlock_;
        made->behaviorParameters_ = behaviorParameters_;
        return made;
    }

    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    // The appearance's title.
    std::optional<std::string> title() const { return appearance_ ? appearance_->title() : std::nullopt; }
    void setTitle(std::optional<std::string> title)
    {
        if (!appearance_)
            appearance_ = std::make_shared<POActionAppearance>();
        appearance_->setTitle(std::move(title));
    }
    const std::shared_ptr<POActionAppearance>& appearance() const { return appearance_; }
    void setAppearance(std::shared_ptr<POActionAppearance> appearance) { appearance_ = std::move(appearance); }
    int activationMode() const { return activationMode_; }
    void setActivationMode(int mode) { activationMode_ = mode; }
    bool shouldDismissBulletin() const { return shouldDismissBulletin_; }
    void setShouldDismissBulletin(bool flag) { shouldDismissBulletin_ = flag; }
    bool isAuthenticationRequired() const { return authenticationRequired_; }
    void setAuthenticationRequired(bool flag) { authenticationRequired_ = flag; }
    // The action may run from the lock screen without the passcode.
    bool canBypassPinLock() const { return canBypassPinLock_; }
    void setCanBypassPinLock(bool bypass) { canBypassPinLock_ = bypass; }
    int behavior() const { return behavior_; }
    void setBehavior(int behavior) { behavior_ = behavior; }
    // What the behaviour needs: for text input, the reply button's title under
    // PWUserNotificationTextInputActionButtonTitleKey.
    const FNValue& behaviorParameters() const { return behaviorParameters_; }
    void setBehaviorParameters(FNValue parameters) { behaviorParameters_ = std::move(parameters); }
    bool isPluginAction() const { return pluginAction_; }
    void setPluginAction(bool plugin) { pluginAction_ = plugin; }
    const std::string& launchBundleID() const { return launchBundleID_; }
    void setLaunchBundleID(std::string bundleID) { launchBundleID_ = std::move(bundleID); }
    // Whether running it opens something.
    bool hasLaunchAction() const { return !launchBundleID_.empty() || !launchURL_.empty(); }
    // An address the action opens, instead of or beside an application.
    const std::string& launchURL() const { return launchURL_; }
    void setLaunchURL(std::string url) { launchURL_ = std::move(url); }
    // An action whose view another process draws names its service and view controller.
    const std::optional<std::string>& remoteServiceBundleIdentifier() const { return remoteServiceBundleIdentifier_; }
    void setRemoteServiceBundleIdentifier(std::optional<std::string> identifier) { remoteServiceBundleIdentifier_ = std::move(identifier); }
    const std::optional<std::string>& remoteViewControllerClassName() const { return remoteViewControllerClassName_; }
    void setRemoteViewControllerClassName(std::optional<std::string> name) { remoteViewControllerClassName_ = std::move(name); }
    const Block& block() const { return block_; }
    void setBlock(Block block) { block_ = std::move(block); }
    const ResponseBlock& responseBlock() const { return responseBlock_; }
    void setResponseBlock(ResponseBlock block) { responseBlock_ = std::move(block); }
    bool hasBlock() const { return block_ || responseBlock_; }
    // Whether running it asks the person for something first (typed text, say), which a banner
    // pulled down for it collects.
    bool hasInteractiveAction() const { return behavior_ != 0; }
    // Whether another process draws a view for it.
    bool hasRemoteViewAction() const { return remoteViewControllerClassName_.has_value(); }
    // Runs the response block with the response, else the block.
    bool runWithContextResponse(const std::shared_ptr<FNObject>& context, const FNValue& response) const
    {
        if (responseBlock_)
            return responseBlock_(context, response);
        return block_ ? block_(context) : false;
    }

private:
    std::string identifier_;
    std::shared_ptr<POActionAppearance> appearance_;
    int activationMode_ = POActionActivationModeForeground;
    bool shouldDismissBulletin_ = false;
    bool authenticationRequired_ = false;
    bool canBypassPinLock_ = false;
    int behavior_ = 0;
    bool pluginAction_ = false;
    std::string launchBundleID_;
    std::string launchURL_;
    std::optional<std::string> remoteServiceBundleIdentifier_;
    std::optional<std::string> remoteViewControllerClassName_;
    Block block_;
    ResponseBlock responseBlock_;
    FNValue behaviorParameters_;
};

// One of a bulletin's own buttons: its title and the action it runs.
class POButton : public FNObject {
public:
    static std::shared_ptr<POButton> buttonWithTitleAction(std::string title, std::shared_ptr<POAction> action)
    {
        auto made = std::make_shared<POButton>();
        made->title_ = std::move(title);
        made->action_ = std::move(action);
        return made;
    }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<POAction>& action() const { return action_; }
    void setAction(std::shared_ptr<POAction> action) { action_ = std::move(action); }

private:
    std::string title_;
    std::shared_ptr<POAction> action_;
};
