#include "stagehand/SHApplicationLibrary.h"

#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "stagehand/SHApplicationInfo.h"

#include <algorithm>
#include <set>

namespace {

std::mutex sharedMutex;
std::shared_ptr<SHApplicationLibrary> sharedLibrary;
SHApplicationInfoFactory sharedFactory;

const FNProcessStateReset kResetSharedLibrary([] {
    std::shared_ptr<SHApplicationLibrary> dropped;
    {
        std::lock_guard lock(sharedMutex);
        dropped.swap(sharedLibrary);
        sharedFactory = nullptr;
    }
    FNProcessState::retire(std::move(dropped));
});

} // namespace

SHApplicationLibrary::SHApplicationLibrary(SHApplicationInfoFactory factory)
    : factory_(std::move(factory)), applications_(readInstalledApplications())
{
}

std::shared_ptr<SHApplicationLibrary> SHApplicationLibrary::sharedInstance()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedLibrary)
        sharedLibrary = std::make_shared<SHApplicationLibrary>(sharedFactory);
    return sharedLibrary;
}

void SHApplicationLibrary::setSharedApplicationInfoFactory(SHApplicationInfoFactory factory)
{
    std::lock_guard lock(sharedMutex);
    sharedFactory = std::move(factory);
}

void SHApplicationLibrary::resetSharedInstanceForTesting()
{
    std::lock_guard lock(sharedMutex);
    sharedLibrary = nullptr;
}

std::shared_ptr<SHApplicationInfo> SHApplicationLibrary::makeInfo() const
{
    std::shared_ptr<SHApplicationInfo> info = factory_ ? factory_() : nullptr;
    return info ? info : std::make_shared<SHApplicationInfo>();
}

SHApplicationLibrary::Infos SHApplicationLibrary::readInstalledApplications() const
{
    Infos infos;
    std::set<std::string, std::less<>> identifiers;
    const auto load = [&](const std::shared_ptr<FNBundle>& bundle) {
        auto info = makeInfo();
        if (!bundle || !info->loadFromBundle(bundle))
            return;
        if (!identifiers.insert(info->bundleIdentifier()).second) {
            FNLog("Application library: %@ has the identifier %@ of another application; it is left out",
                  bundle->bundlePath(), info->bundleIdentifier());
            return;
        }
        infos.push_back(std::move(info));
    };
    const std::string directory = FNDevice::applicationsDirectory();
    std::vector<std::string> names =
        FNFileManager::defaultManager()->contentsOfDirectoryAtPath(directory).value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (FNPathExtension(name) == "app")
            load(FNBundle::bundleWithPath(FNPathByAppendingComponent(directory, name)));
    load(FNBundle::bundleWithPath(FNBundle::mainBundle()->bundlePath()));
    return infos;
}

std::vector<std::shared_ptr<SHApplicationInfo>> SHApplicationLibrary::allInstalledApplications() const
{
    std::lock_guard lock(mutex_);
    return applications_;
}

std::shared_ptr<SHApplicationInfo>
SHApplicationLibrary::installedApplicationWithBundleIdentifier(const std::string& bundleIdentifier) const
{
    std::lock_guard lock(mutex_);
    auto found = std::find_if(applications_.begin(), applications_.end(),
                              [&](const auto& info) { return info->bundleIdentifier() == bundleIdentifier; });
    return found == applications_.end() ? nullptr : *found;
}

void SHApplicationLibrary::addObserver(const std::shared_ptr<SHApplicationLibraryObserver>& observer)
{
    observers_.add(observer);
}

void SHApplicationLibrary::removeObserver(const SHApplicationLibraryObserver* observer)
{
    observers_.remove(observer);
}

void SHApplicationLibrary::rescan()
{
    Infos current = readInstalledApplications();
    Infos removed, modified, added;
    {
        std::lock_guard lock(mutex_);
        const auto find = [](const Infos& infos, const std::string& identifier) {
            auto found = std::find_if(infos.begin(), infos.end(),
                                      [&](const auto& info) { return info->bundleIdentifier() == identifier; });
            return found == infos.end() ? nullptr : *found;
        };
        for (const auto& previous : applications_)
            if (!find(current, previous->bundleIdentifier()))
                removed.push_back(previous);
        // An unchanged application keeps its information object.
        for (auto& info : current) {
            if (auto previous = find(applications_, info->bundleIdentifier())) {
                if (previous->isSameInstallationAs(*info))
                    info = previous;
                else
                    modified.push_back(info);
            } else {
                added.push_back(info);
            }
        }
        applications_ = std::move(current);
    }
    notify(removed, modified, added);
}

void SHApplicationLibrary::notify(const Infos& removed, const Infos& modified, const Infos& added)
{
    for (const auto& observer : observers_.allObjects()) {
        if (!removed.empty())
            observer->applicationsRemoved(removed);
        if (!modified.empty())
            observer->applicationsModified(modified);
        if (!added.empty())
            observer->applicationsAdded(added);
    }
}

void SHApplicationLibrary::uninstallApplication(const std::string& bundleIdentifier,
                                                const std::function<void(bool)>& completion)
{
    auto info = installedApplicationWithBundleIdentifier(bundleIdentifier);
    // The shell's own bundle is not the library's to remove.
    const bool removable = info && info->bundleURL() != FNBundle::mainBundle()->bundlePath();
    if (removable) {
        FNFileManager::defaultManager()->removeItemAtPath(info->bundleURL());
        rescan();
    }
    if (completion)
        completion(removable);
}

void SHApplicationLibrary::installApplicationForTesting(const std::string& folderName, const FNValue& infoDictionary)
{
    const std::string bundle = FNPathByAppendingComponent(FNDevice::applicationsDirectory(), folderName + ".app");
    FNFileManager::defaultManager()->createDirectoryAtPath(bundle, true);
    FNPropertyListSerialization::writePropertyListToFile(infoDictionary, FNPathByAppendingComponent(bundle, "Info.plist"),
                                                         FNPropertyListFormat::XML);
    rescan();
}

void SHApplicationLibrary::removeApplicationForTesting(const std::string& bundleIdentifier)
{
    if (auto info = installedApplicationWithBundleIdentifier(bundleIdentifier))
        FNFileManager::defaultManager()->removeItemAtPath(info->bundleURL());
    rescan();
}
