#include "iconmodel/HTIconModel.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationPlaceholder.h"
#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTBookmark.h"
#include "iconmodel/HTBookmarkIcon.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "toolkit/PWWebClip.h"

#include <algorithm>

namespace {

FNValue iconArray(const std::vector<std::shared_ptr<HTLeafIcon>>& icons)
{
    FNValue::Array values;
    for (const std::shared_ptr<HTLeafIcon>& icon : icons)
        values.emplace_back(icon);
    return FNValue(std::move(values));
}

} // namespace

HTIconModel::HTIconModel(std::shared_ptr<HTIconModelStore> store,
                         std::shared_ptr<HTIconModelApplicationDataSource> dataSource)
    : store_(std::move(store)), applicationDataSource_(std::move(dataSource))
{
}

HTIconModel::~HTIconModel() = default;

std::shared_ptr<HTIconModel> HTIconModel::withStoreApplicationDataSource(
    std::shared_ptr<HTIconModelStore> store, std::shared_ptr<HTIconModelApplicationDataSource> dataSource)
{
    auto model = std::make_shared<HTIconModel>(std::move(store), std::move(dataSource));
    std::weak_ptr<HTIconModel> weak = model;
    model->localeObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTCurrentLocaleDidChangeNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>&) {
            if (auto self = weak.lock())
                self->localeChanged();
        });
    return model;
}

void HTIconModel::post(const char* name, FNValue userInfo)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name, shared_from_this(), std::move(userInfo));
}

std::shared_ptr<HTLeafIcon> HTIconModel::leafIconForIdentifier(const std::optional<std::string>& identifier) const
{
    return identifier ? leafIconForIdentifier(std::string_view(*identifier)) : nullptr;
}

std::shared_ptr<HTLeafIcon> HTIconModel::leafIconForIdentifier(std::string_view identifier) const
{
    auto found = leafIconIndex_.find(identifier);
    return found == leafIconIndex_.end() ? nullptr : found->second->second;
}

void HTIconModel::setLeafIconsByIdentifier(std::optional<Registry> registry)
{
    leafIconIndex_.clear();
    leafIconsByIdentifier_ = std::move(registry);
    if (leafIconsByIdentifier_)
        for (auto entry = leafIconsByIdentifier_->begin(); entry != leafIconsByIdentifier_->end(); ++entry)
            leafIconIndex_.emplace(entry->first, entry);
}

std::vector<std::shared_ptr<HTLeafIcon>> HTIconModel::leafIcons() const
{
    std::vector<std::shared_ptr<HTLeafIcon>> icons;
    if (leafIconsByIdentifier_)
        for (const auto& [identifier, icon] : *leafIconsByIdentifier_)
            icons.push_back(icon);
    return icons;
}

std::shared_ptr<HTApplicationIcon> HTIconModel::applicationIconForBundleIdentifier(const std::string& bundleIdentifier) const
{
    return std::dynamic_pointer_cast<HTApplicationIcon>(leafIconForIdentifier(bundleIdentifier));
}

std::shared_ptr<HTBookmarkIcon> HTIconModel::bookmarkIconForWebClipIdentifier(const std::string& identifier) const
{
    std::shared_ptr<HTLeafIcon> icon = leafIconForIdentifier(identifier);
    return icon && icon->isBookmarkIcon() ? std::dynamic_pointer_cast<HTBookmarkIcon>(icon) : nullptr;
}

std::shared_ptr<HTDownloadingIcon> HTIconModel::downloadingIconForBundleIdentifier(
    const std::optional<std::string>& bundleIdentifier) const
{
    if (!bundleIdentifier)
        return nullptr;
    auto icon = std::dynamic_pointer_cast<HTDownloadingIcon>(
        leafIconForIdentifier(HTDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(*bundleIdentifier)));
    if (!icon || !icon->isDownloadingIcon() || icon->applicationBundleID() != bundleIdentifier)
        return nullptr;
    return icon;
}

std::shared_ptr<HTLeafIcon> HTIconModel::expectedIconForDisplayIdentifier(const std::string& displayIdentifier) const
{
    if (auto downloading =
            leafIconForIdentifier(HTDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(displayIdentifier)))
        return downloading;
    return leafIconForIdentifier(displayIdentifier);
}

std::vector<std::string> HTIconModel::visibleIconIdentifiers() const
{
    std::vector<std::string> identifiers;
    if (leafIconsByIdentifier_)
        for (const auto& [identifier, icon] : *leafIconsByIdentifier_)
            if (isIconVisible(icon))
                identifiers.push_back(identifier);
    return identifiers;
}

