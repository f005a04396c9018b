#pragma once

#include "postwall/POBulletin.h"

#include <memory>
#include <vector>

// The width of a button a swiped notification row shows (titled actions and the full-width
// dismiss button alike): room for two lines of a short action name at 16 points.
inline constexpr double HTBulletinCellButtonWidth = 80;

// The actions a bulletin offers where little room is left (a swiped row): those of its minimal
// layout, else those of its full layout.
inline const std::vector<std::shared_ptr<POAction>>& ht_minimalSupplementaryActions(const POBulletin& bulletin)
{
    return bulletin.hasSupplementaryActionsForLayout(1) ? bulletin.supplementaryActionsForLayout(1)
                                                        : bulletin.supplementaryActionsForLayout(0);
}

// The action belongs to a lock-screen plug-in rather than to the bulletin's application.
inline bool HTBulletinIsPluginAction(const std::shared_ptr<POAction>& action)
{
    return action && action->isPluginAction();
}
