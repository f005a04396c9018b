#include "homescreen/HTIconController.h"

#include "core/HTDefaults.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTFolderIconListView.h"
#include "homescreen/HTFolderIconView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTRootIconListView.h"
#include "homescreen/icons/HTIconAccessoryViewMap.h"
#include "homescreen/icons/HTIconLabelAccessoryViewMap.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"

#include <algorithm>

bool HTIconController::iconAllowsBadging(const std::shared_ptr<HTIcon>& icon) const
{
    if (!icon)
        return false;
    const std::optional<std::string> leaf = icon->leafIdentifier();
    if (!leaf)
        return true;
    return displayIDsWithBadgingEnabled_ && displayIDsWithBadgingEnabled_->count(*leaf);
}

std::optional<bool> HTIconController::iconViewDisplaysBadges(HTIconView& iconView)
{
    return iconAllowsBadging(iconView.icon());
}

bool HTIconController::_badgesAreEnabledForSectionInfo(const POSectionInfo& info)
{
    return (info.pushSettings() & POSectionPushSettingsBadges) != 0;
}

void HTIconController::_updateEnabledBadgesSetWithSections(const std::vector<std::shared_ptr<POSectionInfo>>& sections)
{
    std::vector<std::string> changed;
    for (const std::shared_ptr<POSectionInfo>& section : sections) {
        if (!section)
            continue;
        const std::string& identifier = section->sectionID();
        const bool held = displayIDsWithBadgingEnabled_ && displayIDsWithBadgingEnabled_->count(identifier);
        if (_badgesAreEnabledForSectionInfo(*section) && !held) {
            if (!displayIDsWithBadgingEnabled_)
                displayIDsWithBadgingEnabled_ = std::make_shared<std::set<std::string>>();
            displayIDsWithBadgingEnabled_->insert(identifier);
            changed.push_back(identifier);
        } else if (!_badgesAreEnabledForSectionInfo(*section) && held) {
            displayIDsWithBadgingEnabled_->erase(identifier);
            changed.push_back(identifier);
        }
    }
    if (displayIDsWithBadgingEnabled_ && displayIDsWithBadgingEnabled_->empty())
        displayIDsWithBadgingEnabled_.reset();
    if (changed.empty())
        return;
    for (const std::string& identifier : changed)
        if (model_)
            if (std::shared_ptr<HTLeafIcon> icon = model_->leafIconForIdentifier(identifier))
                icon->noteBadgeDidChange();
    FNValue::Array members;
    if (displayIDsWithBadgingEnabled_)
        for (const std::string& identifier : *displayIDsWithBadgingEnabled_)
            members.push_back(FNValue(identifier));
    HTDefaults::localDefaults()->notificationCenterDefaults()->setDisplayIDsWithBadgingEnabled(FNValue(std::move(members)));
}

void HTIconController::observerUpdateSectionInfo(POObserver&, const std::shared_ptr<POSectionInfo>& info)
{
    _updateEnabledBadgesSetWithSections({info});
}

void HTIconController::observerNoteServerConnectionStateChanged(POObserver& observer, bool connected)
{
    if (!connected)
        return;
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    observer.getSectionInfoWithCompletion([weak](std::vector<std::shared_ptr<POSectionInfo>> sections) {
        if (auto controller = weak.lock())
            controller->_updateEnabledBadgesSetWithSections(sections);
    });
}

void HTIconController::applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(const std::set<std::string>& visibleTags,
                                                                                      const std::set<std::string>& hiddenTags)
{
    visibleTags_ = std::make_shared<std::set<std::string>>(visibleTags);
    hiddenTags_ = std::make_shared<std::set<std::string>>(hiddenTags);
    if (model_)
        model_->setVisibilityOfIconsWithVisibleTagsHiddenTags(visibleTags, hiddenTags);
}

// The view maps' delegate.

unsigned HTIconController::viewMapMaxRecycledViewsOfClass(HTReusableViewMap& map, std::type_index)
{
    if (&map == homescreenIconViewMap_.get() || &map == HTIconLabelAccessoryViewMap::homescreenMap().get())
        return maxIconViewsInHierarchy_;
    if (&map == HTIconAccessoryViewMap::homescreenMap().get()) {
        static const unsigned badges = unsigned(HTDockIconListView::maxIcons() + HTRootIconListView::maxIcons());
        return badges;
    }
    return 0;
}

std::shared_ptr<HTWindow> HTIconController::windowForRecycledViewsInViewMap(HTReusableViewMap&)
{
    auto ui = HTUIController::sharedInstanceIfExists();
    return ui ? ui->window() : nullptr;
}

HTViewClass HTIconController::iconViewClassForIconLocation(HTIconViewMap&, const std::shared_ptr<HTIcon>& icon, int)
{
    if (icon && icon->hasFolderIconView())
        return HTViewClass::of<HTFolderIconView>();
    return HTViewClass::of<HTIconView>();
}

int HTIconController::viewMapLocationForIcon(HTIconViewMap&, const std::shared_ptr<HTIcon>&)
{
    return 1;
}

std::optional<std::vector<HTViewClass>> HTIconController::viewMapShouldPrepareViewsOfClasses(HTIconViewMap&)
{
    return std::vector<HTViewClass>{HTViewClass::of<HTIconView>(), HTViewClass::of<HTFolderIconView>()};
}

unsigned HTIconController::viewMapNumberOfViewsToPrepareOfClass(HTIconViewMap& map, std::type_index viewClass)
{
    const bool plainViews = viewClass == std::type_index(typeid(HTIconView));
    if (!plainViews && viewClass != std::type_index(typeid(HTFolderIconView)))
        return 0;
    std::shared_ptr<HTRootFolder> root = model_ ? model_->rootFolder() : nullptr;
    if (!root)
        return 0;
    // Plain views: what shows beside the folders, plus what the fullest folder shows on its first
    // three pages when it opens. Folder views: the folder icons themselves.
    std::size_t largestFolder = 0;
    const auto count = [&](const std::shared_ptr<HTIconListModel>& list) {
        std::size_t total = 0;
        for (const std::shared_ptr<HTIcon>& icon : list ? list->icons() : std::vector<std::shared_ptr<HTIcon>>{}) {
            const std::shared_ptr<HTFolder> folder = icon->isFolderIcon() ? icon->folder() : nullptr;
            if (!folder) {
                total += plainViews;
                continue;
            }
            total += !plainViews;
            std::size_t inFolder = 0;
            for (std::size_t page = 0; page < std::min<std::size_t>(3, folder->listCount()); ++page)
                inFolder += folder->listAtIndex(page)->numberOfIcons();
            largestFolder = std::max(largestFolder, inFolder);
        }
        return total;
    };
    const std::size_t dock = count(root->dock());
    std::vector<std::size_t> pages;
    for (const std::shared_ptr<HTIconListModel>& list : root->lists())
        pages.push_back(count(list));
    std::size_t busiest = 0;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        std::size_t around = pages[page] + (page > 0 ? pages[page - 1] : 0) + (page + 1 < pages.size() ? pages[page + 1] : 0);
        busiest = std::max(busiest, around);
    }
    const std::size_t wanted = busiest + dock + (plainViews ? largestFolder : 0);
    return unsigned(std::min<std::size_t>(wanted, viewMapMaxRecycledViewsOfClass(map, viewClass)));
}
