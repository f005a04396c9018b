#include "homescreen/HTIconController.h"

#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTIconView.h"
#include "iconmodel/HTLeafIcon.h"

bool HTIconController::iconAllowsBadging(const std::shared_ptr<HTIcon>& icon) const
{
    if (!icon)
        return false;
    const std::optional<std::string> leaf = icon->leafIdentifier();
    if (!leaf)
        return true;
    return displayIDsWithBadgingEnabled_ && displayIDsWithBadgingEnabled_->count(*leaf);
}

bool HTIconController::iconViewDisplaysBadges(const std::shared_ptr<HTIconView>& iconView) const
{
    return iconView && iconAllowsBadging(iconView->icon());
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
