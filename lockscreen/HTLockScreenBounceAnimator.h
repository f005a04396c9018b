#pragma once

#include "foundation/FNObject.h"
#include "lockscreen/HTCoordinatedPresenting.h"
#include "toolkit/PWDynamicAnimator.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/_PWSettings.h"

#include <functional>
#include <memory>
#include <vector>

class HTBounceBehavior;
class HTBounceSettings;
class HTBouncingItem;
class PWTapGestureRecognizer;
class PWTouch;
class PWView;

// The reference frame a bounce is simulated in: the main screen's bounds.
class HTBouncingSystem : public FNObject, public _PWDynamicReferenceSystem {
public:
    explicit HTBouncingSystem(const FNRect& bounds) : bounds_(bounds) {}
    FNRect bounds() const override { return bounds_; }
    void setBounds(const FNRect& bounds) { bounds_ = bounds; }

private:
    FNRect bounds_;
};

// The tap hint of a lock-screen element the user could drag aside: a tap makes it jump and fall
// back like a dropped ball. Owns a tap on the element's view (a guest gesture under the lock
// screen's hint arbiter, through its owner) and a small simulation whose motion reaches the owner
// as a translation. Main thread only.
class HTLockScreenBounceAnimator : public FNObject,
                                   public PWDynamicAnimatorDelegate,
                                   public _PWSettingsKeyObserver,
                                   public PWGestureRecognizerDelegate {
public:
    using GestureBlock = std::function<bool(const std::shared_ptr<PWGestureRecognizer>&)>;
    using PrepareBlock = std::function<void(const std::shared_ptr<PWGestureRecognizer>&)>;
    using TranslateBlock = std::function<void(float translation)>;
    using Block = std::function<void()>;

    // Use withView: the tap and the simulation need the animator shared.
    explicit HTLockScreenBounceAnimator(std::shared_ptr<PWView> view);
    ~HTLockScreenBounceAnimator() override;
    static std::shared_ptr<HTLockScreenBounceAnimator> withView(const std::shared_ptr<PWView>& view);

    bool isAnimating() const { return isAnimating_; }
    void cancelAnimation() { _resetAnimator(); }
    bool isBounceEnabled() const { return bounceEnabled_; }
    void setBounceEnabled(bool enabled);

    void addTapExcludedView(const std::shared_ptr<PWView>& view) { tapExcludedViews_.insert(view); }
    void removeTapExcludedView(const std::shared_ptr<PWView>& view) { tapExcludedViews_.erase(view); }
    const HTViewSet& tapExcludedViews() const { return tapExcludedViews_; }
    void addTapExcludedZone(const FNRect& zone);
    void removeTapExcludedZone(const FNRect& zone);
    const std::vector<FNRect>& tapExcludedZones() const { return tapExcludedZones_; }

    // The tap alone, or nothing while the bounce is off; built when first asked and kept until
    // the tap goes.
    HTGestureSet gestures();
    void cancelGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture);
    void reenableGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture);
    const std::shared_ptr<PWTapGestureRecognizer>& tapRecognizer() const { return tapRecognizer_; }

    const std::shared_ptr<HTBounceSettings>& settings() const { return settings_; }
    void setSettings(const std::shared_ptr<HTBounceSettings>& settings);

    void setShouldBeginBlock(GestureBlock block) { shouldBeginBlock_ = std::move(block); }
    const GestureBlock& shouldBeginBlock() const { return shouldBeginBlock_; }
    void setPrepareBlock(PrepareBlock block) { prepareBlock_ = std::move(block); }
    const PrepareBlock& prepareBlock() const { return prepareBlock_; }
    void setTranslateBlock(TranslateBlock block) { translateBlock_ = std::move(block); }
    const TranslateBlock& translateBlock() const { return translateBlock_; }
    void setCanceledBlock(Block block) { canceledBlock_ = std::move(block); }
    const Block& canceledBlock() const { return canceledBlock_; }
    void setCompletedBlock(Block block) { completedBlock_ = std::move(block); }
    const Block& completedBlock() const { return completedBlock_; }

    std::shared_ptr<HTPresentingDelegate> presentingDelegate() const { return presentingDelegate_.lock(); }
    void setPresentingDelegate(const std::shared_ptr<HTPresentingDelegate>& delegate) { presentingDelegate_ = delegate; }

    bool allowTapForGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer) const;
    const std::shared_ptr<HTBounceBehavior>& behavior() const { return behavior_; }
    const std::shared_ptr<HTBouncingItem>& item() const { return item_; }

    // PWDynamicAnimatorDelegate
    void dynamicAnimatorDidPause(PWDynamicAnimator& animator) override;
    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;
    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

private:
    void _createAnimator();
    void _removeAnimator();
    void _resetAnimator();
    void _addTapRecognizer();
    void _removeTapRecognizer();
    void _handleTapGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _beginAnimating(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _updateSettings();
    bool isGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer) const;

    std::shared_ptr<PWView> view_;
    bool bounceEnabled_ = true;
    HTViewSet tapExcludedViews_;
    std::vector<FNRect> tapExcludedZones_;
    bool isAnimating_ = false;
    std::shared_ptr<HTBouncingSystem> system_;
    std::shared_ptr<PWDynamicAnimator> animator_;
    std::shared_ptr<HTBouncingItem> item_;
    std::shared_ptr<HTBounceBehavior> behavior_;
    std::shared_ptr<PWTapGestureRecognizer> tapRecognizer_;
    std::optional<HTGestureSet> gestures_;
    GestureBlock shouldBeginBlock_;
    PrepareBlock prepareBlock_;
    TranslateBlock translateBlock_;
    Block canceledBlock_;
    Block completedBlock_;
    std::shared_ptr<HTBounceSettings> settings_;
    // The tap's finger: a tap held back for another gesture's failure is recognized after its
    // finger has gone, and its place is asked then.
    std::shared_ptr<PWTouch> lastTouch_;
    std::weak_ptr<HTPresentingDelegate> presentingDelegate_;
};
