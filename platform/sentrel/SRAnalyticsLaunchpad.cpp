/*
 * Renders one reading of the interface table as text and publishes it in a single write, so a call
 * to prepare yields at most one snapshot. The reader's failure and the writer's failure both come
 * back as false.
 */
#include "sentrel/SRAnalyticsLaunchpad.h"

#include "foundation/FNDate.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "sentrel/SRPublishedFile.h"

std::string SRAnalyticsLaunchpad::contents(const std::vector<SRInterfaceCounters>& interfaces)
{
    std::string text = FNFormat("sentrel analytics launchpad 1\ntaken %@\n", FNDate::now().iso8601String());
    for (const SRInterfaceCounters& counters : interfaces)
        text += FNFormat("interface %@ in %llu %llu out %llu %llu\n", counters.name, counters.receivedBytes,
                         counters.receivedPackets, counters.sentBytes, counters.sentPackets);
    return text;
}

bool SRAnalyticsLaunchpad::prepare(const std::string& networkDevicesPath, const std::optional<std::string>& hostPath)
{
    const auto interfaces = SRNetDevReader::readFile(networkDevicesPath);
    if (!interfaces) {
        FNLogError("sentrel: helper launchpad has no snapshot");
        return false;
    }
    // The path is tested after the table is read, so an unreadable table fails either way, while a
    // missing path counts as success.
    if (!hostPath) {
        FNLog("sentrel: helper launchpad took %@; no directory to publish them in",
              SRNetDevReader::countText(interfaces->size()));
        return true;
    }
    if (!SRPublishedFile::write(*hostPath, contents(*interfaces)))
        return false;
    FNLog("sentrel: helper launchpad published %@ in %@", SRNetDevReader::countText(interfaces->size()), *hostPath);
    return true;
}
