#pragma once

#include "layout/HTLayoutState.h"

#include <memory>

// The car display's layout: its elements, always in portrait, the only orientation a car screen
// has.
class HTAurigaLayoutState : public HTLayoutState {
public:
    // No elements, portrait.
    static std::shared_ptr<HTAurigaLayoutState> initialLayoutState();
    // A landscape orientation is a programming error.
    static std::shared_ptr<HTAurigaLayoutState> _withElementsInterfaceOrientation(Elements elements, int orientation);

    int _defaultOrientation() const override { return 1; }
    std::shared_ptr<HTLayoutState> _stateWithElementsInterfaceOrientation(Elements elements, int orientation) const override;

protected:
    HTAurigaLayoutState(Elements elements, int orientation);
};
