/*
 * Keeps the switcher's recent applications in two orders: one where a non-primary role yields to a
 * primary application in front, and a command-tab order that is strictly latest first. The factory
 * loads the stored list, pairs it with roles, saves it back and only then listens for activations.
 * From there an activation is turned into a display item and a role, moved to the front, saved and
 * announced. Roles live in a map beside the lists, keyed by item equality, and are pruned whenever
 * entries leave the main list.
 */
#include "switcher/HTAppSwitcherModel.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "applications/HTWebApplication.h"
#include "core/HTDefaults.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTBookmarkIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTIconSupport.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaximumRecents = 100;
// Bounds the icon requests made at start-up; entries further back get theirs requested when they
// are next brought to the front.
constexpr std::size_t kWarmedIcons = 15;

}

// Hashes the item itself rather than its pointer, so a new object made for an application on a
// later activation still finds the role stored under the earlier object. Items that compare equal
// must hash equally, and a null item must never be used as a key.
std::size_t HTAppSwitcherModel::ItemHash::operator()(const std::shared_ptr<HTDisplayItem>& item) const
{
    return item->hash();
}

bool HTAppSwitcherModel::ItemEqual::operator()(const std::shared_ptr<HTDisplayItem>& a,
                                               const std::shared_ptr<HTDisplayItem>& b) const
{
    return a->isEqual(b.get());
}

std::shared_ptr<HTAppSwitcherModel> HTAppSwitcherModel::sharedInstance()
{
    static FNProcessWide<HTAppSwitcherModel> shared([] {
        return withUserDefaultsAndIconController(HTDefaults::localDefaults()->appSwitcherDefaults(),
                                                 HTIconController::sharedInstance());
    });
    return shared.get();
}

// Only stores its collaborators. Loading and observing need a shared owner to exist, so they are
// left to withUserDefaultsAndIconController, the way to obtain a usable model.
HTAppSwitcherModel::HTAppSwitcherModel(std::shared_ptr<HTAppSwitcherDefaults> defaults,
                                       std::shared_ptr<HTIconController> iconController)
    : defaults_(std::move(defaults)), iconController_(std::move(iconController))
{
}

std::shared_ptr<HTAppSwitcherModel>
HTAppSwitcherModel::withUserDefaultsAndIconController(std::shared_ptr<HTAppSwitcherDefaults> defaults,
                                                      std::shared_ptr<HTIconController> iconController)
{
    FN_PARAMETER_ASSERT_TEXT(defaults != nullptr, "defaults");
    std::shared_ptr<HTAppSwitcherModel> model(new HTAppSwitcherModel(std::move(defaults), std::move(iconController)));
    // The order of these steps matters. Roles are matched to items by position, so the items must
    // be loaded first; the legacy list must be read before it is cleared; and loaded_ must be true
    // before the save, which otherwise returns without writing.
    model->recentDisplayItems_ = model->_recentsFromPrefs();
    // The command-tab order is not stored separately, so both lists start out the same after a
    // launch and drift apart only as non-primary items are added.
    model->recentDisplayItemsForCommandTab_ = model->recentDisplayItems_;
    model->_displayItemRolesFromPrefsForLoadedDisplayItems(model->recentDisplayItems_);
    model->loaded_ = true;
    // Written back at once, so a migrated older list and the entries of removed applications are
    // settled in the store before anything else reads it.
    model->defaults_->clearLegacyDefaults();
    model->_saveRecents();
    // The handler holds the model weakly, so the registration does not keep it alive and a
    // notification that arrives after its end does nothing.
    std::weak_ptr<HTAppSwitcherModel> weakModel = model;
    FNNotificationCenter::defaultCenter()->addObserverForName(
        weakModel, HTApplicationActivationStateDidChange, nullptr, nullptr,
        [weakModel](const std::shared_ptr<FNNotification>& notification) {
            if (auto self = weakModel.lock())
                self->_appActivationStateDidChange(notification);
        });
    model->_warmUpRecentIcons();
    return model;
}

HTAppSwitcherModel::~HTAppSwitcherModel()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

void HTAppSwitcherModel::_removeFromLists(const std::shared_ptr<HTDisplayItem>& item)
{
    // Iterates over pointers so that the members themselves are edited, not copies. Matching is by
    // isEqual, so a different object standing for the same application is removed too.
    for (auto* list : {&recentDisplayItems_, &recentDisplayItemsForCommandTab_})
        std::erase_if(*list, [&](const auto& entry) { return entry->isEqual(item.get()); });
}

