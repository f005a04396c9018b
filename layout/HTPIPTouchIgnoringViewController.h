#pragma once

#include "toolkit/PWViewController.h"

// The floating video window's root: its view lets touches through and keeps every hosted
// container filling it.
class HTPIPTouchIgnoringViewController : public PWViewController {
public:
    // PWViewController
    void loadView() override;
};
