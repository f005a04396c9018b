#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class HTIcon;

// A folder of the home screen: pages of icons. So far what its pages ask of it: bursts of content
// changes folded under named, counted coalescing requests, and whether its layout is saved.
class HTFolder : public FNObject {
public:
    HTFolder() = default;

    // Requests are counted per name; changes are folded while any request is open.
    void startCoalescingContentChangesWithRequestID(const std::string& requestID);
    void stopCoalescingContentChangesForRequestID(const std::string& requestID);
    bool isCoalescingContentChanges() const { return !coalescingRequests_.empty(); }

    virtual bool isIconStateDirty() const { return iconStateIsDirty_; }
    virtual void markIconStateClean() { iconStateIsDirty_ = false; }
    void markIconStateDirty() { iconStateIsDirty_ = true; }

    // Every icon of the folder's pages (and of folders inside) that matches.
    virtual std::vector<std::shared_ptr<HTIcon>> iconsMatching(const std::function<bool(const HTIcon&)>& matches) const;

private:
    std::map<std::string, int> coalescingRequests_;
    bool iconStateIsDirty_ = false;
};
