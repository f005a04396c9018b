#pragma once

#include "device/HTDateTimeOverrideObserver.h"
#include "homescreen/icons/HTLiveIconImageView.h"

#include <memory>
#include <vector>

class FNNotification;
class LYLayer;

// The hour, minute and second of a moment on the device's wall clock.
struct HTClockTimeComponents {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Calendar unit flags a tick asks for.
inline constexpr unsigned kHTClockCalendarUnitHour = 32;
inline constexpr unsigned kHTClockCalendarUnitMinute = 64;
inline constexpr unsigned kHTClockCalendarUnitSecond = 128;

// The clock application's icon: its dial with hour, minute and second hands over it, the second
// hand stepping every tenth of a second. All clock views share one timer, which runs only while
// some view may move. Observes the date-time controller (an override date freezes the hands), the
// system search, significant time changes and home-screen editing (hands move once a second then).
// Main thread only.
class HTClockApplicationIconImageView : public HTLiveIconImageView, public HTDateTimeOverrideObserver {
public:
    HTClockApplicationIconImageView();
    explicit HTClockApplicationIconImageView(const FNRect& frame);
    ~HTClockApplicationIconImageView() override;

    // The hands and dots, bottom to top: centre dot, hours, minutes, seconds, second-hand dot.
    std::shared_ptr<LYLayer> blackDot() const;
    std::shared_ptr<LYLayer> hours() const;
    std::shared_ptr<LYLayer> minutes() const;
    std::shared_ptr<LYLayer> seconds() const;
    std::shared_ptr<LYLayer> redDot() const;

    // Whether this view is among the ones the shared timer moves; whether that timer exists.
    bool isAnimating() const;
    static bool hasTickTimer();

    void _updateUnanimatedWithComponents(const HTClockTimeComponents& components);
    void _timerFiredWithComponentsFlags(const HTClockTimeComponents& components, unsigned flags);
    void _setAnimating(bool animating);
    // The shared timer's tick and the notification handlers, class-wide.
    static void _timerFired();
    static void _handleTimeChange();
    static void _iconEditingStateChanged();

    // HTLiveIconImageView
    bool isAnimationAllowed() const override;
    void updateAnimatingState() override;
    void updateUnanimated() override;
    void setIconLocationAnimated(const std::shared_ptr<HTIcon>& icon, int location, bool animated) override;
    std::shared_ptr<PWImage> contentsImage() override;
    // HTDateTimeOverrideObserver
    void controllerDidChangeOverrideDateFromDate(HTDateTimeController& controller,
                                                 const std::optional<FNDate>& previousOverrideDate) override;
    // PWView
    void layoutSubviews() override;

protected:
    std::shared_ptr<PWImage> _generateSquareContentsImage() override;

private:
    void makeHands();
    void attachHands();
    void stopObserving();

    std::shared_ptr<PWView> blackDot_;
    std::shared_ptr<PWView> hours_;
    std::shared_ptr<PWView> minutes_;
    std::shared_ptr<PWView> seconds_;
    std::shared_ptr<PWView> redDot_;
    bool observingDateTime_ = false;
};
