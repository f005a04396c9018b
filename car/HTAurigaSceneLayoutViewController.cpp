#include "car/HTAurigaSceneLayoutViewController.h"

#include "car/HTAurigaSessionConfiguring.h"

#include "foundation/FNAssert.h"
#include "car/HTAurigaLayoutState.h"

HTAurigaSceneLayoutViewController::HTAurigaSceneLayoutViewController(std::shared_ptr<SHSDisplay> display,
                                                                     std::shared_ptr<HTAurigaSessionConfiguring> configuration)
    : HTSceneLayoutViewController(std::move(display), HTAurigaLayoutState::initialLayoutState(), "HTAurigaSceneLayoutViewController"),
      configuration_(std::move(configuration))
{
    FN_PARAMETER_ASSERT(configuration_ != nullptr);
}
