#pragma once

#include <string>

// A text of the bulletin server's string table "Postwall" (the empty string when it has none).
std::string POLocalized(const std::string& key);
