#include "notificationcenter/HTNCTableViewController.h"

#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFLog.h"
#include "lockscreen-notifications/HTNotificationCell.h"
#include "notificationcenter/HTInterfaceItemInfo.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTableViewHeaderFooterView.h"

#include <algorithm>

namespace {

template <typename Info> std::ptrdiff_t ncTableIndexOf(const std::vector<std::shared_ptr<Info>>& infos, const FNObject& info)
{
    const auto found = std::find_if(infos.begin(), infos.end(), [&](const auto& held) { return held->isEqual(&info); });
    return found == infos.end() ? -1 : found - infos.begin();
}

} // namespace

HTNCTableViewController::HTNCTableViewController() = default;

void HTNCTableViewController::loadView()
{
    auto table = std::make_shared<PWTableView>();
    table->setBackgroundColor(PWColor::clearColor());
    table->setOpaque(false);
    table->setAlwaysBounceVertical(true);
    setView(table);
    table->setDataSource(std::static_pointer_cast<HTNCTableViewController>(shared_from_this()));
    needsReload_ = true;
}

std::shared_ptr<PWTableView> HTNCTableViewController::tableView() { return std::static_pointer_cast<PWTableView>(view()); }

std::optional<std::vector<std::shared_ptr<HTRowInfo>>> HTNCTableViewController::rowsInSectionWithIdentifier(const std::string& identifier) const
{
    const auto found = rows_.find(identifier);
    if (found == rows_.end())
        return std::nullopt;
    return found->second;
}

bool HTNCTableViewController::hasContent() const
{
    return std::any_of(rows_.begin(), rows_.end(), [](const auto& entry) { return !entry.second.empty(); });
}

std::ptrdiff_t HTNCTableViewController::indexOfSection(const HTSectionInfo& section) const { return ncTableIndexOf(sections_, section); }

void HTNCTableViewController::insertSectionBeforeSection(const std::shared_ptr<HTSectionInfo>& section,
                                                         const std::shared_ptr<HTSectionInfo>& before)
{
    if (!section || indexOfSection(*section) >= 0)
        return;
    const std::ptrdiff_t at = before ? indexOfSection(*before) : -1;
    sections_.insert(at >= 0 ? sections_.begin() + at : sections_.end(), section);
    rows_[section->identifier()];
    setNeedsReload();
}

void HTNCTableViewController::removeSection(const std::shared_ptr<HTSectionInfo>& section) { removeRowInSection(nullptr, section); }

void HTNCTableViewController::moveSectionBeforeSection(const std::shared_ptr<HTSectionInfo>& section,
                                                       const std::shared_ptr<HTSectionInfo>& before)
{
    const std::ptrdiff_t from = section ? indexOfSection(*section) : -1;
    if (from < 0)
        return;
    auto held = sections_[static_cast<std::size_t>(from)];
    sections_.erase(sections_.begin() + from);
    const std::ptrdiff_t at = before ? indexOfSection(*before) : -1;
    sections_.insert(at >= 0 ? sections_.begin() + at : sections_.end(), held);
    setNeedsReload();
}

void HTNCTableViewController::replaceWithSectionSection(const std::shared_ptr<HTSectionInfo>& section,
                                                        const std::shared_ptr<HTSectionInfo>& old)
{
    const std::ptrdiff_t at = section && old ? indexOfSection(*old) : -1;
    if (at < 0)
        return;
    auto rows = std::move(rows_[old->identifier()]);
    rows_.erase(old->identifier());
    sections_[static_cast<std::size_t>(at)] = section;
    rows_[section->identifier()] = std::move(rows);
    setNeedsReload();
}

void HTNCTableViewController::reorderSections(const std::vector<std::shared_ptr<HTSectionInfo>>& sections)
{
    std::vector<std::shared_ptr<HTSectionInfo>> ordered;
    for (const auto& section : sections) {
        const std::ptrdiff_t at = section ? indexOfSection(*section) : -1;
        if (at >= 0 && ncTableIndexOf(ordered, *section) < 0)
            ordered.push_back(sections_[static_cast<std::size_t>(at)]);
    }
    // Sections the new order leaves out keep their place after it.
    for (const auto& section : sections_)
        if (ncTableIndexOf(ordered, *section) < 0)
            ordered.push_back(section);
    sections_ = std::move(ordered);
    setNeedsReload();
}

