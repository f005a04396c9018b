#include "device/HTBlueLightReductionController.h"

#include "displaycolour/BQClient.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<HTBlueLightReductionController> HTBlueLightReductionController::sharedInstance()
{
    static FNProcessWide<HTBlueLightReductionController> shared;
    return shared.get();
}

HTBlueLightReductionController::HTBlueLightReductionController()
    : client_(std::make_shared<BQClient>()), supportsBlueLightReduction_(BQClient::supportsBlueLightReduction())
{
}
