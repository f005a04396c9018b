/*
 * Composes small icon pictures into one bitmap and cuts single cells back out of it. The static
 * geometry turns a cell index into a rectangle, and drawing and cutting both take their rectangles
 * from it, so a cut finds what was drawn as long as the device and the layout direction stay the
 * same. Construction draws first and then swaps each source picture for its cut. Patching leaves
 * the grid as it is and builds another from the kept cuts and the new pictures.
 */
#include "homescreen/HTIconGridImage.h"

#include "core/HTPlatformController.h"
#include "hearthfoundation/HTFBitmapContext.h"
#include "foundation/FNProcessState.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWApplication.h"
#include "support/SPMemoryPool.h"
#include "toolkit/PWBitmapImage.h"

#include <cmath>

namespace {

bool isLargeTablet(const HTIconListDeviceFacts& facts)
{
    return facts.isTabletClass() && facts.referenceHeight > 1024;
}

} // namespace

SPMemoryPool& HTIconGridImage::gridImagesPool()
{
    // One slot holds the largest grid a folder icon draws at the main screen's scale.
    static FNProcessWide<SPMemoryPool> pool([] {
        // Worked out on the first call and kept from then on, since the slot size is fixed when
        // the pool is made.
        const FNSize largest =
            sizeForNumberOfRows(numberOfRowsForNumberOfCells(HTFolderIcon::_maxIconsInGridImage()));
        return std::make_shared<SPMemoryPool>("gridImages", HTFBitmapContextBytesNeeded(largest, HTIconMainScreenScale(), 0));
    });
    return *pool.get();
}

std::size_t HTIconGridImage::numberOfColumns(const HTIconListDeviceFacts& facts)
{
    return facts.isTabletClass() ? 4 : 3;
}

// Rounds up: with 3 columns, 9 cells give 8 / 3 + 1 = 3 rows and 10 cells give 4. Zero is handled
// apart because cells - 1 would wrap round to a huge unsigned value.
std::size_t HTIconGridImage::numberOfRowsForNumberOfCells(std::size_t cells, const HTIconListDeviceFacts& facts)
{
    // An empty grid still measures one row.
    return cells == 0 ? 1 : (cells - 1) / numberOfColumns(facts) + 1;
}

FNSize HTIconGridImage::cellSize(const HTIconListDeviceFacts& facts)
{
    if (isLargeTablet(facts))
        return {12, 12};
    return facts.isTabletClass() ? FNSize{11, 11} : FNSize{13, 13};
}

FNSize HTIconGridImage::cellSpacing(const HTIconListDeviceFacts& facts)
{
    return isLargeTablet(facts) ? FNSize{3.5, 3.5} : FNSize{3, 3};
}

// Gaps lie between cells and not around them, so each direction has one gap fewer than cells.
// Three rows on a phone measure 3 * 13 + 2 * 3 = 45 points both ways. Pass at least one row.
FNSize HTIconGridImage::sizeForNumberOfRows(std::size_t rows, const HTIconListDeviceFacts& facts)
{
    const double columns = double(numberOfColumns(facts));
    const FNSize cell = cellSize(facts);
    const FNSize spacing = cellSpacing(facts);
    return {columns * cell.width + (columns - 1) * spacing.width,
            double(rows) * cell.height + (double(rows) - 1) * spacing.height};
}

FNRect HTIconGridImage::rectAtIndexMaxCount(std::size_t index, std::size_t maxCount)
{
    return rectAtIndexMaxCount(index, maxCount, HTIconListDeviceFacts::current(),
                               PWApplication::userInterfaceLayoutDirectionIsRightToLeft());
}

FNRect HTIconGridImage::rectAtIndexMaxCount(std::size_t index, std::size_t maxCount, const HTIconListDeviceFacts& facts,
                                            bool rightToLeft)
{
    const std::size_t columns = numberOfColumns(facts);
    const std::size_t row = index / columns;
    std::size_t column = index % columns;
    if (rightToLeft)
        column = columns - 1 - column;
    const FNSize cell = cellSize(facts);
    const FNSize spacing = cellSpacing(facts);
    double x = (spacing.width + cell.width) * double(column);
    const double y = double(row) * (spacing.height + cell.height);
    // A short last row is centred.
    if (row == numberOfRowsForNumberOfCells(maxCount, facts) - 1 && columns * (row + 1) > maxCount) {
        // With 3 columns and 5 cells the last row lacks one: cell 3 shifts by floor(16 * 1 * 0.5)
        // = 8 points, from x 0 to 8, or from 32 to 24 when mirrored. Rounding down keeps the shift
        // on whole points.
        const double missing = double(columns * (row + 1) - maxCount);
        const double shift = std::floor((spacing.width + cell.width) * missing * 0.5);
        x += rightToLeft ? -shift : shift;
    }
    return FNRect::make(x, y, cell.width, cell.height);
}

