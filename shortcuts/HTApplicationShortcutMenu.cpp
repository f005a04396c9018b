/*
 * Shows an application's shortcut items over the home screen, from the first peek of a pressed
 * icon to the dismissal. Two inputs drive the peek: the interaction progress moves the picture and
 * ends in presenting or dismissing, while the press recognizer can launch the application, start
 * editing or present. Transitions pass fractions to the content view, the background and the icon
 * scale. The latest fractions are stored, so a following animation starts from what is on the
 * screen. The present state decides which callbacks still act, and a dismissed menu cannot be
 * presented again.
 */
#include "shortcuts/HTApplicationShortcutMenu.h"

#include "applications/HTApplication.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTime.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "gestures/HTSystemGestureLogger.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "hearthfoundation/HTFParallaxSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthservices/HTSApplicationService.h"
#include "homescreen/HTIconView.h"
#include "shortcuts/HTApplicationShortcutMenuItemView.h"
#include "shortcuts/HTClientSideAnimation.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWHapticFeedbackEngine.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/_PWBackdropView.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr const char* kShortcutMenuPresentationReason = "HTShortcutMenuPrepareForPotentialPresentationReason";
// The strengths at blur fraction 1; _updateBackgroundForBlurFraction multiplies them by its
// weighting.
constexpr double kShortcutMenuBlurRadius = 15;
constexpr double kShortcutMenuGrayscaleTintAlpha = 0.05;

// The reasons a press may become a menu, for the whole process.
class HTShortcutMenuPresentationReasons : public FNObject {
public:
    // Names, not a count: a reason given twice stands once, and a single cancel withdraws it.
    std::set<std::string> reasons;
};

std::shared_ptr<HTShortcutMenuPresentationReasons> shortcutMenuPresentationReasons()
{
    static FNProcessWide<HTShortcutMenuPresentationReasons> shared;
    return shared.get();
}

// The foreground layer: touches pass through it except on its subviews.
class HTShortcutMenuPassThroughView : public PWView {
public:
    using PWView::PWView;
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override
    {
        // A hit on this view itself becomes null, so the search can go on to the background
        // container, whose tap dismisses the menu.
        auto hit = PWView::hitTestWithEvent(point, event);
        return hit.get() == this ? nullptr : hit;
    }
};

// Lets the dismiss tap begin only while the menu is neither gone nor going.
class HTShortcutMenuDismissTapDelegate : public PWGestureRecognizerDelegate {
public:
    explicit HTShortcutMenuDismissTapDelegate(std::weak_ptr<HTApplicationShortcutMenu> menu) : menu_(std::move(menu)) {}
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>&) override
    {
        auto menu = menu_.lock();
        return menu && menu->presentState() != HTApplicationShortcutMenu::Dismissed &&
               menu->presentState() != HTApplicationShortcutMenu::Dismissing;
    }

private:
    std::weak_ptr<HTApplicationShortcutMenu> menu_;
};

} // namespace

// Only the reason that takes the set from empty to one prepares the feedback. If A and then B are
// given, A prepares and B is just recorded. Without force touch nothing is recorded at all.
void HTApplicationShortcutMenu::prepareForPotentialPresentationWithReason(const std::string& reason)
{
    if (reason.empty() || !PWAccessibilityIsForceTouchEnabled())
        return;
    auto& reasons = shortcutMenuPresentationReasons()->reasons;
    if (!reasons.insert(reason).second || reasons.size() != 1)
        return;
    auto haptics = PWHapticFeedbackEngine::sharedInstance();
    haptics->prepareFeedback(1);
    haptics->prepareFeedback(2);
}

// The mirror of the preparation: only the removal that empties the set ends it. A reason that was
// never recorded returns at once, so the destructor can call this even if force touch was off when
// the menu was made.
void HTApplicationShortcutMenu::cancelPrepareForPotentialPresentationWithReason(const std::string& reason)
{
    auto& reasons = shortcutMenuPresentationReasons()->reasons;
    if (!reasons.erase(reason) || !reasons.empty())
        return;
    auto haptics = PWHapticFeedbackEngine::sharedInstance();
    haptics->endPreparingFeedback(1);
    haptics->endPreparingFeedback(2);
}

// Does only what needs no shared pointer to the menu, because shared_from_this works only once
// make_shared has taken ownership. The views and the progress observer wait for menuWithFrame.
HTApplicationShortcutMenu::HTApplicationShortcutMenu(const FNRect& frame, std::shared_ptr<HTApplication> application,
                                                     const std::shared_ptr<HTIconView>& iconView,
                                                     std::shared_ptr<PWInteractionProgress> interactionProgress, long orientation)
    : PWView(frame), application_(std::move(application)), iconView_(iconView),
      interactionProgress_(std::move(interactionProgress)), orientation_(orientation)
{
    prepareForPotentialPresentationWithReason(kShortcutMenuPresentationReason);
    items_ = _shortcutItemsToDisplay();
}

