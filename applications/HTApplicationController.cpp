#include "applications/HTApplicationController.h"

#include "applications/HTApplication.h"
#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"

namespace {

bool clearSystemAppSnapshots = false;
bool clearAllLegacySnapshots = false;

std::shared_ptr<HTApplicationController>& sharedStorage()
{
    static std::shared_ptr<HTApplicationController> controller;
    return controller;
}

} // namespace

HTApplicationController::HTApplicationController()
{
    const std::string directory = FNDevice::applicationsDirectory();
    for (const std::string& name :
         FNFileManager::defaultManager()->contentsOfDirectoryAtPath(directory).value_or(std::vector<std::string>{})) {
        if (FNPathExtension(name) != "app")
            continue;
        auto bundle = FNBundle::bundleWithPath(FNPathByAppendingComponent(directory, name));
        if (!bundle)
            continue;
        const std::optional<std::string> identifier = bundle->bundleIdentifier();
        if (!identifier || identifier->empty()) {
            FNLog("Applications: %@ has no bundle identifier; it is left out", bundle->bundlePath());
            continue;
        }
        if (byIdentifier_.contains(*identifier)) {
            FNLog("Applications: %@ has the identifier %@ of another application; it is left out",
                  bundle->bundlePath(), *identifier);
            continue;
        }
        auto application = std::make_shared<HTApplication>(bundle, *identifier);
        applications_.push_back(application);
        byIdentifier_.emplace(*identifier, application);
    }
}

std::shared_ptr<HTApplicationController> HTApplicationController::sharedInstance()
{
    auto& controller = sharedStorage();
    if (!controller)
        controller = std::make_shared<HTApplicationController>();
    return controller;
}

std::shared_ptr<HTApplicationController> HTApplicationController::sharedInstanceIfExists()
{
    return sharedStorage();
}

std::shared_ptr<HTApplication>
HTApplicationController::applicationWithBundleIdentifier(const std::string& bundleIdentifier) const
{
    auto found = byIdentifier_.find(bundleIdentifier);
    return found == byIdentifier_.end() ? nullptr : found->second;
}

std::shared_ptr<HTApplication> HTApplicationController::setupApplication() const
{
    return applicationWithBundleIdentifier(HTSetupApplicationBundleIdentifier);
}

std::vector<std::shared_ptr<HTApplication>> HTApplicationController::allApplications() const
{
    return applications_;
}

void HTApplicationController::_setClearSystemAppSnapshotsWhenLoaded(bool flag)
{
    clearSystemAppSnapshots = flag;
}

void HTApplicationController::_setClearAllLegacySnapshotsWhenLoaded(bool flag)
{
    clearAllLegacySnapshots = flag;
}

bool HTApplicationController::clearSystemAppSnapshotsWhenLoaded()
{
    return clearSystemAppSnapshots;
}

bool HTApplicationController::clearAllLegacySnapshotsWhenLoaded()
{
    return clearAllLegacySnapshots;
}
