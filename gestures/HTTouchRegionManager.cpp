/*
 * Turns display layouts into per-scene hit-test regions and passes them to the sink when they
 * change. A layout callback picks at most two scene rectangles, drops out if they match the last
 * ones handed over, and otherwise queues the rest of the work. On the serial queue the scenes give
 * strips along their shared edges, the strips give each scene's exclusive part, and the sorted
 * result is compared with the last set sent. The queue_ members belong to that queue until
 * destruction, while handedOver_ and bufferObserver_ are used by the callbacks. A shared pointer
 * must own the manager before a monitor is set or a layout arrives, since both paths take a weak
 * pointer to it.
 */
#include "gestures/HTTouchRegionManager.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWCommon.h"
#include "keelson/KLSHitTestRegion.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

// Rectangles that only share an edge have no intersection.
std::optional<FNRect> intersection(const FNRect& a, const FNRect& b)
{
    const double minX = std::max(a.minX(), b.minX());
    const double maxX = std::min(a.maxX(), b.maxX());
    const double minY = std::max(a.minY(), b.minY());
    const double maxY = std::min(a.maxY(), b.maxY());
    if (maxX <= minX || maxY <= minY)
        return std::nullopt;
    return FNRect::make(minX, minY, maxX - minX, maxY - minY);
}

// Gives rectangles a total order by x, then y, width and height, which the sorts below rely on.
auto key(const FNRect& rect)
{
    return std::make_tuple(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

bool rectLess(const FNRect& a, const FNRect& b)
{
    return key(a) < key(b);
}

// Several scenes can share a neighbour and so produce the same strip; it is kept once, by exact
// equality.
void addOnce(std::vector<FNRect>& rects, const FNRect& rect)
{
    if (std::find(rects.begin(), rects.end(), rect) == rects.end())
        rects.push_back(rect);
}

// A set of regions as one sorted list without repeats, so two sets compare by value.
void normalize(std::vector<std::shared_ptr<KLSHitTestRegion>>& regions)
{
    // Orders by the rectangles' values and not by pointer, so that equal regions held in different
    // objects end up side by side.
    const auto less = [](const auto& a, const auto& b) {
        return std::make_tuple(key(a->rect()), key(a->exclusiveTouchNormalizedSubRect())) <
               std::make_tuple(key(b->rect()), key(b->exclusiveTouchNormalizedSubRect()));
    };
    std::sort(regions.begin(), regions.end(), less);
    // std::unique drops only adjacent repeats, so the sort has to come first.
    regions.erase(std::unique(regions.begin(), regions.end(),
                              [](const auto& a, const auto& b) { return a->isEqualToRegion(*b); }),
                  regions.end());
}

// Compares position by position, so both lists must have been normalized. Lists of different
// length are unequal.
bool sameRegions(const std::vector<std::shared_ptr<KLSHitTestRegion>>& a,
                 const std::vector<std::shared_ptr<KLSHitTestRegion>>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x->isEqualToRegion(*y); });
}

