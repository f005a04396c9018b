
#include "testrecipes/HTDataProviderRecipe.h"

#include <memory>

namespace {

template <typename Recipe> void htRegisterTestRecipe(const char* className)
{
    HTTestRecipe::registerRecipeClass(className, Recipe::title(), [] { return std::make_shared<Recipe>(); });
}

} // namespace

void HTRegisterTestRecipeClasses()
{
    htRegisterTestRecipe<HTDataProviderRecipe>("HTDataProviderRecipe");
}
