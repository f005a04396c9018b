#include "testrecipes/HTDataProviderRecipe.h"

#include "testrecipes/HTTestDataProvider.h"

void HTDataProviderRecipe::handleVolumeIncrease()
{
    HTTestDataProvider::sharedInstance()->publish();
}

void HTDataProviderRecipe::handleVolumeDecrease()
{
    HTTestDataProvider::sharedInstance()->publish();
}
