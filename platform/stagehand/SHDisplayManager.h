#pragma once

#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SHSDisplay;

// One begin or end of a display-layout transition, as the display manager recorded it.
struct SHDisplayLayoutTransitionRecord {
    std::string name;
    std::optional<std::string> reason;
    bool began; // false: ended

    bool operator==(const SHDisplayLayoutTransitionRecord&) const = default;
};

// The displays the scene server drives (the main display always among them) and what it was told
// of their layout changes. Main thread only.
class SHDisplayManager : public FNObject {
public:
    SHDisplayManager();

    static std::shared_ptr<SHDisplayManager> sharedInstance();
    // The shared manager's main display.
    static std::shared_ptr<SHSDisplay> mainDisplay();

    const std::shared_ptr<SHSDisplay>& mainDisplayOfManager() const { return mainDisplay_; }
    // In the order they connected, the main display first.
    std::vector<std::shared_ptr<SHSDisplay>> connectedDisplays() const { return displays_; }

    // Layout transitions announced for displays of a type.
    void _noteLayoutTransition(int displayType, SHDisplayLayoutTransitionRecord record);
    // Every begin and end announced for the type, oldest first.
    const std::vector<SHDisplayLayoutTransitionRecord>& layoutTransitionRecordsForDisplayType(int displayType) const;
    // Whether a transition of the type has begun and not yet ended.
    bool isLayoutTransitioningForDisplayType(int displayType) const;

private:
    struct LayoutRecord {
        std::vector<SHDisplayLayoutTransitionRecord> records;
        int openTransitions = 0;
    };

    std::shared_ptr<SHSDisplay> mainDisplay_;
    std::vector<std::shared_ptr<SHSDisplay>> displays_;
    std::map<int, LayoutRecord> layouts_;
};
