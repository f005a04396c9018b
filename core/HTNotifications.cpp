#include "core/HTNotifications.h"

#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

namespace {

// How many significant animations run now. Kept with the process state, so an animation a shell
// left running when it went does not count for the next one.
struct HTSignificantAnimations {
    long count = 0;
};

long& HTNotificationsSignificantAnimationCount()
{
    static FNProcessWide<HTSignificantAnimations> animations;
    return animations.get()->count;
}

void post(const char* name)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name);
}

} // namespace

bool HTIsSignificantAnimationInProgress()
{
    return HTNotificationsSignificantAnimationCount() > 0;
}

void HTNoteSignificantAnimationWillBegin()
{
    if (HTNotificationsSignificantAnimationCount()++ == 0)
        post(HTSignificantAnimationWillBeginNotification);
}

void HTNoteSignificantAnimationDidEnd()
{
    long& count = HTNotificationsSignificantAnimationCount();
    FN_ASSERT(count != 0, "__SignificantAnimationCount != 0");
    if (--count == 0)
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
