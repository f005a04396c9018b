/*
 * Gives every icon kind its default behaviour, which subclasses override piece by piece. An image
 * request runs from the icon's own cache through generateIconImage to a generic picture shared by
 * the whole process, and a badge change runs from setBadge through the accessories notification to
 * the observers. The tree queries treat the icon as a node that contains only itself. Observer
 * calls must come from the main thread, while the image memory pool guards its creation with a
 * mutex. Most methods need the icon to be owned by a shared_ptr already, because identifiers and
 * notifications hand out shared references to it.
 */
#include "iconmodel/HTIcon.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNStringCompare.h"
#include "hearthfoundation/HTFBitmapContext.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTLeafIcon.h"
#include "homescreen/HTIconView.h"
#include "support/SPMemoryPool.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWIconImages.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace {

// Generic images, one per format, shared by every icon for the life of the process.
std::array<std::shared_ptr<PWImage>, kHTIconImageFormatCount>& genericImages()
{
    static std::array<std::shared_ptr<PWImage>, kHTIconImageFormatCount> images;
    return images;
}

// Run before a format is cast to size_t as an array index: a format of -1 would otherwise turn
// into a huge index.
bool validFormat(int format)
{
    return format >= 0 && format < kHTIconImageFormatCount;
}

// Adding, removing, looking up and notifying observers all pass through this check, which stands
// in for a lock on the observer list.
void assertMainThread()
{
    if (!FNIsMainThread())
        FNRaiseInternalInconsistency("this call must be made on the main thread");
}

} // namespace

HTIcon::~HTIcon()
{
    // During destruction a virtual call stays in this class, so this clears the HTIcon slots only
    // and an override does not run.
    purgeCachedImages();
}

std::shared_ptr<HTIcon> HTIcon::sharedIcon() const
{
    // Ownership is shared with the existing shared_ptr, so this cannot be used from a constructor
    // or destructor. The const cast lets const methods hand the icon to interfaces that take a
    // mutable one.
    return std::static_pointer_cast<HTIcon>(std::const_pointer_cast<FNObject>(shared_from_this()));
}

HTIconNodeIdentifier HTIcon::nodeIdentifier() const
{
    return HTIconNodeIdentifier(std::const_pointer_cast<FNObject>(shared_from_this()));
}

bool HTIcon::containsNodeIdentifier(const HTIconNodeIdentifier& identifier) const
{
    return identifier == nodeIdentifier();
}

HTIconNodeIdentifierSet HTIcon::containedNodeIdentifiers() const
{
    return {nodeIdentifier()};
}

std::optional<HTIconIndexPathSet> HTIcon::indexPathsForContainedNodeIdentifierPrefixPath(
    const HTIconNodeIdentifier& identifier, const FNIndexPathRef& prefixPath) const
{
    if (!prefixPath)
        FNRaiseInternalInconsistency("prefixPath must be specified");
    // No value means the identifier is not here. A match yields the prefix path itself, with no
    // index added, because the icon has no children to index into.
    if (!(identifier == nodeIdentifier()))
        return std::nullopt;
    return HTIconIndexPathSet{prefixPath};
}

HTIconIndexNodes HTIcon::nodesAlongIndexPathConsumedIndexes(const FNIndexPathRef& path, std::size_t consumedIndexes) const
{
    (void)consumedIndexes;
    if (!path)
        FNRaiseInternalInconsistency("path must be specified");
    // The walk ends at this icon whatever indexes remain in the path, so the result is always this
    // single node.
    return {sharedIcon()};
}

// Nothing is stored: the contained set is just the icon itself, so there are no additions or
// removals to report. Kinds that do contain nodes override this and removeNodeObserver together.
void HTIcon::addNodeObserver(const std::shared_ptr<HTIconIndexNodeObserver>& observer)
{
    (void)observer;
}

