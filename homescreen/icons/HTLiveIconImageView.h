#pragma once

#include "controlcenter/HTControlCenterObserver.h"
#include "homescreen/icons/HTIconImageView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;

// Why a moving icon must hold still; any set cause stops the movement.
enum HTLiveIconPauseCause : std::uint32_t {
    HTLiveIconPauseCauseWindowless = 1,
    HTLiveIconPauseCauseAppLaunch = 2,
    HTLiveIconPauseCauseControlCenter = 4,
    HTLiveIconPauseCauseIconInstructed = 8,
    HTLiveIconPauseCauseScrolling = 16,
    HTLiveIconPauseCauseRecycled = 32,
    HTLiveIconPauseCauseSignificantAnimation = 64,
    HTLiveIconPauseCauseLumenActivation = 128,
};

// Posted (no object) when the application display in front changes.
inline constexpr const char* HTLiveIconActiveDisplayChanged = "HTLiveIconActiveDisplayChanged";

// The base of icon pictures that move (the clock): it keeps the causes that forbid the movement
// (off-window, under an application, control-centre transitions, significant animations, folder
// scrolling, system search) and lets a subclass start and stop it as they change. Observes the
// control centre, the active application display and, on devices that reduce effects, the
// significant animations and the scrolling of the folder it is in.
class HTLiveIconImageView : public HTIconImageView, public HTControlCenterObserver {
public:
    HTLiveIconImageView();
    explicit HTLiveIconImageView(const FNRect& frame);
    ~HTLiveIconImageView() override;

    virtual bool isAnimationAllowed() const { return pauseCauses_ == 0; }
    std::uint32_t pauseCauses() const { return pauseCauses_; }
    bool _isPausedForCause(std::uint32_t cause) const { return (pauseCauses_ & cause) == cause; }
    static std::optional<std::string> _stringForPauseCause(std::uint32_t cause);

    // Hooks: start or stop the movement; bring the picture up to date at once.
    virtual void updateAnimatingState() {}
    virtual void updateUnanimated() {}

    // The application display in front, class-wide.
    static std::optional<std::string> activeDisplayIdentifier();

    void setIconLocationAnimated(const std::shared_ptr<HTIcon>& icon, int location, bool animated) override;
    void setPaused(bool paused) override;
    void updateImageAnimated(bool animated) override;
    std::shared_ptr<PWImage> snapshot() override;
    void prepareForReuse() override;
    std::string description() const override;

    // HTControlCenterObserver
    void controlCenterWillBeginTransition() override { _addPauseCause(HTLiveIconPauseCauseControlCenter); }
    void controlCenterDidFinishTransition() override { _removePauseCause(HTLiveIconPauseCauseControlCenter); }

    // PWView
    void didMoveToWindow() override;
    void didMoveToSuperview() override;

protected:
    void _addPauseCause(std::uint32_t cause);
    void _removePauseCause(std::uint32_t cause);
    // For subclasses that hold still while system search shows.
    void observeLumenNotifications();
    void stopObservingLumenNotifications();

private:
    void finishSetup();
    void _activeDisplayChanged();
    void _willBeginScrolling(const FNObjectRef& folderView);
    void _didEndScrolling(const FNObjectRef& folderView);
    bool liesInside(const FNObjectRef& folderView) const;

    std::uint32_t pauseCauses_ = HTLiveIconPauseCauseWindowless | HTLiveIconPauseCauseRecycled;
    bool setUp_ = false;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::vector<std::shared_ptr<FNNotificationObservation>> significantAnimationObservations_;
    std::vector<std::shared_ptr<FNNotificationObservation>> scrollingObservations_;
    std::vector<std::shared_ptr<FNNotificationObservation>> lumenObservations_;
};
