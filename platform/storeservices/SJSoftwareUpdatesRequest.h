#pragma once

#include "foundation/FNObject.h"

#include <cstddef>

// A request to the store services to look for updates of the installed applications. The
// simulated store finds none; it counts the requests started, for tests.
class SJSoftwareUpdatesRequest : public FNObject {
public:
    void start();

    static std::size_t startedRequestCountForTesting();
};
