#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class GWUIAnimationFactory;
class HTLockOverlayContext;
class HTLockScreenViewController;

// The cross-fade from the lock screen's shown overlay to the next one (either may be absent):
// the new overlay's view fades in over the lock content as the old one fades out, the content
// underlay follows the new overlay's style, the lock content itself is hidden under overlays of
// priority 5 (full-screen content), and the two contexts' activation and deactivation work runs
// inside the animation. One object per change. Main thread.
class HTLockOverlayTransition : public FNObject {
public:
    static constexpr std::uint32_t kFullScreenContentPriority = 5;

    HTLockOverlayTransition(std::shared_ptr<HTLockOverlayContext> from, std::shared_ptr<HTLockOverlayContext> to,
                            std::shared_ptr<HTLockScreenViewController> lockScreenViewController);
    static std::string underlayRequesterNameForContext(const HTLockOverlayContext* context);

    // Without a factory everything changes at once; the completion runs when the views stand.
    void performTransitionWithAnimationFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                         std::function<void()> completion);

private:
    const std::shared_ptr<HTLockOverlayContext> from_;
    const std::shared_ptr<HTLockOverlayContext> to_;
    const std::shared_ptr<HTLockScreenViewController> lockScreenVC_;
};
