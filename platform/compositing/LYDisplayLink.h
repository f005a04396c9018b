#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>

class FNRunLoop;
class FNTimer;

// Calls its block once per frame of the display (60 a second) while it is in a run loop and not
// paused, with the media time of the frame; invalidating it removes it for good.
class LYDisplayLink : public FNObject {
public:
    using Block = std::function<void(LYDisplayLink& link)>;
    static constexpr double kFrameDuration = 1.0 / 60.0;

    explicit LYDisplayLink(Block block);
    ~LYDisplayLink() override;
    static std::shared_ptr<LYDisplayLink> displayLinkWithBlock(Block block);

    // Once; a second run loop is ignored.
    void addToRunLoopForMode(const std::shared_ptr<FNRunLoop>& runLoop, const std::string& mode);
    void invalidate();
    bool isValid() const { return block_ != nullptr; }
    bool isPaused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    // The media time of the frame being shown, and of the last call.
    double timestamp() const { return timestamp_; }
    double duration() const { return kFrameDuration; }
    // Calls the block on every n-th display frame only (1, every frame, by default).
    unsigned frameInterval() const { return frameInterval_; }
    void setFrameInterval(unsigned interval) { frameInterval_ = interval > 0 ? interval : 1; }

private:
    Block block_;
    std::shared_ptr<FNTimer> timer_;
    double timestamp_ = 0;
    bool paused_ = false;
    unsigned frameInterval_ = 1;
    unsigned framesSinceCall_ = 0;
};
