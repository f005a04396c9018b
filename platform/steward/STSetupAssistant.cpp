/*
 * Answers whether setup still has to run from one boolean in the assistant's preferences domain,
 * and writes that answer into a sentinel file in the temporary directory. Nothing is cached here:
 * each question asks for the domain by name again, while the sentinel keeps the answer of the
 * moment it was written.
 */
#include "steward/STSetupAssistant.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNUserDefaults.h"

bool STSetupAssistantNeedsToRun()
{
    return !FNUserDefaults::withDomain(kSTSetupAssistantDomain)->boolForKey(kSTSetupDoneKey);
}

bool STSetupAssistantRecordWasDamaged()
{
    return FNUserDefaults::withDomain(kSTSetupAssistantDomain)->fileWasDamaged();
}

std::string STSetupAssistantLaunchSentinelPath()
{
    return FNPathByAppendingComponent(FNDevice::temporaryDirectory(), "com.varnel.mauvelsteward.launch-sentinel");
}

bool STSetupAssistantPrepareLaunchSentinel()
{
    std::string error;
    // The directory may be missing, so it is made before the write. The result is not looked at
    // here: without a directory the write below fails, and that is what gets logged.
    FNFileManager::defaultManager()->createDirectoryAtPath(FNDevice::temporaryDirectory(), true);
    const FNValue sentinel = FNValue::dictionary({{"NeedsToRun", STSetupAssistantNeedsToRun()}});
    if (!FNPropertyListSerialization::writePropertyListToFile(sentinel, STSetupAssistantLaunchSentinelPath(),
                                                              FNPropertyListFormat::Binary, &error)) {
        FNLogError("Setup assistant: could not prepare the launch sentinel: %@", error);
        return false;
    }
    return true;
}