HTApplicationShortcutMenu::~HTApplicationShortcutMenu()
{
    // The blur is a subview of the host, not of the menu, so it would stay on the screen if it
    // were not taken out here.
    if (blurView_)
        blurView_->removeFromSuperview();
    cancelPrepareForPotentialPresentationWithReason(kShortcutMenuPresentationReason);
    if (editingScoreTimer_)
        editingScoreTimer_->cancel();
    // A menu destroyed before its dismissal completes may still hold the assertion that it took
    // when presenting.
    if (hideStatusBarAssertion_)
        hideStatusBarAssertion_->invalidate();
    if (proxyIconView_)
        proxyIconView_->setDelegate(nullptr);
}

// Menus must be made here rather than by the constructor alone: layout, state changes and peeking
// use the views without a null check, and only _setupViews creates them.
std::shared_ptr<HTApplicationShortcutMenu> HTApplicationShortcutMenu::menuWithFrame(
    const FNRect& frame, std::shared_ptr<HTApplication> application, const std::shared_ptr<HTIconView>& iconView,
    std::shared_ptr<PWInteractionProgress> interactionProgress, long orientation)
{
    auto menu = std::make_shared<HTApplicationShortcutMenu>(frame, std::move(application), iconView,
                                                            std::move(interactionProgress), orientation);
    if (menu->interactionProgress_)
        menu->interactionProgress_->addProgressObserver(menu);
    menu->_setupViews();
    menu->contentView_->prepareForTransitionType(HTApplicationShortcutMenuContentView::Peek);
    return menu;
}

std::shared_ptr<HTApplicationShortcutMenu> HTApplicationShortcutMenu::self()
{
    return std::static_pointer_cast<HTApplicationShortcutMenu>(shared_from_this());
}

std::string HTApplicationShortcutMenu::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(application_ ? application_->bundleIdentifier() : std::string(), "application");
    return builder->build();
}

// Static items come first, then dynamic ones, up to four in all; null items and items without a
// title are passed over and use up no place. With three static and three dynamic items, all
// titled, the static three and the first dynamic one are shown.
HTApplicationShortcutItems HTApplicationShortcutMenu::_shortcutItemsToDisplay() const
{
    HTApplicationShortcutItems shown;
    if (!application_)
        return shown;
    HTApplicationShortcutItems all = application_->staticShortcutItems();
    if (auto dynamic = application_->dynamicShortcutItems())
        all.insert(all.end(), dynamic->begin(), dynamic->end());
    for (const auto& item : all) {
        if (shown.size() == 4)
            break;
        if (item && !item->localizedTitle().empty())
            shown.push_back(item);
    }
    return shown;
}

void HTApplicationShortcutMenu::_setupViews()
{
    backgroundContainerView_ = std::make_shared<PWView>(bounds());
    addSubview(backgroundContainerView_);
    const std::weak_ptr<HTApplicationShortcutMenu> weak = self();
    auto tap = std::make_shared<PWTapGestureRecognizer>();
    tap->setDelegate(std::make_shared<HTShortcutMenuDismissTapDelegate>(weak));
    // The closure holds the menu weakly. A strong capture would let the recognizer, which hangs on
    // the menu's own subview, keep the menu alive.
    tap->addTargetAction(self(), [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto menu = weak.lock(); menu && recognizer->state() == PWGestureRecognizerState::Ended)
            menu->dismissAnimatedCompletionHandler(true, nullptr);
    });
    backgroundContainerView_->addGestureRecognizer(tap);

    // The blur covers what the menu's host drew below it, so it stands beside the menu in the host
    // (see didMoveToSuperview) rather than inside the background container.
    auto settings = _PWBackdropViewSettings::settingsForPrivateStyle(2020);
    blurView_ = std::make_shared<_PWBackdropView>(bounds(), settings);
    blurView_->setUserInteractionEnabled(false);
    // Has to follow the creation of blurView_, which it writes to without a check. Fraction 0
    // gives the resting look.
    _updateBackgroundForBlurFraction(0);

    foregroundContainerView_ = std::make_shared<HTShortcutMenuPassThroughView>(bounds());
    addSubview(foregroundContainerView_);
    // Settings that arrived before the views existed were only stored by setParallaxSettings; they
    // take effect here.
    if (parallaxSettings_)
        HTFApplyParallaxSettingsToView(*parallaxSettings_, *foregroundContainerView_);

    // Used only if the pressed icon is already gone: a 60 by 60 square in the middle. In bounds of
    // 320 by 568 its origin is 130, 254.
    FNRect iconFrame = FNRect::make(bounds().midX() - 30, bounds().midY() - 30, 60, 60);
    const FNRect imageFrame = HTIconView::defaultIconImageFrame();
    auto pressed = iconView_.lock();
    if (pressed)
        iconFrame = pressed->convertRectToView(pressed->bounds(), foregroundContainerView_.get());
    // The press scales this wrapper and not the icon in it, so the icon's own frame can be set
    // without regard to a transform.
    proxyIconViewWrapper_ = std::make_shared<PWView>(iconFrame);
    foregroundContainerView_->addSubview(proxyIconViewWrapper_);
    // The image alone of the pressed icon, standing where the pressed one's image stands.
    proxyIconView_ = std::make_shared<HTIconView>(HTIconViewContentTypeImageOnly);
    proxyIconView_->setDelegate(std::static_pointer_cast<HTIconViewDelegate>(self()));
    if (pressed) {
        proxyIconView_->setLocation(pressed->location());
        proxyIconView_->setIcon(pressed->icon());
    }
    proxyIconView_->setFrame(imageFrame);
    proxyIconView_->setHighlighted(true);
    proxyIconViewWrapper_->addSubview(proxyIconView_);

    // The content view starts from the place of the icon's image, in the menu's coordinates. The
    // conversion goes through the wrapper and the foreground layer, so both must be in place
    // first.
    const FNRect initial = proxyIconViewWrapper_->convertRectToView(imageFrame, this);
    contentView_ = HTApplicationShortcutMenuContentView::make(initial, bounds(), orientation_, items_, application_);
    contentView_->setDelegate(std::static_pointer_cast<HTApplicationShortcutMenuContentViewDelegate>(self()));
    // Index 0 puts the items behind the proxy icon, which was added earlier.
    foregroundContainerView_->insertSubviewAtIndex(contentView_, 0);
}

