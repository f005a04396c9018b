#pragma once

#include "hearthui/HTAwayViewPluginController.h"

#include <memory>

class PWLabel;

// The lock screen's now-playing plug-in, compiled into the shell under its bundle name: the
// title of what plays, above the notification list, which stays; it follows a change of track
// while it shows, and fades itself in and out as it comes and goes over a lit screen (the media
// controls travel with its fades).
class HTNowPlayingArtPluginController : public HTAwayViewPluginController {
public:
    static constexpr double kFadeDuration = 0.3;

    // Makes the plug-in findable by its bundle name; again is harmless.
    static void registerCompiledInPlugin();

    std::int32_t pluginPriority() const override { return 1; }
    int overlayStyle() const override { return 5; }
    TransitionBlock enableTransitionBlock() const override { return _fadeBlock(1); }
    TransitionBlock disableTransitionBlock() const override { return _fadeBlock(0); }

    // PWViewController
    void loadView() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }

private:
    void _updateTitle();
    TransitionBlock _fadeBlock(double alpha) const;

    std::shared_ptr<PWLabel> titleLabel_;
    bool observingNowPlaying_ = false;
};
