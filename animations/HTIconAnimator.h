#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FNNotificationObservation;
class GWAnimationSettings;
class GWUIAnimationFactory;
class HTFolderController;
class HTFolderControllerAnimationContext;
class HTFolderView;
class HTIconAnimationContext;
class HTIconAnimationSettings;
class HTIconAnimatorDelegate;

// Moves the icons of one folder view between rest (fraction 0) and the animated pose (1) as a
// function of one fraction. The base owns what every animator shares: preparation, deferral while
// the animation window rotates, one request per animate call whose completion is shared by every
// animation it starts and runs once, invalidation and clean-up; subclasses give the geometry
// through the hooks. Main thread only.
class HTIconAnimator : public FNObject {
public:
    using Completion = std::function<void(bool finished)>;

    explicit HTIconAnimator(std::shared_ptr<HTFolderController> folderController);
    ~HTIconAnimator() override;

    void prepare();
    void setFraction(float fraction);
    void animateToFractionAfterDelayWithCompletion(float fraction, double delay, Completion completion);
    void cleanup();
    // The pose on screen now: part-way along the animation under way, else the last one set.
    float presentationFraction() const;

    // A factory of the central settings, for owners' own animations in step with the icons.
    std::shared_ptr<GWUIAnimationFactory> centralAnimationFactory() const;

    const std::shared_ptr<HTIconAnimationSettings>& settings() const { return settings_; }
    void setSettings(std::shared_ptr<HTIconAnimationSettings> settings) { settings_ = std::move(settings); }
    std::shared_ptr<HTIconAnimatorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTIconAnimatorDelegate>& delegate) { delegate_ = delegate; }
    bool invalidated() const { return invalidated_; }
    void setInvalidated(bool invalidated);
    bool animatesInnerFolderViews() const { return animatesInnerFolderViews_; }
    void setAnimatesInnerFolderViews(bool flag) { animatesInnerFolderViews_ = flag; }
    const std::shared_ptr<HTFolderController>& folderController() const { return folderController_; }
    const std::shared_ptr<HTFolderControllerAnimationContext>& animationContext() const { return animationContext_; }
    std::shared_ptr<HTFolderView> referenceView() const;
    // "<Class:address>": the reason of the rotation hold and the invalidation notification's key.
    const std::string& instanceIdentifier() const;
    bool isCleanedUp() const { return cleanedUp_; }

protected:
    // Hooks, in the order the base calls them; overrides call the base's version.
    virtual void _prepareAnimation();
    virtual void _setAnimationFraction(float fraction);
    virtual unsigned _numberOfSignificantAnimations();
    virtual void _animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay, Completion shared);
    virtual void _cleanupAnimation();
    bool _isDelayedForRotation() const { return windowIsRotating_; }
    // A step of the pose as animation actions that hold the animator weakly: an animation may
    // outlive the animator that started it.
    template <typename T> std::function<void()> _weakStep(void (T::*step)(float), float fraction)
    {
        std::weak_ptr<T> weak = std::static_pointer_cast<T>(shared_from_this());
        return [weak, step, fraction] {
            if (auto self = weak.lock())
                ((*self).*step)(fraction);
        };
    }

private:
    void _animateToFractionFromContext(const std::shared_ptr<HTIconAnimationContext>& context);
    void _animateToFractionFromPendingContexts();
    void _windowFinishedRotating();
    void _invalidateCompletions();
    void _allowRotationOnMainWindowIfNecessary(bool allow);
    std::shared_ptr<HTFolderController> innerFolderControllerIfAnimated() const;
    std::weak_ptr<HTIconAnimator> weakSelf();

    float fraction_ = 0;
    // The pose last set, and the animation that moves away from it, for the pose on screen.
    float shownFraction_ = 0;
    float animationTarget_ = 0;
    double animationBegan_ = -1;
    double animationDelay_ = 0;
    std::shared_ptr<const GWAnimationSettings> animationTiming_;
    bool startAnimationAfterRotationEnds_ = false;
    bool windowIsRotating_ = false;
    bool cleanedUp_ = false;
    std::vector<std::shared_ptr<HTIconAnimationContext>> pendedAnimationContexts_;
    // Requests whose animations run; their completions are dropped at cleanup.
    std::vector<std::weak_ptr<HTIconAnimationContext>> runningAnimationContexts_;
    std::shared_ptr<HTFolderControllerAnimationContext> animationContext_;
    mutable std::string instanceIdentifier_; // made on first use, when the object's class is known
    bool invalidated_ = false;
    bool animatesInnerFolderViews_ = false;
    std::shared_ptr<HTIconAnimationSettings> settings_;
    mutable std::shared_ptr<GWUIAnimationFactory> centralAnimationFactory_; // for the settings it was made with
    const std::shared_ptr<HTFolderController> folderController_;
    std::shared_ptr<FNNotificationObservation> rotationObservation_;
    std::weak_ptr<HTIconAnimatorDelegate> delegate_;
};
