/*
 * Moves the name, object and payload into a notification's constant members, and formats them for
 * descriptions.
 */
#include "foundation/FNNotification.h"

#include "foundation/FNFormat.h"

FNNotification::FNNotification(std::string name, FNObjectRef object, FNValue userInfo)
    : name_(std::move(name)), object_(std::move(object)), userInfo_(std::move(userInfo))
{
}

std::shared_ptr<FNNotification> FNNotification::notificationWithNameObjectUserInfo(std::string name,
                                                                                   FNObjectRef object,
                                                                                   FNValue userInfo)
{
    return std::make_shared<FNNotification>(std::move(name), std::move(object), std::move(userInfo));
}

// The address tells apart two notifications with equal contents; the cast gives %p a plain untyped
// pointer.
std::string FNNotification::description() const
{
    return FNFormat("<%s: %p name = %@, object = %@, userInfo = %@>", className(), static_cast<const void*>(this),
                    name_, object_, userInfo_);
}
