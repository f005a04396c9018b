/*
 * Boots the shell for each test and checks how a now-playing entity wraps the workspace entity of
 * an application. Both tests get their plain application entity by bundle identifier through the
 * shared application controller. The first follows the wrapped entity through creation, copying
 * and regeneration, and the second covers the type check and the settings-based factory.
 */
#include "car/HTAurigaWorkspaceNowPlayingEntity.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNAssert.h"
#include "support/HTShellTestCase.h"
#include "workspace/HTWorkspaceApplication.h"

namespace {

// Now-playing entities of the demo phone's applications.
class HTAurigaWorkspaceNowPlayingEntityTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    static std::shared_ptr<HTWorkspaceApplication> entity(const std::string& identifier)
    {
        return HTWorkspaceApplication::entityForApplication(
            HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier));
    }
};

} // namespace

// The entity is named for the application's now-playing screen, stands in the primary role only
// and keeps its own copy of the application entity, settings included.
TEST_F(HTAurigaWorkspaceNowPlayingEntityTest, IdentifierRoleAndOwnCopy)
{
    auto notes = entity("com.varnel.notes");
    // Set before the now-playing entity is made, because later changes to notes do not reach the
    // entity's copy.
    notes->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    auto nowPlaying = HTAurigaWorkspaceNowPlayingEntity::entityForApplication(notes);
    EXPECT_EQ(nowPlaying->identifier(), std::optional<std::string>("com.varnel.Hearth.Car.NowPlaying-com.varnel.notes"));
    EXPECT_NE(nowPlaying->identifier(), notes->identifier());
    EXPECT_EQ(nowPlaying->supportedLayoutRoles(), HTLayoutRoleMaskForRole(HTLayoutRolePrimary));
    // With the primary role expected to have an element below, these three values must all differ
    // from HTLayoutRolePrimary.
    for (HTLayoutRole role : {1, 3, 4})
        EXPECT_FALSE(nowPlaying->layoutElementForRole(role)) << role;
    EXPECT_TRUE(nowPlaying->layoutElementForRole(HTLayoutRolePrimary));
    EXPECT_TRUE(nowPlaying->boolForActivationSetting(HTActivationSettingSuspended));

    // The source goes from yes to no while the wrapped entity must still answer yes, which a
    // shared pointer could not do.
    notes->setFlagForActivationSetting(GWSettingFlagNo, HTActivationSettingSuspended);
    EXPECT_NE(nowPlaying->application(), notes);
    EXPECT_TRUE(nowPlaying->application()->boolForActivationSetting(HTActivationSettingSuspended));
    auto copy = std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(nowPlaying->copy());
    ASSERT_TRUE(copy);
    // Pointers are compared here: copying duplicates the wrapped application entity too, while the
    // identifier stays equal.
    EXPECT_NE(copy->application(), nowPlaying->application());
    EXPECT_EQ(copy->identifier(), nowPlaying->identifier());

    // The generator's argument does not pick the application; the new entity still wraps notes.
    auto fresh = std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(nowPlaying->entityGenerator()("anything"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->application()->bundleIdentifier(), "com.varnel.notes");
}

// Only now-playing entities answer that they are; display-change settings of another kind are a
// programming error.
TEST_F(HTAurigaWorkspaceNowPlayingEntityTest, OnlyNowPlayingEntitiesAnswerYes)
{
    auto notes = entity("com.varnel.notes");
    EXPECT_FALSE(isAurigaNowPlayingEntity(*notes));
    EXPECT_FALSE(isAurigaNowPlayingEntity(*HTWorkspaceHomeScreenEntity::entity()));
    EXPECT_TRUE(isAurigaNowPlayingEntity(*HTAurigaWorkspaceNowPlayingEntity::withDisplayChangeSettings(notes)));
    // Null settings give a null entity without throwing, unlike the home screen entity below.
    EXPECT_FALSE(HTAurigaWorkspaceNowPlayingEntity::withDisplayChangeSettings(nullptr));
    EXPECT_THROW(HTAurigaWorkspaceNowPlayingEntity::withDisplayChangeSettings(HTWorkspaceHomeScreenEntity::entity()),
                 FNInternalInconsistencyException);
}
