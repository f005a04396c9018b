#pragma once

#include "bulletins/HTBulletinSounds.h"
#include "hearthui/HTUIBannerItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNObject;
class GXImage;
class HTUISound;
class HTLockScreenActionContext;
class HTUIBannerAction;
class POAction;
class POBulletin;
class POObserver;

// What the default banner view shows of a banner item.
class HTDefaultBannerViewSource {
public:
    virtual ~HTDefaultBannerViewSource() = default;
    virtual std::string title() const = 0;
    virtual std::string subtitle() const = 0;
    virtual std::optional<std::string> message() const = 0;
    virtual std::optional<std::string> suppressedMessage() const = 0;
    virtual std::optional<double> sourceDate() const = 0;
    virtual std::shared_ptr<GXImage> iconImage() const = 0;
    virtual std::optional<std::string> attachmentText() const = 0;
    virtual std::shared_ptr<GXImage> attachmentImage() const = 0;
    virtual bool showMessagePreview() const = 0;
    // The small mark after the title (a mask the banner paints in the system's blue); none by default.
    virtual std::shared_ptr<GXImage> accessoryIconMask() const { return nullptr; }
};

// The banner of one bulletin, or of a seed bulletin with others of its section folded in: what
// it says, and its actions, which acknowledge folded bulletins, ask for the unlock first when
// the device is passcode-locked and the action needs it, and clear the bulletin afterwards when
// the action or bulletin says so. Main thread only.
class HTBulletinBannerItem : public HTUIBannerItem, public HTDefaultBannerViewSource {
public:
    // Runs with the banner's context; answers whether the action did its work.
    using Action = std::function<bool(const std::shared_ptr<FNObject>& context)>;

    static std::shared_ptr<HTBulletinBannerItem> itemWithBulletinAndObserver(const std::shared_ptr<POBulletin>& bulletin,
                                                                             const std::shared_ptr<POObserver>& observer);
    static std::shared_ptr<HTBulletinBannerItem>
    itemWithSeedBulletinAdditionalBulletinsAndObserver(const std::shared_ptr<POBulletin>& seed,
                                                       std::vector<std::shared_ptr<POBulletin>> additional,
                                                       const std::shared_ptr<POObserver>& observer);
    HTBulletinBannerItem(const std::shared_ptr<POBulletin>& seed, std::vector<std::shared_ptr<POBulletin>> additional,
                         const std::shared_ptr<POObserver>& observer);
    // Going, the item stops its sound.
    ~HTBulletinBannerItem() override;

    const std::shared_ptr<POBulletin>& seedBulletin() const { return seed_; }
    // Empty when nothing is folded in.
    const std::vector<std::shared_ptr<POBulletin>>& additionalBulletins() const { return additional_; }
    bool isFolded() const { return !additional_.empty(); }
    const std::shared_ptr<POBulletin>& pullDownNotification() const { return seed_; }
    // The sound of the seed and the folded bulletins; none when none of them sounds.
    const std::shared_ptr<HTUISound>& sound() const { return sound_; }
    bool _supportsSubActions() const { return !isFolded(); }

    // HTDefaultBannerViewSource
    std::string title() const override;
    std::string subtitle() const override;
    std::optional<std::string> message() const override;
    std::optional<std::string> suppressedMessage() const override;
    std::optional<double> sourceDate() const override;
    std::shared_ptr<GXImage> iconImage() const override;
    std::optional<std::string> attachmentText() const override;
    std::shared_ptr<GXImage> attachmentImage() const override;
    bool showMessagePreview() const override;
    // The seed's mark at the user's text size, untinted.
    std::shared_ptr<GXImage> accessoryIconMask() const override;

    // The banner's action for the bulletin's default action (for a folded item: launching its
    // application when its icon shows); the one for the seed's action of that identifier; the
    // sub-actions (none for a folded item) and their titles.
    Action defaultActionWithContext(const std::shared_ptr<FNObject>& context) const;
    // The same as the banner action the target is told of before it runs.
    std::shared_ptr<HTUIBannerAction> defaultBannerActionWithContext(const std::shared_ptr<FNObject>& context) const;
    Action actionWithIdentifier(const std::string& identifier) const;
    std::vector<Action> subActions() const;
    std::vector<std::string> subActionLabels() const;
    // The sub-actions as banner actions, which also say their behaviour and take a response.
    std::vector<std::shared_ptr<HTUIBannerAction>> subBannerActions() const;
    // What unlocking runs when the default action was chosen over the locked screen: the seed's
    // default action from a banner, plug-in actions left out, with the interactive content's context.
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContextWithContext(const std::shared_ptr<FNObject>& context) const;
    // Tells the server the user answered the seed bulletin with the action.
    void sendResponseForAction(const std::shared_ptr<POAction>& action) const;

    // HTUIBannerItem: the default action when another process draws its content; the first
    // sub-action taking typed text; the seed's action of an identifier.
    std::shared_ptr<HTUIBannerAction> remoteInteractiveAction() const override;
    std::shared_ptr<HTUIBannerAction> textInputAction() const override;
    std::shared_ptr<HTUIBannerAction> bannerActionWithIdentifier(const std::string& identifier) const override;

    // HTUIBannerItem
    double sortDate() const override;
    bool isSticky() const override;
    bool canShowInAssistant() const override { return false; }
    bool shouldPlayLightsAndSirens() const override { return true; }
    bool playSoundInEvironments(unsigned environments, std::function<void()> completion) override;
    void stopSound() override;
    // HTUIQuietModePlayability: the seed's answers.
    bool inertWhenLocked() const override;
    bool isCritical() const override;
    bool overridesQuietMode() const override;
    bool overridesPocketMode() const override;
    std::string description() const override;

private:
    std::optional<std::string> _seedBulletinMessage() const;
    std::shared_ptr<POAction> _defaultPOAction() const;
    // Whether the target holds this item's action for the unlock to run.
    bool _unlockRunsAction(const std::shared_ptr<POAction>& action) const;
    Action _uiBannerActionForPOActionContext(const std::shared_ptr<POAction>& action,
                                             const std::shared_ptr<FNObject>& context) const;
    std::shared_ptr<HTUIBannerAction> _bannerActionForPOAction(const std::shared_ptr<POAction>& action) const;

    std::shared_ptr<POBulletin> seed_;
    std::vector<std::shared_ptr<POBulletin>> additional_;
    std::shared_ptr<POObserver> observer_;
    std::shared_ptr<HTUISound> sound_;
    HTBannerItemSoundPlayer soundPlayer_;
    // The seed's section icon, looked up on first use.
    mutable std::optional<std::shared_ptr<GXImage>> iconImage_;
};
