/*
 * Turns a tap on a view into a simulated bounce and passes the motion to the owner through blocks.
 * The factory builds the simulation and the tap recognizer; a tap that ends outside the excluded
 * views and zones runs the prepare block, gives the item the translate block and starts the
 * behavior. When the simulation pauses, either the canceled or the completed block runs, and
 * completion also rebuilds the simulation. The settings object feeds the behavior and is read
 * again on each change and each rebuild.
 */
#include "lockscreen/HTLockScreenBounceAnimator.h"

#include "core/HTDeviceClass.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "gestures/HTSystemGestureManager.h"
#include "lockscreen/HTBounceBehavior.h"
#include "settings/HTBounceSettings.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWView.h"

namespace {

// Widens the assisted velocity range on a tablet: the minimum is divided by this factor and the
// maximum multiplied. With 1.5, settings of 300 and 1000 become 200 and 1500.
double deviceFactor() { return HTDeviceIsTablet() ? 1.5 : 1; }

std::string answerLine(const char* key)
{
    const FNValue answer = DQCopyAnswer(key);
    if (answer.isNull())
        return FNFormat("The device-property service has no answer for \"%s\".", key);
    return FNFormat("The device-property service answers \"%s\" with %@.", key, answer);
}

} // namespace

HTLockScreenBounceAnimator::HTLockScreenBounceAnimator(std::shared_ptr<PWView> view) : view_(std::move(view)) {}

// Construction takes two steps because both helpers call shared_from_this(), which works only once
// a shared_ptr owns the object, so not yet in the constructor.
std::shared_ptr<HTLockScreenBounceAnimator> HTLockScreenBounceAnimator::withView(const std::shared_ptr<PWView>& view)
{
    auto animator = std::make_shared<HTLockScreenBounceAnimator>(view);
    animator->_createAnimator();
    animator->_addTapRecognizer();
    return animator;
}

// Detaches the delegate pointers and takes the tap off the view, since the view is shared and may
// live on with the recognizer still attached.
HTLockScreenBounceAnimator::~HTLockScreenBounceAnimator()
{
    if (animator_) {
        animator_->setDelegate(nullptr);
        animator_->removeAllBehaviors();
    }
    if (tapRecognizer_) {
        if (view_)
            view_->removeGestureRecognizer(tapRecognizer_);
        tapRecognizer_->setDelegate(nullptr);
    }
}

void HTLockScreenBounceAnimator::setBounceEnabled(bool enabled)
{
    // The early return matters for more than speed: _addTapRecognizer() overwrites tapRecognizer_
    // without detaching an old one, so enabling twice would leave two taps on the view. The flag
    // starts out true to match the tap that withView() adds.
    if (enabled == bounceEnabled_)
        return;
    bounceEnabled_ = enabled;
    if (enabled)
        _addTapRecognizer();
    else
        _removeTapRecognizer();
}

// Equal zones are held once, however often they are added, so a single removal is enough to lift
// one.
void HTLockScreenBounceAnimator::addTapExcludedZone(const FNRect& zone)
{
    for (const FNRect& held : tapExcludedZones_)
        if (held == zone)
            return;
    tapExcludedZones_.push_back(zone);
}

void HTLockScreenBounceAnimator::removeTapExcludedZone(const FNRect& zone)
{
    std::erase(tapExcludedZones_, zone);
}

HTGestureSet HTLockScreenBounceAnimator::gestures()
{
    if (!gestures_) {
        gestures_ = HTGestureSet{};
        if (tapRecognizer_)
            gestures_->insert(tapRecognizer_);
    }
    return *gestures_;
}

// Looks only in the cached set and never builds it. A recognizer therefore counts as ours once
// gestures() has been asked since the tap was last added or removed.
bool HTLockScreenBounceAnimator::isGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer) const
{
    return recognizer && gestures_ && gestures_->count(recognizer) > 0;
}

void HTLockScreenBounceAnimator::cancelGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    // Fills the cache first; otherwise isGesture() would turn the tap away when nobody had asked
    // for the set yet.
    gestures();
    if (isGesture(gesture))
        gesture->setEnabled(false);
}

void HTLockScreenBounceAnimator::reenableGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    gestures();
    if (isGesture(gesture))
        gesture->setEnabled(true);
}

