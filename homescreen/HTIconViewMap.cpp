/*
 * Hands out one icon view per icon and keeps, beside that view, the label, shadow and accessory
 * images checked out for the icon. A request goes to the delegate for a location and a view class,
 * takes a view of that class from the reuse pool, fills it, and records it under the icon.
 * Notifications from the icon model drive the upkeep: a removed icon loses its view and images,
 * and a finished layout prunes, observes and prepares spare views. The observed root folder is
 * shared state that is null from the start of a layout to the end of the reload, and other methods
 * read that as "wait". Views must be recycled before their icon is purged, because purging erases
 * the entry that recycling looks up.
 */
#include "homescreen/HTIconViewMap.h"

#include "core/HTWindow.h"
#include "core/HTRecycledViewsContainer.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "homescreen/HTFolderIconView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMapDelegate.h"
#include "homescreen/icons/HTIconAccessoryImage.h"
#include "homescreen/icons/HTIconAccessoryViewMap.h"
#include "homescreen/icons/HTIconBadgeView.h"
#include "homescreen/icons/HTIconLabelImage.h"
#include "homescreen/icons/HTIconLabelImageParametersBuilder.h"
#include "homescreen/icons/HTIconLabelLegibilityImage.h"
#include "homescreen/icons/HTMutableIconLabelImageParameters.h"
#include "homescreen/lists/HTCountedMap.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTRootFolder.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

// The answers of a map that serves no icon controller: folder icons get folder icon views, every
// icon is at location 1, nothing is prepared and no spare view is kept.
class HTPlainIconViewMapDelegate : public HTIconViewMapDelegate {
public:
    HTViewClass iconViewClassForIconLocation(HTIconViewMap&, const std::shared_ptr<HTIcon>& icon, int) override
    {
        // The dynamic type of the icon decides, and the location plays no part.
        if (std::dynamic_pointer_cast<HTFolderIcon>(icon))
            return HTViewClass::of<HTFolderIconView>();
        return HTViewClass::of<HTIconView>();
    }
    int viewMapLocationForIcon(HTIconViewMap&, const std::shared_ptr<HTIcon>&) override { return 1; }
    unsigned viewMapMaxRecycledViewsOfClass(HTReusableViewMap&, std::type_index) override { return 0; }
    std::shared_ptr<HTWindow> windowForRecycledViewsInViewMap(HTReusableViewMap&) override { return nullptr; }
};

// Null icons and placeholders get no view: requests for one return null, and mapping one throws.
bool isMappableIcon(const std::shared_ptr<HTIcon>& icon)
{
    return icon && !icon->isPlaceholder();
}

} // namespace

std::shared_ptr<HTIconViewMap> HTIconViewMap::withIconModelScreenDelegateViewDelegate(
    const std::shared_ptr<HTIconModel>& model, const std::shared_ptr<PWScreen>& screen,
    const std::shared_ptr<HTIconViewMapDelegate>& delegate, const std::shared_ptr<HTIconViewDelegate>& viewDelegate)
{
    if (!delegate) {
        FNLogError("No delegate specified for an HTIconViewMap.");
        return nullptr;
    }
    // Observing starts after construction because it calls shared_from_this(), which needs a
    // shared_ptr that already owns the map. A constructor could not do this itself.
    auto map = std::make_shared<HTIconViewMap>(model, screen, delegate, viewDelegate);
    map->startObserving();
    return map;
}

HTIconViewMap::HTIconViewMap() : HTIconViewMap(nullptr, nullptr, nullptr, nullptr)
{
    // The map holds this delegate strongly through ownDelegate_, since delegate_ is locked at each
    // use and does not keep it alive. With no icon model, startObserving() does nothing for such a
    // map.
    ownDelegate_ = std::make_shared<HTPlainIconViewMapDelegate>();
    delegate_ = ownDelegate_;
    setDelegate(ownDelegate_);
}

HTIconViewMap::HTIconViewMap(std::shared_ptr<HTIconModel> model, std::shared_ptr<PWScreen> screen,
                             std::shared_ptr<HTIconViewMapDelegate> delegate,
                             std::shared_ptr<HTIconViewDelegate> viewDelegate)
    : HTReusableViewMap(delegate), iconModel_(std::move(model)), screen_(std::move(screen)),
      delegate_(delegate), viewDelegate_(viewDelegate),
      legibilitySettings_(_PWLegibilitySettings::sharedInstanceForStyle(1))
{
}

