#include "applications/HTApplicationController.h"

#include "applications/HTApplication.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"

#include <algorithm>

namespace {

bool clearSystemAppSnapshots = false;
bool clearAllLegacySnapshots = false;

std::mutex sharedMutex;
std::shared_ptr<HTApplicationController> sharedController;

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
        auto application = std::make_shared<HTApplication>(*identifier, std::string());
        applications_.push_back(application);
        byIdentifier_.emplace(*identifier, application);
    }
}

std::shared_ptr<HTApplicationController> HTApplicationController::sharedInstance()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedController)
        sharedController = std::make_shared<HTApplicationController>();
    return sharedController;
}

std::shared_ptr<HTApplicationController> HTApplicationController::sharedInstanceIfExists()
{
    std::lock_guard lock(sharedMutex);
    return sharedController;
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

std::shared_ptr<HTApplication> HTApplicationController::applicationWithPid(std::int32_t pid) const
{
    std::lock_guard lock(mutex_);
    auto found = runningByPid_.find(pid);
    return found == runningByPid_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<HTApplication>> HTApplicationController::runningApplications() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<HTApplication>> running;
    for (const auto& [pid, application] : runningByPid_)
        running.push_back(application);
    return running;
}

void HTApplicationController::_applicationProcessDidLaunch(const std::shared_ptr<HTApplication>& application,
                                                           std::int32_t pid)
{
    FN_PARAMETER_ASSERT(application != nullptr);
    FN_PARAMETER_ASSERT(pid > 0);
    std::lock_guard lock(mutex_);
    std::erase_if(runningByPid_, [&](const auto& entry) { return entry.second == application; });
    // A process id is reused only after its process ended; one still listed was missed.
    if (auto previous = runningByPid_.find(pid); previous != runningByPid_.end())
        previous->second->_setPid(-1);
    runningByPid_[pid] = application;
    application->_setPid(pid);
}

void HTApplicationController::_applicationProcessDidExit(const std::shared_ptr<HTApplication>& application)
{
    FN_PARAMETER_ASSERT(application != nullptr);
    std::lock_guard lock(mutex_);
    std::erase_if(runningByPid_, [&](const auto& entry) { return entry.second == application; });
    application->_setPid(-1);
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
