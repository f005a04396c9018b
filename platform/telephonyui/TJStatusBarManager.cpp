/*
 * Holds the shared abbreviated status bar text and announces its changes.
 */
#include "telephonyui/TJStatusBarManager.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<TJStatusBarManager> TJStatusBarManager::sharedInstance()
{
    static FNProcessWide<TJStatusBarManager> shared;
    return shared.get();
}

void TJStatusBarManager::simulateAbbreviatedStatusBarString(std::optional<std::string> text)
{
    // Setting an equal value, or none over none, posts nothing.
    if (text == abbreviated_)
        return;
    // Stored before posting, so listeners can already read the new text.
    abbreviated_ = std::move(text);
    FNNotificationCenter::defaultCenter()->postNotificationName(TJStatusBarManagerStringChangedNotification, shared_from_this());
}
