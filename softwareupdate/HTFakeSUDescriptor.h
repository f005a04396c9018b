#pragma once

#include "osupdate/OUTypes.h"

// An update that is not there: lets the alert-item tours show the update alerts on a device
// with nothing to install. It names the running system, so its texts read sensibly.
class HTFakeSUDescriptor : public OUDescriptor {
public:
    HTFakeSUDescriptor();
};
