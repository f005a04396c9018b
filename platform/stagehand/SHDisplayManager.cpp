/*
 * Keeps the list of connected displays and, for each display type, a record of its layout: open
 * transitions, their history, flushes and active elements. Connecting and disconnecting are queued
 * on the main queue, where the screen, the list and the observers are brought up to date in a
 * fixed order. Layout elements and transitions report here through the _note methods, and changes
 * to the active elements are passed on to the layout monitor.
 */
#include "stagehand/SHDisplayManager.h"

#include "stagehand/SHSDisplayLayoutMonitor.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNBoundedRecord.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHSDisplay.h"
#include "toolkit/PWScreen.h"

#include <algorithm>

namespace {

// The main display carries the main screen's ID, which is how displayForScreen matches the two.
constexpr std::uint32_t kMainDisplayID = PWScreen::kMainScreenIntegerDisplayID;

} // namespace

namespace {

// The main display is the device's main screen.
FNRect mainScreenBounds()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->_referenceBounds() : FNRect{};
}

} // namespace

// displays_ copies mainDisplay_, so mainDisplay_ has to be initialized first; members follow their
// declaration order in the class, not the order written here.
SHDisplayManager::SHDisplayManager()
    : mainDisplay_(std::make_shared<SHSDisplay>(SHSDisplayTypeMain, kMainDisplayID, std::string(), mainScreenBounds())),
      displays_{mainDisplay_},
      lastDisplayID_(kMainDisplayID)
{
}

std::shared_ptr<SHDisplayManager> SHDisplayManager::sharedManager()
{
    return std::static_pointer_cast<SHDisplayManager>(shared_from_this());
}

// Compares pointers, so another display object with the same ID does not count as connected.
bool SHDisplayManager::isDisplayConnected(const std::shared_ptr<SHSDisplay>& display) const
{
    return std::find(displays_.begin(), displays_.end(), display) != displays_.end();
}

void SHDisplayManager::addObserver(const std::shared_ptr<SHDisplayManagerObserver>& observer)
{
    observers_.add(observer);
}

void SHDisplayManager::removeObserver(const std::shared_ptr<SHDisplayManagerObserver>& observer)
{
    observers_.remove(observer);
}

// Returns the display before it is connected: isDisplayConnected stays false for it until the
// queued block has run.
std::shared_ptr<SHSDisplay> SHDisplayManager::connectDisplayWithType(SHSDisplayType type, FNRect referenceBounds)
{
    // The counter is raised before use and never goes back, so the first display added gets the
    // main ID plus one and the ID of a disconnected display is not given out again.
    auto display = std::make_shared<SHSDisplay>(type, ++lastDisplayID_, std::string(), referenceBounds);
    // The display server's screen of the display, at one pixel per point.
    // A car display's screen is the car screen while it is connected.
    auto screen = std::make_shared<PWScreen>(type == SHSDisplayTypeCar ? std::string("car") : FNFormat("display-%u", display->displayID()),
                                             referenceBounds, 1.0, 0.0, display->displayID());
    // A car's display reports the controls its driver has, as the car's description says.
    if (type == SHSDisplayTypeCar) {
        // A null value here is passed over silently, and only a value of the wrong kind is logged.
        // Either way the display still connects.
        const FNValue capabilities = DQCopyDeviceDescription()["CarAccessory"]["ScreenCapabilities"];
        if (capabilities.isDictionary())
            screen->_setCapabilities(capabilities);
        else if (!capabilities.isNull())
            FNLogError("SHDisplayManager: the car's ScreenCapabilities are not a dictionary; its display reports none");
    }
    // Held weakly so the queued block does not keep the manager alive; if the manager is gone by
    // then, the display is not connected. The display and its screen are held by the block itself.
    std::weak_ptr<SHDisplayManager> weakSelf = sharedManager();
    FNQueue::main()->async([weakSelf, display, screen] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // The screen comes first, so whoever prepares for the display finds its screen; the
        // display is known for the screen from then on.
        self->connectingDisplay_ = display;
        PWScreen::_connectScreen(screen);
        // During this round displayWithIntegerDisplayID finds the display through
        // connectingDisplay_, while isDisplayConnected still answers false.
        self->observers_.forEach([&](const std::shared_ptr<SHDisplayManagerObserver>& observer) {
            observer->displayManagerWillConnectDisplay(self, display);
        });
        // No observer runs between this and the push, so none can see the display missing from
        // both places.
        self->connectingDisplay_.reset();
        self->displays_.push_back(display);
        self->observers_.forEach([&](const std::shared_ptr<SHDisplayManagerObserver>& observer) {
            observer->displayManagerDidConnectDisplay(self, display);
        });
    });
    return display;
}

