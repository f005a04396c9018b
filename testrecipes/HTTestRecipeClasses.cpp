#include "testrecipes/HTTestRecipe.h"

#include "testrecipes/HTAurigaAlertRecipe.h"
#include "testrecipes/HTClientAlertItemTestRecipe.h"
#include "testrecipes/HTDataProviderRecipe.h"
#include "testrecipes/HTInsecureDrawingAlertItemTestRecipe.h"
#include "testrecipes/HTLogoutProgressTestRecipe.h"
#include "testrecipes/HTMiniAlertItemTestRecipe.h"
#include "testrecipes/HTOmnibusAlertItemTestRecipe.h"
#include "testrecipes/HTPasscodeAlertRecipe.h"
#include "testrecipes/HTSIMLockPasscodeRecipe.h"
#include "testrecipes/HTSMSClass0AlertTestRecipe.h"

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
    htRegisterTestRecipe<HTPasscodeAlertRecipe>("HTPasscodeAlertRecipe");
    htRegisterTestRecipe<HTSIMLockPasscodeRecipe>("HTSIMLockPasscodeRecipe");
    htRegisterTestRecipe<HTInsecureDrawingAlertItemTestRecipe>("HTInsecureDrawingAlertItemTestRecipe");
    htRegisterTestRecipe<HTMiniAlertItemTestRecipe>("HTMiniAlertItemTestRecipe");
    htRegisterTestRecipe<HTSMSClass0AlertTestRecipe>("HTSMSClass0AlertTestRecipe");
    htRegisterTestRecipe<HTAurigaAlertRecipe>("HTAurigaAlertRecipe");
    htRegisterTestRecipe<HTLogoutProgressTestRecipe>("HTLogoutProgressTestRecipe");
    htRegisterTestRecipe<HTOmnibusAlertItemTestRecipe>("HTOmnibusAlertItemTestRecipe");
    htRegisterTestRecipe<HTClientAlertItemTestRecipe>("HTClientAlertItemTestRecipe");
}
