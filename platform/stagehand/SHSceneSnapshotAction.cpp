/*
 * Races an application's answer against a one-shot expiry timer; whichever reaches _finish first
 * takes the handler, and the loser finds none.
 */
#include "stagehand/SHSceneSnapshotAction.h"

#include "foundation/FNTimer.h"
#include "stagehand/SHSceneSettings.h"

SHSSceneSnapshotRequest SHSSceneSnapshotRequestWithSettings(const SHSceneSettings& settings)
{
    return {settings.frame(), settings.interfaceOrientation()};
}

SHSceneSnapshotAction::SHSceneSnapshotAction(std::string sceneIdentifier, std::vector<SHSSceneSnapshotRequest> requests,
                                             double expirationInterval, ResponseHandler handler)
    : sceneIdentifier_(std::move(sceneIdentifier)), requests_(std::move(requests)), expirationInterval_(expirationInterval),
      handler_(std::move(handler))
{
    // The timer holds the action only weakly; an action nobody keeps is simply gone.
    expiry_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(expirationInterval_, false, [this](FNTimer&) { _finish(-1); });
}

SHSceneSnapshotAction::~SHSceneSnapshotAction()
{
    // The timer's block captures a bare this, so it must not fire once the action is gone. The
    // handler is not called here.
    if (expiry_)
        expiry_->invalidate();
}

void SHSceneSnapshotAction::invalidate()
{
    invalidated_ = true;
    handler_ = nullptr;
    if (expiry_)
        expiry_->invalidate();
}

void SHSceneSnapshotAction::_respondWithErrorCode(int errorCode)
{
    _finish(errorCode);
}

void SHSceneSnapshotAction::_finish(int errorCode)
{
    if (expiry_)
        expiry_->invalidate();
    if (invalidated_ || !handler_)
        return;
    // Emptied before the call, so a nested answer does nothing, and the local copy survives even
    // if the handler releases the action.
    auto handler = std::move(handler_);
    handler_ = nullptr;
    handler(errorCode);
}