HTIconViewMap::~HTIconViewMap()
{
    // Views are taken off the screen directly instead of going back to the pool, which is about to
    // go with the map.
    for (const auto& icon : iconsWithEntries()) {
        if (auto found = iconViewsForIcons_.find(icon); found != iconViewsForIcons_.end())
            found->second->removeFromSuperview();
    }
    // The images were checked out from shared, counted stores, so each entry is checked in here to
    // balance its checkout.
    for (const auto& [icon, image] : labelsForIcons_)
        HTIconLabelImage::checkinLabelImage(image);
    for (const auto& [icon, image] : darkLegibilityImagesForIcons_)
        HTIconLabelLegibilityImage::checkinLegibilityImage(image);
    for (const auto& [icon, image] : lightLegibilityImagesForIcons_)
        HTIconLabelLegibilityImage::checkinLegibilityImage(image);
    for (const auto& [icon, images] : accessoryImagesForIcons_)
        HTIconAccessoryImageCountedMap()->checkinValues(images);
    // Observers are removed by raw pointer, because shared_from_this() no longer works once the
    // destructor runs.
    for (const auto& icon : observedIcons_)
        icon->removeObserver(this);
    if (observedRootFolder_)
        observedRootFolder_->removeNodeObserver(this);
}

void HTIconViewMap::startObserving()
{
    // A second call does nothing, so the observers are not registered twice.
    if (started_ || !iconModel_)
        return;
    started_ = true;
    auto self = std::static_pointer_cast<HTIconViewMap>(shared_from_this());
    // The handlers capture a weak pointer: a strong one would let the stored observations keep the
    // map alive, and its destructor would not run.
    std::weak_ptr<HTIconViewMap> weakSelf = self;
    if ((observedRootFolder_ = iconModel_->rootFolder()))
        observedRootFolder_->addNodeObserver(self);
    auto center = FNNotificationCenter::defaultCenter();
    const auto observe = [&](const char* name, std::function<void(HTIconViewMap&, const FNNotification&)> react) {
        observations_.push_back(center->addObserverForName(
            name, iconModel_, nullptr, [weakSelf, react](const std::shared_ptr<FNNotification>& notification) {
                // The strong pointer keeps the map alive until the reaction returns, even if the
                // reaction drops the last outside reference.
                if (auto strong = weakSelf.lock())
                    react(*strong, *notification);
            }));
    };
    observe(HTIconModelWillRemoveIconNotification, [](HTIconViewMap& map, const FNNotification& notification) {
        if (auto icon = notification.userInfo()[HTIconModelIconKey].asObjectOf<HTIcon>()) {
            // Recycling comes first. Purging erases the icon's view entry, after which
            // recycleViewForIcon() would find nothing and the view would not return to the pool.
            map.recycleViewForIcon(icon);
            map.purgeIconFromMap(icon);
        }
    });
    observe(HTIconModelWillReloadIconsNotification, [](HTIconViewMap& map, const FNNotification&) { map.recycleAndPurgeAll(); });
    observe(HTIconModelWillLayoutIconStateNotification, [](HTIconViewMap& map, const FNNotification&) {
        // While the layout is being rebuilt the root folder stays null, so no icon starts being
        // observed on its first view and added nodes are ignored. _modelReloadedState() picks up
        // the new root.
        if (map.observedRootFolder_)
            map.observedRootFolder_->removeNodeObserver(&map);
        map.observedRootFolder_.reset();
    });
    observe(HTIconModelDidLayoutIconStateNotification, [](HTIconViewMap& map, const FNNotification&) { map._modelReloadedState(); });
}

// Views.

std::shared_ptr<HTIconView> HTIconViewMap::mappedIconViewForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    const auto found = icon ? iconViewsForIcons_.find(icon) : iconViewsForIcons_.end();
    return found == iconViewsForIcons_.end() ? nullptr : found->second;
}

