#pragma once

#include "core/HTPluginManager.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Puts a plug-in bundle of that file name into the device's plug-in directory, its executable the
// compiled-in code holding the class (no class: code without a principal class); the extra
// entries go into its Info.plist.
inline void HTInstallCompiledInPlugin(const std::string& fileName, const std::shared_ptr<const HTPluginPrincipalClass>& principalClass,
                                      FNValue::Dictionary info = {})
{
    const std::string path = HTPluginManager::sharedInstance()->hearthPluginsDirectory() + "/" + fileName;
    ASSERT_TRUE(FNFileManager::defaultManager()->createDirectoryAtPath(path, true));
    info[kFCBundleExecutableKey] = FNValue(fileName);
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(FNValue(info), path + "/Info.plist", FNPropertyListFormat::XML));
    HTPluginCode::sharedInstance()->registerExecutable(fileName, principalClass ? std::vector{principalClass}
                                                                                : std::vector<std::shared_ptr<const HTPluginPrincipalClass>>{});
}