void HTApplicationShortcutMenu::layoutSubviews()
{
    backgroundContainerView_->setFrame(bounds());
    // Takes frame() where the others take bounds(), because the blur is a sibling of the menu and
    // is laid out in the host's coordinates.
    blurView_->setFrame(frame());
    foregroundContainerView_->setFrame(bounds());
}

// Keeps the blur in the same host as the menu and directly below it; when the menu leaves its
// host, the blur leaves too.
void HTApplicationShortcutMenu::didMoveToSuperview()
{
    auto host = superview();
    if (!host) {
        blurView_->removeFromSuperview();
        return;
    }
    blurView_->setFrame(frame());
    host->insertSubviewBelowSubview(blurView_, self());
}

// The result is in the menu's coordinates. An index past the last row gives a default rectangle
// instead of reading beyond the list.
FNRect HTApplicationShortcutMenu::frameOfItemAtIndex(std::size_t index) const
{
    const auto& rows = contentView_->itemViews();
    if (index >= rows.size())
        return {};
    return rows[index]->convertRectToView(rows[index]->bounds(), this);
}

// Setting the current state again does nothing, so the content view is prepared once for a
// transition even when a two-stage dismissal sets Dismissing twice. Presented and Dismissed are
// resting states and need no preparation.
void HTApplicationShortcutMenu::setPresentState(State state)
{
    if (state == state_)
        return;
    HTSystemGestureLog(kLogCategory, "%@: Set present state: %d -> %d", description(), static_cast<int>(state_),
                       static_cast<int>(state));
    state_ = state;
    if (state == Peeking)
        contentView_->prepareForTransitionType(HTApplicationShortcutMenuContentView::Peek);
    else if (state == Presenting)
        contentView_->prepareForTransitionType(HTApplicationShortcutMenuContentView::Present);
    else if (state == Dismissing)
        contentView_->prepareForTransitionType(HTApplicationShortcutMenuContentView::Dismiss);
}

void HTApplicationShortcutMenu::setParallaxSettings(const std::shared_ptr<HTFParallaxSettings>& settings)
{
    // The comparison is by pointer, so new values inside the same settings object are not applied
    // by passing it again.
    if (settings == parallaxSettings_)
        return;
    parallaxSettings_ = settings;
    if (!foregroundContainerView_)
        return;
    // Null settings take the effects off. The loop walks a copy, since removing an effect may
    // change the list that the view holds.
    if (settings)
        HTFApplyParallaxSettingsToView(*settings, *foregroundContainerView_);
    else
        for (const auto& effect : std::vector(foregroundContainerView_->motionEffects()))
            foregroundContainerView_->removeMotionEffect(effect);
}

double HTApplicationShortcutMenu::_slowDownFactor() const
{
    return GWUIAnimationFactory::globalSlowDownFactor();
}

// Peeking

void HTApplicationShortcutMenu::interactionProgressDidUpdate(PWInteractionProgress& progress)
{
    // Once the progress has ended, later updates must not pull the picture back from the present
    // or dismiss transition.
    if (state_ == Dismissed || state_ == Dismissing || interactionProgressEnded_)
        return;
    const double p = progress.percentComplete();
    // The blur moves 7 per cent of the way to the finger's fraction at each update, so sudden
    // force does not make it jump. From 0 with p held at 1, it goes to 0.07 and then to 0.1351.
    const double smoothed = 0.07 * p + (1 - 0.07) * blurAndScaleTransitionFraction_;
    _peekWithContentFractionSmoothedBlurFraction(p, smoothed);
}

void HTApplicationShortcutMenu::interactionProgressDidEnd(PWInteractionProgress&, bool completed)
{
    HTSystemGestureLog(kLogCategory, "%@: Present interaction progress ended: %@. Completed: %@", description(),
                       FNObjectRef(interactionProgress_), std::string(completed ? "YES" : "NO"));
    // Set before the state check, so the press handler and later updates see the end whatever the
    // state is.
    interactionProgressEnded_ = true;
    if (state_ == Dismissed || state_ == Dismissing)
        return;
    if (completed)
        presentAnimated(true);
    else
        dismissAnimatedCompletionHandler(true, nullptr);
}