void HTNCTableViewController::insertRowBeforeRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTRowInfo>& before,
                                                          const std::shared_ptr<HTSectionInfo>& section)
{
    if (!row || !section || indexOfSection(*section) < 0) {
        HTFLog("Not inserting row %@ into a section the table does not hold: %@", row ? row->description() : "(null)",
              section ? section->description() : "(null)");
        return;
    }
    auto& rows = rows_[section->identifier()];
    if (const std::ptrdiff_t existing = ncTableIndexOf(rows, *row); existing >= 0)
        rows.erase(rows.begin() + existing);
    const std::ptrdiff_t at = before ? ncTableIndexOf(rows, *before) : -1;
    rows.insert(at >= 0 ? rows.begin() + at : rows.end(), row);
    setNeedsReload();
}

void HTNCTableViewController::removeRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section)
{
    const std::ptrdiff_t sectionIndex = section ? indexOfSection(*section) : -1;
    if (sectionIndex < 0) {
        HTFLog("Not removing from a section the table does not hold: %@", section ? section->description() : "(null)");
        return;
    }
    if (!row) {
        rows_.erase(sections_[static_cast<std::size_t>(sectionIndex)]->identifier());
        sections_.erase(sections_.begin() + sectionIndex);
        setNeedsReload();
        return;
    }
    auto& rows = rows_[section->identifier()];
    const std::ptrdiff_t at = ncTableIndexOf(rows, *row);
    if (at < 0) {
        HTFLog("Not removing row %@ the table does not hold in section %@", row->description(), section->description());
        return;
    }
    rows.erase(rows.begin() + at);
    setNeedsReload();
}

void HTNCTableViewController::replaceWithRowRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTRowInfo>& old,
                                                         const std::shared_ptr<HTSectionInfo>& section)
{
    if (!row || !old || !section || indexOfSection(*section) < 0)
        return;
    auto& rows = rows_[section->identifier()];
    const std::ptrdiff_t at = ncTableIndexOf(rows, *old);
    if (at < 0)
        return;
    rows[static_cast<std::size_t>(at)] = row;
    setNeedsReload();
}

std::shared_ptr<PWView> HTNCTableViewController::viewForRowInSection(const std::shared_ptr<HTRowInfo>& row,
                                                                     const std::shared_ptr<HTSectionInfo>& section) const
{
    auto table = std::static_pointer_cast<PWTableView>(viewIfLoaded());
    const std::ptrdiff_t sectionIndex = table && section ? indexOfSection(*section) : -1;
    if (sectionIndex < 0 || !row)
        return nullptr;
    const auto found = rows_.find(section->identifier());
    const std::ptrdiff_t at = found == rows_.end() ? -1 : ncTableIndexOf(found->second, *row);
    if (at < 0)
        return nullptr;
    return table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(static_cast<std::size_t>(at), static_cast<std::size_t>(sectionIndex)));
}

std::shared_ptr<PWView> HTNCTableViewController::viewForSection(const std::shared_ptr<HTSectionInfo>& section) const
{
    auto table = std::static_pointer_cast<PWTableView>(viewIfLoaded());
    const std::ptrdiff_t sectionIndex = table && section ? indexOfSection(*section) : -1;
    return sectionIndex < 0 ? nullptr : table->headerViewForSection(static_cast<std::size_t>(sectionIndex));
}

void HTNCTableViewController::invalidateData()
{
    sections_.clear();
    rows_.clear();
    setNeedsReload();
}

void HTNCTableViewController::performOperationsWithoutAnimation(const std::function<void()>& operations)
{
    ++batchDepth_;
    if (operations)
        operations();
    --batchDepth_;
    setNeedsReload();
}

void HTNCTableViewController::setNeedsReload()
{
    needsReload_ = true;
    if (batchDepth_ != 0 || !isViewLoaded() || reloadScheduled_)
        return;
    // Changes that come together (a section's bulletins on connection) reload the table once.
    reloadScheduled_ = true;
    std::weak_ptr<HTNCTableViewController> weak = std::static_pointer_cast<HTNCTableViewController>(shared_from_this());
    FNQueue::main()->async([weak] {
        if (auto table = weak.lock()) {
            table->reloadScheduled_ = false;
            table->reloadTableViewDataIfNecessary();
        }
    });
}

void HTNCTableViewController::reloadTableViewDataIfNecessary()
{
    if (!needsReload_ || !isViewLoaded())
        return;
    needsReload_ = false;
    tableView()->reloadData();
}

void HTNCTableViewController::invalidateCachedLayoutData()
{
    for (const auto& section : sections_) {
        section->invalidateCachedLayoutData();
        for (const auto& row : rows_[section->identifier()])
            row->invalidateCachedLayoutData();
    }
}

