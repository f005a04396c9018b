/*
 * Supplies the car icon model with its applications and its starting icon order. The order comes
 * from a stored property list if that holds a usable list, and from the platform otherwise; the
 * first answer is kept for the life of the object. The static setter writes or removes the same
 * file and then has the active car screen rebuild its icons.
 */
#include "car/HTAurigaIconModelApplicationDataSource.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "core/HTPlatformController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "support/SPPaths.h"

HTAurigaIconModelApplicationDataSource::HTAurigaIconModelApplicationDataSource(
    std::shared_ptr<HTAurigaSessionConfiguring> configuration)
    : configuration_(std::move(configuration))
{
    // Tests the member because the parameter has already been moved from.
    FN_PARAMETER_ASSERT(configuration_ != nullptr);
}

std::string HTAurigaIconModelApplicationDataSource::customOrderPath()
{
    return SPSharedResourcesDirectory() + "/" + kCustomOrderFile;
}

// One of the three kinds of car support is enough. Only the full-screen test depends on the
// session configuration. With no application controller yet, the list is empty and none is
// created.
std::vector<std::shared_ptr<HTApplication>> HTAurigaIconModelApplicationDataSource::allApplications()
{
    std::vector<std::shared_ptr<HTApplication>> applications;
    auto controller = HTApplicationController::sharedInstanceIfExists();
    if (!controller)
        return applications;
    for (const auto& application : controller->allApplications()) {
        if (application->supportsAurigaAudio() || application->supportsAurigaGateKeeper() ||
            application->supportsAurigaFullScreenForConfiguration(configuration_.get()))
            applications.push_back(application);
    }
    return applications;
}

FNValue HTAurigaIconModelApplicationDataSource::defaultIconState()
{
    if (defaultIconState_)
        return *defaultIconState_;
    const std::string path = customOrderPath();
    // Stays empty both for an absent file and for an unreadable one; only the second is logged.
    std::optional<FNValue> stored;
    if (FNFileManager::defaultManager()->fileExistsAtPath(path)) {
        std::string error;
        stored = FNPropertyListSerialization::propertyListWithContentsOfFile(path, nullptr, &error);
        if (!stored)
            FNLogError("The car icon order at %@ cannot be read (%@); the default car layout is used", path, error);
    }
    const FNValue order = stored ? (*stored)[kCustomOrderKey] : FNValue();
    // An empty list still counts as a custom order and does not fall back to the platform's
    // layout.
    if (order.isArray()) {
        // Only identifiers count; anything else in the list is left out.
        FNValue::Array identifiers;
        for (const FNValue& entry : *order.asArray())
            if (entry.isString())
                identifiers.push_back(entry);
        // The flat order becomes a single page: a stored [a, b] gives iconLists = [[a, b]].
        defaultIconState_ = FNValue::dictionary({{"iconLists", FNValue(FNValue::Array{FNValue(identifiers)})}});
    } else {
        if (stored)
            FNLogError("The car icon order at %@ holds no list under %@; the default car layout is used", path,
                       std::string(kCustomOrderKey));
        auto platform = HTPlatformController::sharedInstance();
        // Without a platform controller the null value is cached too, so later calls return it
        // without another try.
        defaultIconState_ = platform ? platform->defaultAurigaIconState() : FNValue();
    }
    return *defaultIconState_;
}

bool HTAurigaIconModelApplicationDataSource::setCustomIconOrder(const std::optional<std::vector<std::string>>& order)
{
    const std::string path = customOrderPath();
    auto files = FNFileManager::defaultManager();
    bool written = true;
    // An empty vector differs from no order: it writes an empty list, while nullopt removes the
    // file.
    if (order) {
        FNValue::Array identifiers;
        for (const std::string& identifier : *order)
            identifiers.push_back(FNValue(identifier));
        const std::string directory = path.substr(0, path.rfind('/'));
        std::string error;
        // The directory comes first, and the write is not tried if creating it fails.
        written = files->createDirectoryAtPath(directory, true) &&
                  FNPropertyListSerialization::writePropertyListToFile(
                      FNValue::dictionary({{kCustomOrderKey, FNValue(identifiers)}}), path, FNPropertyListFormat::Binary, &error);
        if (!written)
            FNLogError("The car icon order cannot be written to %@ (%@)", path, error);
    } else if (files->fileExistsAtPath(path)) {
        written = files->removeItemAtPath(path);
        if (!written)
            FNLogError("The car icon order at %@ cannot be removed", path);
    }
    auto manager = HTAurigaScreenManager::sharedInstance();
    auto active = manager ? manager->activeScreenController() : nullptr;
    if (written && active && active->iconController())
        active->iconController()->rebuildIconsAndLayout();
    return written;
}
