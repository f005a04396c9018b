#pragma once

#include "foundation/FNObject.h"
#include "hearthui/HTUIQuietModePlayability.h"

#include <functional>
#include <memory>
#include <string>

class HTUIBannerAction;

// The priority of a banner that asks for none in particular.
inline constexpr int kHTUIBannerDefaultPriority = 0;

// Base of what a banner shows, as a banner target reads it: where it may appear, whether it
// stays until taken away, its sound, and what the lock screen weighs before it sounds. Sources
// derive their items from it.
class HTUIBannerItem : public FNObject, public HTUIQuietModePlayability {
public:
    // HTUIQuietModePlayability: an item that says nothing of itself sounds like any other.
    bool inertWhenLocked() const override { return false; }
    bool isCritical() const override { return false; }
    bool overridesQuietMode() const override { return false; }
    bool overridesPocketMode() const override { return false; }

    virtual bool canShowWhileLocked() const { return false; }
    virtual bool canShowInAssistant() const { return false; }
    virtual bool isSticky() const { return false; }
    // Whether it is one of the car screen's banners.
    virtual bool isAurigaBannerItem() const { return false; }
    // Plays the item's sound in the environments (bits of the audio layer); whether it plays. The
    // completion runs when a sound that played ends. The base has no sound.
    virtual bool playSoundInEvironments(unsigned, std::function<void()>) { return false; }
    virtual void stopSound() {}
    virtual bool shouldPlayLightsAndSirens() const { return false; }
    // Orders items of several sources: the highest priority first, then the earliest.
    virtual int priority() const { return kHTUIBannerDefaultPriority; }
    virtual double sortDate() const { return 0; }
    // The action whose content another process draws below the pulled-down banner, the quick
    // reply's text-input action, and an action by identifier; none in the base.
    virtual std::shared_ptr<HTUIBannerAction> remoteInteractiveAction() const { return nullptr; }
    virtual std::shared_ptr<HTUIBannerAction> textInputAction() const { return nullptr; }
    virtual std::shared_ptr<HTUIBannerAction> bannerActionWithIdentifier(const std::string&) const { return nullptr; }
};
