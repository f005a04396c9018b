#include "hearthservices/HTSAutolockTimer.h"

#include "foundation/FCNotifyCenter.h"

void HTSAutolockTimerPostExternalChangeNotification(int source)
{
    auto center = FCNotifyCenter::sharedInstance();
    center->setStateForName(kHTSAutolockTimerExternalChangeNotification, static_cast<std::uint64_t>(source));
    center->post(kHTSAutolockTimerExternalChangeNotification);
}
