/*
 * Keeps an ordered list of gesture recognizers for each display and passes the display's whole
 * list to PWScreen after an addition or removal. Displays are told apart by address and are not
 * kept alive by the map, while recognizers are held until removed. The free functions answer
 * locations for a touch or recognizer, with a default point when it is null.
 */
#include "stagehand/SHSystemGestureManager.h"

#include "foundation/FNProcessState.h"
#include "stagehand/SHSDisplay.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouch.h"

#include <algorithm>

std::shared_ptr<SHSystemGestureManager> SHSystemGestureManager::sharedInstance()
{
    static FNProcessWide<SHSystemGestureManager> shared;
    return shared.get();
}

void SHSystemGestureManager::addGestureRecognizerToDisplay(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                           const std::shared_ptr<SHSDisplay>& display)
{
    if (!recognizer || !display)
        return;
    // The first recognizer for a display creates its list here.
    auto& list = recognizers_[display.get()];
    if (std::find(list.begin(), list.end(), recognizer) == list.end())
        list.push_back(recognizer);
    PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(display->displayID(), list);
}

void SHSystemGestureManager::removeGestureRecognizerFromDisplay(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                                const std::shared_ptr<SHSDisplay>& display)
{
    if (!display)
        return;
    // A display that never had a recognizer has no entry, and PWScreen is not called. Removing the
    // last recognizer passes on an empty list, which is how the screen learns that none remain.
    if (auto found = recognizers_.find(display.get()); found != recognizers_.end()) {
        std::erase(found->second, recognizer);
        PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(display->displayID(), found->second);
    }
}

std::vector<std::shared_ptr<PWGestureRecognizer>> SHSystemGestureManager::gestureRecognizersForDisplay(
    const std::shared_ptr<SHSDisplay>& display) const
{
    // A null display finds nothing, since adding refuses null. The caller gets a copy, so changing
    // it does not alter the registered list.
    const auto found = recognizers_.find(display.get());
    return found == recognizers_.end() ? std::vector<std::shared_ptr<PWGestureRecognizer>>{} : found->second;
}

FNPoint SHSystemGestureLocationForTouchInView(const std::shared_ptr<PWGestureRecognizer>&,
                                              const std::shared_ptr<PWTouch>& touch, const PWView* view)
{
    return touch ? touch->locationInView(view) : FNPoint{};
}

FNPoint SHSystemGestureLocationInView(const std::shared_ptr<PWGestureRecognizer>& recognizer, const PWView* view)
{
    return recognizer ? recognizer->locationInView(view) : FNPoint{};
}

FNPoint SHSystemGesturePreviousLocationForTouchInView(const std::shared_ptr<PWGestureRecognizer>&,
                                                      const std::shared_ptr<PWTouch>& touch, const PWView* view)
{
    return touch ? touch->previousLocationInView(view) : FNPoint{};
}
