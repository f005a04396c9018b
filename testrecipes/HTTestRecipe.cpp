#include "testrecipes/HTTestRecipe.h"

#include "foundation/FNAssert.h"
#include "foundation/FNClassRegistry.h"

#include <map>
#include <mutex>

namespace {

std::mutex titlesMutex;

std::map<std::string, std::string>& titles()
{
    static std::map<std::string, std::string> titles;
    return titles;
}

} // namespace

void HTTestRecipe::registerRecipeClass(const std::string& className, const std::string& title,
                                       std::function<std::shared_ptr<FNObject>()> factory)
{
    FN_PARAMETER_ASSERT(!className.empty() && factory != nullptr);
    FNClassRegistry::registerClass(className, std::move(factory));
    std::lock_guard lock(titlesMutex);
    titles()[className] = title;
}

std::optional<std::string> HTTestRecipe::titleForClassName(const std::string& className)
{
    std::lock_guard lock(titlesMutex);
    auto found = titles().find(className);
    if (found == titles().end())
        return std::nullopt;
    return found->second;
}