std::shared_ptr<HTIconView> HTIconViewMap::iconViewForIcon(const std::shared_ptr<HTIcon>& icon)
{
    // A mapped view is returned as it is, with no new configuration. Repeated calls for one icon
    // therefore give the same view until it is recycled or purged.
    if (auto mapped = mappedIconViewForIcon(icon))
        return mapped;
    if (!isMappableIcon(icon))
        return nullptr;
    auto view = _iconViewForIcon(icon);
    // The mapping is recorded after the view is fully set up, so while the delegate configures it
    // mappedIconViewForIcon() does not yet find it.
    if (view)
        _addIconViewForIcon(view, icon);
    return view;
}

std::shared_ptr<HTIconView> HTIconViewMap::extraIconViewForIcon(const std::shared_ptr<HTIcon>& icon)
{
    // The view is set up like a mapped one but not recorded, so an icon can be drawn in a second
    // place without losing its main view. recycleIconView() returns it to the pool.
    return isMappableIcon(icon) ? _iconViewForIcon(icon) : nullptr;
}

std::shared_ptr<HTIconView> HTIconViewMap::_iconViewForIcon(const std::shared_ptr<HTIcon>& icon)
{
    const auto delegate = delegate_.lock();
    if (!delegate)
        return nullptr;
    // The location is asked for first because the choice of view class may depend on it, as may
    // the images cached below.
    const int location = delegate->viewMapLocationForIcon(*this, icon);
    const HTViewClass viewClass = delegate->iconViewClassForIconLocation(*this, icon, location);
    // The pool may give a used view, so location, delegate, observer and legibility settings are
    // all set again before the icon goes in.
    auto view = std::dynamic_pointer_cast<HTIconView>(viewOfClass(viewClass));
    if (!view)
        return nullptr;
    view->setLocation(location);
    view->setDelegate(viewDelegate_.lock());
    view->setObserver(std::static_pointer_cast<HTIconViewMap>(shared_from_this()));
    view->setLegibilitySettings(legibilitySettings_);
    // An icon's images are made ahead when it first gets a view: then its page is about to show.
    if (iconsToWarmUp_.count(icon) || (_startObservingModelIcon(icon) && icon->shouldWarmUp()))
        _cacheImagesForIconLocation(icon, location);
    view->setIcon(icon);
    view->layoutIfNeeded();
    delegate->viewMapConfigureIconView(*this, view);
    return view;
}

// Records the view as the icon's main one, replacing an earlier entry for the same icon. Any view
// that is not an HTIconView fails the cast and throws, as does an icon that cannot be mapped.
void HTIconViewMap::_addIconViewForIcon(const std::shared_ptr<PWView>& view, const std::shared_ptr<HTIcon>& icon)
{
    auto iconView = std::dynamic_pointer_cast<HTIconView>(view);
    if (!isMappableIcon(icon) || !iconView)
        // A programming error of the map's callers.
        throw std::invalid_argument(
            FNFormat("HTIconViewMap can map only a valid HTIcon object to a valid HTIconView (invalid mapping %@->%@)",
                     icon ? icon->description() : std::string("(null)"),
                     view ? view->description() : std::string("(null)")));
    iconViewsForIcons_[icon] = iconView;
}

std::shared_ptr<PWView> HTIconViewMap::newViewOfClass(const HTViewClass& viewClass)
{
    return HTReusableViewMap::newViewOfClass(viewClass);
}

// Gives back the view alone. The cached images and the observation of the icon stay, so the icon
// can be shown again without making them anew; purgeIconFromMap() drops those.
void HTIconViewMap::recycleViewForIcon(const std::shared_ptr<HTIcon>& icon)
{
    const auto found = icon ? iconViewsForIcons_.find(icon) : iconViewsForIcons_.end();
    if (found == iconViewsForIcons_.end())
        return;
    // This copy keeps the view alive after its entry is erased. The entry goes first, so that
    // nothing called while recycling can be handed the outgoing view.
    const std::shared_ptr<HTIconView> view = found->second;
    iconViewsForIcons_.erase(found);
    recycleView(view);
}

void HTIconViewMap::recycleIconView(const std::shared_ptr<HTIconView>& view)
{
    if (!view)
        return;
    // Comparing the view itself protects the main view from its extras. If an icon has mapped view
    // A and extra view B, recycling B finds A in the table, leaves that entry alone and recycles B
    // directly.
    if (view->icon() && mappedIconViewForIcon(view->icon()) == view)
        recycleViewForIcon(view->icon());
    else
        recycleView(view);
}

