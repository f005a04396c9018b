#pragma once

#include "foundation/FNObject.h"

#include <string>

// Writes the files the framework publishes for other processes, so a reader sees the old
// contents or the new ones and never a part.
class SRPublishedFile : public FNObject {
public:
    // Replaces the file whole; false with a log line when it cannot.
    static bool write(const std::string& hostPath, const std::string& contents);
};
