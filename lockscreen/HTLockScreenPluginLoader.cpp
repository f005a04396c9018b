#include "lockscreen/HTLockScreenPluginLoader.h"

#include "core/HTPluginManager.h"
#include "foundation/FNLog.h"
#include "hearthui/HTAwayViewPluginController.h"

#include <array>

namespace {

constexpr std::array<const char*, 3> kPluginLoaderBundleExtensions{"lockbundle", "serviceBundle", "bundle"};

} // namespace

std::shared_ptr<HTAwayViewPluginController> HTLockScreenPluginLoader::pluginControllerForNameActivationContext(
    const std::string& name, const FNValue& context)
{
    const auto principalClass = _principalClassFromBundleWithName(name);
    if (!_verifyPrincipalClassFromBundleWithName(principalClass.get(), name))
        return nullptr;
    auto controller = _pluginControllerFromPrincipalClass(*principalClass);
    if (controller)
        controller->setActivationContext(context);
    return controller;
}

std::shared_ptr<const HTPluginPrincipalClass> HTLockScreenPluginLoader::_principalClassFromBundleWithName(const std::string& name)
{
    // Only a bare name: the plug-in manager drops separators, which would find another bundle.
    if (name.empty() || name.find('/') != std::string::npos)
        return nullptr;
    for (const char* extension : kPluginLoaderBundleExtensions) {
        if (auto principalClass = HTPluginManager::sharedInstance()->loadPluginNamed(name + "." + extension))
            return principalClass;
    }
    return nullptr;
}

bool HTLockScreenPluginLoader::_verifyPrincipalClassFromBundleWithName(const HTPluginPrincipalClass* principalClass,
                                                                       const std::string& name)
{
    if (!principalClass) {
        FNLog("Unable to load principal class from bundle with name %s", name);
        return false;
    }
    if (!principalClass->rootViewController) {
        FNLog("Principal class does not implement +rootViewController in bundle named '%s'", name);
        return false;
    }
    return true;
}

std::shared_ptr<HTAwayViewPluginController> HTLockScreenPluginLoader::_pluginControllerFromPrincipalClass(
    const HTPluginPrincipalClass& principalClass)
{
    std::shared_ptr<FNObject> root;
    const bool ran = HTPluginPerformBlockCatchingExceptions("-[HTLockScreenPluginLoader _pluginControllerFromPrincipalClass:]",
                                                            &principalClass, nullptr, [&] { root = principalClass.rootViewController(); });
    if (!ran) {
        FNLogDebug("%s returned a nil or non-HTAwayViewPluginController +rootViewController", principalClass.name);
        return nullptr;
    }
    if (!root)
        return nullptr;
    // Anything else would be driven as a plug-in it is not.
    auto controller = std::dynamic_pointer_cast<HTAwayViewPluginController>(root);
    if (!controller)
        FNLogDebug("%s returned a nil or non-HTAwayViewPluginController +rootViewController", principalClass.name);
    return controller;
}