bool HTIconViewMap::tryToReplaceIconWithIcon(const std::shared_ptr<HTIcon>& oldIcon, const std::shared_ptr<HTIcon>& newIcon)
{
    // Only a view already mapped to the old icon can change hands. On false nothing has been
    // altered, and the caller can recycle and request a view as usual.
    const std::shared_ptr<HTIconView> view = mappedIconViewForIcon(oldIcon);
    const auto delegate = delegate_.lock();
    if (!view || !isMappableIcon(newIcon) || !delegate)
        return false;
    const int location = delegate->viewMapLocationForIcon(*this, newIcon);
    const HTViewClass viewClass = delegate->iconViewClassForIconLocation(*this, newIcon, location);
    // The class must match exactly, not merely by inheritance: a plain icon view cannot take over
    // a folder icon when the delegate wants a folder icon view for it.
    if (FNTypeOf(*view) != viewClass.type)
        return false;
    view->swapInIcon(newIcon);
    _addIconViewForIcon(view, newIcon);
    // Only the old icon's view entry goes here. Its images and observation remain until it is
    // purged.
    iconViewsForIcons_.erase(oldIcon);
    return true;
}

// Forgets all the map holds for an icon, but does not return its view to the pool, so callers
// recycle the view first. An icon with no entries passes through unharmed.
void HTIconViewMap::purgeIconFromMap(const std::shared_ptr<HTIcon>& icon)
{
    if (!icon)
        return;
    // The erase count tells whether the map was observing the icon, so the observer is removed
    // only where it had been added.
    if (observedIcons_.erase(icon) > 0)
        icon->removeObserver(this);
    iconsToWarmUp_.erase(icon);
    iconViewsForIcons_.erase(icon);
    if (auto found = labelsForIcons_.find(icon); found != labelsForIcons_.end()) {
        HTIconLabelImage::checkinLabelImage(found->second);
        labelsForIcons_.erase(found);
    }
    for (auto* table : {&darkLegibilityImagesForIcons_, &lightLegibilityImagesForIcons_})
        if (auto found = table->find(icon); found != table->end()) {
            HTIconLabelLegibilityImage::checkinLegibilityImage(found->second);
            table->erase(found);
        }
    if (auto found = accessoryImagesForIcons_.find(icon); found != accessoryImagesForIcons_.end()) {
        HTIconAccessoryImageCountedMap()->checkinValues(found->second);
        accessoryImagesForIcons_.erase(found);
    }
}

// Returns a copy, so callers can purge icons while walking the result. The set lists an icon once
// even if it is observed, shown and cached. Icons awaiting warm-up need no pass of their own, as
// they are put in that set only after being observed.
std::vector<std::shared_ptr<HTIcon>> HTIconViewMap::iconsWithEntries() const
{
    std::set<std::shared_ptr<HTIcon>> icons(observedIcons_.begin(), observedIcons_.end());
    for (const auto& [icon, view] : iconViewsForIcons_)
        icons.insert(icon);
    for (const auto& [icon, image] : labelsForIcons_)
        icons.insert(icon);
    for (const auto& [icon, images] : accessoryImagesForIcons_)
        icons.insert(icon);
    return {icons.begin(), icons.end()};
}

void HTIconViewMap::recycleAndPurgeAll()
{
    for (const auto& icon : iconsWithEntries()) {
        recycleViewForIcon(icon);
        purgeIconFromMap(icon);
    }
}

void HTIconViewMap::invalidate()
{
    // Dropped first, so that any view set up from here on gets a null delegate.
    viewDelegate_.reset();
    HTReusableViewMap::invalidate();
    recycleAndPurgeAll();
}

// Images.

void HTIconViewMap::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    // Settings that are equal in value count as unchanged, which spares remaking the images. A
    // change between null and non-null goes through.
    if (settings == legibilitySettings_ || (settings && legibilitySettings_ && settings->isEqual(legibilitySettings_.get())))
        return;
    legibilitySettings_ = settings;
    // The icons are copied out because caching erases and inserts entries in labelsForIcons_,
    // which must not happen while that table is being walked.
    std::vector<std::shared_ptr<HTIcon>> icons;
    for (const auto& [icon, image] : labelsForIcons_)
        icons.push_back(icon);
    for (const auto& icon : icons) {
        _cacheImagesForIcon(icon);
        if (auto view = mappedIconViewForIcon(icon))
            view->setLegibilitySettings(settings);
    }
}

