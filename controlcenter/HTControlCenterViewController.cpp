/*
 * Builds the panel's views and sections and passes events between them, the settings and a weakly
 * held delegate. make() subscribes to settings and control notifications; the views come later,
 * when view() first triggers loadView and viewDidLoad. Gestures and dismissal requests go out to
 * the delegate, while section changes and status updates go inward to the content view and its
 * grabber. The present, dismiss and transition calls keep two flags and pass each step on to the
 * container. controlCenterWillPresent loads the view, and the later steps use the container
 * without checking for it.
 */
#include "controlcenter/HTControlCenterViewController.h"

#include "controlcenter/HTCCBrightnessSectionController.h"
#include "controlcenter/HTCCCastshareSectionController.h"
#include "controlcenter/HTCCMediaControlsSectionController.h"
#include "controlcenter/HTCCQuickLaunchSectionController.h"
#include "controlcenter/HTCCSettingsSectionController.h"
#include "controlcenter/HTControlCenterContainerView.h"
#include "controlcenter/HTControlCenterContentContainerView.h"
#include "controlcenter/HTControlCenterContentView.h"
#include "controlcenter/HTControlCenterController.h"
#include "controlcenter/HTControlCenterGrabberView.h"
#include "controlcenter/HTControlCenterMetrics.h"
#include "core/Hearth.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "gestures/HTChevronView.h"
#include "hearthui/HTUIControlCenterControls.h"
#include "settings/HTControlCenterSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWTouch.h"

#include <utility>

namespace {

constexpr const char* kControlCenterOrientationLockReason = "Control Center";

// Gives 1 both when there is no application object and when its orientation is 0, so callers never
// see 0.
int viewControllerActiveOrientation()
{
    auto hearth = Hearth::sharedApplicationIfExists();
    const int orientation = hearth ? hearth->activeInterfaceOrientation() : 0;
    return orientation ? orientation : 1;
}

} // namespace

// Without a prototype controller or root settings, settings_ stays null, and make() then skips the
// settings observer.
HTControlCenterViewController::HTControlCenterViewController()
{
    auto prototypes = HTPrototypeController::sharedInstance();
    if (auto root = prototypes ? prototypes->rootSettings() : nullptr)
        settings_ = root->controlCenterSettings();
}

HTControlCenterViewController::~HTControlCenterViewController()
{
    // The backdrop was given this object as observer in viewDidLoad. If the view was never loaded
    // there is no container, hence nothing to remove.
    if (containerView_)
        containerView_->contentContainerView()->backdropView()->removeObserver(this);
}

std::shared_ptr<HTControlCenterViewController> HTControlCenterViewController::make()
{
    // Registration needs a shared pointer to the controller, which does not exist yet while the
    // constructor runs.
    auto controller = std::make_shared<HTControlCenterViewController>();
    if (controller->settings_)
        controller->settings_->addKeyObserver(controller);
    // The blocks hold the controller weakly; a strong pointer in them would let its own observers
    // keep it alive.
    std::weak_ptr<HTControlCenterViewController> weakController = controller;
    for (const auto& entry : {std::pair{HTControlCenterControlDidActivateNotification, true},
                              std::pair{HTControlCenterControlDidDeactivateNotification, false}})
        controller->observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
            entry.first, nullptr, nullptr, [weakController, activate = entry.second](const auto& notification) {
                auto self = weakController.lock();
                // Both notifications carry the name of the control concerned; names other than
                // "brightness" are ignored here.
                if (!self || notification->userInfo()[HTControlCenterControlName].stringValue() != "brightness")
                    return;
                // The notification may come before the panel was ever shown, so the view is loaded
                // first; containerView_ would otherwise be null.
                self->view();
                self->containerView_->setAdjustingBrightness(activate);
            }));
    return controller;
}

void HTControlCenterViewController::loadView()
{
    containerView_ = HTControlCenterContainerView::make(FNRect{});
    // The content view belongs to the container's content container, so it is fetched from there
    // and not created separately.
    contentView_ = containerView_->contentContainerView()->contentView();
    contentView_->setViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
    setView(containerView_);
}

