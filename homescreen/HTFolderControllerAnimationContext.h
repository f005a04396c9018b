#pragma once

#include "foundation/FNObject.h"

#include <memory>

class PWScreen;
class PWView;
class PWWindow;

// Where a folder controller's animations take place: the screen, the window they run in and a
// view that takes views an animation must show while they are in no window.
class HTFolderControllerAnimationContext : public FNObject {
public:
    HTFolderControllerAnimationContext(std::shared_ptr<PWScreen> screen, std::shared_ptr<PWWindow> animationWindow,
                                       std::shared_ptr<PWView> fallbackIconContainer)
        : screen_(std::move(screen)), animationWindow_(std::move(animationWindow)),
          fallbackIconContainer_(std::move(fallbackIconContainer))
    {
    }

    const std::shared_ptr<PWScreen>& screen() const { return screen_; }
    const std::shared_ptr<PWWindow>& animationWindow() const { return animationWindow_; }
    const std::shared_ptr<PWView>& fallbackIconContainer() const { return fallbackIconContainer_; }

private:
    const std::shared_ptr<PWScreen> screen_;
    const std::shared_ptr<PWWindow> animationWindow_;
    const std::shared_ptr<PWView> fallbackIconContainer_;
};
