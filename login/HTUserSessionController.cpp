#include "login/HTUserSessionController.h"

#include "core/HTShellCoreNeighbours.h"
#include "foundation/FNLog.h"
#include "deviceproperties/DQDeviceProperties.h"

HTUserSessionController::HTUserSessionController()
{
    const FNValue sessions = DQCopyDeviceDescription()["UserSessions"];
    if (!sessions.isNull() && !sessions.isDictionary())
        FNLog("Ignoring the device's user sessions: not a dictionary");
    multiUser_ = sessions["MultiUser"].boolValue();
    loginSession_ = multiUser_ && sessions["LoginSession"].boolValue();
    user_ = std::make_shared<HTUserSessionUser>(loginSession_ ? "login" : sessions["User"].stringValue("owner"),
                                                loginSession_);
}

void HTUserSessionController::disableCurrentUser()
{
    FNLog("Forcing logout: disabling the current user");
    HTNeighbourTell("userManager.disableCurrentUser");
}
