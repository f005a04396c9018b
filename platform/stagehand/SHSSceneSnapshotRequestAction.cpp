#include "stagehand/SHSSceneSnapshotRequestAction.h"

#include "foundation/FNFormat.h"

std::string SHSSceneSnapshotContext::description() const
{
    return FNFormat("<%@: %p; scene = %@; name = %@>", className(), static_cast<const void*>(this), sceneID_, name_);
}

SHSSceneSnapshotActionResponse SHSSceneSnapshotActionResponseForErrorCode(int errorCode)
{
    return {errorCode};
}

void SHSSceneSnapshotRequestAction::sendResponse(const SHSSceneSnapshotActionResponse& response)
{
    if (!response_)
        response_ = response;
}

std::string SHSSceneSnapshotRequestAction::description() const
{
    return FNFormat("<%@: %p; type = %d; context = %@>", className(), static_cast<const void*>(this), type_, context_);
}
