#pragma once

#include "alerts/HTAlertWindow.h"
#include "car/HTAurigaNowPlayingController.h"

#include <memory>
#include <string>

// The window full-screen alerts show in on a car screen: beside the car status bar, above the
// car's applications; it swallows the car's presses and hands each back press its alert left
// to the car screen.
class HTAurigaAlertWindow : public HTAurigaBackForwardingWindow<HTAlertWindow> {
public:
    HTAurigaAlertWindow(std::shared_ptr<PWScreen> screen, std::shared_ptr<HTAlertWindowViewController> rootViewController,
                        std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy, std::string debugName,
                        std::shared_ptr<SHScene> scene);
    // Made and owned, its controller installed.
    static std::shared_ptr<HTAurigaAlertWindow>
    withScreenRootViewControllerLayoutStrategyDebugNameScene(std::shared_ptr<PWScreen> screen,
                                                             std::shared_ptr<HTAlertWindowViewController> rootViewController,
                                                             std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy,
                                                             std::string debugName, std::shared_ptr<SHScene> scene);
    static double windowLevel();
};