void HTIcon::removeNodeObserver(const HTIconIndexNodeObserver* observer)
{
    (void)observer;
}

std::string HTIcon::nodeDescriptionWithPrefix(const std::string& prefix) const
{
    const HTIconNodeIdentifier identifier = nodeIdentifier();
    // A subclass may identify itself by a string, which is then printed as it is. An identifier
    // made from an object is printed as class name, address and display name.
    if (const std::string* text = identifier.string())
        return FNFormat("%@%@", prefix, *text);
    const FNObjectRef object = identifier.object();
    return FNFormat("%@%@-%p (%@)", prefix, object ? object->className() : std::string("(null)"), object.get(),
                    displayNameForLocation(HTIconLocationNone).value_or("(null)"));
}

bool HTIcon::matchesEntity(const FNValue& entity) const
{
    // An icon without a leaf identifier matches no string, not even an empty one, since an empty
    // optional never equals a value. A string that differs ends the test here with false.
    if (std::optional<std::string_view> text = entity.asString())
        return leafIdentifier() == *text;
    if (auto icon = entity.asObjectOf<HTIcon>())
        return isEqual(icon.get());
    return false;
}

std::string HTIcon::description() const
{
    const HTIconNodeIdentifier identifier = nodeIdentifier();
    const std::string text = identifier.object().get() == this ? std::string("self") : HTIconNodeIdentifierDescription(identifier);
    return FNFormat("<%@: %p; nodeID: \"%@\">", className(), this, text);
}

std::optional<std::string> HTIcon::displayNameForLocation(int location) const
{
    (void)location;
    return std::nullopt;
}

FNComparisonResult HTIcon::localizedCompareDisplayNames(const HTIcon& other) const
{
    return FNLocalizedCaseInsensitiveCompare(displayName().value_or(""), other.displayName().value_or(""));
}

std::string HTIcon::automationID() const
{
    // A name of "Clock" gives "BTN Clock"; an icon without a name gives just the prefix with its
    // trailing space.
    return "BTN " + displayNameForLocation(HTIconLocationNone).value_or("");
}

void HTIcon::localeChanged()
{
    // Cached images are kept; only the accessories are announced as changed.
    _notifyAccessoriesDidUpdate();
}

int HTIcon::iconFormatForLocation(int location) const
{
    if (location == HTIconLocationCarDisplay)
        return kHTIconImageFormatCarDisplay;
    if (location == HTIconLocationSwitcherCardTitle)
        return HTIconIsTabletDevice() ? 1 : 0;
    return kHTIconImageFormatHomeScreen;
}

std::shared_ptr<PWImage> HTIcon::getIconImage(int format)
{
    if (!validFormat(format))
        return nullptr;
    if (cachedIconImages_[std::size_t(format)])
        return cachedIconImages_[std::size_t(format)];
    std::shared_ptr<PWImage> image = generateIconImage(format);
    // When the subclass has no image, the generic one takes its place and may also land in this
    // icon's slot. Later calls then return it without trying generateIconImage again until the
    // caches are purged or the slot is replaced.
    if (!image)
        image = getGenericIconImage(format);
    // Other formats are produced anew on each call. A null image leaves the slot empty, so the
    // next call tries again.
    if (shouldCacheImageForFormat(format))
        cachedIconImages_[std::size_t(format)] = image;
    return image;
}

std::shared_ptr<PWImage> HTIcon::getCachedIconImage(int format) const
{
    return validFormat(format) ? cachedIconImages_[std::size_t(format)] : nullptr;
}

std::shared_ptr<PWImage> HTIcon::generateIconImage(int format)
{
    (void)format;
    return nullptr;
}

