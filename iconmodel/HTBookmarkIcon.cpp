/*
 * Ties a web clip's icon to its bookmark and finds the web-application host that is to show the
 * clip. Clip and URL come from the bookmark, which copies of the icon share. The search for a host
 * also claims it, by setting this icon on it, so asking has a side effect.
 */
#include "iconmodel/HTBookmarkIcon.h"

#include "applications/HTApplicationController.h"
#include "applications/HTWebApplication.h"
#include "iconmodel/HTBookmark.h"
#include "toolkit/PWWebClip.h"
#include "workspace/HTWorkspaceActivation.h"

#include <algorithm>

// The base class is initialised first, so the identifier is read before the bookmark is moved into
// its member.
HTBookmarkIcon::HTBookmarkIcon(std::shared_ptr<HTBookmark> bookmark)
    : HTLeafIcon(bookmark->identifier(), std::nullopt), bookmark_(std::move(bookmark))
{
}

std::shared_ptr<HTBookmarkIcon> HTBookmarkIcon::withBookmark(const std::shared_ptr<HTBookmark>& bookmark)
{
    auto icon = std::make_shared<HTBookmarkIcon>(bookmark);
    icon->addIconDataSource(bookmark);
    return icon;
}

const std::shared_ptr<PWWebClip>& HTBookmarkIcon::webClip() const
{
    return bookmark_->webClip();
}

std::optional<std::string> HTBookmarkIcon::launchURL() const
{
    return bookmark_->launchURL();
}

std::shared_ptr<HTLeafIcon> HTBookmarkIcon::copy() const
{
    return withBookmark(bookmark_);
}

std::shared_ptr<HTWebApplication> HTBookmarkIcon::matchedWebApplication()
{
    const std::shared_ptr<HTApplicationController> registry = HTApplicationController::sharedInstance();
    std::vector<std::shared_ptr<HTWebApplication>> hosts = registry->webApplications();
    const auto self = std::static_pointer_cast<HTBookmarkIcon>(sharedIcon());
    for (const std::shared_ptr<HTWebApplication>& host : hosts)
        if (host->bookmarkIcon() == self && host->isRunning())
            return host;
    // Sorting by bundle identifier makes the choice below independent of the order in which the
    // registry lists the hosts.
    std::sort(hosts.begin(), hosts.end(),
              [](const auto& a, const auto& b) { return a->bundleIdentifier() < b->bundleIdentifier(); });
    for (const std::shared_ptr<HTWebApplication>& host : hosts) {
        if (!host->isRunning()) {
            host->setBookmarkIcon(self);
            return host;
        }
    }
    // The main display's foreground: the application in its primary role.
    const std::shared_ptr<HTApplication> foreground = HTWorkspaceCurrentApplication();
    // Every host is running by now, so one out of sight is taken over from its present clip.
    for (const std::shared_ptr<HTWebApplication>& host : hosts) {
        if (host != foreground) {
            host->setBookmarkIcon(self);
            return host;
        }
    }
    // Reached when there are no hosts, or when the only one is in the foreground.
    return nullptr;
}

std::optional<std::vector<std::string>> HTBookmarkIcon::folderTitleOptions() const
{
    return std::vector<std::string>{HTIconLocalizedShellString("BOOKMARK_FOLDER_NAME")};
}
