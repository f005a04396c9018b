/*
 * Keeps one layout monitor per display type and tells its observers when that type's layout
 * changes. A change note looks the monitor up, builds a fresh layout from the display manager's
 * active elements and hands it to each observer.
 */
#include "stagehand/SHSDisplayLayoutMonitor.h"

#include "foundation/FNProcessState.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"

#include <map>

namespace {

FNProcessWide<std::map<int, std::shared_ptr<SHSDisplayLayoutMonitor>>> monitors;

} // namespace

std::shared_ptr<SHSDisplayLayoutMonitor> SHSDisplayLayoutMonitor::sharedMonitorForDisplayType(int displayType)
{
    auto& byType = *monitors.get();
    // A first request inserts a null entry; the reference lets the assignment below fill that same
    // slot, so later calls get the same monitor.
    auto& monitor = byType[displayType];
    if (!monitor)
        monitor = std::make_shared<SHSDisplayLayoutMonitor>(displayType);
    return monitor;
}

SHSDisplayLayout SHSDisplayLayoutMonitor::currentLayout() const
{
    SHSDisplayLayout layout;
    layout.displayType = displayType_;
    const auto manager = SHDisplayManager::sharedInstance();
    // Only the main type fills in displayUniqueID, and only when the manager has a main display.
    if (displayType_ == SHSDisplayTypeMain)
        if (const auto& display = manager->mainDisplayOfManager())
            layout.displayUniqueID = std::to_string(display->displayID());
    manager->enumerateActiveLayoutElementsForDisplayType(displayType_, [&layout](const auto& element) {
        layout.elements.push_back({element->identifier(), element->layoutRole(), element->referenceFrame()});
    });
    return layout;
}

void SHSDisplayLayoutMonitor::_noteLayoutChangedForDisplayType(int displayType)
{
    auto& byType = *monitors.get();
    const auto found = byType.find(displayType);
    // Uses find rather than [] so that a change nobody monitors creates no entry.
    if (found == byType.end())
        return;
    auto monitor = found->second;
    const auto observers = monitor->observers_.allObjects();
    if (observers.empty())
        return;
    // Built once, after the empty check, so all observers get the same layout and none is computed
    // without listeners.
    const SHSDisplayLayout layout = monitor->currentLayout();
    for (const auto& observer : observers)
        observer->layoutMonitorDidUpdateDisplayLayoutWithContext(monitor, layout, nullptr);
}