std::shared_ptr<HTApplication> HTIconModel::applicationWithBundleIdentifier(const std::string& bundleIdentifier)
{
    const std::shared_ptr<HTIconModelDelegate> delegate = this->delegate();
    return delegate ? delegate->iconModelApplicationWithBundleIdentifier(*this, bundleIdentifier) : nullptr;
}

HTApplicationPlaceholdersByDisplayID HTIconModel::placeholdersByDisplayID()
{
    const std::shared_ptr<HTIconModelDelegate> delegate = this->delegate();
    return delegate ? delegate->placeholdersByDisplayIDForIconModel(*this) : HTApplicationPlaceholdersByDisplayID();
}

void HTIconModel::addIcon(const std::shared_ptr<HTIcon>& icon)
{
    auto leaf = std::dynamic_pointer_cast<HTLeafIcon>(icon);
    std::optional<std::string> identifier = leaf ? leaf->leafIdentifier() : std::nullopt;
    if (!identifier)
        return;
    if (!leafIconsByIdentifier_)
        leafIconsByIdentifier_.emplace();
    auto indexed = leafIconIndex_.find(*identifier);
    if (indexed == leafIconIndex_.end()) {
        // Loading adds the applications in the order of their identifiers: each goes last.
        const Registry::iterator entry = leafIconsByIdentifier_->try_emplace(leafIconsByIdentifier_->end(), std::move(*identifier));
        indexed = leafIconIndex_.emplace(entry->first, entry).first;
    }
    std::shared_ptr<HTLeafIcon>& slot = indexed->second->second;
    const std::shared_ptr<HTLeafIcon> previous = slot;
    slot = leaf;
    if (previous == leaf)
        return;
    // Loading posts this for every icon, mostly before anyone observes it.
    const char* name = previous ? HTIconModelDidReplaceIconNotification : HTIconModelDidAddIconNotification;
    if (FNNotificationCenter::defaultCenter()->isObserved(name))
        post(name, FNValue::dictionary({{HTIconModelIconKey, FNValue(leaf)}}));
}

void HTIconModel::removeIcon(const std::shared_ptr<HTIcon>& icon)
{
    if (auto leaf = std::dynamic_pointer_cast<HTLeafIcon>(icon))
        removeIconForIdentifier(leaf->leafIdentifier());
}

void HTIconModel::removeIconForIdentifier(const std::optional<std::string>& identifier)
{
    const std::shared_ptr<HTLeafIcon> icon = leafIconForIdentifier(identifier);
    if (!icon)
        return;
    post(HTIconModelWillRemoveIconNotification, FNValue::dictionary({{HTIconModelIconKey, FNValue(icon)}}));
    if (auto indexed = leafIconIndex_.find(*identifier); indexed != leafIconIndex_.end()) {
        const Registry::iterator entry = indexed->second;
        leafIconIndex_.erase(indexed);
        leafIconsByIdentifier_->erase(entry);
    }
}

std::shared_ptr<HTApplicationIcon> HTIconModel::addIconForApplication(const std::shared_ptr<HTApplication>& application)
{
    if (!application)
        return nullptr;
    if (std::shared_ptr<HTApplicationIcon> existing = applicationIconForBundleIdentifier(application->iconIdentifier()))
        return existing;
    const HTApplicationIconClass* iconClass = application->iconClass();
    if (!iconClass)
        return nullptr;
    std::shared_ptr<HTApplicationIcon> icon = iconClass->make(application);
    addIcon(icon);
    return icon;
}

std::shared_ptr<HTBookmarkIcon> HTIconModel::addBookmarkIconForWebClip(const std::shared_ptr<PWWebClip>& webClip)
{
    if (!webClip)
        return nullptr;
    std::shared_ptr<HTBookmarkIcon> icon = HTBookmarkIcon::withBookmark(HTBookmark::bookmarkWithWebClip(webClip));
    addIcon(icon);
    return icon;
}

bool HTIconModel::_canAddDownloadingIconForBundleID(const std::string& bundleIdentifier)
{
    const std::shared_ptr<HTIconModelDelegate> delegate = this->delegate();
    return delegate && delegate->canAddDownloadingIconForApplication(applicationWithBundleIdentifier(bundleIdentifier));
}

std::shared_ptr<HTDownloadingIcon> HTIconModel::addDownloadingIconForDownload(
    const std::shared_ptr<HTApplicationPlaceholder>& placeholder)
{
    if (!placeholder || !_canAddDownloadingIconForBundleID(placeholder->applicationBundleID()))
        return nullptr;
    if (std::shared_ptr<HTDownloadingIcon> existing = downloadingIconForBundleIdentifier(placeholder->applicationBundleID()))
        return existing;
    std::shared_ptr<HTDownloadingIcon> icon = HTDownloadingIcon::withApplicationPlaceholder(placeholder);
    addIcon(icon);
    return icon;
}