std::string describe(const FNRect& rect)
{
    return FNFormat("{{%g, %g}, {%g, %g}}", rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

} // namespace

void HTKeelsonServicesInterface::setHitTestRegionsForDisplay(const std::vector<std::shared_ptr<KLSHitTestRegion>>& regions,
                                                             const std::string& displayIdentifier)
{
    KLSHIDServicesSetHitTestRegionsForDisplay(regions, displayIdentifier);
}

HTTouchRegionManager::HTTouchRegionManager(std::shared_ptr<HTHitTestRegionSink> interface)
    : queue_(FNQueue::serial("HTTouchRegionManager")), queue_interface_(std::move(interface))
{
}

// The last reference may be the one a queued block locked, so this can run on the queue itself.
// The final clean-up is therefore posted and not waited for, and its block holds the queue as
// well.
HTTouchRegionManager::~HTTouchRegionManager()
{
    // The settings hold it weakly: once detached and let go, it drops out of their observers.
    if (bufferObserver_)
        bufferObserver_->detach();
    // A raw pointer identifies the observer here, because shared_from_this no longer works during
    // destruction.
    if (queue_displayLayoutMonitor_)
        queue_displayLayoutMonitor_->removeObserver(this);
    // Let go of what the queue used on the queue itself.
    queue_->async([interface = std::move(queue_interface_), regions = std::move(queue_hitTestRegions_),
                   monitor = std::move(queue_displayLayoutMonitor_), queue = queue_] {});
}

std::shared_ptr<HTTouchRegionManager> HTTouchRegionManager::sharedInstance()
{
    static FNProcessWide<HTTouchRegionManager> shared([] {
        auto made = std::make_shared<HTTouchRegionManager>(std::make_shared<HTKeelsonServicesInterface>());
        // Set after construction because the setter calls shared_from_this, which needs a shared
        // pointer that already owns the object.
        made->setDisplayLayoutMonitor(SHSDisplayLayoutMonitor::sharedMonitorForDisplayType(0));
        return made;
    });
    return shared.get();
}

std::shared_ptr<SHSDisplayLayoutMonitor> HTTouchRegionManager::displayLayoutMonitor() const
{
    std::shared_ptr<SHSDisplayLayoutMonitor> monitor;
    // Waits behind blocks already queued, so a monitor set earlier from the same thread is seen.
    // Calling this from the queue itself would make it wait for itself.
    queue_->sync([&] { monitor = queue_displayLayoutMonitor_; });
    return monitor;
}

void HTTouchRegionManager::setDisplayLayoutMonitor(const std::shared_ptr<SHSDisplayLayoutMonitor>& monitor)
{
    std::weak_ptr<HTTouchRegionManager> weakSelf = std::static_pointer_cast<HTTouchRegionManager>(shared_from_this());
    // The block holds the manager weakly, so a pending change doesn't prolong its life. Setting
    // the same monitor again does nothing, which avoids a second registration, and a null monitor
    // only detaches the old one.
    queue_->async([weakSelf, monitor] {
        auto self = weakSelf.lock();
        if (!self || self->queue_displayLayoutMonitor_ == monitor)
            return;
        if (self->queue_displayLayoutMonitor_)
            self->queue_displayLayoutMonitor_->removeObserver(self.get());
        self->queue_displayLayoutMonitor_ = monitor;
        if (monitor)
            monitor->addObserver(self);
    });
}

float HTTouchRegionManager::touchRegionBuffer() const
{
    return HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings()->gapSwipeBuffer();
}

void HTTouchRegionManager::layoutMonitorDidUpdateDisplayLayoutWithContext(const std::shared_ptr<SHSDisplayLayoutMonitor>&,
                                                                          const SHSDisplayLayout& layout,
                                                                          const std::shared_ptr<FNObject>&)
{
    if (layout.displayType != 0)
        return;
    // A role absent from the layout leaves its rectangle all zero, which is read as "no scene"
    // below. If several elements have the same role, the last one wins.
    FNRect primary{};
    FNRect side{};
    for (const auto& element : layout.elements) {
        if (element.layoutRole == 1)
            primary = element.referenceFrame;
        else if (element.layoutRole == 2)
            side = element.referenceFrame;
    }
    const FNRect zero{};
    std::vector<FNRect> sceneRects;
    if (!(primary == zero))
        sceneRects.push_back(primary);
    // A side scene lying over the primary one shares no edge with it and is left out: (700, 0,
    // 320, 700) over (0, 0, 1024, 700) is dropped. With no primary scene the zero rectangle
    // intersects nothing, so the side scene is kept.
    if (!(side == zero) && !intersection(side, primary))
        sceneRects.push_back(side);
    if (handedOver_ && handedOver_->sceneRects == sceneRects && handedOver_->displayIdentifier == layout.displayUniqueID)
        return;
    // Registered once, before the scenes are first remembered. Otherwise a buffer change could go
    // unnoticed and the same scenes would be skipped with outdated strips.
    if (!bufferObserver_) {
        bufferObserver_ = std::make_shared<_PWSettingsKeyObserverForwarder>(*this);
        HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings()->addKeyObserver(bufferObserver_);
    }
    handedOver_ = HandedOver{sceneRects, layout.displayUniqueID};
    std::weak_ptr<HTTouchRegionManager> weakSelf = std::static_pointer_cast<HTTouchRegionManager>(shared_from_this());
    queue_->async([weakSelf, sceneRects, display = layout.displayUniqueID] {
        if (auto self = weakSelf.lock())
            self->_queue_handleDisplayLayoutUpdateWithSceneRectsForDisplay(sceneRects, display);
    });
}

void HTTouchRegionManager::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string& key)
{
    // The next layout is sent again, with the new buffer, whatever its scenes.
    if (key == "gapSwipeBuffer")
        handedOver_.reset();
}