HTIconGridImage::HTIconGridImage(std::vector<std::shared_ptr<PWImage>> cells) : cells_(std::move(cells))
{
    // Drawing comes first because the cuts below are taken from image_. The number of cells does
    // not change, so the rectangles stay the same too.
    draw();
    // Keep only what the grid shows of each cell, not the icon's full picture: a patch redraws the
    // cut pixel for pixel, and a thousand folder icons would otherwise hold every icon twice.
    for (std::size_t index = 0; index < cells_.size(); ++index)
        if (cells_[index])
            cells_[index] = iconImageAtIndex(index);
}

std::shared_ptr<HTIconGridImage> HTIconGridImage::gridImageForNumberOfCellsWithCellImageProviderBlock(
    std::size_t numberOfCells, const CellImageProvider& provider)
{
    // A null provider or a null answer leaves the cell empty but keeps its place.
    std::vector<std::shared_ptr<PWImage>> cells(numberOfCells);
    for (std::size_t index = 0; index < numberOfCells; ++index)
        cells[index] = provider ? provider(index) : nullptr;
    return std::make_shared<HTIconGridImage>(std::move(cells));
}

void HTIconGridImage::draw()
{
    const FNSize size = sizeForNumberOfRows(numberOfRowsForNumberOfCells(cells_.size()));
    const std::vector<std::shared_ptr<PWImage>>& cells = cells_;
    const HTFDrawingBlock drawing = [&](HTFBitmapContext& context) {
        for (std::size_t index = 0; index < cells.size(); ++index)
            if (cells[index])
                context.drawImageInRect(cells[index], rectAtIndexMaxCount(index, cells.size()));
    };
    image_ = HTFCreateImageFromBitmapContext(size, HTIconMainScreenScale(), 0, &gridImagesPool(), drawing);
    // A grid larger than a slot (more cells than a folder icon shows) or a pool that cannot map
    // more still draws, outside the pool.
    if (!image_)
        image_ = HTFCreateImageFromBitmapContext(size, HTIconMainScreenScale(), 0, nullptr, drawing);
}

std::shared_ptr<PWImage> HTIconGridImage::iconImageAtIndex(std::size_t index) const
{
    if (index >= cells_.size() || !cells_[index] || !image_)
        return nullptr;
    const FNRect rect = rectAtIndexMaxCount(index, cells_.size());
    // Rectangles are in points and the bitmap is in pixels: at scale 2, cell 1 of a full phone row
    // begins at 16 points, which is pixel 32, and is 26 pixels wide.
    const double scale = image_->scale();
    std::shared_ptr<TZBitmap> cut = image_->bitmap()->copyOfRect(
        std::size_t(std::lround(rect.minX() * scale)), std::size_t(std::lround(rect.minY() * scale)),
        std::size_t(std::lround(rect.width() * scale)), std::size_t(std::lround(rect.height() * scale)));
    return PWBitmapImage::imageWithBitmap(std::move(cut), scale);
}

std::shared_ptr<HTIconGridImage> HTIconGridImage::gridImageByPatchingWithCellImageProviderBlock(
    const CellImageProvider& provider)
{
    std::vector<std::shared_ptr<PWImage>> cells = cells_;
    bool patched = false;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        // A null answer keeps the old cut, so patching can fill an empty cell but cannot empty a
        // filled one.
        if (std::shared_ptr<PWImage> image = provider ? provider(index) : nullptr) {
            cells[index] = std::move(image);
            patched = true;
        }
    }
    // shared_from_this needs this grid to be owned by a shared_ptr already, as the factory above
    // makes it.
    if (!patched)
        return std::static_pointer_cast<HTIconGridImage>(shared_from_this());
    return std::make_shared<HTIconGridImage>(std::move(cells));
}
