/*
 * Keeps a nested count of running animations and posts a notification as it leaves zero and as it
 * returns there. The plain begin and end calls work on the current shell's counter, while the
 * other pair hands the counter to the caller so that the end reaches the same one.
 */
#include "core/HTNotifications.h"

#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

// How many significant animations run now. Kept with the process state, so an animation a shell
// left running when it went does not count for the next one.
struct HTSignificantAnimations {
    long count = 0;
};

namespace {

std::shared_ptr<HTSignificantAnimations> currentSignificantAnimations()
{
    static FNProcessWide<HTSignificantAnimations> animations;
    return animations.get();
}

void post(const char* name)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name);
}

} // namespace

bool HTIsSignificantAnimationInProgress()
{
    return currentSignificantAnimations()->count > 0;
}

void HTNoteSignificantAnimationWillBegin()
{
    HTNoteSignificantAnimationBegun();
}

void HTNoteSignificantAnimationDidEnd()
{
    auto animations = currentSignificantAnimations();
    FN_ASSERT(animations->count != 0, "__SignificantAnimationCount != 0");
    HTNoteSignificantAnimationEnded(animations);
}

std::shared_ptr<HTSignificantAnimations> HTNoteSignificantAnimationBegun()
{
    auto animations = currentSignificantAnimations();
    // Raised before posting, so an observer that asks already hears that an animation runs. Two
    // overlapping animations go 0, 1, 2, 1, 0 and post only at the first and last step.
    if (animations->count++ == 0)
        post(HTSignificantAnimationWillBeginNotification);
    return animations;
}

void HTNoteSignificantAnimationEnded(const std::shared_ptr<HTSignificantAnimations>& animations)
{
    FN_ASSERT(animations && animations->count != 0, "__SignificantAnimationCount != 0");
    // The count drops before the post, so observers already see the animation as over.
    if (--animations->count == 0 && animations == currentSignificantAnimations())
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
