#pragma once

#include "layout/HTSceneLayoutViewController.h"

// The main display's scene layout view controller: its layouts are main-display layout states,
// so the split screen's next-layout rules decide what each transition shows.
class HTMainDisplaySceneLayoutViewController : public HTSceneLayoutViewController {
public:
    explicit HTMainDisplaySceneLayoutViewController(std::shared_ptr<SHSDisplay> display);
};
