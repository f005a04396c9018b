#pragma once

#include "toolkit/PWGestureRecognizer.h"

#include <memory>

class HTSlideToUnlockFailureRecognizerSettings;
class PWView;

// Catches a swipe on the lock page that strays from the line of an unlock: a finger whose path
// leaves the allowed vertical offset, or climbs or drops more steeply than the allowed angles,
// before it has gone sideways. It begins there and ends when the finger lifts. Its limits are
// the lock-screen tunables', read when it is made. It takes no touches from its view and delays
// none. Main thread.
class HTSlideToUnlockFailureRecognizer : public PWGestureRecognizer {
public:
    HTSlideToUnlockFailureRecognizer();

    std::shared_ptr<PWView> relativeView() const { return relativeView_.lock(); }
    void setRelativeView(const std::shared_ptr<PWView>& view) { relativeView_ = view; }

protected:
    // PWGestureRecognizer
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;

private:
    bool enabled_ = true;
    double maxVerticalOffset_ = 0;
    double topAngle_ = 0;
    double bottomAngle_ = 0;
    FNPoint start_;
    std::weak_ptr<PWView> relativeView_;
};
