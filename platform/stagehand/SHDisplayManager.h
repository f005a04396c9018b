#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"
#include "stagehand/SHDisplayManagerObserver.h"
#include "stagehand/SHSDisplay.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PWScreen;
class SHDisplayLayoutElement;

// One begin or end of a display-layout transition, as the display manager recorded it.
struct SHDisplayLayoutTransitionRecord {
    std::string name;
    std::optional<std::string> reason;
    bool began; // false: ended

    bool operator==(const SHDisplayLayoutTransitionRecord&) const = default;
};

// The displays the scene server drives (the main display always among them, never disconnected)
// and what it was told of their layout changes. Tests connect and disconnect the others; observers
// hear of it on the next main-queue turn. Main thread only.
class SHDisplayManager : public FNObject {
public:
    SHDisplayManager();

    static std::shared_ptr<SHDisplayManager> sharedInstance();
    // The shared manager's main display.
    static std::shared_ptr<SHSDisplay> mainDisplay();

    const std::shared_ptr<SHSDisplay>& mainDisplayOfManager() const { return mainDisplay_; }
    // In the order they connected, the main display first.
    std::vector<std::shared_ptr<SHSDisplay>> connectedDisplays() const { return displays_; }
    bool isDisplayConnected(const std::shared_ptr<SHSDisplay>& display) const;
    // The connected (or connecting) display with that id, else nullptr.
    std::shared_ptr<SHSDisplay> displayWithIntegerDisplayID(std::uint32_t displayID) const;
    // The shared manager's connected display of the screen, else nullptr.
    static std::shared_ptr<SHSDisplay> displayForScreen(const std::shared_ptr<PWScreen>& screen);

    // Held weakly.
    void addObserver(const std::shared_ptr<SHDisplayManagerObserver>& observer);
    void removeObserver(const std::shared_ptr<SHDisplayManagerObserver>& observer);

    // A new display with an identifier of its own; it connects on the next main-queue turn, and
    // with it, just before, a toolkit screen of the display's bounds whose integer display id is
    // the display's; the screen disconnects with it, just before the did-disconnect callbacks. A
    // car display's screen reports the capabilities under "ScreenCapabilities" of the device's
    // "CarAccessory" (none when absent).
    std::shared_ptr<SHSDisplay> connectDisplayWithType(SHSDisplayType type, FNRect referenceBounds = {});
    // Ignored for the main display and for displays not connected.
    void disconnectDisplay(const std::shared_ptr<SHSDisplay>& display);

    // What a change of the type's layout tells other processes to apply at once.
    void _noteLayoutFlushForDisplayType(int displayType) { ++layouts_[displayType].flushes; }
    int layoutFlushCountForDisplayType(int displayType) const;

    // Layout transitions announced for displays of a type.
    void _noteLayoutTransition(int displayType, SHDisplayLayoutTransitionRecord record);
    // The latest begins and ends announced for the type, oldest first (a long session's record
    // stays bounded).
    const std::vector<SHDisplayLayoutTransitionRecord>& layoutTransitionRecordsForDisplayType(int displayType) const;
    // Whether a transition of the type has begun and not yet ended.
    bool isLayoutTransitioningForDisplayType(int displayType) const;

    // The elements active in the layout of displays of a type, in the order they were activated.
    std::vector<std::shared_ptr<SHDisplayLayoutElement>> activeLayoutElementsForDisplayType(int displayType) const;
    // The same elements handed to the body one by one, with no list made.
    template <typename Body> void enumerateActiveLayoutElementsForDisplayType(int displayType, Body&& body) const
    {
        if (const auto found = layouts_.find(displayType); found != layouts_.end())
            for (const auto& weak : found->second.activeElements)
                if (const auto element = weak.lock())
                    body(element);
    }
    void _noteLayoutElementActivated(const std::shared_ptr<SHDisplayLayoutElement>& element);
    void _noteLayoutElementDeactivated(int displayType, const SHDisplayLayoutElement* element);

private:
    struct LayoutRecord {
        std::vector<SHDisplayLayoutTransitionRecord> records;
        int openTransitions = 0;
        int flushes = 0;
        std::vector<std::weak_ptr<SHDisplayLayoutElement>> activeElements;
    };

    std::shared_ptr<SHDisplayManager> sharedManager();

    std::shared_ptr<SHSDisplay> mainDisplay_;
    std::vector<std::shared_ptr<SHSDisplay>> displays_;
    // The display whose screen is connecting, before it joins the connected ones.
    std::shared_ptr<SHSDisplay> connectingDisplay_;
    std::map<int, LayoutRecord> layouts_;
    std::uint32_t lastDisplayID_;
    FNWeakCollection<SHDisplayManagerObserver> observers_;
};
