#pragma once

#include "foundation/FNValue.h"
#include "hearthui/HTAwayViewPluginController.h"

#include <memory>

class PWImage;
class PWImageView;
class PWLabel;

// The lock screen's now-playing plug-in, the code of its bundle ("NowPlayingArtLockScreen"): the
// artwork and title of what plays, above the notification list, which stays (a drawn placeholder
// stands in for missing or unreadable artwork); it follows a change of track while it shows, and
// fades itself in and out as it comes and goes over a lit screen (the media controls travel with
// its fades). It belongs to the lock page and slides away with it as the passcode page comes in.
class HTNowPlayingArtPluginController : public HTAwayViewPluginController {
public:
    static constexpr double kFadeDuration = 0.3;
    // The artwork's square side at most, and its distance from the top of the plug-in's view.
    static constexpr double kArtworkSide = 240;
    static constexpr double kArtworkTop = 150;
    // The title's distance below the artwork.
    static constexpr double kTitleGap = 12;
    // Artwork is another process's picture: none decodes to more pixels than this.
    static constexpr double kMaximumArtworkPixelCount = 2048.0 * 2048.0;

    std::int32_t pluginPriority() const override { return 1; }
    // On the lock page, under its list, so that it leaves with the page as the passcode comes in.
    int presentationStyle() const override { return 1; }
    int overlayStyle() const override { return 5; }
    TransitionBlock enableTransitionBlock() const override { return _fadeBlock(1); }
    TransitionBlock disableTransitionBlock() const override { return _fadeBlock(0); }

    // PWViewController
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<PWImageView>& artworkView() const { return artworkView_; }
    // True while the artwork view shows the placeholder rather than the player's picture.
    bool showsArtworkPlaceholder() const { return showsPlaceholder_; }

private:
    void _updateTitle();
    void _updateArtwork(const FNValue& info);
    static std::shared_ptr<PWImage> _artworkImage(const FNValue& info);
    static std::shared_ptr<PWImage> _placeholderImage(double side);
    TransitionBlock _fadeBlock(double alpha) const;

    std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<PWImageView> artworkView_;
    bool showsPlaceholder_ = true;
    bool observingNowPlaying_ = false;
};
