#pragma once

#include "hearthuiservices/HTInteractionPassThroughView.h"

#include <string>

// The container of an icon-image crossfade: a view whose corner radius animates with view
// animations, so the icon's rounded corners can open up as the picture morphs.
class _HTAnimatableCorneredView : public HTInteractionPassThroughView {
public:
    using HTInteractionPassThroughView::HTInteractionPassThroughView;

    static bool _shouldAnimatePropertyWithKey(const std::string& key) { return key == "cornerRadius"; }
};
