#pragma once

#include "hearthui/HTAwayViewPluginController.h"

#include <memory>

class PWLabel;

// The lock screen's now-playing plug-in, compiled into the shell under its bundle name: the
// title of what plays, above the notification list, which stays; it follows a change of track
// while it shows.
class HTNowPlayingArtPluginController : public HTAwayViewPluginController {
public:
    // Makes the plug-in findable by its bundle name; again is harmless.
    static void registerCompiledInPlugin();

    std::int32_t pluginPriority() const override { return 1; }
    int overlayStyle() const override { return 5; }

    // PWViewController
    void loadView() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }

private:
    void _updateTitle();

    std::shared_ptr<PWLabel> titleLabel_;
    bool observingNowPlaying_ = false;
};