std::shared_ptr<PWImage> HTIcon::getGenericIconImage(int format)
{
    if (!validFormat(format))
        return nullptr;
    // A reference to the shared slot, so the assignment below fills it for all icons. If no bitmap
    // can be made, the slot stays null and the next request tries once more.
    std::shared_ptr<PWImage>& slot = genericImages()[std::size_t(format)];
    if (slot)
        return slot;
    double scale = HTScaleForIconImageFormat(format);
    const TZIconVariant variant = PWIconVariantForImageFormat(format, &scale);
    if (std::shared_ptr<TZBitmap> bitmap = TZCreateDefaultIconForVariant(variant))
        slot = PWBitmapImage::imageWithBitmap(std::move(bitmap), scale, PWImageOrientationUp);
    return slot;
}

std::shared_ptr<PWImage> HTIcon::getUnmaskedIconImage(int format)
{
    (void)format;
    return nullptr;
}

bool HTIcon::shouldCacheImageForFormat(int format) const
{
    // Goes through iconFormatForLocation because the switcher title's format differs between
    // tablets and other devices.
    return format == iconFormatForLocation(HTIconLocationHomeScreen) ||
           format == iconFormatForLocation(HTIconLocationSwitcherCardTitle);
}

std::shared_ptr<PWImage> HTIcon::gridCellImage()
{
    const int format = iconFormatForLocation(HTIconLocationHomeScreen);
    // Only the cell is kept (by the mini grid): a contained icon's full picture, not drawn while
    // its folder is closed, is made for the crop and let go unless the icon already keeps it.
    std::shared_ptr<PWImage> image = getCachedIconImage(format);
    if (!image)
        image = generateIconImage(format);
    if (!image)
        image = getGenericIconImage(format);
    const std::shared_ptr<TZBitmap> bitmap = PWImageBitmap(image);
    if (!bitmap)
        return nullptr;
    // Starts as the main screen's scale and is passed by address, so the lookup can replace it;
    // the crop below uses the value as it stands after that call.
    double scale = HTIconMainScreenScale();
    const TZIconVariant variant = PWIconVariantForImageFormat(format, &scale);
    const FNRect bounds = TZVisibleImageBoundsForVariant(variant);
    // Bounds are in points and the crop is in pixels, each value rounded by itself. At scale 2, a
    // minX of 1.25 becomes 2.5 and rounds to 3, and a width of 60 becomes 120.
    const std::shared_ptr<TZBitmap> crop = bitmap->copyOfRect(
        std::size_t(std::lround(bounds.minX() * scale)), std::size_t(std::lround(bounds.minY() * scale)),
        std::size_t(std::lround(bounds.width() * scale)), std::size_t(std::lround(bounds.height() * scale)));
    auto source = std::static_pointer_cast<PWBitmapImage>(image);
    // Scale and orientation come from the source image, so the cell is shown the same way as the
    // picture it was cut from.
    return PWBitmapImage::imageWithBitmap(crop, source->scale(), source->imageOrientation());
}

void HTIcon::purgeCachedImages()
{
    for (std::shared_ptr<PWImage>& image : cachedIconImages_)
        image.reset();
}

void HTIcon::reloadIconImagePurgingImageCache(bool purge)
{
    // Purging has to come before the notification, or an observer that asks for the image in its
    // callback would get the old one. With purge false, observers are told but cached images stay
    // in use.
    if (purge)
        purgeCachedImages();
    _notifyImageDidUpdate();
}

void HTIcon::setCachedIconImage(int format, std::shared_ptr<PWImage> image)
{
    // An invalid format is ignored silently, and a null image empties the slot.
    if (validFormat(format))
        cachedIconImages_[std::size_t(format)] = std::move(image);
}

