#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The system's notification centre between processes, simulated within the process: every post
// is recorded, in order, for the peers (tests) that listen, and is delivered to this process's
// own observers too: on the main queue, in the default centre, with this centre as object (so an
// observer names this centre as the sender it wants). Thread-safe.
class FNDistributedNotificationCenter : public FNObject {
public:
    struct Post {
        std::string name;
        FNValue userInfo;
        bool deliverImmediately = false;
    };

    static std::shared_ptr<FNDistributedNotificationCenter> defaultCenter();

    void postNotificationNameObjectUserInfoDeliverImmediately(const std::string& name, const std::string& object, FNValue userInfo,
                                                              bool deliverImmediately);
    // The latest posts, oldest first (the last 1,024 at most).
    std::vector<Post> postedNotificationsForTesting() const;

private:
    mutable std::mutex mutex_;
    std::vector<Post> posts_;
};