void HTApplicationShortcutMenu::_peekWithContentFractionSmoothedBlurFraction(double contentFraction, double blurFraction)
{
    // Live updates and the finishing animation both come through here. The content fraction is
    // taken as it is, while the blur fraction has already been smoothed or interpolated by the
    // caller. With a content fraction of 0.5 and a peekScaleAmount of 1.1, the icon factor is
    // 1.025 and the content factor 1.1275.
    contentTransitionFraction_ = contentFraction;
    contentView_->updateFractionForTransitionType(contentFraction, HTApplicationShortcutMenuContentView::Peek);
    _updateBackgroundForBlurFraction(blurFraction);
    const double iconFactor = 1 + 0.05 * contentFraction;
    const double contentFactor = iconFactor * contentView_->peekScaleAmount();
    // The first step off rest eases in; the icon keeps taking the finger meanwhile.
    if (iconScaleFactor_ == 1)
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(
            0.1, 0, PWViewAnimationOptionAllowUserInteraction | PWViewAnimationOptionBeginFromCurrentState,
            [&] { _applyIconScaleTransformWithIconFactorContentFactor(iconFactor, contentFactor); }, nullptr);
    else
        _applyIconScaleTransformWithIconFactorContentFactor(iconFactor, contentFactor);
    if (proxyIconView_->isHighlighted())
        _removeProxyIconHighlightCrossDissolving(0.15);
}

void HTApplicationShortcutMenu::_removeProxyIconHighlightCrossDissolving(double duration)
{
    if (!proxyIconView_->isHighlighted())
        return;
    // The highlighted picture fades out over the plain icon.
    const double scale = PWScreen::mainScreen() ? PWScreen::mainScreen()->scale() : 2;
    // The picture must be taken before the highlight is removed, or it would show the plain icon
    // and there would be nothing to fade. A duration of 0 takes no picture and changes the icon at
    // once.
    auto highlighted = duration > 0 ? PWViewRenderImage(proxyIconView_, scale) : nullptr;
    proxyIconView_->setHighlighted(false);
    if (!highlighted)
        return;
    auto cover = std::make_shared<PWImageView>(proxyIconView_->bounds());
    cover->setImage(PWImage::imageWithBitmap(highlighted));
    cover->setUserInteractionEnabled(false);
    proxyIconView_->addSubview(cover);
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, PWViewAnimationOptionAllowUserInteraction, [&] { cover->setAlpha(0); },
        [cover](bool) { cover->removeFromSuperview(); });
}

// Stores the icon factor, from which presenting and dismissing start their own scaling. The
// content factor affects only the corner radius, which has its default value at a factor of 1.
void HTApplicationShortcutMenu::_applyIconScaleTransformWithIconFactorContentFactor(double iconFactor, double contentFactor)
{
    iconScaleFactor_ = iconFactor;
    proxyIconViewWrapper_->setTransform(FNAffineTransform::scale(iconFactor, iconFactor));
    contentView_->setCornerRadius(contentFactor * HTApplicationShortcutMenuContentView::defaultCornerRadius());
}

void HTApplicationShortcutMenu::_updateBackgroundForBlurFraction(double fraction)
{
    const double f = std::clamp(fraction, 0.0, 1.0);
    // The clamped fraction is stored without the floor applied below. The next smoothing step and
    // the animations start from it, so the floor changes only what is drawn.
    blurAndScaleTransitionFraction_ = f;
    const bool reduceTransparency = PWAccessibilityIsReduceTransparencyEnabled();
    // A faint blur stays even before the press deepens.
    const double weighting = reduceTransparency ? f : std::max(f, 0.05);
    // With reduced transparency, plain black of up to 0.4 alpha replaces the blur. Otherwise
    // fraction 0 has a weighting of 0.05, which gives a blur radius of 0.75 and black at 0.0035,
    // and fraction 1 gives 15 and 0.07.
    if (reduceTransparency) {
        blurView_->setInputBlurRadius(0);
        blurView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.4 * weighting));
    } else {
        blurView_->setInputBlurRadius(kShortcutMenuBlurRadius * weighting);
        blurView_->inputSettings()->setGrayscaleTintAlpha(kShortcutMenuGrayscaleTintAlpha * weighting);
        blurView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.07 * weighting));
    }
    // The home screen keeps its size when transparency is reduced or no container was given; the
    // background above has been updated by then.
    auto container = transformedContainerView_;
    if (reduceTransparency || !container)
        return;
    // The home screen shrinks by up to 2 per cent about the pressed icon, which stays in place.
    FNPoint centre{container->bounds().midX(), container->bounds().midY()};
    if (auto iconView = iconView_.lock()) {
        const FNRect icon = iconView->convertRectToView(iconView->bounds(), container.get());
        centre = {icon.midX(), icon.midY()};
    }
    const double scale = 1 - 0.02 * f;
    const double dx = centre.x - container->bounds().midX();
    const double dy = centre.y - container->bounds().midY();
    // The translation cancels the icon's shift towards the container's centre. For an icon 100
    // points left of the centre at scale 0.98, scaling alone would move it to 98 points left; dx *
    // (1 - scale) is -2 and puts it back at 100.
    container->setTransform(FNAffineTransform{scale, 0, 0, scale, dx * (1 - scale), dy * (1 - scale)});
}

