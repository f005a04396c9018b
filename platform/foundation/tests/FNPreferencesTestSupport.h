#pragma once

#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNUserDefaults.h"

#include <gtest/gtest.h>

// Writes a domain's file as another process would, in XML, and has the global domain read it.
inline void FNWritePreferencesFileForTesting(const std::string& domain, const FNValue& values)
{
    ASSERT_TRUE(FNFileManager::defaultManager()->createDirectoryAtPath(FNDevice::preferencesDirectory(), true));
    std::string error;
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(
        values, FNDevice::preferencesDirectory() + "/" + domain + ".plist", FNPropertyListFormat::XML, &error))
        << error;
}

inline void FNSetGlobalPreferencesForTesting(const FNValue& values)
{
    FNWritePreferencesFileForTesting(".GlobalPreferences", values);
    FNUserDefaults::globalDomain()->synchronize();
}
