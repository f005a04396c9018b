#include "core/HTPluginManager.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

std::shared_ptr<HTPluginManager>& pluginManagerShared()
{
    static std::shared_ptr<HTPluginManager> manager;
    return manager;
}

const FNProcessStateReset kResetPluginManager([] { FNProcessState::retire(std::exchange(pluginManagerShared(), nullptr)); });

} // namespace

std::shared_ptr<HTPluginManager> HTPluginManager::sharedInstance()
{
    auto& manager = pluginManagerShared();
    if (!manager)
        manager = std::make_shared<HTPluginManager>();
    return manager;
}

std::shared_ptr<const HTPluginPrincipalClass> HTPluginManager::loadPluginNamed(const std::string& fileName) const
{
    std::string name = fileName;
    std::erase(name, '/');
    const auto found = compiledIn_.find(name);
    return found == compiledIn_.end() ? nullptr : found->second;
}

void HTPluginManager::registerCompiledInPlugin(const std::string& fileName, std::shared_ptr<const HTPluginPrincipalClass> principalClass)
{
    compiledIn_[fileName] = std::move(principalClass);
}

bool HTPluginPerformBlockCatchingExceptions(const std::string& context, const HTPluginPrincipalClass& principalClass,
                                           const std::function<void()>& block)
{
    try {
        block();
        return true;
    } catch (const std::exception& exception) {
        FNLog("%s: %s raised %s", context, principalClass.name, exception.what());
    } catch (...) {
        FNLog("%s: %s raised an unknown exception", context, principalClass.name);
    }
    return false;
}
