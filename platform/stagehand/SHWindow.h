#pragma once

#include "toolkit/PWWindow.h"

#include <memory>
#include <string>

class SHScene;

// A window of the scene server's system application: made with the name diagnostics show it by
// and, for a window that draws into a scene of its own, that scene. A window not attached waits
// for its owner to place it; here attachment changes nothing the model shows.
class SHWindow : public PWWindow {
public:
    SHWindow(std::shared_ptr<PWScreen> screen, const FNRect& frame, std::string debugName,
             std::shared_ptr<SHScene> scene = nullptr, bool attached = true);

    const std::string& _debugName() const { return debugName_; }
    // The scene the window draws into, if any.
    const std::shared_ptr<SHScene>& _scene() const { return scene_; }
    bool _isAttached() const { return attached_; }

private:
    const std::string debugName_;
    const std::shared_ptr<SHScene> scene_;
    const bool attached_;
};
