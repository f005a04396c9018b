#pragma once

#include <memory>

class PWScreen;

// Whether the screen is the car display's (and so shows the car interface, not the device's).
bool hts_isCarScreen(const std::shared_ptr<PWScreen>& screen);
