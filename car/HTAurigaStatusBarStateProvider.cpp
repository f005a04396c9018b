#include "car/HTAurigaStatusBarStateProvider.h"

#include "car/HTAurigaSessionConfiguring.h"
#include "foundation/FNAssert.h"

HTAurigaStatusBarStateProvider::HTAurigaStatusBarStateProvider(std::shared_ptr<HTAurigaSessionConfiguring> configuration)
    : configuration_(std::move(configuration))
{
    FN_PARAMETER_ASSERT(configuration_);
}