void HTControlCenterViewController::viewDidLoad()
{
    PWViewController::viewDidLoad();
    auto self = std::dynamic_pointer_cast<HTControlCenterViewController>(shared_from_this());
    // Pairs each section with the content view's setter for its slot. The row order also becomes
    // the order of sectionList_.
    const std::pair<std::shared_ptr<HTControlCenterSectionViewController>,
                    void (HTControlCenterContentView::*)(HTControlCenterContentView::Section)>
        sections[] = {
            {std::make_shared<HTCCSettingsSectionController>(), &HTControlCenterContentView::setSettingsSection},
            {std::make_shared<HTCCBrightnessSectionController>(), &HTControlCenterContentView::setBrightnessSection},
            {std::make_shared<HTCCMediaControlsSectionController>(), &HTControlCenterContentView::setMediaControlsSection},
            {HTCCCastshareSectionController::make(), &HTControlCenterContentView::setSkycastSection},
            {std::make_shared<HTCCQuickLaunchSectionController>(), &HTControlCenterContentView::setQuickLaunchSection},
        };
    for (const auto& [section, slot] : sections) {
        // The order matters: the delegate is set and the section listed before section->view()
        // loads it. A section that reports a change of its enabled state while loading is then
        // already found by noteSectionEnabledStateDidChange.
        section->setDelegate(self);
        sectionList_.push_back(section);
        ((*contentView_).*slot)(section);
        section->view();
    }
    // This controller owns both recognizers, so their actions capture it weakly; a strong capture
    // would form a cycle.
    std::weak_ptr<HTControlCenterViewController> weakSelf = self;
    panGesture_ = std::make_shared<PWPanGestureRecognizer>();
    panGesture_->addTargetAction(self, [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        auto me = weakSelf.lock();
        auto delegate = me ? me->delegate() : nullptr;
        // With no delegate the pan is dropped. The downcast holds because this action is added to
        // panGesture_ alone.
        if (delegate)
            delegate->controlCenterViewControllerHandlePan(*me, static_cast<PWPanGestureRecognizer&>(*recognizer));
    });
    panGesture_->setMaximumNumberOfTouches(1);
    // A second finger on the panel is left out of the pan rather than ending it.
    panGesture_->setFailsPastMaxTouches(false);
    containerView_->addGestureRecognizer(panGesture_);
    // As delegate of both recognizers, this controller filters their touches in
    // gestureRecognizerShouldReceiveTouch.
    panGesture_->setDelegate(self);
    tapGesture_ = std::make_shared<PWTapGestureRecognizer>();
    tapGesture_->addTargetAction(self, [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        auto me = weakSelf.lock();
        auto delegate = me ? me->delegate() : nullptr;
        if (delegate)
            delegate->controlCenterViewControllerHandleTap(*me, static_cast<PWTapGestureRecognizer&>(*recognizer));
    });
    containerView_->addGestureRecognizer(tapGesture_);
    tapGesture_->setDelegate(self);
    // Backdrop changes then reach backdropViewDidChange, which forwards them to the delegate. The
    // destructor undoes this registration.
    containerView_->contentContainerView()->backdropView()->addObserver(self);
}

void HTControlCenterViewController::viewWillAppear(bool animated)
{
    PWViewController::viewWillAppear(animated);
    // The height is worked out anew at each appearance, since the active orientation may have
    // changed while the panel was away.
    containerView_->setContentHeight(contentHeightForOrientation(viewControllerActiveOrientation()));
    contentView_->updateEnabledSections();
}

// Does not load the view: before loading, the answer is null. trackChevronView, by contrast, loads
// it.
std::shared_ptr<HTChevronView> HTControlCenterViewController::chevronView() const
{
    return contentView_ ? contentView_->grabberView()->chevronView() : nullptr;
}

void HTControlCenterViewController::trackChevronView(const std::shared_ptr<HTChevronView>& chevron)
{
    view();
    containerView_->trackChevronView(chevron);
}

// On a tablet or in portrait the content view computes the height for the given orientation.
// Otherwise the result is the container's present height, so it depends on the container having
// been laid out for that orientation.
double HTControlCenterViewController::contentHeightForOrientation(int orientation)
{
    view();
    if (HTControlCenterIsTablet() || HTControlCenterIsPortrait(orientation))
        return contentView_->contentHeightForOrientation(orientation);
    // In landscape the panel covers the full height.
    return containerView_->bounds().size.height;
}

// Reads as 0 until the view is loaded, without loading it, whereas setting the percentage does
// load it.
double HTControlCenterViewController::revealPercentage() const
{
    return containerView_ ? containerView_->revealPercentage() : 0;
}

void HTControlCenterViewController::setRevealPercentage(double reveal)
{
    view();
    containerView_->setRevealPercentage(reveal);
}

