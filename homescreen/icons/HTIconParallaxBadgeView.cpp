/*
 * Shifts a badge with the device's tilt through two motion effects built from tunable distances.
 * The constructor registers an observer on the settings and installs the first effects; each later
 * change comes through the observer and rebuilds both. The destructor takes the observer off
 * again.
 */
#include "homescreen/icons/HTIconParallaxBadgeView.h"

#include "hearthfoundation/HTFParallaxSettings.h"
#include "settings/HTAppParallaxSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWInterpolatingMotionEffect.h"

// Tells the badge of every change of its parallax tunables; it lives and dies with the badge, and
// the settings hold it weakly, so it never outlives the badge it points at.
class HTIconParallaxBadgeView::SettingsObserver : public _PWSettingsKeyObserver {
public:
    explicit SettingsObserver(HTIconParallaxBadgeView* badge) : badge_(badge) {}
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&) override
    {
        // The changed key is ignored, as one rebuild covers every tunable.
        badge_->applyParallaxSettings();
    }

private:
    HTIconParallaxBadgeView* const badge_;
};

HTIconParallaxBadgeView::HTIconParallaxBadgeView()
    : parallaxSettings_(HTPrototypeController::sharedInstance()->rootSettings()->parallaxSettings()->iconBadgeSettings()),
      observer_(std::make_shared<SettingsObserver>(this))
{
    parallaxSettings_->addKeyObserver(observer_);
    applyParallaxSettings();
}

HTIconParallaxBadgeView::~HTIconParallaxBadgeView()
{
    parallaxSettings_->removeKeyObserver(observer_);
}

void HTIconParallaxBadgeView::applyParallaxSettings()
{
    // The loop walks a copy because removeMotionEffect() changes the view's own list. It removes
    // every motion effect on the badge, not just the two added below.
    for (const auto& effect : std::vector(motionEffects()))
        removeMotionEffect(effect);
    // The slide switch is not consulted: the distances alone decide.
    const double x = parallaxSettings_->slidePixelsX() * parallaxSettings_->slideDirectionX() * 0.5;
    // Half the slide goes each way: 10 pixels with direction 1 run from -5 to 5, and direction -1
    // swaps the two ends.
    const double y = parallaxSettings_->slidePixelsY() * parallaxSettings_->slideDirectionY() * 0.5;
    // Both effects drive the same key path, so each leaves the other's axis at zero.
    auto horizontal = std::make_shared<PWInterpolatingMotionEffect>(
        "layer.transform", PWInterpolatingMotionEffect::Type::TiltAlongHorizontalAxis);
    horizontal->setMinimumRelativeValue(FNAffineTransform::translation(-x, 0));
    horizontal->setMaximumRelativeValue(FNAffineTransform::translation(x, 0));
    auto vertical = std::make_shared<PWInterpolatingMotionEffect>("layer.transform",
                                                                  PWInterpolatingMotionEffect::Type::TiltAlongVerticalAxis);
    vertical->setMinimumRelativeValue(FNAffineTransform::translation(0, -y));
    vertical->setMaximumRelativeValue(FNAffineTransform::translation(0, y));
    addMotionEffect(horizontal);
    addMotionEffect(vertical);
}