FNRect HTNCTableViewController::tableViewFrame() const { return isViewLoaded() ? viewIfLoaded()->frame() : FNRect{}; }

void HTNCTableViewController::setTableViewFrame(const FNRect& frame)
{
    auto table = tableView();
    if (table->frame() == frame)
        return;
    reloadTableViewDataIfNecessary();
    table->setFrame(frame);
    // The heights were measured for another size.
    invalidateCachedLayoutData();
    needsReload_ = true;
    reloadTableViewDataIfNecessary();
}

int HTNCTableViewController::layoutMode() const
{
    auto owner = delegate();
    return owner ? owner->layoutModeForNotificationCenterTableViewController(*this) : 0;
}

bool HTNCTableViewController::selectRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section)
{
    auto owner = delegate();
    if (!owner || !owner->notificationCenterTableViewControllerShouldHighlightRowInSection(*this, row, section))
        return false;
    return owner->notificationCenterTableViewControllerDidSelectRowInSection(*this, row, section);
}

std::size_t HTNCTableViewController::numberOfSectionsInTableView(PWTableView&) { return sections_.size(); }

std::size_t HTNCTableViewController::tableViewNumberOfRowsInSection(PWTableView&, std::size_t section)
{
    return section < sections_.size() ? rows_[sections_[section]->identifier()].size() : 0;
}

std::shared_ptr<HTRowInfo> HTNCTableViewController::rowAtIndexPath(const FNIndexPath& indexPath) const
{
    if (indexPath.length() != 2 || indexPath.indexAtPosition(0) >= sections_.size())
        return nullptr;
    const auto found = rows_.find(sections_[indexPath.indexAtPosition(0)]->identifier());
    const std::size_t row = indexPath.indexAtPosition(1);
    return found != rows_.end() && row < found->second.size() ? found->second[row] : nullptr;
}

std::shared_ptr<PWView> HTNCTableViewController::dequeueViewForInfo(PWTableView& table, HTInterfaceItemInfo& info, bool header) const
{
    const auto factory = info.reusableViewClass();
    if (!factory)
        return nullptr;
    const std::string identifier = info.reusableViewIdentifier();
    std::shared_ptr<PWView> view = header ? std::shared_ptr<PWView>(table.dequeueReusableHeaderFooterViewWithIdentifier(identifier))
                                          : std::shared_ptr<PWView>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!view)
        view = factory(identifier);
    if (auto caching = std::dynamic_pointer_cast<HTModalLayoutCaching>(view))
        caching->setLayoutMode(layoutMode());
    info.populateReusableView(view);
    return view;
}

std::shared_ptr<PWTableViewCell> HTNCTableViewController::tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath)
{
    auto row = rowAtIndexPath(indexPath);
    auto cell = row ? std::dynamic_pointer_cast<PWTableViewCell>(dequeueViewForInfo(table, *row, false)) : nullptr;
    return cell ? cell : std::make_shared<PWTableViewCell>(0, std::nullopt);
}

double HTNCTableViewController::tableViewHeightForRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    auto row = rowAtIndexPath(indexPath);
    return row ? row->heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(this, layoutMode(), 0) : 0;
}

std::shared_ptr<PWTableViewHeaderFooterView> HTNCTableViewController::tableViewViewForHeaderInSection(PWTableView& table, std::size_t section)
{
    if (section >= sections_.size())
        return nullptr;
    return std::dynamic_pointer_cast<PWTableViewHeaderFooterView>(dequeueViewForInfo(table, *sections_[section], true));
}

double HTNCTableViewController::tableViewHeightForHeaderInSection(PWTableView&, std::size_t section)
{
    if (section >= sections_.size())
        return 0;
    return sections_[section]->heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(this, layoutMode(), 0);
}

bool HTNCTableViewController::tableViewShouldHighlightRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    auto owner = delegate();
    auto row = rowAtIndexPath(indexPath);
    return owner && row &&
           owner->notificationCenterTableViewControllerShouldHighlightRowInSection(*this, row, sections_[indexPath.indexAtPosition(0)]);
}

void HTNCTableViewController::tableViewDidSelectRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    auto owner = delegate();
    if (auto row = rowAtIndexPath(indexPath); owner && row)
        owner->notificationCenterTableViewControllerDidSelectRowInSection(*this, row, sections_[indexPath.indexAtPosition(0)]);
}
