#include "homescreen/HTIconGridImage.h"

#include "core/HTPlatformController.h"
#include "hearthfoundation/HTFBitmapContext.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"

#include <cmath>

std::size_t HTIconGridImage::numberOfColumns()
{
    return HTIconIsTabletDevice() ? 4 : 3;
}

FNSize HTIconGridImage::cellSize()
{
    return {13, 13};
}

double HTIconGridImage::cellSpacing()
{
    return 3;
}

FNRect HTIconGridImage::rectAtIndexMaxCount(std::size_t index, std::size_t maxCount)
{
    const std::size_t columns = numberOfColumns();
    const std::size_t row = index / columns;
    std::size_t column = index % columns;
    const std::size_t rows = (maxCount + columns - 1) / columns;
    const std::size_t inLastRow = maxCount - (rows > 0 ? (rows - 1) * columns : 0);
    const double step = cellSize().width + cellSpacing();
    double x = double(column) * step;
    // The last row is centred when it is short.
    if (rows > 0 && row == rows - 1 && inLastRow < columns)
        x += double(columns - inLastRow) * step / 2;
    return FNRect::make(x, double(row) * (cellSize().height + cellSpacing()), cellSize().width, cellSize().height);
}

HTIconGridImage::HTIconGridImage(std::vector<std::shared_ptr<PWImage>> cells) : cells_(std::move(cells))
{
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
    std::vector<std::shared_ptr<PWImage>> cells(numberOfCells);
    for (std::size_t index = 0; index < numberOfCells; ++index)
        cells[index] = provider ? provider(index) : nullptr;
    return std::make_shared<HTIconGridImage>(std::move(cells));
}

void HTIconGridImage::draw()
{
    const std::size_t columns = numberOfColumns();
    const std::size_t rows = (cells_.size() + columns - 1) / columns;
    const FNSize size{double(columns) * cellSize().width + double(columns - 1) * cellSpacing(),
                      rows ? double(rows) * cellSize().height + double(rows - 1) * cellSpacing() : cellSize().height};
    const std::vector<std::shared_ptr<PWImage>>& cells = cells_;
    image_ = std::dynamic_pointer_cast<PWBitmapImage>(HTIcon::memoryMappedIconImageOfSizeScaleWithDrawing(
        size, HTIconMainScreenScale(), [&](HTFBitmapContext& context) {
            for (std::size_t index = 0; index < cells.size(); ++index)
                if (cells[index])
                    context.drawImageInRect(cells[index], rectAtIndexMaxCount(index, cells.size()));
        }));
}

std::shared_ptr<PWImage> HTIconGridImage::iconImageAtIndex(std::size_t index) const
{
    if (index >= cells_.size() || !cells_[index] || !image_)
        return nullptr;
    const FNRect rect = rectAtIndexMaxCount(index, cells_.size());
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
        if (std::shared_ptr<PWImage> image = provider ? provider(index) : nullptr) {
            cells[index] = std::move(image);
            patched = true;
        }
    }
    if (!patched)
        return std::static_pointer_cast<HTIconGridImage>(shared_from_this());
    return std::make_shared<HTIconGridImage>(std::move(cells));
}
