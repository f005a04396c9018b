#include "applications/HTApplicationController.h"

#include "applications/HTApplication.h"
#include "foundation/FNLog.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "workspace/HTWorkspaceHome.h"

void HTApplicationController::_updateIconControllerAndModelForLoadedApplicationsRevealPopInReloadAllIcons(
    const IdentifierSet& identifiers, bool reveal, bool popIn, bool reloadAllIcons)
{
    // The boot's own load lays the home screen out once it is made.
    if (booting_)
        return;
    const std::shared_ptr<HTIconController> icons = HTIconController::sharedInstance();
    const std::shared_ptr<HTIconModel> model = icons ? icons->model() : nullptr;
    if (!model)
        return;
    const std::shared_ptr<HTApplication> only =
        identifiers.size() == 1 ? applicationWithBundleIdentifier(*identifiers.begin()) : nullptr;
    bool reloadedAll = false;
    if (only && !reloadAllIcons) {
        model->addIconForApplication(only);
    } else {
        FNLog("Reloading and rendering all application icons.");
        model->loadAllIcons();
        // Through the controller, so a layout asked for while a folder animates or an icon is
        // dragged waits for it rather than tearing the pages down under it.
        icons->relayout();
        reloadedAll = true;
    }
    const std::shared_ptr<HTApplicationIcon> icon =
        identifiers.empty() ? nullptr : model->applicationIconForBundleIdentifier(*identifiers.begin());
    if (identifiers.size() >= 2) {
        if (!reloadedAll)
            icons->relayout();
        if (reveal && icon)
            icons->scrollToIconListContainingIconAnimate(icon, true);
        return;
    }
    if (!icon) {
        if (!reloadedAll)
            icons->relayout();
        return;
    }
    if (!reveal)
        icons->addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(icon, false, false, true);
    else if (popIn && HTWorkspaceTopApplication())
        icons->setIconToRevealRevealingPrevious(icon, true);
    else
        icons->addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(icon, false, true, true);
}
