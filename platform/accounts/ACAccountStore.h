#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"

#include <string>

// Whether the URL asks the account service to set up or confirm an account ("accounts:").
bool ACIsAccountURL(const std::string& url);

// A client of the account service, which keeps the user's accounts of every kind. The simulated
// service records each URL a store is handed ("handleURL", the URL) and changes no account.
class ACAccountStore : public FNObject {
public:
    void handleURL(const std::string& url);

    static FNCallRecorder& recorder();
};
