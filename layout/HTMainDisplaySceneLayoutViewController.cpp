#include "layout/HTMainDisplaySceneLayoutViewController.h"

#include "layout/HTMainDisplayLayoutState.h"

HTMainDisplaySceneLayoutViewController::HTMainDisplaySceneLayoutViewController(std::shared_ptr<SHSDisplay> display)
    : HTSceneLayoutViewController(std::move(display), HTMainDisplayLayoutState::initialLayoutState(),
                                  "HTMainDisplaySceneLayoutViewController")
{
}