// The press

void HTApplicationShortcutMenu::updateFromPressGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (!recognizer)
        return;
    const double now = LYCurrentMediaTime();
    // Seconds since the press began, or -1 if no Began has been seen, which the t > 0 test below
    // keeps from passing for a quick press.
    const double t = presentationStartTime_ > 0 ? now - presentationStartTime_ : -1;
    const double p = interactionProgress_ ? interactionProgress_->percentComplete() : 0;
    const auto state = recognizer->state();
    const bool ending = state == PWGestureRecognizerState::Ended || state == PWGestureRecognizerState::Cancelled ||
                        state == PWGestureRecognizerState::Failed;
    if (state == PWGestureRecognizerState::Began) {
        presentationStartTime_ = now;
        // Full force at the very start does not present at once. The flag stops the progress
        // updates, and the branches below present the menu when the press outlasts
        // kQuickLaunchInterval; a shorter press still launches the application.
        if (p >= 1) {
            HTSystemGestureLog(kLogCategory, "%@: Reached \"present\" level force before we even started the peek: %f",
                               description(), p);
            interactionProgressEnded_ = true;
        }
    } else if (state == PWGestureRecognizerState::Changed) {
        if (state_ == Presented) {
            contentView_->updateSelectionFromPressGestureRecognizer(recognizer);
        } else if (state_ == Peeking && t > kQuickLaunchInterval && interactionProgressEnded_) {
            HTSystemGestureLog(kLogCategory,
                               "%@: Presenting because we already reached \"present\" level force and the press touch is "
                               "still down after %f seconds",
                               description(), t);
            presentAnimated(true);
        } else if (state_ == Peeking) {
            const double elapsed = now - lastForceUpdateTime_;
            // The change of force in per cent per second. A rise from 0.30 to 0.32 in 0.05 s gives
            // 40, which counts as steady; a rise to 0.35 gives 100, which does not. Without an
            // earlier event or any elapsed time it is 0, which avoids a division by zero.
            const double velocity = lastForceUpdateTime_ > 0 && elapsed > 0 ? (p - lastForceUpdateFraction_) / elapsed * 100 : 0;
            _updateEditingScoreWithForceVelocity(velocity);
            _scheduleUpdateEditingScoreAfterTimeout();
        }
    } else if (ending) {
        // With the finger gone the timer must not go on raising the score, or it could start
        // editing after the press.
        _cancelEditingScoreTimer();
        // The order matters: the quick launch is tested before the ended progress, so a short
        // press that was hard from the start launches the application rather than presenting the
        // menu.
        if (state == PWGestureRecognizerState::Ended && state_ == Presented) {
            contentView_->updateSelectionFromPressGestureRecognizer(recognizer);
        } else if (state_ == Peeking && t > 0 && t <= kQuickLaunchInterval) {
            HTSystemGestureLog(kLogCategory, "%@: Launching app because the finger lifted after only %f seconds",
                               description(), t);
            if (auto delegate = delegate_.lock())
                delegate->applicationShortcutMenuLaunchApplicationWithIconView(self(), iconView_.lock());
        } else if (state_ == Peeking && interactionProgressEnded_) {
            HTSystemGestureLog(kLogCategory,
                               "%@: Presenting (from state=%d) because we already reached \"present\" level force and "
                               "the touch ended",
                               description(), static_cast<int>(state));
            presentAnimated(true);
        }
    }
    // Recorded for Began as well, so the first change is measured against the start of the press.
    lastForceUpdateTime_ = now;
    lastForceUpdateFraction_ = p;
}

// Measures how long the force stays steady. A velocity under 60 in size adds one, a faster one
// takes one off, and the score stops at 0. Steady, steady, fast, steady gives 1, 2, 1, 2, so one
// twitch does not throw away the whole hold.
void HTApplicationShortcutMenu::_updateEditingScoreWithForceVelocity(double velocity)
{
    if (state_ != Peeking)
        return;
    _cancelEditingScoreTimer();
    if (std::fabs(velocity) < 60) {
        ++editingForceScore_;
    } else if (editingForceScore_ < 1) {
        editingForceScore_ = 0;
        return;
    } else {
        --editingForceScore_;
    }
    if (editingForceScore_ < kEditingScoreLimit)
        return;
    const int reached = editingForceScore_;
    // Cleared before either outcome, so counting starts afresh and the timer callback, finding 0,
    // does not schedule itself again.
    editingForceScore_ = 0;
    // If full force was already reached, holding still presents the menu; only otherwise does it
    // start editing.
    if (interactionProgressEnded_) {
        HTSystemGestureLog(kLogCategory,
                           "%@: Presenting because we already reached \"present\" level force and the pressure hasn't changed",
                           description());
        presentAnimated(true);
        return;
    }
    HTSystemGestureLog(kLogCategory,
                       "%@: Entering edit mode because the score reached %d and the last force update was %f%%/sec. Total "
                       "time the user's finger was down: %f sec",
                       description(), reached, velocity, LYCurrentMediaTime() - presentationStartTime_);
    if (auto delegate = delegate_.lock())
        delegate->applicationShortcutMenuStartEditingForIconView(self(), iconView_.lock());
}