void HTIconViewMap::_cacheImagesForIcon(const std::shared_ptr<HTIcon>& icon)
{
    if (!icon)
        return;
    auto view = mappedIconViewForIcon(icon);
    const auto delegate = delegate_.lock();
    // The location of the view on screen wins, then the delegate's answer, and without either the
    // location is 1.
    const int location = view ? view->location() : delegate ? delegate->viewMapLocationForIcon(*this, icon) : 1;
    _cacheImagesForIconLocation(icon, location);
}

void HTIconViewMap::_cacheImagesForIconLocation(const std::shared_ptr<HTIcon>& icon, int location)
{
    // Making the images fulfils a pending warm-up. If the mark stayed, the next view would make
    // them again and later accessory updates would be skipped.
    iconsToWarmUp_.erase(icon);
    _cacheLabelImagesForIconLocation(icon, location);
    _cacheAccessoryImagesForIconLocation(icon, location);
}

namespace {

template <typename Table, typename Image, typename Checkin>
void replaceCachedImage(Table& table, const std::shared_ptr<HTIcon>& icon, const std::shared_ptr<Image>& image,
                        Checkin checkin)
{
    // The new image was checked out first, so one that did not change stays shared.
    if (auto found = table.find(icon); found != table.end()) {
        checkin(found->second);
        table.erase(found);
    }
    // A null image leaves the icon without an entry, so stored images are non-null and lookups
    // report the absence as null.
    if (image)
        table[icon] = image;
}

} // namespace

// Makes one label image and two shadows for it. The label is built with style 1 settings and
// shared by both styles; each shadow uses the parameters of its own style.
void HTIconViewMap::_cacheLabelImagesForIconLocation(const std::shared_ptr<HTIcon>& icon, int location)
{
    HTIconLabelImageParametersBuilder builder;
    builder.setIconForLocation(icon, location);
    // Every icon view class here measures labels as the plain class does.
    builder.setIconViewClass(HTIconViewClassLabelMetrics::of<HTIconView>());
    builder.setIconViewDelegate(viewDelegate_.lock());
    builder.setSettings(_PWLegibilitySettings::sharedInstanceForStyle(1));
    const auto dark = builder.buildParameters();
    auto label = HTIconLabelImage::checkoutLabelImageForParameters(dark);
    replaceCachedImage(labelsForIcons_, icon, label,
                       [](const std::shared_ptr<HTIconLabelImage>& old) { HTIconLabelImage::checkinLabelImage(old); });
    const auto checkinShadow = [](const std::shared_ptr<HTIconLabelLegibilityImage>& old) {
        HTIconLabelLegibilityImage::checkinLegibilityImage(old);
    };
    replaceCachedImage(darkLegibilityImagesForIcons_, icon,
                       HTIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(label, dark),
                       checkinShadow);
    // The builder keeps the icon, location, class and delegate set above, so only the style
    // differs between the two sets of parameters.
    builder.setSettings(_PWLegibilitySettings::sharedInstanceForStyle(2));
    const auto light = builder.buildParameters();
    replaceCachedImage(lightLegibilityImagesForIcons_, icon,
                       HTIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(label, light),
                       checkinShadow);
}

void HTIconViewMap::_cacheAccessoryImagesForIconLocation(const std::shared_ptr<HTIcon>& icon, int location)
{
    // The old images are handed back before asking whether the icon still has an accessory, so one
    // whose badge has gone ends up with no entry.
    if (auto found = accessoryImagesForIcons_.find(icon); found != accessoryImagesForIcons_.end()) {
        HTIconAccessoryImageCountedMap()->checkinValues(found->second);
        accessoryImagesForIcons_.erase(found);
    }
    if (!HTIconAccessoryViewClassForIcon(icon, location))
        return;
    auto images = HTIconBadgeView::checkoutAccessoryImagesForIconLocation(icon, location);
    if (!images.empty())
        accessoryImagesForIcons_[icon] = std::move(images);
}

