/*
 * Keeps the hit-test regions last sent for each display in one process-wide table, keyed by
 * display identifier, with a count of the sends. The setter records the call with the server
 * simulation and then replaces the display's entry; the two readers look an entry up without
 * creating one. One mutex guards the table, and a process-state reset empties it.
 */
#include "keelson/KLSHitTestRegion.h"

#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "keelson/KLSServerSimulation.h"

#include <map>
#include <mutex>

namespace {

struct Sent {
    std::vector<std::shared_ptr<KLSHitTestRegion>> regions;
    int updates = 0;
};

std::mutex sentMutex;
// Call with sentMutex held, and keep it for as long as the returned reference is in use.
std::map<std::string, Sent>& sentRegions()
{
    static std::map<std::string, Sent> sent;
    return sent;
}

const FNProcessStateReset kResetSentRegions([] {
    std::lock_guard lock(sentMutex);
    sentRegions().clear();
});

std::string describe(const FNRect& rect)
{
    return FNFormat("{{%g, %g}, {%g, %g}}", rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

} // namespace

std::string KLSHitTestRegion::description() const
{
    return FNFormat("<KLSHitTestRegion: %p; rect = %@; exclusiveTouchNormalizedSubRect = %@>", this, describe(rect_),
                    describe(exclusiveTouchNormalizedSubRect_));
}

void KLSHIDServicesSetHitTestRegionsForDisplay(const std::vector<std::shared_ptr<KLSHitTestRegion>>& regions,
                                               const std::string& displayIdentifier)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetHitTestRegionsForDisplay",
                                       {FNValue(static_cast<std::int64_t>(regions.size())), displayIdentifier});
    std::lock_guard lock(sentMutex);
    Sent& sent = sentRegions()[displayIdentifier];
    // Copies the pointers, not the regions: a region changed after it was sent reads back changed.
    sent.regions = regions;
    // Counts sends, not changes, so sending an equal or empty list again still adds one.
    ++sent.updates;
}

std::vector<std::shared_ptr<KLSHitTestRegion>> KLSHIDServicesHitTestRegionsForDisplay(const std::string& displayIdentifier)
{
    std::lock_guard lock(sentMutex);
    const auto found = sentRegions().find(displayIdentifier);
    // A display sent an empty list looks the same here as one never sent any; the update count
    // tells them apart.
    return found == sentRegions().end() ? std::vector<std::shared_ptr<KLSHitTestRegion>>{} : found->second.regions;
}

int KLSHIDServicesHitTestRegionUpdateCountForDisplay(const std::string& displayIdentifier)
{
    std::lock_guard lock(sentMutex);
    const auto found = sentRegions().find(displayIdentifier);
    return found == sentRegions().end() ? 0 : found->second.updates;
}
