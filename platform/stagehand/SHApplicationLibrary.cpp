#include "stagehand/SHApplicationLibrary.h"

#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLoad.h"

#include <algorithm>
#include <map>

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
    std::shared_ptr<SHApplicationLibrary> made;
    {
        std::lock_guard lock(sharedMutex);
        sharedFactory = factory;
        made = sharedLibrary;
    }
    if (made)
        made->_setInfoFactory(std::move(factory));
}

void SHApplicationLibrary::_setInfoFactory(SHApplicationInfoFactory factory)
{
    {
        std::lock_guard lock(mutex_);
        factory_ = std::move(factory);
    }
    Infos current = readInstalledApplications();
    Infos previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::exchange(applications_, current);
    }
    // Whoever holds the old information objects gets the new ones as changed.
    if (!previous.empty() || !current.empty())
        notify({}, current, {});
}

void SHApplicationLibrary::resetSharedInstanceForTesting()
{
    std::lock_guard lock(sharedMutex);
    sharedLibrary = nullptr;
}

SHApplicationLibrary::Infos SHApplicationLibrary::readInstalledApplications() const
{
    SHApplicationInfoFactory factory;
    {
        std::lock_guard lock(mutex_);
        factory = factory_;
    }
    // What every bundle shares is read once per load.
    auto shared = std::make_shared<SHApplicationLoad>();
    const auto load = [&](const std::shared_ptr<FNBundle>& bundle) -> std::shared_ptr<SHApplicationInfo> {
        if (!bundle)
            return nullptr;
        bundle->setPreferredLanguages(shared->preferredLanguages());
        std::shared_ptr<SHApplicationInfo> info = factory ? factory() : nullptr;
        if (!info)
            info = std::make_shared<SHApplicationInfo>();
        return info->loadFromBundle(bundle, shared) ? info : nullptr;
    };

    // The shell's own bundle comes first, so no other bundle can take its identifier.
    const std::shared_ptr<SHApplicationInfo> shell = load(FNBundle::bundleWithPath(FNBundle::mainBundle()->bundlePath()));
    Infos applications;
    std::map<std::string, std::size_t, std::less<>> indexByIdentifier;
    const std::string directory = FNDevice::applicationsDirectory();
    std::vector<std::string> names =
        FNFileManager::defaultManager()->contentsOfDirectoryAtPath(directory).value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (FNPathExtension(name) != "app")
            continue;
        // What is no bundle folder has no information file either, and is left out when that is read.
        auto info = load(std::make_shared<FNBundle>(FNPathByAppendingComponent(directory, name)));
        if (!info)
            continue;
        if (shell && info->bundleIdentifier() == shell->bundleIdentifier()) {
            FNLog("Application library: %@ claims the identifier %@ of the shell; it is left out", info->bundleURL(),
                  info->bundleIdentifier());
            continue;
        }
        auto [entry, inserted] = indexByIdentifier.try_emplace(info->bundleIdentifier(), applications.size());
        if (inserted) {
            applications.push_back(std::move(info));
            continue;
        }
        // A system bundle keeps its identifier against any other bundle, whichever folder comes first.
        std::shared_ptr<SHApplicationInfo>& holder = applications[entry->second];
        const bool replaces = info->type() < SHApplicationTypeUser && holder->type() == SHApplicationTypeUser;
        const std::shared_ptr<SHApplicationInfo>& impostor = replaces ? holder : info;
        FNLog("Application library: %@ has the identifier %@ of another application; it is left out",
              impostor->bundleURL(), impostor->bundleIdentifier());
        if (replaces)
            holder = std::move(info);
    }
    if (shell)
        applications.push_back(shell);
    return applications;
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
