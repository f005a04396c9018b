/*
 * Keeps a set of visible identifiers in step with an icon model by folding notifications into it.
 * _visibleIdentifiersChanged hands each notification to the main queue, where update works on a
 * local set, stores it only if it differs and then posts the system-wide notice. Since update is
 * reached only through that queue, there is a single writer, and the lock is there for readers on
 * other threads. Create the service with withIconModel: the constructor alone observes nothing.
 */
#include "iconmodel/HTIconVisibilityService.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconModel.h"

#include <iterator>

namespace {

// A value that is no array, null included, counts as an empty list.
template <typename Each> void forEachElement(const FNValue& value, Each each)
{
    if (const FNValue::Array* elements = value.asArray())
        for (const FNValue& element : *elements)
            each(element);
}

} // namespace

HTIconVisibilityService::HTIconVisibilityService(std::shared_ptr<HTIconModel> iconModel) : iconModel_(std::move(iconModel)) {}

HTIconVisibilityService::~HTIconVisibilityService()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<HTIconVisibilityService> HTIconVisibilityService::withIconModel(const std::shared_ptr<HTIconModel>& iconModel)
{
    auto service = std::make_shared<HTIconVisibilityService>(iconModel);
    // Observing starts here and not in the constructor, because it needs a shared pointer to the
    // service. The blocks hold the service weakly, so they don't keep it alive.
    const std::weak_ptr<HTIconVisibilityService> weak = service;
    for (const char* name : {HTIconModelVisibilityDidChangeNotification, HTInstalledApplicationsDidChangeNotification,
                             HTIconModelDidAddIconNotification, HTIconModelWillRemoveIconNotification,
                             HTIconModelDidLayoutIconStateNotification})
        FNNotificationCenter::defaultCenter()->addObserverForName(
            service, name, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>& notification) {
                if (auto self = weak.lock())
                    self->_visibleIdentifiersChanged(notification);
            });
    // No notification means a full rebuild, which is how the set is first filled.
    service->_visibleIdentifiersChanged(nullptr);
    return service;
}

std::optional<std::set<std::string>> HTIconVisibilityService::iconStateDisplayIdentifiers() const
{
    std::lock_guard<std::mutex> lock(iconStateDisplayIdentifiersLock_);
    return iconStateDisplayIdentifiers_;
}

void HTIconVisibilityService::_visibleIdentifiersChanged(const std::shared_ptr<FNNotification>& notification)
{
    // The queued block holds the notification but not the service: if the service goes first, the
    // update is dropped.
    const std::weak_ptr<HTIconVisibilityService> weak = std::static_pointer_cast<HTIconVisibilityService>(shared_from_this());
    FNQueue::main()->async([weak, notification] {
        if (auto self = weak.lock())
            self->update(notification);
    });
}

void HTIconVisibilityService::update(const std::shared_ptr<FNNotification>& notification)
{
    const bool installed = notification && notification->name() == HTInstalledApplicationsDidChangeNotification;
    // The observers were registered without naming a sender, so notices of other icon models are
    // turned away here. The installed-applications notice passes whoever sent it.
    if (notification && !installed && notification->object() != iconModel_)
        return;
    const std::string name = notification ? notification->name() : std::string();
    // A new layout replaces the whole set: only a change in place starts from a copy of it.
    const bool replacesAll = !notification || name == HTIconModelDidLayoutIconStateNotification;
    std::set<std::string> identifiers;
    if (!replacesAll) {
        std::lock_guard<std::mutex> lock(iconStateDisplayIdentifiersLock_);
        if (iconStateDisplayIdentifiers_)
            identifiers = *iconStateDisplayIdentifiers_;
    }
    const FNValue userInfo = notification ? notification->userInfo() : FNValue();
    auto iconOf = [](const FNValue& value) { return value.asObjectOf<HTIcon>(); };

    // Icons to hide are handled after those to show, so one in both lists ends up hidden. With {a,
    // b} held, showing c and hiding b gives {a, c}. Icons that are no applications or have no
    // bundle identifier are skipped.
    if (name == HTIconModelVisibilityDidChangeNotification) {
        forEachElement(userInfo[HTIconModelIconsToShowKey], [&](const FNValue& value) {
            if (auto icon = iconOf(value); icon && icon->isApplicationIcon() && icon->applicationBundleID())
                identifiers.insert(*icon->applicationBundleID());
        });
        forEachElement(userInfo[HTIconModelIconsToHideKey], [&](const FNValue& value) {
            if (auto icon = iconOf(value); icon && icon->isApplicationIcon() && icon->applicationBundleID())
                identifiers.erase(*icon->applicationBundleID());
        });
    } else if (name == HTIconModelDidAddIconNotification) {
        // Only bookmark icons are taken from the add and remove notices; applications enter and
        // leave the set through the other branches.
        if (auto icon = iconOf(userInfo[HTIconModelIconKey]); icon && icon->isBookmarkIcon() &&
                                                             iconModel_->isIconVisible(icon) && icon->leafIdentifier())
            identifiers.insert(*icon->leafIdentifier());
    } else if (name == HTIconModelWillRemoveIconNotification) {
        if (auto icon = iconOf(userInfo[HTIconModelIconKey]); icon && icon->isBookmarkIcon() && icon->leafIdentifier())
            identifiers.erase(*icon->leafIdentifier());
    } else if (replacesAll) {
        std::vector<std::string> visible = iconModel_->visibleIconIdentifiers();
        identifiers = std::set<std::string>(std::make_move_iterator(visible.begin()), std::make_move_iterator(visible.end()));
    } else if (installed) {
        auto addIfVisible = [&](const FNValue& value) {
            if (std::optional<std::string_view> bundle = value.asString())
                if (auto icon = iconModel_->applicationIconForBundleIdentifier(std::string(*bundle));
                    icon && iconModel_->isIconVisible(icon))
                    identifiers.emplace(*bundle);
        };
        forEachElement(userInfo[HTInstalledApplicationsAddedBundleIDs], addIfVisible);
        forEachElement(userInfo[HTInstalledApplicationsModifiedBundleIDs], addIfVisible);
        // Removals come last, so an identifier that one notice lists as both added and removed
        // ends up absent.
        forEachElement(userInfo[HTInstalledApplicationsRemovedBundleIDs], [&](const FNValue& value) {
            if (std::optional<std::string_view> bundle = value.asString())
                identifiers.erase(std::string(*bundle));
        });
    }
    {
        std::lock_guard<std::mutex> lock(iconStateDisplayIdentifiersLock_);
        // A set never stored counts as equal to an empty one: when the first update finds nothing
        // visible, the optional stays empty and nothing is posted.
        const bool unchanged = iconStateDisplayIdentifiers_ ? identifiers == *iconStateDisplayIdentifiers_ : identifiers.empty();
        if (unchanged)
            return;
        iconStateDisplayIdentifiers_ = std::move(identifiers);
    }
    // Posted after the lock is released: std::mutex isn't recursive, so a listener reading the set
    // from within the post could otherwise deadlock.
    FCNotifyCenter::sharedInstance()->post(HTDisplayIdentifiersChangedNotification);
}
