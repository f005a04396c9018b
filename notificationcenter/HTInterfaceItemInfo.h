#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTNCTableViewController;
class PWImage;
class PWView;

// A height a reusable view was measured at, for the table size and layout mode it was measured
// for. A zero height is never taken as measured.
class HTItemInfoLayoutCache : public FNObject {
public:
    using Generator = std::function<double()>;

    double viewHeightWithReferenceSizeLayoutModeGenerateBlock(FNSize referenceSize, int layoutMode, const Generator& generate);
    void invalidateCache();
    bool _isLayoutValidWithReferenceSizeLayoutMode(FNSize referenceSize, int layoutMode) const;

    float cachedViewHeight() const { return cachedViewHeight_; }
    FNSize referenceSize() const { return referenceSize_; }
    int layoutMode() const { return layoutMode_; }

private:
    float cachedViewHeight_ = 0;
    FNSize referenceSize_{};
    int layoutMode_ = 0;
};

// One section or row of a notification table: it wraps the model object it stands for, has an
// identifier that makes two infos for the same thing equal, names the reusable view class that
// shows it, fills such a view and measures it for a table width and layout mode.
class HTInterfaceItemInfo : public FNObject {
public:
    // Makes the reusable view an info names, for tables that hold infos of several classes.
    using ViewFactory = std::function<std::shared_ptr<PWView>(const std::string& reuseIdentifier)>;

    explicit HTInterfaceItemInfo(std::shared_ptr<FNObject> representedObject) : representedObject_(std::move(representedObject)) {}

    template <typename Info> static std::shared_ptr<Info> infoWithRepresentedObject(std::shared_ptr<FNObject> object)
    {
        return std::make_shared<Info>(std::move(object));
    }

    const std::shared_ptr<FNObject>& representedObject() const { return representedObject_; }
    const std::shared_ptr<PWImage>& icon() const { return icon_; }
    void setIcon(std::shared_ptr<PWImage> icon) { icon_ = std::move(icon); }
    const std::optional<std::string>& displayName() const { return displayName_; }
    void setDisplayName(std::optional<std::string> name) { displayName_ = std::move(name); }
    void setSettingsIcon(std::shared_ptr<PWImage> icon) { settingsIcon_ = std::move(icon); }

    virtual std::string identifier() const;
    // The identifier, worked out once, for infos whose identifier never changes (rows): a table
    // of thousands of rows looks them up by it.
    const std::string& cachedIdentifier() const
    {
        if (!cachedIdentifier_)
            cachedIdentifier_ = identifier();
        return *cachedIdentifier_;
    }
    virtual std::shared_ptr<PWImage> settingsIcon() const { return settingsIcon_ ? settingsIcon_ : icon_; }
    virtual std::optional<std::string> settingsDisplayName() const { return displayName_; }
    // None when the info shows no view of its own.
    virtual ViewFactory reusableViewClass() const { return nullptr; }
    virtual std::string reusableViewIdentifier() const { return className(); }
    virtual void populateReusableView(const std::shared_ptr<PWView>&) {}
    virtual double heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(
        const HTNCTableViewController*, int /*layoutMode*/, int /*sectionLocation*/)
    {
        return 0;
    }
    virtual void invalidateCachedLayoutData() {}
    // The Today order of items: the Today summary first, traffic conditions next, the Tomorrow
    // summary last and everything else between them, equal among themselves (the caller breaks
    // those ties). An item equals itself. -1, 0 or 1.
    int compare(const HTInterfaceItemInfo& other) const;

    // FNObject
    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    const std::shared_ptr<FNObject> representedObject_;
    std::shared_ptr<PWImage> icon_;
    std::shared_ptr<PWImage> settingsIcon_;
    std::optional<std::string> displayName_;
    mutable std::optional<std::string> cachedIdentifier_;
};

// The base of section infos.
class HTSectionInfo : public HTInterfaceItemInfo {
public:
    using HTInterfaceItemInfo::HTInterfaceItemInfo;
};

// The base of row infos.
class HTRowInfo : public HTInterfaceItemInfo {
public:
    using HTInterfaceItemInfo::HTInterfaceItemInfo;

    // FNObject: by the identifiers worked out once (a row's never changes).
    bool isEqual(const FNObject* other) const override
    {
        if (other == this)
            return true;
        auto row = dynamic_cast<const HTRowInfo*>(other);
        return row ? row->cachedIdentifier() == cachedIdentifier() : HTInterfaceItemInfo::isEqual(other);
    }
};
