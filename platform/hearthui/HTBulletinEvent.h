#pragma once

#include "foundation/FNObject.h"
#include "postwall/POBulletin.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Bulletin work held back while the notification window is busy: the bulletin, the feed it came
// for and a block that runs once.
class HTBulletinEvent : public FNObject {
public:
    static std::shared_ptr<HTBulletinEvent> eventForBulletinFeedBlock(std::shared_ptr<POBulletin> bulletin,
                                                                      std::uint32_t feed, std::function<void()> block)
    {
        auto event = std::make_shared<HTBulletinEvent>();
        event->bulletin_ = std::move(bulletin);
        event->feed_ = feed;
        event->block_ = std::move(block);
        return event;
    }

    std::uint32_t feed() const { return feed_; }
    const std::shared_ptr<POBulletin>& bulletin() const { return bulletin_; }
    std::string bulletinID() const { return bulletin_ ? bulletin_->bulletinID() : std::string(); }
    // Runs the block the first time only.
    void execute()
    {
        auto block = std::move(block_);
        block_ = nullptr;
        if (block)
            block();
    }

private:
    std::shared_ptr<POBulletin> bulletin_;
    std::uint32_t feed_ = 0;
    std::function<void()> block_;
};
