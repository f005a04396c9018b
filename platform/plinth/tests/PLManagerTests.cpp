#include "foundation/FNFileManager.h"
#include "foundation/FNTemporaryDevice.h"
#include "plinth/PLManager.h"

#include <gtest/gtest.h>

// The framework loads only where the device carries it; its manager removes the identities it
// holds, answers an error for one it does not, and a removal told to fail keeps the identity.
TEST(PLManager, LoadsWhereInstalledAndRemovesIdentities)
{
    FNTemporaryDevice device;
    EXPECT_FALSE(PLManager::manager());
    ASSERT_TRUE(FNFileManager::defaultManager()->createDirectoryAtPath(kPLFrameworkPath, true));
    auto manager = PLManager::manager();
    ASSERT_TRUE(manager);
    manager->enrollIdentityForSimulation("thumb");
    manager->enrollIdentityForSimulation("index");
    EXPECT_EQ(manager->identities(), (std::vector<std::string>{"thumb", "index"}));

    manager->failNextRemovalForSimulation("thumb", 7);
    EXPECT_EQ(manager->removeIdentity("thumb"), 7);
    EXPECT_EQ(manager->removeIdentity("index"), 0);
    EXPECT_EQ(manager->removeIdentity("index"), kPLErrorNoSuchIdentity);
    EXPECT_EQ(manager->identities(), (std::vector<std::string>{"thumb"}));
    EXPECT_EQ(manager->removeIdentity("thumb"), 0);
    EXPECT_TRUE(manager->identities().empty());
}
