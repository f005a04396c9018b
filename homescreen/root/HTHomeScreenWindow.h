#pragma once

#include "core/HTWindow.h"

class HTHomeScreenViewController;

// The shell's home-screen window: it makes its own home-screen view controller as root and
// follows the interface orientation when its screen rotates.
class HTHomeScreenWindow : public HTWindow {
public:
    HTHomeScreenWindow(std::shared_ptr<PWScreen> screen, std::string debugName);
    // The window makes its root view controller itself: passing one is a programming error.
    HTHomeScreenWindow(std::shared_ptr<PWScreen> screen, std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy,
                       std::string debugName, std::shared_ptr<PWViewController> rootViewController,
                       std::shared_ptr<SHScene> scene);

    static FNRect constrainFrameToScreen(const FNRect& frame) { return frame; }
    static bool ht_autorotates() { return true; }

    std::shared_ptr<HTHomeScreenViewController> homeScreenViewController() const;
};
