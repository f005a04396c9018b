#include "toolkit/PWTableView.h"

#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTableViewHeaderFooterView.h"

#include <algorithm>

namespace {

int pwTableSectionLocation(std::size_t row, std::size_t count)
{
    if (count == 1)
        return PWTableView::Alone;
    if (row == 0)
        return PWTableView::First;
    return row + 1 == count ? PWTableView::Last : PWTableView::Middle;
}

} // namespace

std::shared_ptr<PWTableViewCell> PWTableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    auto& pool = reusableCells_[identifier];
    if (pool.empty())
        return nullptr;
    auto cell = pool.back();
    pool.pop_back();
    cell->prepareForReuse();
    return cell;
}

std::shared_ptr<PWTableViewHeaderFooterView> PWTableView::dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier)
{
    auto& pool = reusableHeaders_[identifier];
    if (pool.empty())
        return nullptr;
    auto header = pool.back();
    pool.pop_back();
    header->prepareForReuse();
    return header;
}

void PWTableView::recycle()
{
    for (auto& section : sections_) {
        if (section.header) {
            section.header->removeFromSuperview();
            if (const auto& identifier = section.header->reuseIdentifier())
                reusableHeaders_[*identifier].push_back(section.header);
        }
        for (auto& row : section.rows)
            recycleCell(row.cell);
    }
    sections_.clear();
}

void PWTableView::recycleCell(std::shared_ptr<PWTableViewCell>& cell)
{
    if (!cell)
        return;
    cell->removeFromSuperview();
    cell->setSectionLocationAnimated(0, false);
    if (const auto& identifier = cell->reuseIdentifier())
        reusableCells_[*identifier].push_back(cell);
    cell = nullptr;
}

void PWTableView::reloadData()
{
    recycle();
    auto source = dataSource();
    if (!source)
        return placeViews();
    const std::size_t sectionCount = source->numberOfSectionsInTableView(*this);
    sections_.resize(sectionCount);
    for (std::size_t index = 0; index < sectionCount; ++index) {
        auto& section = sections_[index];
        section.headerHeight = std::max(0.0, source->tableViewHeightForHeaderInSection(*this, index));
        section.header = section.headerHeight > 0 ? source->tableViewViewForHeaderInSection(*this, index) : nullptr;
        const std::size_t rowCount = source->tableViewNumberOfRowsInSection(*this, index);
        section.rows.resize(rowCount);
        for (std::size_t row = 0; row < rowCount; ++row)
            section.rows[row].height =
                std::max(0.0, source->tableViewHeightForRowAtIndexPath(*this, *PWIndexPathForRowInSection(row, index)));
    }
    placeViews();
}

void PWTableView::updateVisibleCells()
{
    auto source = dataSource();
    const FNRect visible = bounds();
    for (std::size_t index = 0; index < sections_.size(); ++index) {
        auto& rows = sections_[index].rows;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            auto& entry = rows[row];
            const bool shows = entry.y < visible.maxY() && entry.y + entry.height > visible.minY() && visible.size.height > 0;
            if (!shows) {
                recycleCell(entry.cell);
                continue;
            }
            if (!entry.cell && source)
                entry.cell = source->tableViewCellForRowAtIndexPath(*this, *PWIndexPathForRowInSection(row, index));
            if (!entry.cell)
                continue;
            if (entry.cell->superview().get() != this)
                addSubview(entry.cell);
            entry.cell->setFrame(FNRect::make(0, entry.y, visible.size.width, entry.height));
            entry.cell->setSectionLocationAnimated(pwTableSectionLocation(row, rows.size()), false);
        }
    }
}

void PWTableView::setContentOffset(FNPoint offset)
{
    PWScrollView::setContentOffset(offset);
    updateVisibleCells();
}

void PWTableView::placeViews()
{
    const double width = bounds().size.width;
    double y = 0;
    for (auto& section : sections_) {
        section.headerY = y;
        if (section.header) {
            if (section.header->superview().get() != this)
                addSubview(section.header);
            section.header->setFrame(FNRect::make(0, y, width, section.headerHeight));
        }
        y += section.headerHeight;
        for (auto& entry : section.rows) {
            entry.y = y;
            y += entry.height;
        }
    }
    setContentSize({width, y});
    updateVisibleCells();
}

void PWTableView::setFrame(const FNRect& frame)
{
    const FNSize before = bounds().size;
    PWScrollView::setFrame(frame);
    if (frame.size.width != before.width)
        placeViews();
    else if (frame.size.height != before.height)
        updateVisibleCells();
}

void PWTableView::layoutSubviews()
{
    PWScrollView::layoutSubviews();
    for (const auto& section : sections_) {
        if (section.header)
            section.header->layoutIfNeeded();
        for (const auto& row : section.rows)
            if (row.cell)
                row.cell->layoutIfNeeded();
    }
}

std::size_t PWTableView::numberOfRowsInSection(std::size_t section) const
{
    return section < sections_.size() ? sections_[section].rows.size() : 0;
}

std::shared_ptr<PWTableViewCell> PWTableView::cellForRowAtIndexPath(const FNIndexPath& indexPath) const
{
    if (indexPath.length() != 2)
        return nullptr;
    const std::size_t section = indexPath.indexAtPosition(0), row = indexPath.indexAtPosition(1);
    return row < numberOfRowsInSection(section) ? sections_[section].rows[row].cell : nullptr;
}

std::shared_ptr<PWTableViewHeaderFooterView> PWTableView::headerViewForSection(std::size_t section) const
{
    return section < sections_.size() ? sections_[section].header : nullptr;
}

FNRect PWTableView::rectForRowAtIndexPath(const FNIndexPath& indexPath) const
{
    if (indexPath.length() != 2)
        return {};
    const std::size_t section = indexPath.indexAtPosition(0), row = indexPath.indexAtPosition(1);
    if (row >= numberOfRowsInSection(section))
        return {};
    const auto& entry = sections_[section].rows[row];
    return FNRect::make(0, entry.y, bounds().size.width, entry.height);
}

FNRect PWTableView::rectForHeaderInSection(std::size_t section) const
{
    if (section >= sections_.size())
        return {};
    return FNRect::make(0, sections_[section].headerY, bounds().size.width, sections_[section].headerHeight);
}

std::shared_ptr<FNIndexPath> PWTableView::indexPathForRowAtPoint(FNPoint point) const
{
    for (std::size_t section = 0; section < sections_.size(); ++section)
        for (std::size_t row = 0; row < sections_[section].rows.size(); ++row) {
            const auto& entry = sections_[section].rows[row];
            if (point.y >= entry.y && point.y < entry.y + entry.height)
                return PWIndexPathForRowInSection(row, section);
        }
    return nullptr;
}

void PWTableView::selectRowAtIndexPathFromTouch(const FNIndexPath& indexPath)
{
    auto source = dataSource();
    if (!source || !cellForRowAtIndexPath(indexPath))
        return;
    if (source->tableViewShouldHighlightRowAtIndexPath(*this, indexPath))
        source->tableViewDidSelectRowAtIndexPath(*this, indexPath);
}