bool HTIconViewMap::_modelHoldsIcon(const std::shared_ptr<HTIcon>& icon) const
{
    const auto root = iconModel_ ? iconModel_->rootFolder() : nullptr;
    const FNIndexPathRef path = root && icon ? root->indexPathForIcon(icon) : nullptr;
    // Looks the icon up both ways: it must have a path, and that path must lead back to the same
    // object. An icon whose place is now held by a different object does not count as being in the
    // model.
    return path && root->iconAtIndexPath(path) == icon;
}

// Returns true only when observation starts with this call, which _iconViewForIcon() takes as the
// icon's first view. For an icon already observed it returns false, and the warm-up set alone
// decides whether images are made.
bool HTIconViewMap::_startObservingModelIcon(const std::shared_ptr<HTIcon>& icon)
{
    // Until the map's reload of a new layout, that reload takes the icons shown by then.
    if (!observedRootFolder_ || observedIcons_.count(icon) || !_modelHoldsIcon(icon))
        return false;
    observedIcons_.insert(icon);
    icon->addObserver(std::static_pointer_cast<HTIconViewMap>(shared_from_this()));
    return true;
}

void HTIconViewMap::_observeIconAndCacheIfNecessary(const std::shared_ptr<HTIcon>& icon)
{
    // The insert doubles as the test: a repeated icon is not inserted, so it gets neither a second
    // observer nor a second warm-up.
    if (!icon || !observedIcons_.insert(icon).second)
        return;
    icon->addObserver(std::static_pointer_cast<HTIconViewMap>(shared_from_this()));
    if (!icon->shouldWarmUp())
        return;
    // Made at once only for an icon already shown; every other icon's images are made when it
    // first gets a view, so a layout of thousands of icons draws only the labels that show.
    if (mappedIconViewForIcon(icon))
        _cacheImagesForIcon(icon);
    else
        iconsToWarmUp_.insert(icon);
}

std::shared_ptr<HTIconLabelImage> HTIconViewMap::cachedLabelImageForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    const auto found = labelsForIcons_.find(icon);
    return found == labelsForIcons_.end() ? nullptr : found->second;
}

std::shared_ptr<HTIconLabelLegibilityImage> HTIconViewMap::cachedLegibilityImageForIconStyle(const std::shared_ptr<HTIcon>& icon,
                                                                                           long style) const
{
    // Style 2 reads the light table and every other value the dark one.
    const auto& table = style == 2 ? lightLegibilityImagesForIcons_ : darkLegibilityImagesForIcons_;
    const auto found = table.find(icon);
    return found == table.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<HTIconAccessoryImage>>
HTIconViewMap::cachedAccessoryImagesForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    const auto found = accessoryImagesForIcons_.find(icon);
    return found == accessoryImagesForIcons_.end() ? std::vector<std::shared_ptr<HTIconAccessoryImage>>{} : found->second;
}

// Observation.

void HTIconViewMap::iconAccessoriesDidUpdate(const std::shared_ptr<HTIcon>& icon)
{
    // An icon still waiting for its warm-up (an icon of the model before its first view) makes its
    // images with the new accessories then.
    if (iconsToWarmUp_.count(icon) || (!observedIcons_.count(icon) && _modelHoldsIcon(icon)))
        return;
    // Reached by observed icons whose warm-up is not pending, and by icons outside the model, such
    // as one shown only in an extra view.
    _cacheImagesForIcon(icon);
}

void HTIconViewMap::iconViewDidChangeLocation(HTIconView& view)
{
    // The location feeds both the label parameters and the choice of accessory, so the images are
    // made again. A new view gets its location before its first icon and has nothing to cache yet.
    if (view.icon())
        _cacheImagesForIcon(view.icon());
}

