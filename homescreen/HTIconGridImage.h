#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "homescreen/HTIconListDeviceFacts.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class PWBitmapImage;
class PWImage;
class SPMemoryPool;

// The small picture of a folder page: cells in rows of 3 (4 on a tablet), each a contained icon's
// image or empty, a short last row centred, mirrored for right-to-left layouts. It keeps each cell only
// at the size it is drawn; the grid's pixels live in a slot of one pool for the process.
class HTIconGridImage : public FNObject {
public:
    using CellImageProvider = std::function<std::shared_ptr<PWImage>(std::size_t cellIndex)>;

    // The geometry follows the device; the forms without facts read the current device and the
    // application's layout direction.
    static std::size_t numberOfColumns(const HTIconListDeviceFacts& facts = HTIconListDeviceFacts::current());
    static std::size_t numberOfRowsForNumberOfCells(std::size_t cells,
                                                    const HTIconListDeviceFacts& facts = HTIconListDeviceFacts::current());
    // Points of one cell, and between cells.
    static FNSize cellSize(const HTIconListDeviceFacts& facts = HTIconListDeviceFacts::current());
    static FNSize cellSpacing(const HTIconListDeviceFacts& facts = HTIconListDeviceFacts::current());
    static FNSize sizeForNumberOfRows(std::size_t rows, const HTIconListDeviceFacts& facts = HTIconListDeviceFacts::current());
    static FNRect rectAtIndexMaxCount(std::size_t index, std::size_t maxCount);
    static FNRect rectAtIndexMaxCount(std::size_t index, std::size_t maxCount, const HTIconListDeviceFacts& facts,
                                      bool rightToLeft);
    static std::shared_ptr<HTIconGridImage> gridImageForNumberOfCellsWithCellImageProviderBlock(
        std::size_t numberOfCells, const CellImageProvider& provider);

    std::size_t numberOfCells() const { return cells_.size(); }
    std::size_t numberOfRows() const { return numberOfRowsForNumberOfCells(cells_.size()); }
    // The cell's image cut from the grid; nothing for an empty cell.
    std::shared_ptr<PWImage> iconImageAtIndex(std::size_t index) const;
    // A new grid with the cells the block answers replaced; the same grid when it answers none.
    std::shared_ptr<HTIconGridImage> gridImageByPatchingWithCellImageProviderBlock(const CellImageProvider& provider);
    // The pool every grid's pixels are drawn into, made on first use.
    static SPMemoryPool& gridImagesPool();
    // The drawn grid.
    const std::shared_ptr<PWBitmapImage>& image() const { return image_; }

    HTIconGridImage(std::vector<std::shared_ptr<PWImage>> cells);

private:
    void draw();

    std::vector<std::shared_ptr<PWImage>> cells_;
    std::shared_ptr<PWBitmapImage> image_;
};