bool HTAppSwitcherModel::_isInFrontOfBothLists(const std::shared_ptr<HTDisplayItem>& item) const
{
    return !recentDisplayItems_.empty() && recentDisplayItems_.front()->isEqual(item.get()) &&
           !recentDisplayItemsForCommandTab_.empty() && recentDisplayItemsForCommandTab_.front()->isEqual(item.get());
}

void HTAppSwitcherModel::addToFrontRole(const std::shared_ptr<HTDisplayItem>& item, int role)
{
    FN_ASSERT(item && (item->type() == HTDisplayItemTypeApp || item->type() == HTDisplayItemTypeWebApp),
              "Only Apps may be added to app switcher model");
    // The primary application in front of both lists, brought to the front again, changes neither
    // the lists nor the store (each activation of the front application comes here), so nobody is
    // told of a change and its icon is not asked for again.
    const auto known = displayItemsToRoles_.find(item);
    // The end check must come before known->second is read. An item in front of both lists still
    // counts as a change if its stored role differs, for example when a side application becomes
    // primary, because the new role has to be saved.
    const bool changes = role != HTLayoutRolePrimary || known == displayItemsToRoles_.end() || known->second != role ||
                         !_isInFrontOfBothLists(item);
    if (!changes)
        return;
    _moveToFrontRole(item, role);
    _warmUpIconForDisplayItem(item);
    // Announced after the lists and the store are updated, so an observer that reads the model
    // sees the new order.
    _postChange();
}

void HTAppSwitcherModel::_moveToFrontRole(const std::shared_ptr<HTDisplayItem>& item, int role)
{
    // Removing first prevents duplicates and makes the front test below look at another
    // application. With recents [A primary, B side], adding C as side gives [A, C, B], while the
    // command-tab list becomes [C, A, B].
    _removeFromLists(item);
    std::size_t index = 0;
    if (role != HTLayoutRolePrimary && !recentDisplayItems_.empty() &&
        _roleForDisplayItem(recentDisplayItems_.front()) == HTLayoutRolePrimary)
        index = 1;
    recentDisplayItems_.insert(recentDisplayItems_.begin() + std::ptrdiff_t(index), item);
    recentDisplayItemsForCommandTab_.insert(recentDisplayItemsForCommandTab_.begin(), item);
    // Must be set before _saveRecents, which reads the role back from the map to write it.
    displayItemsToRoles_[item] = role;
    // The new item sits at index 0 or 1, so the cut takes only the oldest entries: at 101 the last
    // one goes.
    if (recentDisplayItems_.size() > kMaximumRecents) {
        recentDisplayItems_.resize(kMaximumRecents);
        if (recentDisplayItemsForCommandTab_.size() > kMaximumRecents)
            recentDisplayItemsForCommandTab_.resize(kMaximumRecents);
        // Without this the roles of the entries just cut would stay in the map.
        _pruneRoles();
    }
    _saveRecents();
}

void HTAppSwitcherModel::remove(const std::shared_ptr<HTDisplayItem>& item)
{
    // Removing an unknown or null item is a quiet no-op: nothing is saved and nobody is notified.
    if (!item || std::none_of(recentDisplayItems_.begin(), recentDisplayItems_.end(),
                              [&](const auto& entry) { return entry->isEqual(item.get()); }))
        return;
    _removeFromLists(item);
    _pruneRoles();
    _saveRecents();
    _postChange();
}

void HTAppSwitcherModel::_postChange()
{
    // shared_from_this requires that a shared_ptr already owns the model, which the factory
    // guarantees.
    FNNotificationCenter::defaultCenter()->postNotificationName(HTAppSwitcherModelDidChangeNotification,
                                                                shared_from_this());
}

int HTAppSwitcherModel::_roleForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    auto found = displayItemsToRoles_.find(item);
    // An item with no recorded role counts as primary here, whereas displayItemsForAppsOfRoles
    // leaves such an item out.
    return found == displayItemsToRoles_.end() ? HTLayoutRolePrimary : found->second;
}

std::vector<std::shared_ptr<HTDisplayItem>> HTAppSwitcherModel::mainSwitcherDisplayItems() const
{
    // Entries in other roles stay in the recents and in the store; they are only filtered out of
    // this result.
    return displayItemsForAppsOfRoles({HTLayoutRolePrimary, HTLayoutRoleSide});
}

std::vector<std::shared_ptr<HTDisplayItem>> HTAppSwitcherModel::displayItemsForAppsOfRoles(const std::set<int>& roles) const
{
    std::vector<std::shared_ptr<HTDisplayItem>> items;
    for (const auto& item : recentDisplayItems_)
        if (auto found = displayItemsToRoles_.find(item); found != displayItemsToRoles_.end() && roles.count(found->second))
            items.push_back(item);
    return items;
}

