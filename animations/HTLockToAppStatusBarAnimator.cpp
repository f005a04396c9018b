/*
 * Switches the status bar to its home appearance by one of two routes. With reduce motion on, the
 * look changes at once, and a factory animation follows only if the Hearth status bar is hidden,
 * with the alpha-change assertion held until it completes. Otherwise two chained 0.25-second
 * animations do the work: the first takes a hiding assertion, its completion changes the look, and
 * the second gives the hiding assertion up.
 */
#include "animations/HTLockToAppStatusBarAnimator.h"

#include "core/HTCommon.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "lockscreen/HTLockScreenManager.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "statusbar/HTApplicationStatusBarStyle.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTStatusBarChangeAssertion.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWView.h"

namespace {

constexpr const char* kAlphaChangeReason = "HTLockToAppStatusBarAnimator";

void switchToHomeAppearance()
{
    HTSetApplicationStatusBarStyle(HTDefaultStatusBarStyle());
    if (auto ui = HTUIController::sharedInstanceIfExists())
        ui->updateStatusBarLegibility();
    HTLockScreenManager::updateHearthStatusBarForLockScreenTeardown();
}

// A missing root, fade or central settings object becomes null settings for the factory instead of
// being dereferenced.
std::shared_ptr<GWUIAnimationFactory> reducedMotionFactory()
{
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    auto fade = root ? root->rootAnimationSettings()->reducedMotionSettings() : nullptr;
    auto central = fade ? fade->centralAnimationSettings() : nullptr;
    return GWUIAnimationFactory::factoryWithSettings(central ? central->GWAnimationSettings() : nullptr);
}

} // namespace

HTLockToAppStatusBarAnimator::~HTLockToAppStatusBarAnimator()
{
    _dropAlphaChangeAssertion();
}

void HTLockToAppStatusBarAnimator::_takeAlphaChangeAssertion()
{
    // Overwriting the pointer alone would not call invalidate on an assertion still held from an
    // earlier run.
    _dropAlphaChangeAssertion();
    disableStatusBarAlphaChangeAssertion_ = std::make_shared<HTDisableAppStatusBarAlphaChangesAssertion>(kAlphaChangeReason);
}

void HTLockToAppStatusBarAnimator::_dropAlphaChangeAssertion()
{
    // Moving the pointer out empties the member first, so a later call, such as the destructor's
    // after a completion, finds nothing and does not invalidate twice.
    if (auto assertion = std::move(disableStatusBarAlphaChangeAssertion_))
        assertion->invalidate();
}

void HTLockToAppStatusBarAnimator::animateStatusBarFromLockToHome()
{
    auto self = std::static_pointer_cast<HTLockToAppStatusBarAnimator>(shared_from_this());
    if (HTReduceMotionEnabled()) {
        switchToHomeAppearance();
        auto hearth = Hearth::sharedApplicationIfExists();
        if (!hearth || !hearth->isHearthStatusBarHidden())
            return;
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            reducedMotionFactory(), [self] { self->_takeAlphaChangeAssertion(); },
            [self](bool) { self->_dropAlphaChangeAssertion(); });
        return;
    }
    // Shared by the fade-out and the fade-in: the bar stays hidden from one to the other.
    auto hidden = std::make_shared<std::shared_ptr<HTAppStatusBarSettingsAssertion>>();
    PWView::animateWithDurationAnimationsCompletion(
        0.25,
        [self, hidden] {
            *hidden = std::make_shared<HTAppStatusBarSettingsAssertion>(true, 6, "animateStatusBarFromLockToHome");
            self->_takeAlphaChangeAssertion();
        },
        [self, hidden](bool) {
            // The look has to change before the second animation lets the bar reappear, or the
            // lock screen's style would fade back in.
            switchToHomeAppearance();
            self->_dropAlphaChangeAssertion();
            // Invalidating inside the animation block makes the bar's return part of this second
            // animation.
            PWView::animateWithDurationAnimations(0.25, [hidden] {
                if (auto assertion = std::move(*hidden))
                    assertion->invalidate();
            });
        });
}
