/*
 * Runs the maker at most once to completion and keeps its surface and opacity, with one mutex
 * guarding them.
 */
#include "stagehand/SHSceneSnapshot.h"

bool SHSceneSnapshot::capture()
{
    std::lock_guard lock(mutex_);
    if (!captured_) {
        // Called with the mutex held, so the maker must not call back into this snapshot.
        const auto made = maker_ ? maker_() : nullptr;
        surface_ = made ? made->surface() : nullptr;
        opaque_ = made && made->isOpaque();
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

bool SHSceneSnapshot::isOpaque() const
{
    std::lock_guard lock(mutex_);
    return opaque_;
}
