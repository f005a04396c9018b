#pragma once

#include "toolkit/PWViewController.h"

#include <map>
#include <memory>
#include <string>

class FNNotificationObservation;
class PWButton;
class PWLabel;
class MYUSystemMediaControlsViewController;

// The controls a tap can land on, as the delegate hears them.
enum MYUSystemMediaControlType : long {
    MYUSystemMediaControlTypePrevious = 1,
    MYUSystemMediaControlTypeIntervalRewind = 2,
    MYUSystemMediaControlTypePlayPause = 3,
    MYUSystemMediaControlTypeNext = 4,
    MYUSystemMediaControlTypeIntervalForward = 5,
    MYUSystemMediaControlTypeLikeBan = 6,
};

class MYUSystemMediaControlsDelegate {
public:
    virtual ~MYUSystemMediaControlsDelegate() = default;
    virtual void systemMediaControlsViewControllerDidReceiveTapOnControlType(MYUSystemMediaControlsViewController& controller,
                                                                             long controlType) = 0;
};

// The system's media controls: the title playing now and the previous, play-pause and next
// buttons. A tap sends its command to the now-playing application through the media-remote
// service and tells the delegate which control it was. Main thread only.
class MYUSystemMediaControlsViewController : public PWViewController {
public:
    static constexpr double kButtonSize = 44;
    static constexpr double kButtonSpacing = 72;
    static constexpr double kTitleHeight = 24;

    explicit MYUSystemMediaControlsViewController(long style) : style_(style) {}
    ~MYUSystemMediaControlsViewController() override;

    long style() const { return style_; }
    std::shared_ptr<MYUSystemMediaControlsDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<MYUSystemMediaControlsDelegate>& delegate) { delegate_ = delegate; }

    // The button of a control it shows; none for the others.
    std::shared_ptr<PWButton> buttonForControlType(long controlType) const;
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    // What a control reports when a finger lifts on it (the framework's other controls, a volume
    // or route control among them, report types of their own the same way).
    void receiveTapOnControlType(long controlType);
    // Off (the screen dark), changes of what plays are not followed until it is on again.
    bool persistentUpdatesEnabled() const { return persistentUpdatesEnabled_; }
    void setPersistentUpdatesEnabled(bool enabled);

    // PWViewController
    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void refreshNowPlaying();

    const long style_;
    std::shared_ptr<PWLabel> titleLabel_;
    std::map<long, std::shared_ptr<PWButton>> buttons_;
    std::shared_ptr<FNNotificationObservation> nowPlayingObservation_;
    bool persistentUpdatesEnabled_ = true;
    bool missedNowPlayingChange_ = false;
    std::weak_ptr<MYUSystemMediaControlsDelegate> delegate_;
};