void SHDisplayManager::disconnectDisplay(const std::shared_ptr<SHSDisplay>& display)
{
    // The main display stays in the list for the manager's whole life.
    if (display == mainDisplay_)
        return;
    std::weak_ptr<SHDisplayManager> weakSelf = sharedManager();
    FNQueue::main()->async([weakSelf, display] {
        auto self = weakSelf.lock();
        // Tested when the block runs, not when the call is made, so a second request for the same
        // display finds it gone and the observers are told once.
        if (!self || !self->isDisplayConnected(display))
            return;
        // Taken out before the screen goes and the observers are told, so a lookup made from
        // either no longer finds the display.
        std::erase(self->displays_, display);
        if (auto screen = PWScreen::_screenWithIntegerDisplayID(display->displayID()))
            PWScreen::_disconnectScreen(screen);
        self->observers_.forEach([&](const std::shared_ptr<SHDisplayManagerObserver>& observer) {
            observer->displayManagerDidDisconnectDisplay(self, display);
        });
    });
}

std::shared_ptr<SHSDisplay> SHDisplayManager::displayWithIntegerDisplayID(std::uint32_t displayID) const
{
    for (const auto& display : displays_)
        if (display->displayID() == displayID)
            return display;
    // Falls back to the display being connected, which is not in the list yet but whose screen
    // already is.
    return connectingDisplay_ && connectingDisplay_->displayID() == displayID ? connectingDisplay_ : nullptr;
}

std::shared_ptr<SHSDisplay> SHDisplayManager::displayForScreen(const std::shared_ptr<PWScreen>& screen)
{
    // Looks only in the shared manager; a null screen, or one whose ID belongs to no display
    // there, gives null.
    return screen ? sharedInstance()->displayWithIntegerDisplayID(screen->_integerDisplayID()) : nullptr;
}

int SHDisplayManager::layoutFlushCountForDisplayType(int displayType) const
{
    // Looks up without inserting, so asking about a type that never had a layout adds no entry.
    auto found = layouts_.find(displayType);
    return found == layouts_.end() ? 0 : found->second.flushes;
}

std::shared_ptr<SHDisplayManager> SHDisplayManager::sharedInstance()
{
    static FNProcessWide<SHDisplayManager> manager;
    return manager.get();
}

std::shared_ptr<SHSDisplay> SHDisplayManager::mainDisplay()
{
    return sharedInstance()->mainDisplay_;
}

void SHDisplayManager::_noteLayoutTransition(int displayType, SHDisplayLayoutTransitionRecord record)
{
    LayoutRecord& layout = layouts_[displayType];
    // Transitions of one type may overlap: two begins and one end take the count through 1 and 2
    // back to 1, and the layout still counts as transitioning. The flag is read before the record
    // is moved away below.
    layout.openTransitions += record.began ? 1 : -1;
    FNAppendBounded(layout.records, std::move(record));
}

const std::vector<SHDisplayLayoutTransitionRecord>& SHDisplayManager::layoutTransitionRecordsForDisplayType(int displayType) const
{
    // The method returns a reference, so the empty answer needs a vector that outlives the call.
    static const std::vector<SHDisplayLayoutTransitionRecord> none;
    auto found = layouts_.find(displayType);
    return found == layouts_.end() ? none : found->second.records;
}

bool SHDisplayManager::isLayoutTransitioningForDisplayType(int displayType) const
{
    auto found = layouts_.find(displayType);
    return found != layouts_.end() && found->second.openTransitions > 0;
}

std::vector<std::shared_ptr<SHDisplayLayoutElement>> SHDisplayManager::activeLayoutElementsForDisplayType(
    int displayType) const
{
    // The result holds the elements strongly, so they stay alive as long as the caller keeps the
    // vector.
    std::vector<std::shared_ptr<SHDisplayLayoutElement>> result;
    enumerateActiveLayoutElementsForDisplayType(
        displayType, [&result](const std::shared_ptr<SHDisplayLayoutElement>& element) { result.push_back(element); });
    return result;
}

void SHDisplayManager::_noteLayoutElementActivated(const std::shared_ptr<SHDisplayLayoutElement>& element)
{
    // The list holds weak references, so being listed does not keep an element alive. Duplicates
    // are not checked for here; the element's own active flag prevents them.
    layouts_[element->displayType()].activeElements.push_back(element);
    SHSDisplayLayoutMonitor::_noteLayoutChangedForDisplayType(element->displayType());
}

// May be called from the element's destructor, so the pointer is only compared, never followed,
// and the display type comes as its own argument.
void SHDisplayManager::_noteLayoutElementDeactivated(int displayType, const SHDisplayLayoutElement* element)
{
    // A dying element no longer locks; it goes with the ones already gone.
    std::erase_if(layouts_[displayType].activeElements, [&](const std::weak_ptr<SHDisplayLayoutElement>& weak) {
        auto live = weak.lock();
        return !live || live.get() == element;
    });
    // Told after the list has changed, so a monitor that reads the layout now no longer finds the
    // element.
    SHSDisplayLayoutMonitor::_noteLayoutChangedForDisplayType(displayType);
}
