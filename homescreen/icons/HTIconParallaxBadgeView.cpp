#include "homescreen/icons/HTIconParallaxBadgeView.h"

#include "hearthfoundation/HTFParallaxSettings.h"
#include "settings/HTAppParallaxSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"

// Tells the badge of every change of its parallax tunables; it lives and dies with the badge, and
// the settings hold it weakly, so it never outlives the badge it points at.
class HTIconParallaxBadgeView::SettingsObserver : public _PWSettingsKeyObserver {
public:
    explicit SettingsObserver(HTIconParallaxBadgeView* badge) : badge_(badge) {}
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&) override
    {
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
    HTFApplyParallaxSettingsToView(*parallaxSettings_, *this);
}
