/*
 * Declares the panel's view controller together with the delegate interface through which it
 * reports outward. The controller implements the callback interfaces of its sections, recognizers,
 * settings and backdrop, so their events meet in one object. It owns the views, sections and
 * recognizers but refers to its delegate weakly. Instances should come from make(), and the
 * view-related members stay empty until the view is loaded.
 */
#pragma once

#include "controlcenter/HTControlCenterObserver.h"
#include "controlcenter/HTControlCenterSectionViewController.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWViewController.h"
#include "toolkit/_PWBackdropView.h"
#include "toolkit/_PWSettings.h"

#include <memory>
#include <vector>

class FNNotificationObservation;
class HTChevronView;
class HTControlCenterContainerView;
class HTControlCenterContentView;
class HTControlCenterSettings;
class HTControlCenterViewController;
class PWPanGestureRecognizer;
class PWTapGestureRecognizer;

// What the panel's content asks of the control-centre controller.
class HTControlCenterViewControllerDelegate {
public:
    virtual ~HTControlCenterViewControllerDelegate() = default;
    // Sent when one of the sections asks for the panel to close; the controller does not dismiss
    // itself.
    virtual void controlCenterViewControllerWantsDismissal(HTControlCenterViewController& controller) = 0;
    // Asked for each touch offered to the tap or pan recognizer. False keeps the touch from that
    // recognizer; true still leaves the position check to pass.
    virtual bool controlCenterViewControllerCanHandleGestureRecognizer(HTControlCenterViewController& controller,
                                                                       const PWGestureRecognizer& recognizer) = 0;
    // Tap and pan arrive with the recognizer itself, from which the delegate can read the
    // gesture's state.
    virtual void controlCenterViewControllerHandleTap(HTControlCenterViewController& controller,
                                                      PWTapGestureRecognizer& recognizer) = 0;
    virtual void controlCenterViewControllerHandlePan(HTControlCenterViewController& controller,
                                                      PWPanGestureRecognizer& recognizer) = 0;
    // Relays the backdrop's own change callback, with the backdrop that changed.
    virtual void controlCenterViewControllerBackdropViewDidUpdate(HTControlCenterViewController& controller,
                                                                  const std::shared_ptr<_PWBackdropView>& backdrop) = 0;
};

// The content of the control-centre panel: its five sections in their fixed order, the container
// that slides them in, the panel's presented and transitioning state for its views, taps and pans
// on the grabber and the dimmed area handed to the delegate, the content height, and the
// sections' status texts routed to the grabber.
class HTControlCenterViewController : public PWViewController,
                                      public PWGestureRecognizerDelegate,
                                      public HTControlCenterSectionViewControllerDelegate,
                                      public _PWSettingsKeyObserver,
                                      public _PWBackdropViewObserver,
                                      public HTControlCenterObserver {
public:
    // Only picks up the settings object. An instance made this way, without make(), observes
    // neither settings nor control notifications.
    HTControlCenterViewController();
    ~HTControlCenterViewController() override;
    // Made shared first: it observes the settings and the control notifications.
    static std::shared_ptr<HTControlCenterViewController> make();

    // Null once the delegate has been destroyed or if none was set, so callers must test the
    // result.
    std::shared_ptr<HTControlCenterViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTControlCenterViewControllerDelegate>& delegate) { delegate_ = delegate; }
    // This and the accessors for the content view and the gestures return null before the view is
    // loaded, and do not load it.
    const std::shared_ptr<HTControlCenterContainerView>& containerView() const { return containerView_; }
    const std::shared_ptr<HTControlCenterContentView>& contentView() const { return contentView_; }
    // Empty before viewDidLoad; afterwards settings, brightness, media controls, castshare and
    // quick launch, in that order.
    const std::vector<std::shared_ptr<HTControlCenterSectionViewController>>& sectionList() const { return sectionList_; }
    const std::shared_ptr<PWPanGestureRecognizer>& panGesture() const { return panGesture_; }
    const std::shared_ptr<PWTapGestureRecognizer>& tapGesture() const { return tapGesture_; }
    std::shared_ptr<HTChevronView> chevronView() const;
    void trackChevronView(const std::shared_ptr<HTChevronView>& chevron);
    // Loads the view if needed, since both ways of finding the height read from it.
    double contentHeightForOrientation(int orientation);
    double revealPercentage() const;
    void setRevealPercentage(double reveal);
    void abortAnimatedTransition();
    // Becomes true at the start of a presentation and false only at the end of a dismissal, so it
    // is still true while the panel slides out.
    bool isPresented() const { return presented_; }
    bool isTransitioning() const { return transitioning_; }

    // PWViewController
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;

    // HTControlCenterSectionViewControllerDelegate
    void noteSectionEnabledStateDidChange(HTControlCenterSectionViewController& section) override;
    void sectionPublishStatusUpdate(HTControlCenterSectionViewController& section,
                                    const std::shared_ptr<HTControlCenterStatusUpdate>& update) override;
    void sectionWantsControlCenterDismissal(HTControlCenterSectionViewController& section) override;

    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

    // _PWBackdropViewObserver
    void backdropViewDidChange(const std::shared_ptr<_PWBackdropView>& backdrop) override;

    // HTControlCenterObserver
    void controlCenterWillPresent() override;
    void controlCenterDidDismiss() override;
    void controlCenterWillBeginTransition() override;
    void controlCenterWillFinishTransitionOpenWithDuration(bool open, double duration) override;
    void controlCenterDidFinishTransition() override;

private:
    // Asserts that the value really changes; go through this rather than writing presented_
    // directly.
    void setPresented(bool presented);

    // The root view, set in loadView. The destructor uses it to tell whether the backdrop was ever
    // observed.
    std::shared_ptr<HTControlCenterContainerView> containerView_;
    std::shared_ptr<HTControlCenterContentView> contentView_;
    std::shared_ptr<PWPanGestureRecognizer> panGesture_;
    std::shared_ptr<PWTapGestureRecognizer> tapGesture_;
    // Keeps the sections alive and maps a section reference from a callback back to its shared
    // pointer.
    std::vector<std::shared_ptr<HTControlCenterSectionViewController>> sectionList_;
    // May be null when no prototype settings were available at construction.
    std::shared_ptr<HTControlCenterSettings> settings_;
    bool presented_ = false;
    // Guards the container against repeated begin and finish calls.
    bool transitioning_ = false;
    // Holds the two observations of control activation and deactivation registered in make().
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    // Weak, so the panel does not keep its delegate alive and the two cannot form an ownership
    // cycle.
    std::weak_ptr<HTControlCenterViewControllerDelegate> delegate_;
};