// A finger that holds still may bring no further changes, so the timer stands in for them: after
// each kEditingScoreInterval it scores a velocity of 0, which counts as steady. Each real change
// replaces the pending timer.
void HTApplicationShortcutMenu::_scheduleUpdateEditingScoreAfterTimeout()
{
    _cancelEditingScoreTimer();
    const std::weak_ptr<HTApplicationShortcutMenu> weak = self();
    editingScoreTimer_ = FNQueue::main()->asyncAfter(kEditingScoreInterval, [weak] {
        auto menu = weak.lock();
        if (!menu || menu->state_ != Peeking)
            return;
        // This timer has already fired, so it is dropped first; the scoring call cancels whatever
        // timer is still held.
        menu->editingScoreTimer_.reset();
        menu->_updateEditingScoreWithForceVelocity(0);
        // The scoring call may have presented the menu or reached the limit, so the state and the
        // score are read again before another round.
        if (menu->state_ == Peeking && menu->editingForceScore_ > 0)
            menu->_scheduleUpdateEditingScoreAfterTimeout();
    });
}

void HTApplicationShortcutMenu::_cancelEditingScoreTimer()
{
    if (auto timer = std::exchange(editingScoreTimer_, nullptr))
        timer->cancel();
}

// Presenting

void HTApplicationShortcutMenu::presentAnimated(bool animated)
{
    if (state_ == Dismissed) {
        HTFLog("HTApplicationShortcutMenu cannot be re-presented after it is dismisssed. Create a new instance instead.");
        return;
    }
    // A call while Presenting or Presented does nothing, so the progress and the press may both
    // ask for the menu.
    if (state_ != Peeking && state_ != Dismissing)
        return;
    // With no items there is nothing to present. Feedback 2 is played instead of 1, and the peek
    // is carried to its full depth before the menu goes away.
    if (contentView_->isEmpty()) {
        PWHapticFeedbackEngine::sharedInstance()->actuateFeedback(2);
        _dismissAnimatedFinishPeekingIgnorePresentStateCompletionHandler(animated, true, false, nullptr);
        return;
    }
    // Read before the state changes, because the peek scale k applies only when coming from a
    // peek.
    const State previous = state_;
    setPresentState(Presenting);
    const double b0 = blurAndScaleTransitionFraction_;
    const double s0 = iconScaleFactor_;
    const double k = previous == Peeking ? contentView_->peekScaleAmount() : 1;
    PWHapticFeedbackEngine::sharedInstance()->actuateFeedback(1);
    const std::weak_ptr<HTApplicationShortcutMenu> weak = self();
    // Sets the end values outright, since a presentation without animation gets here without any
    // earlier step. The state check drops a completion that arrives after a dismissal has begun.
    auto complete = [weak] {
        auto menu = weak.lock();
        if (!menu || menu->state_ != Presenting)
            return;
        menu->contentView_->updateFractionForTransitionType(1, HTApplicationShortcutMenuContentView::Present);
        menu->_updateBackgroundForBlurFraction(1);
        menu->_removeProxyIconHighlightCrossDissolving(0);
        menu->_applyIconScaleTransformWithIconFactorContentFactor(1, 1);
        menu->setPresentState(Presented);
        menu->contentTransitionFraction_ = 1;
        menu->presentAnimation_.reset();
        if (auto delegate = menu->delegate_.lock())
            delegate->applicationShortcutMenuDidPresent(menu);
    };
    if (!animated) {
        // One assertion is held at a time; a menu brought back while dismissing may still have the
        // earlier one.
        if (!hideStatusBarAssertion_)
            hideStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(
                true, 2, "non-animated shortcut menu presentation");
        complete();
        return;
    }
    // The transition and the status bar's fade end together.
    auto remaining = std::make_shared<int>(1);
    auto joined = [remaining, complete](bool) {
        if (--*remaining == 0)
            complete();
    };
    if (!hideStatusBarAssertion_) {
        // Raised before the fade is started, so neither end can bring the count to 0 alone: the
        // first takes it from 2 to 1, and the second completes. If the assertion was already held,
        // the count stays 1 and the transition alone decides.
        ++*remaining;
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            GWUIAnimationFactory::factoryWithDuration(0.2),
            [this] {
                hideStatusBarAssertion_ =
                    std::make_shared<HTAppStatusBarSettingsAssertion>(true, 2, "animated shortcut menu presentation");
            },
            joined);
    }
    // The member is emptied before stop is called, so code reached from stop does not find the old
    // animation there.
    if (presentAnimation_)
        std::exchange(presentAnimation_, nullptr)->stop();
    const double slowDown = _slowDownFactor();
    std::shared_ptr<HTClientSideAnimation> animation;
    // The spring is set by mass, stiffness and damping and has no duration to multiply here, so a
    // slowed run uses a timed animation instead. A factor of 10 makes it last 2.5 s.
    if (slowDown > 1) {
        animation = std::make_shared<HTClientSideAnimation>();
        animation->setDuration(slowDown * 0.25);
        animation->setTimingFunctionFromAnimationCurve(0);
    } else {
        auto spring = HTSpringClientSideAnimation::criticallyDampedSpringAnimation();
        spring->setMass(0.3f);
        spring->setStiffness(250);
        spring->setDamping(50);
        animation = spring;
    }
    // Goes from the stored values to full blur and plain scale. With s0 1.05 and k 1.1, x = 0
    // gives an icon factor of 1.05 and a content factor of 1.155. At x = 0.5 the icon factor is
    // 1.025, and the content factor of about 0.56 is raised to 1, so the corners never get smaller
    // than their default.
    animation->setApplier([weak, b0, s0, k](float x) {
        auto menu = weak.lock();
        if (!menu)
            return;
        menu->contentView_->updateFractionForTransitionType(x, HTApplicationShortcutMenuContentView::Present);
        menu->_updateBackgroundForBlurFraction(b0 + x * (1 - b0));
        const double i = (1 - x) * (s0 - 1) + 1;
        menu->_applyIconScaleTransformWithIconFactorContentFactor(i, std::max((1 - x) * k * i, 1.0));
    });
    animation->setCompletion(joined);
    presentAnimation_ = animation;
    animation->start();
}