const std::shared_ptr<SPMemoryPool>& HTIcon::_iconImagesMemoryPool()
{
    static std::shared_ptr<SPMemoryPool> pool;
    // The reset callback takes the pool away and leaves null behind, which is why the pool is
    // tested on each call and not built once in a static initializer.
    static const FNProcessStateReset kResetPool([] { FNProcessState::retire(std::exchange(pool, nullptr)); });
    static std::mutex mutex;
    // Image producers may call from any thread; the lock keeps two first callers from each
    // creating a pool.
    std::lock_guard lock(mutex);
    // A slot is sized for one default icon image at the main screen's scale, so larger drawings do
    // not fit.
    if (!pool)
        pool = std::make_shared<SPMemoryPool>(
            "iconImages", HTFBitmapContextBytesNeeded(HTIconView::defaultIconImageSize(), HTIconMainScreenScale(), 0));
    return pool;
}

std::shared_ptr<PWImage> HTIcon::_iconImageOfSizeScaleFailGracefullyDrawing(FNSize size, double scale,
                                                                          bool failGracefully, const Drawing& drawing)
{
    const std::shared_ptr<SPMemoryPool>& pool = _iconImagesMemoryPool();
    // The size test applies only when the caller accepts null. Without failGracefully the pool is
    // passed on whatever the size.
    if (failGracefully && pool->slotLength() < HTFBitmapContextBytesNeeded(size, scale, 0)) {
        FNLog("color context with dimensions %@ @%fx does not fit in 'iconImages' memory pool - returning nil",
              FNFormat("{%g, %g}", size.width, size.height), scale);
        return nullptr;
    }
    return HTFCreateImageFromBitmapContext(size, scale, 0, pool.get(), drawing);
}

std::shared_ptr<PWImage> HTIcon::memoryMappedIconImageForIconImage(const std::shared_ptr<PWImage>& image)
{
    if (!image)
        return nullptr;
    std::shared_ptr<PWImage> mapped;
    if (auto bitmapImage = std::dynamic_pointer_cast<PWBitmapImage>(image))
        mapped = bitmapImage->memoryMappedCopyInPool(*_iconImagesMemoryPool());
    // Reached for images that are not bitmap images and for bitmaps that gave no mapped copy. The
    // image is then redrawn into pooled memory at its own size and scale, and if that fails too
    // the caller gets the original back, so a non-null input never yields null.
    if (!mapped) {
        const FNSize size = image->size();
        mapped = _iconImageOfSizeScaleFailGracefullyDrawing(size, image->scale(), true, [&](HTFBitmapContext& context) {
            context.drawImageInRect(image, FNRect{{0, 0}, size});
        });
    }
    return mapped ? mapped : image;
}

std::shared_ptr<PWImage> HTIcon::memoryMappedIconImageOfSizeScaleWithDrawing(FNSize size, double scale,
                                                                            const Drawing& drawing)
{
    if (std::shared_ptr<PWImage> pooled = _iconImageOfSizeScaleFailGracefullyDrawing(size, scale, true, drawing))
        return pooled;
    // Without a pooled image the same drawing is passed on again, this time with no pool, so the
    // callback should not rely on being used only once.
    return HTFCreateImageFromBitmapContext(size, scale, 0, nullptr, drawing);
}

void HTIcon::setBadge(const FNValue& badge)
{
    // Setting an equal badge sends no notification, so repeated updates with the same value cost
    // observers nothing.
    if (badge == badge_)
        return;
    badge_ = badge;
    noteBadgeDidChange();
}

std::int64_t HTIcon::badgeValue() const
{
    const FNValue badge = badgeNumberOrString();
    // Text is read as a leading decimal number: "12 new" gives 12, while "new" gives 0. A badge
    // that is neither text nor number also gives 0.
    if (std::optional<std::string_view> text = badge.asString())
        return std::strtoll(std::string(*text).c_str(), nullptr, 10);
    return badge.isNumber() ? badge.integerValue() : 0;
}

// Public so that a subclass whose badgeNumberOrString is computed elsewhere can announce a change
// without going through setBadge.
void HTIcon::noteBadgeDidChange()
{
    _notifyAccessoriesDidUpdate();
}

