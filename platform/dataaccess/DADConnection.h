#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

// Whether the URL subscribes to a calendar on the web ("webcalendar:" and "webcalendars:").
bool DADIsWebCalendarURL(const std::string& url);

// The connection to the data-access service, which keeps the user's calendar, contact and mail
// accounts in step with their servers. The simulated service records each URL it is handed
// ("handleURL", the URL) and subscribes to nothing.
class DADConnection : public FNObject {
public:
    static std::shared_ptr<DADConnection> sharedConnection();

    void handleURL(const std::string& url);

    static FNCallRecorder& recorder();
};
