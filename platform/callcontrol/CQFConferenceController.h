#pragma once

#include "foundation/FNObject.h"

#include <memory>

class FNBundle;

// The video-call framework's controller, as far as the shell uses it: the framework's bundle,
// whose "Conference" strings table words the video-call prompts.
class CQFConferenceController : public FNObject {
public:
    // The framework's folder on the device; nullptr when the device has none.
    static std::shared_ptr<FNBundle> bundle();
};
