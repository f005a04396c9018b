#include "workspace/HTWorkspaceDebugging.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNDate.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNLog.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "workspace/HTMainWorkspace.h"

#include <cmath>

void HTWorkspaceDumpDebugDescription()
{
    FNLog("%@", HTMainWorkspace::_instanceIfExists());
    FNLog("%@", SHWorkspaceEventQueue::sharedInstance());
    std::string text;
    for (const FNLogMessage& message : FNLogQueryAllMessages())
        text += FNFormat("%@ %@\n", message.time.iso8601String(), message.message);
    const std::string path =
        FNFormat("/tmp/workspace-%ld.log", static_cast<long>(std::floor(FNDate::now().timeIntervalSince1970())));
    std::string error;
    if (FNDataWriteToFile(FNData(text.begin(), text.end()), path, &error))
        FNLog("Workspace logs also written to file: \"%@\"", path);
    else
        FNLogError("Workspace logs not written: %@", error);
}

bool HTDeviceColorMapPolicyWantsBlackBackground()
{
    const FNValue policy = DQCopyAnswer("DeviceColorMapPolicy");
    return static_cast<std::int32_t>(policy.isNumber() ? policy.integerValue() : 0) != 1;
}
