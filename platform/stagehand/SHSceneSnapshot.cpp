#include "stagehand/SHSceneSnapshot.h"

bool SHSceneSnapshot::capture()
{
    std::lock_guard lock(mutex_);
    if (!captured_) {
        surface_ = maker_ ? maker_() : nullptr;
        maker_ = nullptr;
        captured_ = true;
    }
    return surface_ != nullptr;
}

bool SHSceneSnapshot::isCaptured() const
{
    std::lock_guard lock(mutex_);
    return captured_;
}

std::shared_ptr<TZBitmap> SHSceneSnapshot::surface() const
{
    std::lock_guard lock(mutex_);
    return surface_;
}
