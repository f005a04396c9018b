#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

class HTSearchGesture;

// Told how far the pull-down search has come.
class HTSearchGestureObserver {
public:
    virtual ~HTSearchGestureObserver() = default;
    virtual void searchGestureChangedPercentComplete(const std::shared_ptr<HTSearchGesture>& gesture, float percent) = 0;
    virtual void searchGestureCompletedShowing(const std::shared_ptr<HTSearchGesture>&, bool) {}
    virtual void searchGestureResetAnimated(const std::shared_ptr<HTSearchGesture>&, bool) {}
};

// The process-wide pull-down of system search over the home screen: its observers and the reasons
// it is switched off. No drag is turned into progress yet, so it is never activated and a reset
// only tells the observers.
class HTSearchGesture : public FNObject {
public:
    static std::shared_ptr<HTSearchGesture> sharedInstance();

    void addObserver(const std::shared_ptr<HTSearchGestureObserver>& observer) { observers_.add(observer); }
    void removeObserver(const HTSearchGestureObserver* observer) { observers_.remove(observer); }
    std::size_t observerCount() const { return observers_.count(); }
    // A missing reason is ignored.
    void setDisabledForReason(bool disabled, const std::optional<std::string>& reason);
    const std::set<std::string>& disabledReasons() const { return disabledReasons_; }
    bool isActivated() const { return false; }
    bool isAnimatingResetOrReveal() const { return false; }
    // Hides the pull-down; its observers hear of it first.
    void resetAnimated(bool animated);

private:
    FNWeakCollection<HTSearchGestureObserver> observers_;
    std::set<std::string> disabledReasons_;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource(
        "HTSearchGesture", [this](FNHoldReport& report) { report.addEach("search gesture disabled", disabledReasons_); });
};