// Each scene looks only to its right and below, and a neighbour found there yields a strip on both
// facing edges. With a buffer of 20, scenes (0, 0, 500, 700) and (510, 0, 500, 700) give (480, 0,
// 20, 700) and (510, 0, 20, 700); the gap between them is in neither.
std::vector<FNRect> HTTouchRegionManager::_calculateTouchRegionsFromSceneRects(const std::vector<FNRect>& sceneRects) const
{
    const double buffer = touchRegionBuffer();
    std::vector<FNRect> regions;
    // The scenes with the smallest coordinate past the scene's own, ties all kept.
    auto nearest = [&](const FNRect& scene, auto coordinate) {
        std::vector<FNRect> found;
        for (const FNRect& other : sceneRects) {
            // The strict comparison also rules out the scene itself and those aligned with it on
            // this axis.
            if (!GWFloatGreaterThanFloat(coordinate(other), coordinate(scene)))
                continue;
            // A closer scene restarts the list, and one equally close joins it, as when two
            // stacked scenes both border a taller one.
            if (found.empty() || GWFloatLessThanFloat(coordinate(other), coordinate(found.front())))
                found = {other};
            else if (GWFloatEqualToFloat(coordinate(other), coordinate(found.front())))
                found.push_back(other);
        }
        return found;
    };
    for (const FNRect& scene : sceneRects) {
        // The neighbour is slid sideways onto the scene, so the intersection measures just their
        // common vertical span. A scene that is only diagonally off has none and adds no strip.
        for (const FNRect& right : nearest(scene, [](const FNRect& rect) { return rect.origin.x; }))
            if (auto shared = intersection(FNRect::make(scene.origin.x, right.origin.y, right.size.width, right.size.height), scene)) {
                addOnce(regions, FNRect::make(scene.origin.x + scene.size.width - buffer, shared->origin.y, buffer, shared->size.height));
                addOnce(regions, FNRect::make(right.origin.x, right.origin.y, buffer, shared->size.height));
            }
        // The same with the axes swapped: with a buffer of 20, (0, 0, 1000, 340) above (0, 350,
        // 1000, 340) gives (0, 320, 1000, 20) and (0, 350, 1000, 20).
        for (const FNRect& below : nearest(scene, [](const FNRect& rect) { return rect.origin.y; }))
            if (auto shared = intersection(FNRect::make(below.origin.x, scene.origin.y, below.size.width, below.size.height), scene)) {
                addOnce(regions, FNRect::make(shared->origin.x, scene.origin.y + scene.size.height - buffer, shared->size.width, buffer));
                addOnce(regions, FNRect::make(below.origin.x, below.origin.y, shared->size.width, buffer));
            }
    }
    // Makes the result independent of the order in which the scenes were given.
    std::sort(regions.begin(), regions.end(), rectLess);
    return regions;
}