void HTAppSwitcherModel::_appActivationStateDidChange(const std::shared_ptr<FNNotification>& notification)
{
    // Other state changes arrive through the same notification, so anything that is not an
    // activating application is ignored.
    auto application = notification->object() ? std::dynamic_pointer_cast<HTApplication>(notification->object()) : nullptr;
    if (!application || !application->isActivating())
        return;
    // A local copy of the pointer, even when it is the front entry: _removeFromLists erases that
    // entry while the item is still in use.
    std::shared_ptr<HTDisplayItem> item;
    // Tested before the plain application case, since a web application is an HTApplication too.
    // It is recorded under its bookmark icon's leaf identifier, and without one it is not recorded
    // at all.
    if (auto webApplication = std::dynamic_pointer_cast<HTWebApplication>(application)) {
        auto leaf = webApplication->bookmarkIcon() ? webApplication->bookmarkIcon()->leafIdentifier() : std::nullopt;
        if (!leaf || leaf->empty())
            return;
        item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeWebApp, *leaf);
    } else if (!recentDisplayItems_.empty() && recentDisplayItems_.front()->type() == HTDisplayItemTypeApp &&
               recentDisplayItems_.front()->displayIdentifier() == application->bundleIdentifier()) {
        // The front entry again (every activation of the front application): no new item for it.
        item = recentDisplayItems_.front();
    } else {
        item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, application->bundleIdentifier());
    }
    // Stays primary when there is no scene manager, layout controller or layout state, or when the
    // layout has no element for the item.
    int role = HTLayoutRolePrimary;
    if (auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager())
        if (auto layout = manager->layoutController(); layout && layout->layoutState())
            if (auto element = layout->layoutState()->elementWithIdentifier(item->displayIdentifier()))
                role = element->layoutRole();
    // The switcher holds the applications it shows in roles of its own while it is up; one that
    // activates under it (an alert over it going away) stands for the role it has beneath, or it
    // would drop out of the switcher's list while it stays in front.
    if (role == HTLayoutRoleExternallyManagedPrimary)
        role = HTLayoutRolePrimary;
    else if (role == HTLayoutRoleExternallyManagedSide)
        role = HTLayoutRoleSide;
    addToFrontRole(item, role);
}

bool HTAppSwitcherModel::_hasWebApplicationForWebClip(const std::string& identifier) const
{
    // With no icon controller or icon model no web clip can be matched, so loading keeps no web
    // applications.
    if (!iconController_)
        return false;
    auto icon = iconController_->model() ? iconController_->model()->bookmarkIconForWebClipIdentifier(identifier) : nullptr;
    return icon && icon->matchedWebApplication();
}

std::vector<std::shared_ptr<HTDisplayItem>> HTAppSwitcherModel::_recentsFromPrefs() const
{
    const FNValue stored = defaults_->recentDisplayItems();
    // Falls back to the older list only when the current one is absent, not an array or empty. A
    // list whose entries are all rejected below yields an empty result, not the older list.
    if (!stored.isArray() || stored.count() == 0)
        return _recentsFromLegacyPrefs();
    auto applications = HTApplicationController::sharedInstance();
    std::vector<std::shared_ptr<HTDisplayItem>> items;
    for (const FNValue& entry : *stored.asArray()) {
        // Each entry has the [type, identifier] form that _saveRecents writes; one of another
        // shape is skipped without giving up the rest.
        if (!entry.isArray() || entry.count() != 2)
            continue;
        auto type = entry[0].asString();
        auto identifier = entry[1].asString();
        if (!type || !identifier || identifier->empty())
            continue;
        const std::string name(*identifier);
        const bool keep = (*type == HTDisplayItemTypeApp && applications->applicationWithBundleIdentifier(name)) ||
                          (*type == HTDisplayItemTypeWebApp && _hasWebApplicationForWebClip(name));
        auto item = keep ? HTDisplayItem::displayItemWithTypeDisplayIdentifier(std::string(*type), name) : nullptr;
        // A store that names an entry twice keeps its first place only.
        if (item && std::none_of(items.begin(), items.end(), [&](const auto& known) { return known->isEqual(item.get()); }))
            items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::shared_ptr<HTDisplayItem>> HTAppSwitcherModel::_recentsFromLegacyPrefs() const
{
    std::vector<std::shared_ptr<HTDisplayItem>> items;
    const FNValue legacy = defaults_->legacyRecentApplications();
    if (!legacy.isArray())
        return items;
    auto applications = HTApplicationController::sharedInstance();
    for (const FNValue& entry : *legacy.asArray()) {
        auto text = entry.asString();
        if (!text || text->empty())
            continue;
        const std::string identifier(*text);
        std::shared_ptr<HTDisplayItem> item;
        // Older entries are bare strings with no type, so the kind is worked out: an installed
        // bundle identifier wins, then the web application prefix followed by a dash. A web item
        // is stored under the clip identifier extracted from the string, not the whole string.
        if (applications->applicationWithBundleIdentifier(identifier))
            item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, identifier);
        else if (identifier.starts_with(std::string(HTWebApplication::kWebApplicationIdentifierPrefix) + "-"))
            if (auto clip = HTWebApplication::_webClipIdentifierFromWebAppIdentifier(identifier);
                clip && !clip->empty() && _hasWebApplicationForWebClip(*clip))
                item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeWebApp, *clip);
        if (item && std::none_of(items.begin(), items.end(), [&](const auto& known) { return known->isEqual(item.get()); }))
            items.push_back(std::move(item));
    }
    return items;
}

