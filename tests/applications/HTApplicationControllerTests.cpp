#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNAssert.h"

#include <gtest/gtest.h>

// Asking whether the registry exists makes nothing; asking for it makes it once.
TEST(HTApplicationController, SharedInstanceIfExistsMakesNothing)
{
    EXPECT_EQ(HTApplicationController::sharedInstanceIfExists(), nullptr);
    auto registry = HTApplicationController::sharedInstance();
    EXPECT_NE(registry, nullptr);
    EXPECT_EQ(HTApplicationController::sharedInstanceIfExists(), registry);
    EXPECT_EQ(HTApplicationController::sharedInstance(), registry);
}

// An application is found by its process id only while that process runs; a relaunch moves it
// to the new id, and an id taken over by another application leaves the first one not running.
TEST(HTApplicationController, ApplicationWithPidFollowsTheRunningProcesses)
{
    HTApplicationController registry;
    auto notes = std::make_shared<HTApplication>("com.varnel.notes", "/home/Containers/Notes");
    auto maps = std::make_shared<HTApplication>("com.varnel.maps", "/home/Containers/Maps");
    EXPECT_EQ(notes->pid(), -1);
    EXPECT_EQ(registry.applicationWithPid(-1), nullptr);

    registry._applicationProcessDidLaunch(notes, 100);
    EXPECT_EQ(registry.applicationWithPid(100), notes);
    EXPECT_TRUE(notes->isRunning());
    registry._applicationProcessDidLaunch(notes, 101);
    EXPECT_EQ(registry.applicationWithPid(100), nullptr);
    EXPECT_EQ(registry.applicationWithPid(101), notes);

    registry._applicationProcessDidLaunch(maps, 101);
    EXPECT_EQ(registry.applicationWithPid(101), maps);
    EXPECT_EQ(notes->pid(), -1);
    EXPECT_EQ(registry.runningApplications(), std::vector<std::shared_ptr<HTApplication>>{maps});

    registry._applicationProcessDidExit(maps);
    EXPECT_EQ(registry.applicationWithPid(101), nullptr);
    EXPECT_FALSE(maps->isRunning());
    EXPECT_THROW(registry._applicationProcessDidLaunch(maps, 0), FNInternalInconsistencyException);
}
