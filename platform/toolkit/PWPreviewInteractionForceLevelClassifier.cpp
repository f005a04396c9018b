#include "toolkit/PWPreviewInteractionForceLevelClassifier.h"

#include "toolkit/PWTouch.h"

double PWPreviewInteractionForceLevelClassifier::forceForLevel(int level)
{
    if (level <= 0)
        return 0;
    return (level == 1 ? kFirmShare : kDeepShare) * PWTouch::maximumPossibleForce();
}

int PWPreviewInteractionForceLevelClassifier::forceLevelForTouch(const PWTouch& touch) const
{
    if (respectsFiltering_ && touch._isCancelledForView())
        return 0;
    // A hair under a threshold still counts: shares of the maximum do not divide back exactly.
    const double share = touch.force() / PWTouch::maximumPossibleForce() + 1e-9;
    if (share >= kDeepShare)
        return 2;
    return share >= kFirmShare ? 1 : 0;
}
