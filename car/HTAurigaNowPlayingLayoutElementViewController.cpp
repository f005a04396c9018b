#include "car/HTAurigaNowPlayingLayoutElementViewController.h"

#include "car/HTAurigaWorkspaceNowPlayingEntity.h"

#include "foundation/FNAssert.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutRole.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHSDisplay.h"
#include "workspace/HTWorkspaceApplication.h"

namespace {
constexpr const char* kHTAurigaNowPlayingElementClassName = "HTAurigaNowPlayingLayoutElementViewController";
}

void HTAurigaNowPlayingLayoutElementViewController::registerViewControllerClass()
{
    if (HTLayoutElementViewController::isViewControllerClassRegistered(kHTAurigaNowPlayingElementClassName))
        return;
    HTLayoutElementViewController::registerViewControllerClass(
        kHTAurigaNowPlayingElementClassName,
        [](const std::shared_ptr<SHSDisplay>& display) { return std::make_shared<HTAurigaNowPlayingLayoutElementViewController>(display); });
}

void HTAurigaNowPlayingLayoutElementViewController::configureWithEntityForElementLayoutState(
    const std::shared_ptr<HTWorkspaceEntity>& entity, const std::shared_ptr<HTLayoutElement>& element,
    const std::shared_ptr<HTLayoutState>& layoutState)
{
    FN_PARAMETER_ASSERT_TEXT(entity && isAurigaNowPlayingEntity(*entity), "[entity isAurigaNowPlayingEntity]");
    HTLayoutElementViewController::configureWithEntityForElementLayoutState(entity, element, layoutState);
    // Made once; a reuse drops it, and the next configuration makes it again.
    if (_displayLayoutElement())
        return;
    const int displayType = display() ? static_cast<int>(display()->type()) : 0;
    auto published = std::make_shared<SHDisplayLayoutElement>(displayType, HTSDisplayLayoutElementNowPlayingIdentifier,
                                                              HTSDisplayLayoutElementClassName);
    auto application = std::static_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(entity)->workspaceApplication();
    const std::string bundleIdentifier = application ? application->bundleIdentifier() : std::string();
    const HTLayoutRole role = element ? element->role() : HTLayoutRoleUndefined;
    published->updateWithBuilder([bundleIdentifier, role](SHDisplayLayoutElement& built) {
        built.setUIApplicationElement(true);
        built.setBundleIdentifier(bundleIdentifier);
        built.setLayoutRole(HTDisplayLayoutRoleForLayoutRole(role));
        built.setFillsDisplayBounds(true);
        built.setLevel(1);
    });
    _setDisplayLayoutElement(std::move(published));
}