void HTApplicationShortcutMenu::_finishPeekingWithCompletionHandler(std::function<void()> completion)
{
    // The blur decides and not the content, because smoothing makes it lag behind the finger. At
    // full blur the completion runs inside this call.
    if (blurAndScaleTransitionFraction_ >= 1) {
        if (completion)
            completion();
        return;
    }
    if (finishPeekingAnimation_)
        std::exchange(finishPeekingAnimation_, nullptr)->stop();
    const double c0 = contentTransitionFraction_;
    const double b0 = blurAndScaleTransitionFraction_;
    const std::weak_ptr<HTApplicationShortcutMenu> weak = self();
    auto animation = std::make_shared<HTClientSideAnimation>();
    animation->setDuration(_slowDownFactor() * 0.15);
    animation->setTimingFunctionFromAnimationCurve(0);
    // Both fractions run from where they are to 1: with c0 0.8 and b0 0.4, the halfway point is
    // 0.9 and 0.7.
    animation->setApplier([weak, c0, b0](float x) {
        if (auto menu = weak.lock())
            menu->_peekWithContentFractionSmoothedBlurFraction(c0 + x * (1 - c0), b0 + x * (1 - b0));
    });
    animation->setCompletion([weak, completion = std::move(completion)](bool) {
        if (auto menu = weak.lock())
            menu->finishPeekingAnimation_.reset();
        // Called even if the menu is gone, so the closure passed in has to check for the menu
        // itself.
        if (completion)
            completion();
    });
    finishPeekingAnimation_ = animation;
    animation->start();
}

// Dismissing

void HTApplicationShortcutMenu::dismissAnimatedCompletionHandler(bool animated, std::function<void()> completion)
{
    _dismissAnimatedFinishPeekingIgnorePresentStateCompletionHandler(animated, false, false, std::move(completion));
}