void HTLockScreenBounceAnimator::setSettings(const std::shared_ptr<HTBounceSettings>& settings)
{
    // Setting the same object again must not register the observer twice. A different one takes
    // over the registration from the old, and null simply ends observation, leaving the behavior
    // with its last values.
    if (settings == settings_)
        return;
    auto self = std::static_pointer_cast<HTLockScreenBounceAnimator>(shared_from_this());
    if (settings_)
        settings_->removeKeyObserver(self);
    settings_ = settings;
    if (settings_)
        settings_->addKeyObserver(self);
    _updateSettings();
}

void HTLockScreenBounceAnimator::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&)
{
    _updateSettings();
}

void HTLockScreenBounceAnimator::_updateSettings()
{
    // Testing behavior_ covers item_ as well, because the two are created and dropped together.
    if (!settings_ || !behavior_)
        return;
    behavior_->setFriction(settings_->friction());
    behavior_->setGravity(settings_->gravity());
    behavior_->setVelocity(settings_->velocity());
    behavior_->setElasticity(settings_->elasticity());
    item_->setMultiplier(settings_->multiplier());
    const double factor = deviceFactor();
    behavior_->setMinVelocityToAssist(static_cast<float>(settings_->minVelocityToAssist() / factor));
    behavior_->setMaxVelocityToAssist(static_cast<float>(settings_->maxVelocityToAssist() * factor));
    behavior_->setMaxVelocityAssistance(static_cast<float>(settings_->maxVelocityAssistance() * factor));
}

// MARK: - The tap

void HTLockScreenBounceAnimator::_addTapRecognizer()
{
    // A set cached while the bounce was off would leave the new tap out.
    gestures_.reset();
    tapRecognizer_ = std::make_shared<PWTapGestureRecognizer>();
    // The animator owns the recognizer, which stores this action, so a strong capture would be a
    // cycle that keeps both alive.
    std::weak_ptr<HTLockScreenBounceAnimator> weak = std::static_pointer_cast<HTLockScreenBounceAnimator>(shared_from_this());
    tapRecognizer_->addTargetAction(shared_from_this(), [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto self = weak.lock())
            self->_handleTapGesture(recognizer);
    });
    tapRecognizer_->setDelegate(std::static_pointer_cast<HTLockScreenBounceAnimator>(shared_from_this()));
    PWGestureRecognizer_ht_setStylusTouchesAllowed(*tapRecognizer_, false);
    if (view_)
        view_->addGestureRecognizer(tapRecognizer_);
}

void HTLockScreenBounceAnimator::_removeTapRecognizer()
{
    if (!tapRecognizer_)
        return;
    if (view_)
        view_->removeGestureRecognizer(tapRecognizer_);
    tapRecognizer_->setDelegate(nullptr);
    tapRecognizer_ = nullptr;
    gestures_.reset();
}

bool HTLockScreenBounceAnimator::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                                     const std::shared_ptr<PWTouch>& touch)
{
    // Remembered before the delegate may refuse the touch, so that allowTapForGestureRecognizer()
    // can still ask for a place after the finger is gone.
    if (recognizer == tapRecognizer_)
        lastTouch_ = touch;
    auto delegate = presentingDelegate();
    if (isGesture(recognizer) && delegate)
        return delegate->presentingControllerGestureRecognizerShouldReceiveTouch(nullptr, recognizer, touch);
    return true;
}

bool HTLockScreenBounceAnimator::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (isGesture(recognizer) && shouldBeginBlock_)
        return shouldBeginBlock_(recognizer);
    return true;
}

void HTLockScreenBounceAnimator::_handleTapGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // The delegate and the blocks are the owner's code and may drop the last outside reference to
    // the animator; this one keeps it alive until the handler returns.
    auto keep = shared_from_this();
    if (auto delegate = presentingDelegate())
        delegate->presentingControllerWillHandleGesture(nullptr, recognizer);
    // The delegate has heard of the gesture by now whatever its state, but only an ended tap with
    // a translate block goes further.
    if (!translateBlock_ || recognizer->state() != PWGestureRecognizerState::Ended)
        return;
    // A refused tap still reports a finished presentation, so a delegate that was told of the
    // gesture also learns that it is over.
    if (allowTapForGestureRecognizer(recognizer)) {
        _beginAnimating(recognizer);
        behavior_->bounce();
    } else if (auto delegate = presentingDelegate()) {
        delegate->presentingControllerDidFinishPresentation(nullptr);
    }
}

