#include "homescreen/HTIconController.h"

#include "core/HTShellCoreNeighbours.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "toolkit/PWView.h"

namespace {

// A grabbed icon lifts, and a dropped one settles, over this long.
constexpr double kGrabAnimationDuration = 0.225;
constexpr double kGrabAnimationDelay = 0.06;

} // namespace

void HTIconController::setIsEditing(bool editing)
{
    if (editing && !isEditingAllowed())
        editing = false;
    if (editing == editing_)
        return;
    editing_ = editing;
    if (auto open = openFolder(); !editing && open)
        open->setCancelable(false);
    // Down the chain to every page and icon view: they jiggle, and an application icon's lift
    // no longer taps.
    if (rootFolderController_)
        rootFolderController_->setEditingAnimated(editing, true);
    if (!editing) {
        if (grabbedIcon_ && homescreenIconViewMap_)
            if (auto view = homescreenIconViewMap_->mappedIconViewForIcon(grabbedIcon_))
                view->setIsEditingAnimated(false, true);
        setGrabbedIcon(nullptr);
        if (!hasOpenFolder() && !closingFolder_)
            compactRootIconLists();
        if (model_) {
            model_->saveIconStateIfNeeded();
            model_->clearDesiredIconState();
        }
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(HTIconEditingStateChangedNotification, nullptr, FNValue());
}

std::shared_ptr<HTIconListView> HTIconController::listViewShowingIcon(const std::shared_ptr<HTIcon>& icon) const
{
    if (!icon || !rootFolderController_)
        return nullptr;
    if (auto dock = rootFolderController_->dockListView(); dock && dock->containsIcon(icon))
        return dock;
    for (auto controller = rootFolderController_; controller; controller = controller->innerFolderController())
        if (auto list = controller->iconListViewContainingIcon(icon))
            return list;
    return nullptr;
}

void HTIconController::setGrabbedIcon(std::shared_ptr<HTIcon> icon)
{
    const std::shared_ptr<HTRootFolder> root = model_ ? model_->rootFolder() : nullptr;
    if (icon && (!root || !root->containsNodeIdentifier(icon->nodeIdentifier())))
        icon = nullptr;
    if (icon == grabbedIcon_)
        return;
    const std::shared_ptr<HTIcon> dropped = std::exchange(grabbedIcon_, icon);
    if (rootFolderController_)
        rootFolderController_->noteGrabbedIconDidChange(grabbedIcon_);
    if (dropped)
        _dropIcon(dropped);
    if (!grabbedIcon_)
        return;
    const std::shared_ptr<HTIconView> view =
        homescreenIconViewMap_ ? homescreenIconViewMap_->mappedIconViewForIcon(grabbedIcon_) : nullptr;
    if (!view || !listViewShowingIcon(grabbedIcon_)) {
        FNLogWrite(FNLogLevel::Default, "Icon isn't in an icon list");
        grabbedIcon_.reset();
        if (rootFolderController_)
            rootFolderController_->noteGrabbedIconDidChange(nullptr);
        return;
    }
    view->setAllowsJitter(false);
    view->setHighlighted(true);
    const std::weak_ptr<HTIconView> weak = view;
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(kGrabAnimationDuration, kGrabAnimationDelay, 0,
                                                                [weak] {
                                                                    if (auto lifted = weak.lock())
                                                                        lifted->setIsGrabbed(true);
                                                                },
                                                                nullptr);
}

// Nothing moves icons between lists yet, so a dropped icon settles back into the slot it left.
void HTIconController::_dropIcon(const std::shared_ptr<HTIcon>& icon)
{
    const std::shared_ptr<HTIconView> view =
        homescreenIconViewMap_ ? homescreenIconViewMap_->mappedIconViewForIcon(icon) : nullptr;
    const std::shared_ptr<HTIconListView> list = listViewShowingIcon(icon);
    if (!view) {
        _iconDropDidFinish(icon);
        return;
    }
    noteDroppedIconWillSettle(icon);
    view->setHighlighted(false);
    const std::weak_ptr<HTIconView> weakView = view;
    const std::weak_ptr<HTIconListView> weakList = list;
    const std::weak_ptr<HTIconController> weakSelf = std::static_pointer_cast<HTIconController>(shared_from_this());
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        kGrabAnimationDuration, 0, 0,
        [weakView, weakList] {
            if (auto settling = weakView.lock())
                settling->setIsGrabbed(false);
            if (auto home = weakList.lock()) {
                home->setIconsNeedLayout();
                home->layoutIconsIfNeededDomino(0, false);
            }
        },
        [weakSelf, icon](bool) {
            if (auto controller = weakSelf.lock())
                controller->_iconDropDidFinish(icon);
        });
}

void HTIconController::_iconDropDidFinish(const std::shared_ptr<HTIcon>& icon)
{
    if (homescreenIconViewMap_)
        if (auto view = homescreenIconViewMap_->mappedIconViewForIcon(icon))
            view->setAllowsJitter(true);
    noteDroppedIconDidSettle(icon);
}

void HTIconController::uninstallIconAnimate(const std::shared_ptr<HTIcon>& icon, bool animate)
{
    if (!icon)
        return;
    HTNeighbourTell(FNFormat("installer.uninstall %@ animate %d", icon->applicationBundleID().value_or(""), animate ? 1 : 0));
}