void HTAppSwitcherModel::_displayItemRolesFromPrefsForLoadedDisplayItems(const std::vector<std::shared_ptr<HTDisplayItem>>& items)
{
    displayItemsToRoles_.clear();
    const FNValue roles = defaults_->recentDisplayItemRoles();
    // Roles carry no identifiers, only positions. If 10 roles were stored but one application is
    // gone, 9 items remain, positions can no longer be trusted, and every item starts as primary.
    const bool paired = roles.isArray() && roles.count() == items.size();
    for (std::size_t index = 0; index < items.size(); ++index) {
        int role = HTLayoutRolePrimary;
        // Only the roles a layout knows are taken from the store.
        if (paired)
            if (auto stored = roles[index].asInteger(); stored && *stored >= HTLayoutRoleUndefined && *stored <= 5)
                role = int(*stored);
        displayItemsToRoles_[items[index]] = role;
    }
}

void HTAppSwitcherModel::_pruneRoles()
{
    // Compares against the main list only, so it has to run after that list has been changed.
    std::erase_if(displayItemsToRoles_, [&](const auto& entry) {
        return std::none_of(recentDisplayItems_.begin(), recentDisplayItems_.end(),
                            [&](const auto& item) { return item->isEqual(entry.first.get()); });
    });
}

void HTAppSwitcherModel::_saveRecents()
{
    // Keeps a half-loaded list from overwriting the stored one.
    if (!loaded_)
        return;
    FNValue items = FNValue::array();
    FNValue roles = FNValue::array();
    // Both arrays are filled in the same pass, so the role at index i belongs to the item at index
    // i, as the loader expects.
    for (const auto& item : recentDisplayItems_) {
        items.append(FNValue::array({item->type(), item->displayIdentifier()}));
        roles.append(std::int64_t(_roleForDisplayItem(item)));
    }
    // Bringing the front application to the front again changes nothing stored: the store is not
    // synchronized then, so a relaunch reads and merges no file (the next change writes as before).
    if (defaults_->recentDisplayItems() == items && defaults_->recentDisplayItemRoles() == roles)
        return;
    // The store writes both durably, together, off the main thread once this turn is over: a switch
    // never waits for the disk.
    defaults_->setRecentDisplayItems(items);
    defaults_->setRecentDisplayItemRoles(roles);
}

void HTAppSwitcherModel::_warmUpRecentIcons()
{
    // With 40 recents this covers indexes 0 to 14; with 3 it covers all three.
    for (std::size_t index = 0; index < std::min(recentDisplayItems_.size(), kWarmedIcons); ++index)
        _warmUpIconForDisplayItem(recentDisplayItems_[index]);
}

void HTAppSwitcherModel::_warmUpIconForDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    if (!iconController_ || !iconController_->model())
        return;
    // The cast gives null for a missing icon or one of another kind, and then nothing is
    // requested. The request passes no completion handler, as nothing here uses the image.
    auto icon = std::dynamic_pointer_cast<HTApplicationIcon>(
        iconController_->model()->expectedIconForDisplayIdentifier(item->displayIdentifier()));
    if (icon)
        icon->asynchronouslyRequestIconImageForFormatCompletionHandler(
            icon->iconFormatForLocation(HTIconLocationSwitcherCardTitle), nullptr);
}

std::string HTAppSwitcherModel::description() const
{
    return GWDescriptionBuilder::builderWithObject(this)->appendArraySection(recentDisplayItems_, "recents").build();
}
