#pragma once

#include "foundation/FNValue.h"
#include "toolkit/PWViewController.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class FNCancellable;
class FNNotificationObservation;
class PWButton;
class PWImageView;
class PWLabel;
class PWSlider;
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

// The system's media controls: the artwork, title and artist of what plays now, a scrubber with
// the time played and left, the previous, play-pause and next buttons (play turning to pause while
// something plays) and the media volume. A tap sends its command to the now-playing application
// through the media-remote service and tells the delegate which control it was; a scrubber let go
// asks the player to jump there; the volume slider sets the media volume and follows changes made
// elsewhere except under a finger. Main thread only.
class MYUSystemMediaControlsViewController : public PWViewController {
public:
    static constexpr double kButtonSize = 44;
    static constexpr double kButtonSpacing = 72;
    static constexpr double kTitleHeight = 18;
    static constexpr double kDetailHeight = 16;
    static constexpr double kArtworkSize = 36;
    static constexpr double kScrubberRowHeight = 22;
    static constexpr double kVolumeRowHeight = 28;
    static constexpr double kTimeLabelWidth = 40;
    // The audio category the volume slider sets.
    static constexpr const char* kVolumeCategory = "Audio/Video";

    explicit MYUSystemMediaControlsViewController(long style) : style_(style) {}
    ~MYUSystemMediaControlsViewController() override;

    long style() const { return style_; }
    std::shared_ptr<MYUSystemMediaControlsDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<MYUSystemMediaControlsDelegate>& delegate) { delegate_ = delegate; }

    // The button of a control it shows; none for the others.
    std::shared_ptr<PWButton> buttonForControlType(long controlType) const;
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<PWLabel>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<PWImageView>& artworkView() const { return artworkView_; }
    const std::shared_ptr<PWSlider>& scrubber() const { return scrubber_; }
    const std::shared_ptr<PWLabel>& elapsedLabel() const { return elapsedLabel_; }
    const std::shared_ptr<PWLabel>& remainingLabel() const { return remainingLabel_; }
    const std::shared_ptr<PWSlider>& volumeSlider() const { return volumeSlider_; }
    // Whether the media service says something plays (the play button shows pause then).
    bool isPlaying() const { return playing_; }
    // Seconds played of what plays now, as the scrubber shows it.
    double elapsedTime() const;
    // What a control reports when a finger lifts on it (the framework's other controls, a volume
    // or route control among them, report types of their own the same way).
    void receiveTapOnControlType(long controlType);
    // Off (the screen dark), changes of what plays are not followed until it is on again.
    bool persistentUpdatesEnabled() const { return persistentUpdatesEnabled_; }
    void setPersistentUpdatesEnabled(bool enabled);

    // PWViewController
    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void refreshNowPlaying();
    void applyNowPlayingInfo(const FNValue& info);
    void setPlaying(bool playing);
    void updatePlayPauseGlyph();
    void updateTimes();
    void scheduleTimeUpdate();
    void scrubberDidEndTracking();
    void refreshVolume();

    const long style_;
    std::shared_ptr<PWImageView> artworkView_;
    std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<PWLabel> detailLabel_;
    std::shared_ptr<PWSlider> scrubber_;
    std::shared_ptr<PWLabel> elapsedLabel_;
    std::shared_ptr<PWLabel> remainingLabel_;
    std::shared_ptr<PWSlider> volumeSlider_;
    std::map<long, std::shared_ptr<PWButton>> buttons_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::shared_ptr<FNCancellable> pendingTimeUpdate_;
    bool persistentUpdatesEnabled_ = true;
    bool missedNowPlayingChange_ = false;
    bool playing_ = false;
    bool appeared_ = false;
    // What the last record said: seconds played at its stamp (a wall-clock date), rate, length.
    double elapsedAtStamp_ = 0;
    double stampDate_ = 0;
    double rate_ = 0;
    double duration_ = 0;
    std::weak_ptr<MYUSystemMediaControlsDelegate> delegate_;
};
