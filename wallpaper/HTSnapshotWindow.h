#pragma once

#include "core/HTSecureWindow.h"

// The off-screen-level window a view is rendered in for a snapshot; secure, nothing more.
class HTSnapshotWindow : public HTSecureWindow {
public:
    explicit HTSnapshotWindow(std::shared_ptr<PWScreen> screen = nullptr) : HTSecureWindow(std::move(screen), "Snapshot") {}
};
