#pragma once

#include <string>

// Opens an address from an alert item's button: the application that handles it gets the address
// as its activation URL and comes to the front. Answers whether one did.
bool HTAlertItemOpenURL(const std::string& url);
