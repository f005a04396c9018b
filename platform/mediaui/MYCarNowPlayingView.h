#pragma once

#include "toolkit/PWView.h"

#include <memory>

class MYUSystemMediaControlsViewController;

// The media service's now-playing screen for a car display: what plays now and the transport
// controls, light on the dark its host lays under it, filling the view. Main thread only.
class MYCarNowPlayingView : public PWView {
public:
    static std::shared_ptr<MYCarNowPlayingView> make(const FNRect& frame);
    explicit MYCarNowPlayingView(const FNRect& frame);

    const std::shared_ptr<MYUSystemMediaControlsViewController>& controls() const { return controls_; }

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<MYUSystemMediaControlsViewController> controls_;
};
