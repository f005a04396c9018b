/*
 * Keeps one process-wide map from class name to factory behind a mutex; registering fills it, and
 * instantiating looks a factory up and runs it.
 */
#include "foundation/FNClassRegistry.h"

#include <map>
#include <mutex>

namespace {

// Built on first use, like the map below, so a registration made during static initialisation
// finds both ready whatever order the files start in.
std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, FNClassRegistry::Factory>& registry()
{
    static std::map<std::string, FNClassRegistry::Factory> factories;
    return factories;
}

} // namespace

void FNClassRegistry::registerClass(const std::string& name, Factory factory)
{
    std::lock_guard lock(registryMutex());
    // A second registration under the same name replaces the first.
    registry()[name] = std::move(factory);
}

bool FNClassRegistry::hasClass(const std::string& name)
{
    std::lock_guard lock(registryMutex());
    return registry().count(name) > 0;
}

std::shared_ptr<FNObject> FNClassRegistry::instantiate(const std::string& name)
{
    // The factory is copied out and run unlocked, because a constructor that used the registry
    // would otherwise block on the mutex its own thread holds.
    Factory factory;
    {
        std::lock_guard lock(registryMutex());
        auto found = registry().find(name);
        if (found == registry().end())
            return nullptr;
        factory = found->second;
    }
    return factory();
}

std::vector<std::string> FNClassRegistry::registeredClassNames()
{
    std::lock_guard lock(registryMutex());
    std::vector<std::string> names;
    for (const auto& entry : registry())
        names.push_back(entry.first);
    return names;
}
