#include "car/HTAurigaSceneLayoutViewController.h"

#include "car/HTAurigaSessionConfiguring.h"

#include "foundation/FNAssert.h"
#include "layout/HTLayoutState.h"

HTAurigaSceneLayoutViewController::HTAurigaSceneLayoutViewController(std::shared_ptr<SHSDisplay> display,
                                                                     std::shared_ptr<HTAurigaSessionConfiguring> configuration)
    : HTSceneLayoutViewController(std::move(display), HTLayoutState::initialLayoutState(), "HTAurigaSceneLayoutViewController"),
      configuration_(std::move(configuration))
{
    FN_PARAMETER_ASSERT(configuration_ != nullptr);
}
