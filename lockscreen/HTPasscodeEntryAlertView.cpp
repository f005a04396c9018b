/*
 * Hosts the passcode view inside an alert and fades it in and out together with its blur. _setUp
 * adds the view hidden; when the alert becomes visible, the delegate may hold back the automatic
 * showing, and setPasscodeViewsToVisibleAnimatedCompletion does the work both ways. It also holds
 * a status bar assertion while the views are shown, and after hiding it takes the alert out of its
 * window.
 */
#include "lockscreen/HTPasscodeEntryAlertView.h"

#include "alerts/HTAlert.h"
#include "compositing/LYMediaTimingFunction.h"
#include "foundation/FNGuardedBlock.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "hearthuiservices/HTUIPasscodeLockViewFactory.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"

namespace {

// The passcode views' spring in and out.
std::shared_ptr<GWUIAnimationFactory> passcodeEntrySpringFactory()
{
    // Mass 4, stiffness 600 and damping 800 give a damping ratio of 800 / (2 × √(4 × 600)), about
    // 8.2. That is far above 1, so the spring settles without overshoot.
    return GWUIAnimationFactory::factoryWithSettings(GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(
        4.0, 600.0, 800.0, GWSpringAnimationSettings::kDefaultEpsilon, 0,
        LYMediaTimingFunction::functionWithControlPoints(0.1878, 0.0023, 0.5399, 0.963)));
}

// The status bar stays up over the entry at this level.
constexpr unsigned kPasscodeEntryStatusBarLevel = 6;

} // namespace

HTPasscodeEntryAlertView::HTPasscodeEntryAlertView(const FNRect& frame) : HTAlertView(frame) {}

HTPasscodeEntryAlertView::~HTPasscodeEntryAlertView()
{
    // Covers a view destroyed while still shown, when no hide has released the assertion.
    if (showStatusBarAssertion_)
        showStatusBarAssertion_->invalidate();
}

HTUIPasscodeViewWithLockScreenStyle::Generator HTPasscodeEntryAlertView::_passcodeViewGenerator() const
{
    // The user's style is looked up when the generator runs, not when it is made.
    return [] { return HTUIPasscodeLockViewFactory::passcodeLockViewForUsersCurrentStyle(); };
}

void HTPasscodeEntryAlertView::_setUp()
{
    passcodeView_ = HTUIPasscodeViewWithLockScreenStyle::withFrameIncludeBlurPasscodeViewGenerator(bounds(), true,
                                                                                                  _passcodeViewGenerator());
    // The lock view starts transparent and the blur off, before the view is added, so the first
    // showing has a hidden state to animate from.
    if (auto lockView = passcodeLockView())
        lockView->setAlpha(0);
    passcodeView_->setBlurEnabled(false);
    addSubview(passcodeView_);
}

std::shared_ptr<HTUIPasscodeLockView> HTPasscodeEntryAlertView::passcodeLockView() const
{
    return passcodeView_ ? passcodeView_->passcodeView() : nullptr;
}

// Needs _setUp to have run, as the changes use passcodeView_ without a check. Both closures hold
// the view weakly, so a running animation doesn't keep it alive.
void HTPasscodeEntryAlertView::setPasscodeViewsToVisibleAnimatedCompletion(bool visible, bool animated, Completion completion)
{
    dismissing_ = !visible;
    std::weak_ptr<HTPasscodeEntryAlertView> weakSelf = FNWeakSelf(this);
    auto changes = [weakSelf, visible] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->passcodeView_->setBlurEnabled(visible);
        if (auto lockView = self->passcodeLockView())
            lockView->setAlpha(visible ? 1.0 : 0);
        // Showing twice keeps the one assertion, and hiding twice releases it once.
        if (visible && !self->showStatusBarAssertion_) {
            self->showStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(
                false, kPasscodeEntryStatusBarLevel, "HTPasscodeEntryAlertView: passcode views visible");
        } else if (!visible && self->showStatusBarAssertion_) {
            self->showStatusBarAssertion_->invalidate();
            self->showStatusBarAssertion_ = nullptr;
        }
    };
    auto finished = [weakSelf, visible, completion = std::move(completion)](bool done) {
        if (auto self = weakSelf.lock()) {
            self->dismissing_ = false;
            if (!visible) {
                self->_dismissAnimationCompleted();
                // An alert deactivated while this was hiding waits in its window for it.
                if (auto alert = self->alert())
                    alert->removeFromView();
            }
        }
        // Outside the check for self, so the caller hears of the end even if the view is gone.
        if (completion)
            completion(done);
    };
    // Without animation the completion runs before this method returns, with done set to true.
    if (!animated) {
        changes();
        finished(true);
        return;
    }
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(passcodeEntrySpringFactory(), changes, finished);
}

void HTPasscodeEntryAlertView::alertDisplayBecameVisible()
{
    auto delegate = delegate_.lock();
    const std::optional<bool> automatic = delegate ? delegate->passcodeAlertViewShouldShowAutomaticallyWhenVisible(*this)
                                                   : std::nullopt;
    // Only an explicit false from the delegate keeps the views hidden; a missing delegate or an
    // empty answer means show.
    if (automatic.value_or(true))
        setPasscodeViewsToVisibleAnimatedCompletion(true, true, nullptr);
}

void HTPasscodeEntryAlertView::layoutForInterfaceOrientation(int orientation)
{
    // The base class lays out first, so the bounds given to the passcode view are read afterwards.
    // Before _setUp there is no view to resize.
    HTAlertView::layoutForInterfaceOrientation(orientation);
    if (passcodeView_)
        passcodeView_->setFrame(bounds());
}