void HTIconViewMap::nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>&,
                                                       const HTIconNodeIdentifierSet& identifiers)
{
    if (!observedRootFolder_)
        return;
    for (const auto& identifier : identifiers) {
        // The empty index path makes the search start at the root folder itself.
        const auto paths = observedRootFolder_->indexPathsForContainedNodeIdentifierPrefixPath(identifier, FNIndexPath::indexPathWithIndexes({}));
        if (!paths)
            continue;
        for (const auto& path : *paths) {
            const auto nodes = HTIconNodesAlongIndexPath(observedRootFolder_, path);
            // The last node on the path is the one looked at, and nodes that are not icons fall
            // out at the cast. Icons without a view are left alone, since they start being
            // observed when they first get one.
            if (nodes && !nodes->empty())
                if (auto icon = std::dynamic_pointer_cast<HTIcon>(nodes->back()); icon && mappedIconViewForIcon(icon))
                    _observeIconAndCacheIfNecessary(icon);
        }
    }
}

void HTIconViewMap::_modelReloadedState()
{
    if (!iconModel_)
        return;
    // Only the icons the map holds something for are looked at: the others are observed and warmed
    // up from their first view on, so a layout of thousands of icons walks the few that show.
    for (const auto& icon : iconsWithEntries())
        if (!_modelHoldsIcon(icon)) {
            // An icon the new layout no longer holds loses everything, including a view mapped for
            // it.
            recycleViewForIcon(icon);
            purgeIconFromMap(icon);
        }
    // Observing and caching call out to icons and the delegate, so the loop runs over a copy
    // instead of the live view table.
    std::vector<std::shared_ptr<HTIcon>> shown;
    shown.reserve(iconViewsForIcons_.size());
    for (const auto& [icon, view] : iconViewsForIcons_)
        shown.push_back(icon);
    for (const auto& icon : shown)
        _observeIconAndCacheIfNecessary(icon);

    if (const auto delegate = delegate_.lock())
        if (const auto classes = delegate->viewMapShouldPrepareViewsOfClasses(*this)) {
            // A null class list skips this whole step and leaves the spare views as they are.
            const auto window = delegate->windowForRecycledViewsInViewMap(*this);
            const auto container = window ? window->recycledViewsContainer() : nullptr;
            ViewsByClass& spares = _recycledViewsByClass();
            ViewsByClass prepared;
            for (const HTViewClass& viewClass : *classes) {
                const unsigned target = delegate->viewMapNumberOfViewsToPrepareOfClass(*this, viewClass.type);
                unsigned inUse = 0;
                // Counts mapped views of exactly this class, each match adding 1. Subclasses do
                // not count, so folder icon views are tallied apart from plain ones.
                for (const auto& [icon, view] : iconViewsForIcons_)
                    inUse += FNTypeOf(*view) == viewClass.type;
                auto& kept = prepared[viewClass.type];
                if (inUse < target) {
                    auto& waiting = spares[viewClass.type];
                    // Takes as many waiting spares as the shortfall allows. With a target of 10, 4
                    // in use and 3 waiting, the shortfall is 6 and all 3 are kept; the loop below
                    // then makes 3 more. The subtraction is unsigned and relies on the check that
                    // fewer are in use than the target.
                    const std::size_t keep = std::min<std::size_t>(waiting.size(), target - inUse);
                    kept.assign(waiting.begin(), waiting.begin() + std::ptrdiff_t(keep));
                    // Kept views leave the old table so that the clean-up below does not take them
                    // out of their superview.
                    waiting.erase(waiting.begin(), waiting.begin() + std::ptrdiff_t(keep));
                    for (std::size_t made = inUse + kept.size(); made < target; ++made) {
                        auto view = newViewOfClass(viewClass);
                        // If a view cannot be made, the class settles for the spares gathered so
                        // far.
                        if (!view)
                            break;
                        kept.push_back(view);
                        // New spares wait inside the window's container when the delegate supplies
                        // a window; otherwise they have no superview.
                        if (container)
                            container->addSubview(view);
                    }
                }
            }
            // What remains in the old table is surplus: views beyond a target, and views of
            // classes the delegate did not list. They leave their superviews before the prepared
            // table replaces this one.
            for (const auto& [type, views] : spares)
                for (const auto& view : views)
                    view->removeFromSuperview();
            spares = std::move(prepared);
        }

    // The root is set last, which ends the waiting state. The checks above did not need it,
    // because _modelHoldsIcon() asks the model for its root directly.
    if ((observedRootFolder_ = iconModel_->rootFolder()))
        observedRootFolder_->addNodeObserver(std::static_pointer_cast<HTIconViewMap>(shared_from_this()));
}
