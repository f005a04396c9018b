#pragma once

#include "foundation/FNIndexPath.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTemporaryDevice.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconIndexNode.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTLeafIconDataSource.h"
#include "toolkit/PWImage.h"

#include "support/HTDemoDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

// An index path of the indexes given.
inline FNIndexPathRef path(std::vector<std::size_t> indexes)
{
    return FNIndexPath::indexPathWithIndexes(std::move(indexes));
}

// A leaf icon whose leaf identifier is its application's bundle identifier.
inline std::shared_ptr<HTLeafIcon> leaf(const std::string& identifier)
{
    return HTLeafIcon::withLeafIdentifierApplicationBundleID(identifier, identifier);
}

// A stored layout: pages of icons (identifiers or folders) and the dock. Pages come as a list of
// values, so that one page in braces stays one page with every compiler (brace-initialising an
// Array from a single Array copies it under some).
inline FNValue root(std::initializer_list<FNValue> pages, FNValue::Array dock = {})
{
    return FNValue::dictionary({{"iconLists", FNValue::array(pages)}, {"buttonBar", FNValue(std::move(dock))}});
}

// A folder of a stored layout, with its pages (as for root).
inline FNValue folder(const std::string& name, std::initializer_list<FNValue> pages)
{
    return FNValue::dictionary({{"listType", "folder"}, {"displayName", name}, {"iconLists", FNValue::array(pages)}});
}

// The demo phone as the device, for icon tests that need screens and the shell's strings.
class HTIconTestCase : public testing::Test {
protected:
    HTIconTestCase() : device_(kDemoPhone) {}
    FNTemporaryDevice device_;
};

// Records what an icon tells its observers, in order.
class HTRecordingIconObserver : public HTIconObserver {
public:
    void iconImageDidUpdate(const std::shared_ptr<HTIcon>&) override { events.push_back("image"); }
    void iconAccessoriesDidUpdate(const std::shared_ptr<HTIcon>&) override { events.push_back("accessories"); }
    void iconLaunchEnabledDidChange(const std::shared_ptr<HTIcon>&) override { events.push_back("launch"); }
    std::size_t count(const std::string& event) const { return std::size_t(std::count(events.begin(), events.end(), event)); }

    std::vector<std::string> events;
};

// Records the identifier reports of a node, as sorted texts.
class HTRecordingNodeObserver : public HTIconIndexNodeObserver {
public:
    void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>&,
                                            const HTIconNodeIdentifierSet& identifiers) override
    {
        added.push_back(texts(identifiers));
    }
    void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>&,
                                               const HTIconNodeIdentifierSet& identifiers) override
    {
        removed.push_back(texts(identifiers));
    }
    static std::vector<std::string> texts(const HTIconNodeIdentifierSet& identifiers)
    {
        std::vector<std::string> texts;
        for (const HTIconNodeIdentifier& identifier : identifiers)
            texts.push_back(HTIconNodeIdentifierDescription(identifier));
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    std::vector<std::vector<std::string>> added;
    std::vector<std::vector<std::string>> removed;
};

// A data source of a chosen priority whose answers a test sets; it posts like the system's sources.
class HTTestIconDataSource : public FNObject, public HTLeafIconDataSource {
public:
    explicit HTTestIconDataSource(unsigned priority, std::string name = "Test") : priority(priority), name(std::move(name)) {}

    void postChange() { post(HTLeafIconDataSourceDidChangeNotification); }
    void postInvalidate() { post(HTLeafIconDataSourceDidInvalidateNotification); }
    void postGeneratedImage(std::optional<int> format)
    {
        FNValue info;
        if (format)
            info.set(kHTLeafIconDataSourceDidGenerateImageFormatKey, *format);
        post(HTLeafIconDataSourceDidGenerateImageNotification, info);
    }

    unsigned iconPriority(const std::shared_ptr<HTLeafIcon>&) const override { return priority; }
    std::shared_ptr<PWImage> iconImageWithFormat(const std::shared_ptr<HTLeafIcon>&, int format) override
    {
        ++imageRequests;
        return image ? PWImage::imageWithSizeScale({double(format + 1), double(format + 1)}, 2) : nullptr;
    }
    std::shared_ptr<PWImage> iconDefaultImageWithFormat(const std::shared_ptr<HTLeafIcon>&, int) override { return nullptr; }
    std::optional<std::string> iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>&, int location) const override
    {
        return name + (location ? " " + std::to_string(location) : std::string());
    }
    bool iconCanEllipsizeLabel(const std::shared_ptr<HTLeafIcon>&) const override { return false; }
    bool iconCanTightenLabel(const std::shared_ptr<HTLeafIcon>&) const override { return true; }
    int iconProgressState(const std::shared_ptr<HTLeafIcon>&) const override { return progressState; }
    float iconProgressPercent(const std::shared_ptr<HTLeafIcon>&) const override { return 0.5f; }
    bool iconProgressIsPaused(const std::shared_ptr<HTLeafIcon>&) const override { return false; }
    FNValue iconBadgeNumberOrString(const std::shared_ptr<HTLeafIcon>&) const override { return badge; }
    std::optional<std::string> iconFormattedAccessoryString(const std::shared_ptr<HTLeafIcon>&) const override
    {
        return badge.isNull() ? std::nullopt : std::optional<std::string>(badge.description());
    }
    int iconAccessoryType(const std::shared_ptr<HTLeafIcon>&) const override { return badge.isNull() ? 0 : 1; }
    bool iconIsRecentlyUpdated(const std::shared_ptr<HTLeafIcon>&) const override { return false; }
    bool iconIsBeta(const std::shared_ptr<HTLeafIcon>&) const override { return false; }
    bool iconSupportsUninstall(const std::shared_ptr<HTLeafIcon>&) const override { return true; }
    bool iconCompleteUninstall(const std::shared_ptr<HTLeafIcon>&) override
    {
        ++uninstalls;
        return true;
    }
    bool iconAllowsLaunch(const std::shared_ptr<HTLeafIcon>&) const override { return allowsLaunch; }
    bool iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>&, int location, const FNValue&) override
    {
        launches.push_back(location);
        return true;
    }

    unsigned priority;
    std::string name;
    bool image = true;
    bool allowsLaunch = true;
    int progressState = 0;
    FNValue badge;
    int imageRequests = 0;
    int uninstalls = 0;
    std::vector<int> launches;

private:
    void post(const char* notification, FNValue info = FNValue())
    {
        FNNotificationCenter::defaultCenter()->postNotificationName(notification, shared_from_this(), std::move(info));
    }
};

// Leaf icons made once per name, for tests that write pages as letters.
class HTIconsByName {
public:
    std::shared_ptr<HTIcon> operator()(const std::string& name)
    {
        std::shared_ptr<HTIcon>& icon = icons[name];
        if (!icon)
            icon = HTLeafIcon::withLeafIdentifierApplicationBundleID(name, name);
        return icon;
    }
    std::map<std::string, std::shared_ptr<HTIcon>> icons;
};
