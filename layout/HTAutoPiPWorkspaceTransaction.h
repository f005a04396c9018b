#pragma once

#include "groundwork/GWTransaction.h"

#include <memory>

class HTWorkspaceEntity;
class HTWorkspaceTransitionRequest;

using HTAutoPiPTransitionStyle = int;
inline constexpr HTAutoPiPTransitionStyle HTAutoPiPTransitionStyleNone = 0;
inline constexpr HTAutoPiPTransitionStyle HTAutoPiPTransitionStyleFadeIn = 2;

// Decides whether an application leaving the screen goes on as floating video, and starts it.
// Until picture in picture exists no leaving application has video to float: there is never an
// entity to put into picture in picture, and the transaction ends as soon as it begins.
class HTAutoPiPWorkspaceTransaction : public GWTransaction {
public:
    explicit HTAutoPiPWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request) : request_(std::move(request)) {}

    const std::shared_ptr<HTWorkspaceTransitionRequest>& transitionRequest() const { return request_; }
    std::shared_ptr<HTWorkspaceEntity> entityToPiP() const { return nullptr; }
    HTAutoPiPTransitionStyle transitionStyle() const { return HTAutoPiPTransitionStyleNone; }

private:
    const std::shared_ptr<HTWorkspaceTransitionRequest> request_;
};
