#pragma once

#include "workspace/HTWorkspaceTransaction.h"

#include <memory>

class HTWorkspaceEntity;

using HTAutoPiPTransitionStyle = int;
inline constexpr HTAutoPiPTransitionStyle HTAutoPiPTransitionStyleNone = 0;
inline constexpr HTAutoPiPTransitionStyle HTAutoPiPTransitionStyleFadeIn = 2;

// Decides whether an application leaving the foreground of the request's layout goes on as
// floating video, and starts it. Until picture in picture exists no leaving application has video
// to float: there is never an entity to put into picture in picture, and the transaction completes
// as soon as it begins.
class HTAutoPiPWorkspaceTransaction : public HTWorkspaceTransaction {
public:
    using HTWorkspaceTransaction::HTWorkspaceTransaction;

    std::shared_ptr<HTWorkspaceEntity> entityToPiP() const { return nullptr; }
    HTAutoPiPTransitionStyle transitionStyle() const { return HTAutoPiPTransitionStyleNone; }
};
