#pragma once

#include "core/HTSecureWindow.h"

#include <memory>

class HTSceneLayoutViewController;
class _HTSceneLayoutCoordinateSpace;

// The window of a display's scene layout: it holds the layout controller and lets touches that
// hit no element view through to the windows below.
class HTSceneLayoutWindow : public HTSecureWindow {
public:
    // Without a layout strategy, the shell windows' default one places it.
    HTSceneLayoutWindow(std::shared_ptr<PWScreen> screen, std::string debugName,
                        std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy = nullptr, std::shared_ptr<SHScene> scene = nullptr);
    // Named "HTSceneLayoutWindow-<display type name>", clear, not opaque, at the normal level,
    // hidden until the layout has visible elements.
    static std::shared_ptr<HTSceneLayoutWindow> windowWithLayoutController(
        const std::shared_ptr<HTSceneLayoutViewController>& controller, std::shared_ptr<PWScreen> screen = nullptr,
        std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy = nullptr, std::shared_ptr<SHScene> scene = nullptr);

    // The root layout controller's space in the layout's orientation; nothing without one.
    std::shared_ptr<_HTSceneLayoutCoordinateSpace> layoutCoordinateSpace() const;
    static bool ht_autorotates() { return false; }

    // PWView: the window itself is never the answer.
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;
};
