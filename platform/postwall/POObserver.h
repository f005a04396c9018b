#pragma once

#include "foundation/FNObject.h"
#include "postwall/POSectionInfo.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class POObserver;

// Told by an observer of what the bulletin server announces; held weakly.
class POObserverDelegate {
public:
    virtual ~POObserverDelegate() = default;
    virtual void observerUpdateSectionInfo(POObserver&, const std::shared_ptr<POSectionInfo>&) {}
    virtual void observerNoteServerConnectionStateChanged(POObserver&, bool /*connected*/) {}
};

// A client of the bulletin server running in the process. The simulated server keeps the
// sections' settings; a change of one is told to every live observer whose feed asks for
// section updates (feed bit 256), on the calling thread.
class POObserver : public FNObject {
public:
    static constexpr std::uint32_t kFeedSectionInfo = 256;

    POObserver();
    ~POObserver() override;

    std::shared_ptr<POObserverDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<POObserverDelegate>& delegate) { delegate_ = delegate; }
    std::uint32_t observerFeed() const { return feed_; }
    void setObserverFeed(std::uint32_t feed) { feed_ = feed; }
    // Every section's settings, in identifier order, to the completion (at once).
    void getSectionInfoWithCompletion(const std::function<void(std::vector<std::shared_ptr<POSectionInfo>>)>& completion) const;
    void invalidate() { invalidated_ = true; }
    bool isInvalidated() const { return invalidated_; }

    // The simulated server's side.
    static void setSectionInfoForTesting(const std::shared_ptr<POSectionInfo>& info);
    static void noteServerConnectionStateChangedForTesting(bool connected);
    static void resetForTesting();

private:
    std::weak_ptr<POObserverDelegate> delegate_;
    std::uint32_t feed_ = 0;
    bool invalidated_ = false;
};
