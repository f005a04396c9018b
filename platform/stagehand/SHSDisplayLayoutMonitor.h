#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <memory>
#include <string>
#include <vector>

class SHDisplayManager;
class SHSDisplayLayoutMonitor;

// One element of a published display layout, as other processes see it.
struct SHSDisplayLayoutElementRecord {
    std::string identifier;
    int layoutRole = 0;
    FNRect referenceFrame;
};

// The layout of the displays of one type at one moment: the display it is of and its active
// elements in the order they were activated.
struct SHSDisplayLayout {
    int displayType = 0;
    std::string displayUniqueID;
    std::vector<SHSDisplayLayoutElementRecord> elements;
};

class SHSDisplayLayoutMonitorObserver {
public:
    virtual ~SHSDisplayLayoutMonitorObserver() = default;
    virtual void layoutMonitorDidUpdateDisplayLayoutWithContext(const std::shared_ptr<SHSDisplayLayoutMonitor>& monitor,
                                                                const SHSDisplayLayout& layout,
                                                                const std::shared_ptr<FNObject>& context) = 0;
};

// Follows the published layout of the displays of one type: whenever an element of it is
// activated, changed or deactivated, its observers hear the whole layout, on the thread that
// changed it. Main thread.
class SHSDisplayLayoutMonitor : public FNObject {
public:
    explicit SHSDisplayLayoutMonitor(int displayType) : displayType_(displayType) {}
    static std::shared_ptr<SHSDisplayLayoutMonitor> sharedMonitorForDisplayType(int displayType);

    int displayType() const { return displayType_; }
    SHSDisplayLayout currentLayout() const;
    void addObserver(const std::shared_ptr<SHSDisplayLayoutMonitorObserver>& observer) { observers_.add(observer); }
    void removeObserver(const SHSDisplayLayoutMonitorObserver* observer) { observers_.remove(observer); }

    // What the display manager calls when a layout of the type changed.
    static void _noteLayoutChangedForDisplayType(int displayType);

private:
    const int displayType_;
    FNWeakCollection<SHSDisplayLayoutMonitorObserver> observers_;
};