// With finishPeeking the work takes two passes: the peek is played out, then this method is called
// again with ignorePresentState set. The state is Dismissing by then, and without the flag the
// second pass would only queue its completion and never start the animation.
void HTApplicationShortcutMenu::_dismissAnimatedFinishPeekingIgnorePresentStateCompletionHandler(
    bool animated, bool finishPeeking, bool ignorePresentState, std::function<void()> completion)
{
    if (!ignorePresentState) {
        // A finished dismissal answers the new caller at once; one under way keeps the completion
        // until it ends, so no second animation starts.
        if (state_ == Dismissed) {
            if (completion)
                completion();
            return;
        }
        if (state_ == Dismissing) {
            if (completion)
                dismissCompletionBlocks_.push_back(std::move(completion));
            return;
        }
    }
    const State previous = state_;
    setPresentState(Dismissing);
    const std::weak_ptr<HTApplicationShortcutMenu> weak = self();
    if (finishPeeking && blurAndScaleTransitionFraction_ < 1) {
        _finishPeekingWithCompletionHandler([weak, animated, completion = std::move(completion)]() mutable {
            if (auto menu = weak.lock())
                menu->_dismissAnimatedFinishPeekingIgnorePresentStateCompletionHandler(animated, false, true, std::move(completion));
        });
        return;
    }
    const double b0 = blurAndScaleTransitionFraction_;
    const double s0 = iconScaleFactor_;
    const double c0 = contentTransitionFraction_;
    // In the second pass the previous state is already Dismissing, so k is 1 and the peek scale is
    // not applied.
    const double k = previous == Peeking ? contentView_->peekScaleAmount() : 1;
    auto complete = [weak, completion = std::move(completion)] {
        auto menu = weak.lock();
        if (!menu)
            return;
        menu->contentView_->updateFractionForTransitionType(1, HTApplicationShortcutMenuContentView::Dismiss);
        // Fraction 0 also returns the home screen container to a scale of 1, where it had been
        // shrunk.
        menu->_updateBackgroundForBlurFraction(0);
        // Set before the delegate and the completions run, so a further dismissal requested by any
        // of them completes at once instead of being queued.
        menu->setPresentState(Dismissed);
        menu->contentTransitionFraction_ = 0;
        menu->_applyIconScaleTransformWithIconFactorContentFactor(1, 1);
        if (auto assertion = std::exchange(menu->hideStatusBarAssertion_, nullptr))
            assertion->invalidate();
        menu->dismissAnimation_.reset();
        if (auto delegate = menu->delegate_.lock())
            delegate->applicationShortcutMenuDidDismiss(menu);
        // The list is taken out before it is run, so each block runs once. Blocks of later callers
        // come before the completion of the call that started the dismissal.
        for (auto& pending : std::exchange(menu->dismissCompletionBlocks_, {}))
            pending();
        if (completion)
            completion();
    };
    // Without animation the delegate and the completions are called before this method returns.
    if (!animated) {
        if (auto assertion = std::exchange(hideStatusBarAssertion_, nullptr))
            assertion->invalidate();
        complete();
        return;
    }
    if (dismissAnimation_)
        std::exchange(dismissAnimation_, nullptr)->stop();
    auto animation = std::make_shared<HTClientSideAnimation>();
    animation->setDuration(_slowDownFactor() * 0.2);
    animation->setTimingFunctionFromAnimationCurve(0);
    // Runs the stored values back to rest. The square root keeps the items visible for longer than
    // a straight fade: with c0 1 and x 0.75, f is 0.25 but the alpha is still 0.5.
    animation->setApplier([weak, b0, s0, c0, k](float x) {
        auto menu = weak.lock();
        if (!menu)
            return;
        const double y = 1 - x;
        const double f = c0 * y;
        menu->contentView_->updateFractionForTransitionType(f, HTApplicationShortcutMenuContentView::Dismiss);
        menu->contentView_->setAlpha(std::clamp(std::sqrt(std::max(f, 0.0)), 0.0, 1.0));
        menu->_updateBackgroundForBlurFraction(b0 * y);
        const double i = y * (s0 - 1) + 1;
        menu->_applyIconScaleTransformWithIconFactorContentFactor(i, std::max(y * k * i, 1.0));
    });
    // The status bar fades back in with the menu's going; both end before the menu is done.
    auto remaining = std::make_shared<int>(2);
    auto joined = [remaining, complete](bool) {
        if (--*remaining == 0)
            complete();
    };
    // The count starts at 2, one for this animation and one for the status bar's fade, which is
    // always started in this branch.
    animation->setCompletion(joined);
    dismissAnimation_ = animation;
    animation->start();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        GWUIAnimationFactory::factoryWithDuration(0.2),
        [this] {
            if (auto assertion = std::exchange(hideStatusBarAssertion_, nullptr))
                assertion->invalidate();
        },
        joined);
}

// HTApplicationShortcutMenuContentViewDelegate

bool HTApplicationShortcutMenu::menuContentViewCanActivateShortcutItem(HTApplicationShortcutMenuContentView&,
                                                                       const std::shared_ptr<HTSApplicationShortcutItem>&)
{
    // Refuses a choice while the menu is still peeking, in transition or gone, when the rows may
    // be moving under the finger.
    return state_ == Presented;
}

void HTApplicationShortcutMenu::menuContentViewActivateShortcutItemIndex(HTApplicationShortcutMenuContentView&,
                                                                         const std::shared_ptr<HTSApplicationShortcutItem>& item,
                                                                         long index)
{
    if (auto delegate = delegate_.lock())
        delegate->applicationShortcutMenuActivateShortcutItemIndex(self(), item, index);
}

// The proxy icon

void HTApplicationShortcutMenu::iconTouchBegan(HTIconView& iconView)
{
    iconView.setHighlighted(true);
}

bool HTApplicationShortcutMenu::iconTouchMoved(HTIconView&, const std::shared_ptr<PWTouch>&)
{
    return true;
}

void HTApplicationShortcutMenu::iconTouchEnded(HTIconView& iconView, bool)
{
    // Clears the highlight that iconTouchBegan set, however the touch ended.
    iconView.setHighlighted(false);
}

bool HTApplicationShortcutMenu::iconShouldAllowTap(HTIconView&)
{
    return true;
}

// The delegate is given the pressed icon of the home screen, not the proxy that was tapped, and
// gets null if that icon no longer exists.
void HTApplicationShortcutMenu::iconTapped(HTIconView& iconView)
{
    iconView.setHighlighted(false);
    if (auto delegate = delegate_.lock())
        delegate->applicationShortcutMenuLaunchApplicationWithIconView(self(), iconView_.lock());
}

// A long press on the proxy makes the same delegate call as a force held steady during the peek.
void HTApplicationShortcutMenu::iconHandleLongPress(HTIconView&)
{
    if (auto delegate = delegate_.lock())
        delegate->applicationShortcutMenuStartEditingForIconView(self(), iconView_.lock());
}

// The proxy only stands in for the pressed icon, so no dragged icon may be dropped on it.
bool HTApplicationShortcutMenu::iconCanReceiveGrabbedIcon(HTIconView&, HTIconView&)
{
    return false;
}

std::optional<bool> HTApplicationShortcutMenu::iconViewDisplaysBadges(HTIconView&)
{
    return true;
}

bool HTApplicationShortcutMenu::iconViewDisplaysCloseBox(HTIconView&)
{
    return false;
}