void HTControlCenterViewController::abortAnimatedTransition()
{
    if (containerView_)
        containerView_->abortAnimatedTransition();
}

// The delegate may refuse first; with no delegate only the position counts. The touch must then
// lie above the grabber's bottom edge, which takes in the area over the panel as well as the
// grabber itself.
bool HTControlCenterViewController::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                                        const std::shared_ptr<PWTouch>& touch)
{
    auto delegate = this->delegate();
    if (delegate && !delegate->controlCenterViewControllerCanHandleGestureRecognizer(*this, *recognizer))
        return false;
    const auto& grabber = contentView_->grabberView();
    // Grabber bounds are in its own coordinates, so they are converted to the container's, where
    // the touch is measured too. With a bottom edge at 300, a touch at y 299 is accepted and one
    // at y 300 is not.
    const double grabberBottom = grabber->convertRectToView(grabber->bounds(), containerView_.get()).maxY();
    return touch->locationInView(containerView_.get()).y < grabberBottom;
}

void HTControlCenterViewController::noteSectionEnabledStateDidChange(HTControlCenterSectionViewController& section)
{
    // The section arrives as a reference, so its shared pointer is looked up by address; a section
    // not in the list changes nothing. The change is animated only while the container sits in a
    // superview.
    for (const auto& candidate : sectionList_)
        if (candidate.get() == &section)
            contentView_->updateSectionVisibilityAnimated(candidate, containerView_->superview() != nullptr);
}

void HTControlCenterViewController::sectionPublishStatusUpdate(HTControlCenterSectionViewController&,
                                                               const std::shared_ptr<HTControlCenterStatusUpdate>& update)
{
    contentView_->grabberView()->presentStatusUpdate(update);
}

void HTControlCenterViewController::sectionWantsControlCenterDismissal(HTControlCenterSectionViewController&)
{
    if (auto delegate = this->delegate())
        delegate->controlCenterViewControllerWantsDismissal(*this);
}

// Any changed key reaches all sections, but only keys starting with "background" refresh the
// container's background, and only once it exists. The shared control settings are told first,
// before the sections react.
void HTControlCenterViewController::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string& key)
{
    _HTControlCenterControlSettingsDidChangeForKey(key);
    if (key.starts_with("background") && containerView_)
        containerView_->updateBackgroundSettings(settings_);
    for (const auto& section : sectionList_)
        section->noteSettingsDidUpdate(settings_);
}

void HTControlCenterViewController::backdropViewDidChange(const std::shared_ptr<_PWBackdropView>& backdrop)
{
    if (auto delegate = this->delegate())
        delegate->controlCenterViewControllerBackdropViewDidUpdate(*this, backdrop);
}

// Presenting and dismissing must alternate: two presents in a row, or a dismissal without a
// present, trip the assertion.
void HTControlCenterViewController::setPresented(bool presented)
{
    FN_PARAMETER_ASSERT_TEXT(presented_ != presented, "_presented != presented");
    presented_ = presented;
}

void HTControlCenterViewController::controlCenterWillPresent()
{
    setPresented(true);
    // Loads the view on the first presentation, so that containerView_ can be used below and in
    // the calls that follow.
    view();
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, kControlCenterOrientationLockReason);
    containerView_->controlCenterWillPresent();
}

void HTControlCenterViewController::controlCenterDidDismiss()
{
    setPresented(false);
    containerView_->controlCenterDidDismiss();
    // Ends the override taken in controlCenterWillPresent. The reason string must be the same in
    // both calls for them to match.
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, kControlCenterOrientationLockReason);
}

// Repeated begins collapse into one: the container hears of a new transition only after the
// previous one has finished.
void HTControlCenterViewController::controlCenterWillBeginTransition()
{
    if (transitioning_)
        return;
    transitioning_ = true;
    containerView_->controlCenterWillBeginTransition();
}

// Passed on without looking at transitioning_, which stays set until
// controlCenterDidFinishTransition.
void HTControlCenterViewController::controlCenterWillFinishTransitionOpenWithDuration(bool open, double duration)
{
    containerView_->controlCenterWillFinishTransitionOpenWithDuration(open, duration);
}

void HTControlCenterViewController::controlCenterDidFinishTransition()
{
    // A finish with no begin before it is dropped, so the container sees begins and finishes in
    // strict pairs.
    if (!transitioning_)
        return;
    transitioning_ = false;
    containerView_->controlCenterDidFinishTransition();
}
