#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"
#include "stagehand/SHWindowContextManagerObserver.h"

#include <cstdint>
#include <memory>
#include <vector>

// The window contexts a scene's client has ordered in, which is what a host waits for before it
// can show the scene live. The simulated client orders one in once it committed its scene's
// first settings; tests order others in and out. Main thread only.
class SHWindowContextManager : public FNObject {
public:
    // In the order ordered in.
    const std::vector<std::uint32_t>& contexts() const { return contexts_; }
    bool hasContexts() const { return !contexts_.empty(); }

    // Held weakly; one added while observers are told is told from the next change on.
    void addObserver(const std::shared_ptr<SHWindowContextManagerObserver>& observer);
    void removeObserver(const SHWindowContextManagerObserver* observer);

    // The first context makes the manager start tracking (observers hear it before the context
    // is added); one already ordered in is ignored.
    void orderInContext(std::uint32_t contextID);
    // The last one out stops the tracking; unknown contexts are ignored.
    void orderOutContext(std::uint32_t contextID);

    std::string description() const override;

private:
    std::vector<std::uint32_t> contexts_;
    FNWeakCollection<SHWindowContextManagerObserver> observers_;
};
