#include "login/HTUserSessionController.h"

#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"

HTUserSessionController::HTUserSessionController()
{
    std::string error;
    auto device = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist", nullptr, &error);
    const FNValue sessions = device ? (*device)["UserSessions"] : FNValue();
    if (!sessions.isNull() && !sessions.isDictionary())
        FNLog("Ignoring the device's user sessions: not a dictionary");
    multiUser_ = sessions["MultiUser"].boolValue();
    loginSession_ = multiUser_ && sessions["LoginSession"].boolValue();
    user_ = std::make_shared<HTUserSessionUser>(loginSession_ ? "login" : sessions["User"].stringValue("owner"),
                                                loginSession_);
}
