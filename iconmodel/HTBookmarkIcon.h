#pragma once

#include "iconmodel/HTLeafIcon.h"

#include <memory>
#include <optional>
#include <string>

class HTBookmark;
class HTWebApplication;
class PWWebClip;

// The leaf icon of a web clip, with its bookmark as data source; its leaf identifier is the clip's
// identifier and it stands for no application bundle.
class HTBookmarkIcon : public HTLeafIcon {
public:
    explicit HTBookmarkIcon(std::shared_ptr<HTBookmark> bookmark);
    static std::shared_ptr<HTBookmarkIcon> withBookmark(const std::shared_ptr<HTBookmark>& bookmark);

    const std::shared_ptr<HTBookmark>& bookmark() const { return bookmark_; }
    const std::shared_ptr<PWWebClip>& webClip() const;
    std::optional<std::string> launchURL() const;
    bool isBookmarkIcon() const override { return true; }
    std::shared_ptr<HTLeafIcon> copy() const override;
    // The web-application host serving this clip: a running host that serves it, else an idle one,
    // else one not in the foreground; the chosen host is given this icon.
    std::shared_ptr<HTWebApplication> matchedWebApplication();
    std::optional<std::vector<std::string>> folderTitleOptions() const override;
    std::optional<std::string> folderFallbackTitle() const override { return std::nullopt; }

private:
    const std::shared_ptr<HTBookmark> bookmark_;
};