std::optional<std::string> HTIcon::accessoryTextForLocation(int location) const
{
    (void)location;
    const FNValue badge = badgeNumberOrString();
    if (badge.isNull())
        return std::nullopt;
    if (badge.isNumber()) {
        // Numbers below 1 show no badge: 0, -3 and 0.5 all give no text, while 1 is formatted and
        // shown. Text badges skip this test, so the string "0" is shown.
        if (badge.doubleValue() < 1)
            return std::nullopt;
        return HTIconFormattedDecimalString(badge.doubleValue());
    }
    if (std::optional<std::string_view> text = badge.asString())
        return std::string(*text);
    return std::nullopt;
}

int HTIcon::accessoryTypeForLocation(int location) const
{
    // Derived from the text, so a subclass that overrides accessoryTextForLocation gets a matching
    // type without overriding this as well.
    return accessoryTextForLocation(location) ? HTIconAccessoryTypeBadge : HTIconAccessoryTypeNone;
}

std::optional<std::string> HTIcon::uninstallAlertTitle()
{
    // The localized string serves as the format, so each translation decides where the name goes.
    // A missing name is inserted as empty text.
    return FNFormat(HTIconLocalizedShellString("UNINSTALL_ICON_TITLE_DELETE_WITH_NAME"),
                    displayNameForLocation(HTIconLocationAlert).value_or(""));
}

std::optional<std::string> HTIcon::uninstallAlertTitleNotAllowed()
{
    return HTIconLocalizedShellString("UNINSTALL_ICON_TITLE_NOT_ALLOWED");
}

std::optional<std::string> HTIcon::uninstallAlertBodyNotAllowed()
{
    return HTIconLocalizedShellString("UNINSTALL_ICON_BODY_NOT_ALLOWED");
}

std::optional<std::string> HTIcon::uninstallAlertConfirmTitle()
{
    return HTIconLocalizedShellString("UNINSTALL_ICON_BUTTON_DELETE");
}

std::optional<std::string> HTIcon::uninstallAlertCancelTitle()
{
    return HTIconLocalizedShellString("UNINSTALL_ICON_BUTTON_CANCEL");
}

void HTIcon::launchFromLocationContext(int location, const FNValue& context)
{
    (void)location;
    (void)context;
}

void HTIcon::addObserver(const std::shared_ptr<HTIconObserver>& observer)
{
    assertMainThread();
    // A null observer is a caller's error when adding, but removeObserver ignores null.
    if (!observer)
        throw std::invalid_argument(FNFormat("%@ cannot be observed by a nil object", className()));
    observers_.add(observer);
}

void HTIcon::removeObserver(const HTIconObserver* observer)
{
    assertMainThread();
    if (observer)
        observers_.remove(observer);
}

bool HTIcon::hasObserver(const HTIconObserver* observer) const
{
    assertMainThread();
    return observers_.contains(observer);
}

bool HTIcon::isLeafIcon() const
{
    // Decided by class, not by a predicate that subclasses turn on, so a new kind counts as a leaf
    // only by deriving from HTLeafIcon.
    return isKindOf<HTLeafIcon>();
}

void HTIcon::notifyObservers(void (HTIconObserver::*operation)(const std::shared_ptr<HTIcon>&))
{
    assertMainThread();
    // Held for the whole loop, so the icon survives a callback that drops the last other reference
    // to it.
    const std::shared_ptr<HTIcon> self = sharedIcon();
    for (const std::shared_ptr<HTIconObserver>& observer : observers_.allObjects())
        (observer.get()->*operation)(self);
}

void HTIcon::_notifyImageDidUpdate()
{
    notifyObservers(&HTIconObserver::iconImageDidUpdate);
}

void HTIcon::_notifyAccessoriesDidUpdate()
{
    notifyObservers(&HTIconObserver::iconAccessoriesDidUpdate);
}

void HTIcon::_notifyLaunchEnabledDidChange()
{
    notifyObservers(&HTIconObserver::iconLaunchEnabledDidChange);
}
