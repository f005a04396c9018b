#pragma once

#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>

class HTSlideToUnlockFailureRecognizerSettings;
class HTSlideToUnlockTriangleView;
class PWView;

// Recognizes a failed slide to unlock: a finger that, after touching down, leaves a horizontal
// band around its start that widens into a wedge in the reading direction, or a second finger
// when only one is allowed. It begins there, ends when the finger comes back or lifts, and fails
// when it lifts without having strayed. Its limits are the lock-screen tunables', followed as
// they change. Main thread.
class HTSlideToUnlockFailureRecognizer : public PWGestureRecognizer, public _PWSettingsKeyObserver {
public:
    HTSlideToUnlockFailureRecognizer();
    ~HTSlideToUnlockFailureRecognizer() override;

    // Where locations are measured; the recognizer's own view when none is set.
    std::shared_ptr<PWView> relativeView() const;
    void setRelativeView(const std::shared_ptr<PWView>& view) { relativeView_ = view; }
    bool allowMultiTouch() const { return allowMultiTouch_; }
    void setAllowMultiTouch(bool allow) { allowMultiTouch_ = allow; }
    bool viewDebugArea() const { return viewDebugArea_; }
    void setViewDebugArea(bool view) { viewDebugArea_ = view; }
    std::uint64_t maxAllowableVerticalOffset() const { return maxAllowableVerticalOffset_; }
    void setMaxAllowableVerticalOffset(std::uint64_t points) { maxAllowableVerticalOffset_ = points; }
    double minAllowedTopAngle() const { return minAllowedTopAngle_; }
    void setMinAllowedTopAngle(double degrees) { minAllowedTopAngle_ = degrees; }
    double maxAllowedTopAngle() const { return maxAllowedTopAngle_; }
    void setMaxAllowedTopAngle(double degrees) { maxAllowedTopAngle_ = degrees; }
    double minAllowedBottomAngle() const { return minAllowedBottomAngle_; }
    void setMinAllowedBottomAngle(double degrees) { minAllowedBottomAngle_ = degrees; }
    double maxAllowedBottomAngle() const { return maxAllowedBottomAngle_; }
    void setMaxAllowedBottomAngle(double degrees) { maxAllowedBottomAngle_ = degrees; }
    // The wedges' angles of the touch sequence under way (0 between sequences).
    double effectiveTopAngle() const { return effectiveTopAngle_; }
    double effectiveBottomAngle() const { return effectiveBottomAngle_; }
    // With the debug switch, while a sequence runs: the band and the two wedges, in the
    // relative view.
    const std::shared_ptr<PWView>& debugHorizontalView() const { return debugHorizontalView_; }
    const std::shared_ptr<HTSlideToUnlockTriangleView>& debugInclineUpView() const { return debugInclineUpView_; }
    const std::shared_ptr<HTSlideToUnlockTriangleView>& debugInclineDownView() const { return debugInclineDownView_; }
    // Only the lock screen's hint recognizers and the notification list's scrolling may hold it back.
    bool canBePreventedByGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& other) const override;

    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

protected:
    // PWGestureRecognizer
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void reset() override;

private:
    void _loadFromSettings(const HTSlideToUnlockFailureRecognizerSettings& settings);
    std::size_t _activeTouchCount() const;
    bool _isOutOfBoundsVertically(FNPoint point) const;
    bool _isOutOfBoundsForAngle(FNPoint point, double degrees) const;
    bool _isLocationOutOfBounds(FNPoint point) const;
    void _setDebugViewsVisible(bool visible);

    FNPoint startingLocation_;
    std::uint64_t maxAllowableVerticalOffset_ = 0;
    double maxAllowedTopAngle_ = 0;
    double minAllowedTopAngle_ = 0;
    double effectiveTopAngle_ = 0;
    double maxAllowedBottomAngle_ = 0;
    double minAllowedBottomAngle_ = 0;
    double effectiveBottomAngle_ = 0;
    bool tracking_ = false;
    bool allowMultiTouch_ = false;
    bool viewDebugArea_ = false;
    std::shared_ptr<HTSlideToUnlockFailureRecognizerSettings> settings_;
    std::shared_ptr<_PWSettingsKeyObserverForwarder> settingsObserver_;
    std::shared_ptr<PWView> debugHorizontalView_;
    std::shared_ptr<HTSlideToUnlockTriangleView> debugInclineUpView_;
    std::shared_ptr<HTSlideToUnlockTriangleView> debugInclineDownView_;
    std::weak_ptr<PWView> relativeView_;
};