bool HTLockScreenBounceAnimator::allowTapForGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer) const
{
    // Once the recognizer has no touches left, the place comes from the remembered touch. This
    // applies to our own tap alone, as lastTouch_ is recorded for no other recognizer.
    const bool fingerGone = recognizer->numberOfTouches() == 0 && recognizer == tapRecognizer_ && lastTouch_;
    const auto locationIn = [&](const std::shared_ptr<PWView>& view) {
        return fingerGone ? lastTouch_->locationInView(view.get()) : recognizer->locationInView(view);
    };
    // Each excluded view is asked in its own coordinates and refuses the tap if its hit test finds
    // something there. The zones below are compared in the coordinates of the recognizer's view.
    for (const auto& excluded : tapExcludedViews_)
        if (excluded->hitTestWithEvent(locationIn(excluded), nullptr))
            return false;
    const FNPoint location = locationIn(recognizer->view());
    for (const FNRect& zone : tapExcludedZones_)
        if (zone.containsPoint(location))
            return false;
    return true;
}

void HTLockScreenBounceAnimator::_beginAnimating(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // A tap during a running bounce gets here too: it must not prepare the owner a second time,
    // yet the caller still calls bounce() again.
    if (isAnimating_)
        return;
    isAnimating_ = true;
    if (prepareBlock_)
        prepareBlock_(recognizer);
    item_->setTranslateBlock(translateBlock_);
}

void HTLockScreenBounceAnimator::dynamicAnimatorDidPause(PWDynamicAnimator&)
{
    // A pause counts only when a bounce was begun and the behavior is no longer active; other
    // pauses are ignored.
    if (!isAnimating_ || behavior_->isActive())
        return;
    auto keep = shared_from_this();
    isAnimating_ = false;
    // An item whose center is still below y = 0 ended early and counts as canceled. At 0 or above,
    // the bounce is complete, and a fresh simulation is built for the next tap.
    if (item_->center().y > 0) {
        if (canceledBlock_)
            canceledBlock_();
    } else {
        if (completedBlock_)
            completedBlock_();
        _resetAnimator();
    }
}

// MARK: - The simulation

void HTLockScreenBounceAnimator::_createAnimator()
{
    auto screen = PWScreen::mainScreen();
    const FNRect bounds = screen ? screen->bounds() : FNRect::make(0, 0, 0, 0);
    // With an empty screen rectangle there is no frame to simulate in, so the assertion message
    // carries the screen's description, its scale and the device's own answers about its size.
    if (bounds.size.width <= 0 || bounds.size.height <= 0) {
        std::string diagnostics = answerLine("main-screen-width") + "\n" + answerLine("main-screen-height") + "\n";
        diagnostics += FNFormat("The main display is %@.", screen ? screen->description() : std::string("absent"));
        FN_ASSERT(false, "The main screen's bounds are empty (%@, scale %f).\n%@",
                  screen ? screen->description() : std::string("no main screen"), screen ? screen->scale() : 0.0,
                  diagnostics);
    }
    system_ = std::make_shared<HTBouncingSystem>(bounds);
    item_ = std::make_shared<HTBouncingItem>(bounds);
    behavior_ = std::make_shared<HTBounceBehavior>(item_);
    animator_ = std::make_shared<PWDynamicAnimator>(system_);
    animator_->addBehavior(behavior_);
    animator_->setDelegate(std::static_pointer_cast<HTLockScreenBounceAnimator>(shared_from_this()));
    // A new behavior knows nothing of the settings, so they are applied after every rebuild.
    // During withView() there are none yet and this does nothing.
    _updateSettings();
}

void HTLockScreenBounceAnimator::_removeAnimator()
{
    if (!animator_)
        return;
    // The delegate goes first, so taking the behaviors away can't be reported back as a pause.
    animator_->setDelegate(nullptr);
    animator_->removeAllBehaviors();
    animator_ = nullptr;
    behavior_ = nullptr;
    item_ = nullptr;
    system_ = nullptr;
}

// Also serves cancelAnimation(). It stops a running bounce silently: neither the canceled nor the
// completed block is called.
void HTLockScreenBounceAnimator::_resetAnimator()
{
    isAnimating_ = false;
    _removeAnimator();
    _createAnimator();
}
