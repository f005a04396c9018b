#include "applicationregistry/ARApplicationWorkspace.h"

#include "foundation/FNTemporaryDevice.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"

#include <gtest/gtest.h>

namespace {

// Two applications declaring schemes (one of them a system application), one declaring a
// malformed list, one declaring none.
class ARApplicationWorkspaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        install("Phone", "com.example.phone", "System", FNValue::array({FNValue::dictionary({{"FCBundleURLSchemes", FNValue::array({"tel", "TelPrompt"})}})}));
        install("Other", "com.example.other", "User", FNValue::array({FNValue::dictionary({{"FCBundleURLSchemes", FNValue::array({"tel", 7})}}), "junk"}));
        install("Plain", "com.example.plain", "User", FNValue());
        library = std::make_shared<SHApplicationLibrary>();
        workspace = std::make_shared<ARApplicationWorkspace>(library);
    }
    void install(const std::string& folder, const std::string& identifier, const std::string& type, const FNValue& urlTypes)
    {
        FNValue info = FNValue::dictionary({{"FCBundleIdentifier", identifier}, {"HTApplicationType", type}});
        if (!urlTypes.isNull())
            info.set("FCBundleURLTypes", urlTypes);
        SHApplicationLibrary(nullptr).installApplicationBundle(folder, info);
    }
    std::vector<std::string> handlers(const std::string& scheme) const
    {
        std::vector<std::string> identifiers;
        for (const auto& proxy : workspace->applicationsAvailableForHandlingURLScheme(scheme))
            identifiers.push_back(proxy->applicationIdentifier());
        return identifiers;
    }
    FNTemporaryDevice device;
    std::shared_ptr<SHApplicationLibrary> library;
    std::shared_ptr<ARApplicationWorkspace> workspace;
};

// The system's handler comes first though another application claimed its scheme before it in the
// library's order; schemes compare without case, bad entries are passed over.
TEST_F(ARApplicationWorkspaceTest, HandlersOfASchemes)
{
    EXPECT_EQ(handlers("TEL"), (std::vector<std::string>{"com.example.phone", "com.example.other"}));
    EXPECT_EQ(handlers("telprompt"), (std::vector<std::string>{"com.example.phone"}));
    EXPECT_TRUE(handlers("mailto").empty());
    EXPECT_TRUE(handlers("").empty());
    EXPECT_EQ(workspace->publicURLSchemes(), (std::set<std::string>{"tel", "telprompt"}));
}

// A URL opens itself unless an override names another.
TEST_F(ARApplicationWorkspaceTest, Overrides)
{
    EXPECT_EQ(workspace->URLOverrideForURL("tel:123"), "tel:123");
    workspace->setURLOverrideForURL("maps:here", "tel:123");
    EXPECT_EQ(workspace->URLOverrideForURL("tel:123"), "maps:here");
}

} // namespace