// Returns one region per scene, in the given order. It works out which sides have a strip from
// where each strip overlaps the scene, then shrinks the exclusive part by the buffer on those
// sides.
std::vector<std::shared_ptr<KLSHitTestRegion>> HTTouchRegionManager::_calculateHitTestRegionsFromSceneRects(
    const std::vector<FNRect>& sceneRects) const
{
    const double buffer = touchRegionBuffer();
    const auto touchRegions = _calculateTouchRegionsFromSceneRects(sceneRects);
    std::vector<std::shared_ptr<KLSHitTestRegion>> regions;
    for (const FNRect& scene : sceneRects) {
        auto region = KLSHitTestRegion::initWithRect(scene);
        bool left = false, top = false, right = false, bottom = false;
        for (const FNRect& strip : touchRegions) {
            const auto shared = intersection(strip, scene);
            if (!shared)
                continue;
            // Left and top strips are built from the scene's own origin, so both start there and
            // only the thin dimension tells them apart: an overlap of 20 by 700 with a buffer of
            // 20 is a left strip, one of 1000 by 20 a top strip.
            if (shared->origin == scene.origin) {
                if (GWFloatEqualToFloat(shared->size.width, buffer))
                    left = true;
                else if (GWFloatEqualToFloat(shared->size.height, buffer))
                    top = true;
                else
                    FN_ASSERT(false, "This touchRegion: %@ doesn't intersect this rect along the side: %@",
                              describe(strip), describe(scene));
            } else if (GWFloatEqualToFloat(shared->origin.x, scene.maxX() - buffer)) {
                // Against the far edge, so a scene away from the origin finds its right side too.
                right = true;
            } else if (GWFloatEqualToFloat(shared->origin.y, scene.maxY() - buffer)) {
                bottom = true;
            } else {
                FN_ASSERT(false, "This touchRegion: %@ doesn't intersect this rect along the side: %@", describe(strip),
                          describe(scene));
            }
        }
        const double width = scene.size.width;
        const double height = scene.size.height;
        const double x0 = left ? buffer : 0;
        const double y0 = top ? buffer : 0;
        const double exclusiveWidth = width - (left ? buffer : 0) - (right ? buffer : 0);
        const double exclusiveHeight = height - (top ? buffer : 0) - (bottom ? buffer : 0);
        // The sub-rectangle is in fractions of the scene's size, so width and height must not be
        // zero. For a scene 500 wide and a buffer of 20, a right strip gives (0, 0, 0.96, 1) and a
        // left strip (0.04, 0, 0.96, 1); a scene without neighbours keeps (0, 0, 1, 1).
        region->setExclusiveTouchNormalizedSubRect(
            FNRect::make(x0 / width, y0 / height, exclusiveWidth / width, exclusiveHeight / height));
        regions.push_back(region);
    }
    return regions;
}

void HTTouchRegionManager::_queue_handleDisplayLayoutUpdateWithSceneRectsForDisplay(const std::vector<FNRect>& sceneRects,
                                                                                    const std::string& displayIdentifier)
{
    _queue_handleHitTestRegionUpdateForDisplay(_calculateHitTestRegionsFromSceneRects(sceneRects), displayIdentifier);
}

// Takes the list by value so that it can be sorted in place. It must run on the queue, which is
// what guards the remembered set.
void HTTouchRegionManager::_queue_handleHitTestRegionUpdateForDisplay(std::vector<std::shared_ptr<KLSHitTestRegion>> regions,
                                                                     const std::string& displayIdentifier)
{
    normalize(regions);
    // The remembered set starts empty, so a first layout without scenes sends nothing, while
    // losing the last scene later sends an empty list.
    if (sameRegions(regions, queue_hitTestRegions_))
        return;
    queue_hitTestRegions_ = regions;
    queue_interface_->setHitTestRegionsForDisplay(regions, displayIdentifier);
}
