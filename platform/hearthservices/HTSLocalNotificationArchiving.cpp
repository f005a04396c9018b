/*
 * Turns a local notification into a binary property list and back, storing a class name among the
 * notification's own fields. The reader compares that name before it lets the fields build an
 * object, so both directions must use the same key and name.
 */
#include "hearthservices/HTSLocalNotificationArchiving.h"

#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "localnotifications/UESNotificationScheduler.h"

namespace {

constexpr const char* kArchivedClassKey = "$class";
constexpr const char* kLocalNotificationClass = "UESLocalNotification";

} // namespace

FNData HTSLocalNotificationArchive(const UESLocalNotification& notification)
{
    FNValue archive = notification.archivedPropertyList();
    archive.set(kArchivedClassKey, kLocalNotificationClass);
    // A failed serialization gives empty data and no error, so a caller that cares has to test for
    // emptiness.
    return FNPropertyListSerialization::dataWithPropertyList(archive, FNPropertyListFormat::Binary).value_or(FNData());
}

std::shared_ptr<UESLocalNotification> HTSLocalNotificationWhitelistedUnarchiveFromData(const FNData& data)
{
    std::string error;
    const auto archive = FNPropertyListSerialization::propertyListWithData(data, nullptr, &error);
    if (!archive) {
        FNLog("Unable to read a local notification: %@", error);
        return nullptr;
    }
    // An archive without the mark fails this comparison too, and the log line then shows (none) as
    // its class.
    if ((*archive)[kArchivedClassKey].stringValue() != kLocalNotificationClass) {
        FNLog("Refusing to read a local notification of class %@", (*archive)[kArchivedClassKey].stringValue("(none)"));
        return nullptr;
    }
    // The right class name says nothing about the fields, so this step can still give null, which
    // is returned after the log line.
    auto notification = UESLocalNotification::withArchivedPropertyList(*archive);
    if (!notification)
        FNLog("Unable to read a local notification: its fields have the wrong types");
    return notification;
}
