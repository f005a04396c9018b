/*
 * Makes car layout states; the empty starting state and the copies asked for through the base
 * class share one factory, so both meet the constructor's orientation check.
 */
#include "car/HTAurigaLayoutState.h"

#include "foundation/FNAssert.h"

HTAurigaLayoutState::HTAurigaLayoutState(Elements elements, int orientation) : HTLayoutState(std::move(elements), orientation)
{
    // 0 and 1 pass; 2 and above fail.
    FN_ASSERT(orientation <= 1, "auriga only supports portrait");
}

std::shared_ptr<HTAurigaLayoutState> HTAurigaLayoutState::initialLayoutState()
{
    return _withElementsInterfaceOrientation({}, 1);
}

std::shared_ptr<HTAurigaLayoutState> HTAurigaLayoutState::_withElementsInterfaceOrientation(Elements elements, int orientation)
{
    // Plain new, because make_shared cannot reach the protected constructor.
    return std::shared_ptr<HTAurigaLayoutState>(new HTAurigaLayoutState(std::move(elements), orientation));
}

std::shared_ptr<HTLayoutState> HTAurigaLayoutState::_stateWithElementsInterfaceOrientation(Elements elements, int orientation) const
{
    return _withElementsInterfaceOrientation(std::move(elements), orientation);
}
