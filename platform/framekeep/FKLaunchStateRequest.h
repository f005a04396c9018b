#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class SHSDisplay;

// What a launch image is asked for: the scene on its display, the size and orientation it
// launches at, how its status bar shows (0 hidden, 1 normal, 2 double height) and the URL
// scheme whose own launch image is preferred and the launch interface to draw it from (none: the
// application's default one). The natural size is the one the scene itself has, which a layout
// narrower than the reference (a side application) makes smaller.
class FKLaunchStateRequest : public FNObject {
public:
    // An independent request with the same values.
    std::shared_ptr<FKLaunchStateRequest> copy() const
    {
        auto copied = std::make_shared<FKLaunchStateRequest>();
        copied->display = display;
        copied->sceneID = sceneID;
        copied->isMainScene = isMainScene;
        copied->referenceSize = referenceSize;
        copied->naturalSize = naturalSize;
        copied->statusBarState = statusBarState;
        copied->interfaceOrientation = interfaceOrientation;
        copied->urlSchemeName = urlSchemeName;
        copied->launchInterfaceIdentifier = launchInterfaceIdentifier;
        return copied;
    }

    std::shared_ptr<SHSDisplay> display;
    std::string sceneID;
    bool isMainScene = true;
    FNSize referenceSize;
    FNSize naturalSize;
    int statusBarState = 1;
    int interfaceOrientation = 1;
    std::optional<std::string> urlSchemeName;
    std::optional<std::string> launchInterfaceIdentifier;
};
