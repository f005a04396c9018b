#include "car/HTAurigaSceneLayoutViewController.h"

#include "car/HTAurigaLayoutState.h"
#include "car/HTAurigaSessionConfiguring.h"
#include "car/HTCarWindowLayoutStrategy.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNAssert.h"
#include "layout/HTAppContainerViewController.h"
#include "stagehand/SHSDisplay.h"
#include "workspace/HTWorkspaceEntity.h"

namespace {

// Car applications always show their live content.
constexpr int kHTAurigaLiveContentDisplayMode = 3;

} // namespace

HTAurigaSceneLayoutViewController::HTAurigaSceneLayoutViewController(std::shared_ptr<SHSDisplay> display,
                                                                     std::shared_ptr<HTAurigaSessionConfiguring> configuration)
    : HTSceneLayoutViewController(std::move(display), HTAurigaLayoutState::initialLayoutState(), "HTAurigaSceneLayoutViewController"),
      configuration_(std::move(configuration))
{
    FN_PARAMETER_ASSERT(configuration_ != nullptr);
}

void HTAurigaSceneLayoutViewController::_addLayoutElementViewControllerForLayoutElementEntity(
    const std::shared_ptr<HTLayoutElementViewController>& controller, const std::shared_ptr<HTLayoutElement>& element,
    const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    HTSceneLayoutViewController::_addLayoutElementViewControllerForLayoutElementEntity(controller, element, entity);
    if (auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(controller))
        container->setDisplayModeOptionsWithAnimationFactoryCompletion(kHTAurigaLiveContentDisplayMode, 0, nullptr, nullptr);
}

FNRect HTAurigaSceneLayoutViewController::referenceFrameForEntityInLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                                               const std::shared_ptr<HTLayoutState>& layoutState) const
{
    return _referenceFrameForApplicationIdentifierInLayoutState(entity && entity->identifier() ? *entity->identifier() : std::string(), layoutState);
}

FNRect HTAurigaSceneLayoutViewController::referenceFrameForIdentifierInLayoutState(const std::string& identifier,
                                                                                   const std::shared_ptr<HTLayoutState>& layoutState) const
{
    return _referenceFrameForApplicationIdentifierInLayoutState(identifier, layoutState);
}

FNRect HTAurigaSceneLayoutViewController::referenceBoundsForEntityInLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                                                const std::shared_ptr<HTLayoutState>& layoutState) const
{
    const FNRect frame = referenceFrameForEntityInLayoutState(entity, layoutState);
    return FNRect::make(0, 0, frame.size.width, frame.size.height);
}

FNRect HTAurigaSceneLayoutViewController::referenceBoundsForIdentifierInLayoutState(const std::string& identifier,
                                                                                    const std::shared_ptr<HTLayoutState>& layoutState) const
{
    const FNRect frame = referenceFrameForIdentifierInLayoutState(identifier, layoutState);
    return FNRect::make(0, 0, frame.size.width, frame.size.height);
}

FNRect HTAurigaSceneLayoutViewController::_referenceFrameForApplicationIdentifierInLayoutState(const std::string& identifier,
                                                                                              const std::shared_ptr<HTLayoutState>&) const
{
    FNRect frame = display() ? display()->referenceBounds() : FNRect{};
    auto screen = display() ? configuration_->screen() : nullptr;
    if (!screen)
        return frame;
    auto applications = HTApplicationController::sharedInstanceIfExists();
    auto application = applications ? applications->applicationWithBundleIdentifier(identifier) : nullptr;
    if (application && application->disablesJailForScreen(screen))
        return frame;
    const FNEdgeInsets insets = HTCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(configuration_.get());
    frame.origin.x = insets.left;
    frame.origin.y = insets.top;
    frame.size.width -= insets.left + insets.right;
    frame.size.height -= insets.top + insets.bottom;
    return frame;
}