void HTIconModel::loadAllIcons()
{
    post(HTIconModelWillReloadIconsNotification);
    setLeafIconsByIdentifier(Registry());
    const std::shared_ptr<HTIconModelDelegate> delegate = this->delegate();
    for (const std::shared_ptr<PWWebClip>& clip : PWWebClip::webClips())
        if (delegate && delegate->canAddWebClip(clip))
            addBookmarkIconForWebClip(clip);
    if (applicationDataSource_)
        for (const std::shared_ptr<HTApplication>& application : applicationDataSource_->allApplications())
            addIconForApplication(application);
    for (const auto& [displayIdentifier, placeholder] : placeholdersByDisplayID())
        if (std::shared_ptr<HTDownloadingIcon> icon = addDownloadingIconForDownload(placeholder))
            removeIconForIdentifier(icon->applicationBundleID());
    post(HTIconModelDidReloadIconsNotification);
}

bool HTIconModel::isIconVisible(const std::shared_ptr<HTIcon>& icon) const
{
    if (!icon)
        return false;
    std::set<std::string> tags;
    if (icon->isApplicationIcon()) {
        // An application icon's tags are its application's: the application is looked up once,
        // as this runs several times for every icon at every start.
        if (const std::shared_ptr<HTApplication> application = icon->application()) {
            if (hiddenIconTags_.count(application->bundleIdentifier()))
                return false;
            tags = application->tags();
        }
    } else if (icon->isBookmarkIcon() && hiddenIconTags_.count(kHTWebApplicationTag)) {
        return false;
    } else {
        tags = icon->tags();
    }
    for (const std::string& tag : tags)
        if (hiddenIconTags_.count(tag) || !visibleIconTags_.count(tag))
            return false;
    return true;
}

void HTIconModel::setVisibilityOfIconsWithVisibleTagsHiddenTags(const std::set<std::string>& visibleTags,
                                                                const std::set<std::string>& hiddenTags)
{
    if (tagsHaveBeenSet_ && visibleTags == visibleIconTags_ && hiddenTags == hiddenIconTags_)
        return;
    const std::vector<std::shared_ptr<HTLeafIcon>> icons = leafIcons();
    std::vector<bool> wasVisible;
    for (const std::shared_ptr<HTLeafIcon>& icon : icons)
        wasVisible.push_back(isIconVisible(icon));
    visibleIconTags_ = visibleTags;
    hiddenIconTags_ = hiddenTags;
    std::vector<std::shared_ptr<HTLeafIcon>> toShow;
    std::vector<std::shared_ptr<HTLeafIcon>> toHide;
    for (std::size_t index = 0; index < icons.size(); ++index) {
        const bool visible = isIconVisible(icons[index]);
        if (wasVisible[index] && !visible)
            toHide.push_back(icons[index]);
        else if (!wasVisible[index] && visible)
            toShow.push_back(icons[index]);
    }
    if (toShow.empty() && toHide.empty() && tagsHaveBeenSet_)
        return;
    FNValue info = FNValue::dictionary();
    if (!toShow.empty())
        info.set(HTIconModelIconsToShowKey, iconArray(toShow));
    if (!toHide.empty())
        info.set(HTIconModelIconsToHideKey, iconArray(toHide));
    tagsHaveBeenSet_ = true;
    post(HTIconModelVisibilityDidChangeNotification, std::move(info));
}

void HTIconModel::localeChanged()
{
    std::vector<std::shared_ptr<HTIcon>> icons;
    for (const std::shared_ptr<HTLeafIcon>& icon : leafIcons())
        icons.push_back(icon);
    if (rootFolder_)
        for (const std::shared_ptr<HTIcon>& icon : rootFolder_->allIcons())
            if (std::find(icons.begin(), icons.end(), icon) == icons.end())
                icons.push_back(icon);
    for (const std::shared_ptr<HTIcon>& icon : icons)
        icon->localeChanged();
}

std::string HTIconModel::description() const
{
    GWDescriptionBuilder builder(this);
    builder.appendPointer(store_.get(), "store");
    builder.appendPointer(applicationDataSource_.get(), "applicationDataSource");
    builder.appendObject(rootFolder_, "rootFolder");
    FNValue::Array identifiers;
    for (const std::string& identifier : visibleIconIdentifiers())
        identifiers.emplace_back(identifier);
    builder.appendValue(FNValue(std::move(identifiers)), "visibleIconIdentifiers");
    builder.appendBool(sortsIconsAlphabetically_, "sortsIconsAlphabetically");
    return builder.build();
}
