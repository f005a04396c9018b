#include "core/HTNotifications.h"

#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"

namespace {

long significantAnimationCount = 0;

void post(const char* name)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name);
}

} // namespace

bool HTIsSignificantAnimationInProgress()
{
    return significantAnimationCount > 0;
}

void HTNoteSignificantAnimationWillBegin()
{
    if (significantAnimationCount++ == 0)
        post(HTSignificantAnimationWillBeginNotification);
}

void HTNoteSignificantAnimationDidEnd()
{
    FN_ASSERT(significantAnimationCount != 0, "__SignificantAnimationCount != 0");
    if (--significantAnimationCount == 0)
        post(HTSignificantAnimationDidEndNotification);
}

void HTPostLumenWillAppear()
{
    post(HTLumenWillAppearNotification);
}

void HTPostLumenWillDismiss()
{
    post(HTLumenWillDismissNotification);
}
