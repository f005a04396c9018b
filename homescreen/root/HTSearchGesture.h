#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWScrollView.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FNNotificationObservation;
class HTSearchGesture;
class PWGestureRecognizer;
class PWPanGestureRecognizer;
class PWView;

// Told how far the pull-down search has come.
class HTSearchGestureObserver {
public:
    virtual ~HTSearchGestureObserver() = default;
    virtual void searchGestureChangedPercentComplete(const std::shared_ptr<HTSearchGesture>& gesture, float percent) = 0;
    virtual void searchGestureCompletedShowing(const std::shared_ptr<HTSearchGesture>&, bool) {}
    virtual void searchGestureResetAnimated(const std::shared_ptr<HTSearchGesture>&, bool) {}
};

// The hidden scroll view whose vertical offset is the pull-down's state; an upward drag never
// begins on it, and a pull it carries stops when the pages leave the screen.
class HTSearchScrollView : public PWScrollView, public PWGestureRecognizerDelegate {
public:
    using PWScrollView::PWScrollView;
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;
    void didMoveToWindow() override;
};

// The process-wide pull-down of system search over the home screen. A downward drag on the
// target view (the home screen's pages) moves a hidden scroll view from the search header's height
// (hidden) to 0 (shown); the progress is what of the header shows. A lift snaps to shown past half
// the header, else back. Observers hear every new progress and where it came to rest. Main thread.
class HTSearchGesture : public FNObject, public PWScrollViewDelegate {
public:
    static std::shared_ptr<HTSearchGesture> sharedInstance();
    // The gesture when it was made; nothing after the process's objects were dropped.
    static std::shared_ptr<HTSearchGesture> sharedInstanceIfExists();
    ~HTSearchGesture() override;

    void addObserver(const std::shared_ptr<HTSearchGestureObserver>& observer) { observers_.add(observer); }
    void removeObserver(const HTSearchGestureObserver* observer) { observers_.remove(observer); }
    std::size_t observerCount() const { return observers_.count(); }
    // A missing reason is ignored. While any reason is held (or the icons are being edited) the
    // drag does nothing.
    void setDisabledForReason(bool disabled, const std::optional<std::string>& reason);
    const std::set<std::string>& disabledReasons() const { return disabledReasons_; }
    void requireGestureRecognizerToFail(const std::shared_ptr<PWGestureRecognizer>& recognizer);

    // The view the drag is read on; the hidden scroll view lives in it.
    const std::shared_ptr<PWView>& targetView() const { return targetView_; }
    void setTargetView(const std::shared_ptr<PWView>& view);
    // The hidden scroll view takes the target's new bounds.
    void updateForRotation();

    bool isActivated() const { return activated_; }
    bool isAnimatingResetOrReveal() const { return animatingResetOrReveal_; }
    // The share of the search header that shows, 0 to 1.
    float progress() const;
    // Shows or hides search from the top edge without a finger.
    void revealAnimated(bool animated);
    void resetAnimated(bool animated);

    const std::shared_ptr<HTSearchScrollView>& scrollView();
    const std::shared_ptr<PWPanGestureRecognizer>& panGestureRecognizer();

    // PWScrollViewDelegate
    void scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>& scrollView,
                                                                  FNPoint velocity, FNPoint* target) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<PWScrollView>& scrollView) override;

private:
    std::shared_ptr<HTSearchGesture> self();
    void _setUpIfNeeded();
    void _updateScrollingEnabled();
    void _updateForScrollingEnded();
    void _updateForFinalContentOffset();
    void _displayLaunched(const std::shared_ptr<FNObject>& object);
    // The pages the drag is read on were taken off the screen (an application came in front).
    void _targetLeftWindow();
    friend class HTSearchScrollView;
    template <typename Call> void forEachObserver(Call call);

    FNWeakCollection<HTSearchGestureObserver> observers_;
    std::shared_ptr<HTSearchScrollView> scrollView_;
    bool suppressObserverCallbacks_ = false;
    std::shared_ptr<PWPanGestureRecognizer> panGestureRecognizer_;
    double lastOffset_ = 0;
    std::set<std::string> disabledReasons_;
    bool activated_ = false;
    bool dismissing_ = false;
    bool animatingResetOrReveal_ = false;
    std::shared_ptr<PWView> targetView_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource(
        "HTSearchGesture", [this](FNHoldReport& report) { report.addEach("search gesture disabled", disabledReasons_); });
};
