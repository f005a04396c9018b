#pragma once

#include "foundation/FNValue.h"

#include <string>

// Replaces the file atomically with the data written over a spare copy of it (a store's previous
// file), which then trades places with it: the replaced file becomes the spare, and no file is
// made or deleted. False, with the target untouched, when the spare is not a regular file of its
// own on the target's file system, or room for the data cannot be taken in it; the spare may then
// hold a part of the data.
bool FNDataWriteOverSpareAndExchange(const FNData& data, const std::string& devicePath, const std::string& spareDevicePath);
