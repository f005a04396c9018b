/*
 * Checks the layout arithmetic of the small icon grid drawn in a folder icon, first as plain
 * functions of device facts and then in pixels. Tables of cases give column counts, square sides,
 * row counts and cell rectangles in points, with mirrored layouts included. The last test has a
 * grid drawn from flat coloured cells and samples it where the rectangle rules put the cell
 * centres, so a change of cell size or gap affects both the tables and the sampling.
 */
#include "homescreen/HTIconListTestSupport.h"

#include "homescreen/HTIconGridImage.h"
#include "iconmodel/HTIconTestSupport.h"
#include "support/HTTestImages.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct GridSizeCase {
    std::string name;
    HTIconListDeviceFacts facts;
    std::size_t columns;
    std::size_t rows;
    double side;
};

// The visible rows of a folder icon measure a square on every device.
TEST(HTIconGridImageTest, VisibleRowsMakeASquarePerDevice)
{
    // The side is the cells plus the gaps between them: 3 × 13 + 2 × 3 = 45 on the phones, 4 × 11
    // + 3 × 3 = 53 on the tablet, 4 × 12 + 3 × 3.5 = 58.5 on the large tablet.
    const std::vector<GridSizeCase> cases = {
        {"phone", phoneFacts(667), 3, 3, 45},
        {"large phone", phoneFacts(896, 3), 3, 3, 45},
        {"tablet", tabletFacts(1024), 4, 4, 53},
        {"large tablet", tabletFacts(1366), 4, 4, 58.5},
    };
    for (const GridSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HTIconGridImage::numberOfColumns(c.facts), c.columns);
        const FNSize size = HTIconGridImage::sizeForNumberOfRows(c.rows, c.facts);
        EXPECT_DOUBLE_EQ(size.width, c.side);
        EXPECT_DOUBLE_EQ(size.height, c.side);
    }
}

TEST(HTIconGridImageTest, RowsForCells)
{
    // Cells divided by columns, rounded up: 4 cells in 3 columns need 2 rows. Zero cells still
    // give 1 row, and 15 give 5, so the result is not capped at the 3 rows that make the phone's
    // square.
    const struct {
        HTIconListDeviceFacts facts;
        std::size_t cells;
        std::size_t rows;
    } cases[] = {
        {phoneFacts(667), 0, 1},  {phoneFacts(667), 1, 1},  {phoneFacts(667), 3, 1},   {phoneFacts(667), 4, 2},
        {phoneFacts(667), 9, 3},  {phoneFacts(667), 15, 5}, {tabletFacts(1024), 16, 4}, {tabletFacts(1024), 5, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTIconGridImage::numberOfRowsForNumberOfCells(c.cells, c.facts), c.rows) << c.cells << " cells";
}

struct CellCase {
    std::string name;
    HTIconListDeviceFacts facts;
    bool rightToLeft;
    std::size_t index;
    std::size_t count;
    FNRect rect;
};

// Cells step by size and spacing; a short last row is centred (rounded down), in either direction.
TEST(HTIconGridImageTest, CellRects)
{
    // Two cells left on a phone take 2 × 13 + 3 = 29 of 45 points, so their row starts at 16 / 2 =
    // 8. Three on the large tablet take 43 of 58.5, and half the rest, 7.75, rounds down to 7.
    // Mirroring reflects the rounded position: 58.5 - 7 - 12 = 39.5.
    const std::vector<CellCase> cases = {
        {"first cell", phoneFacts(667), false, 0, 9, FNRect::make(0, 0, 13, 13)},
        {"middle cell", phoneFacts(667), false, 4, 9, FNRect::make(16, 16, 13, 13)},
        {"first cell mirrored", phoneFacts(667), true, 0, 9, FNRect::make(32, 0, 13, 13)},
        {"lone last cell of 7", phoneFacts(667), false, 6, 7, FNRect::make(16, 32, 13, 13)},
        {"lone last cell of 7 mirrored", phoneFacts(667), true, 6, 7, FNRect::make(16, 32, 13, 13)},
        {"two in the last row", phoneFacts(667), false, 3, 5, FNRect::make(8, 16, 13, 13)},
        {"two in the last row mirrored", phoneFacts(667), true, 3, 5, FNRect::make(24, 16, 13, 13)},
        {"full last row", phoneFacts(667), false, 8, 9, FNRect::make(32, 32, 13, 13)},
        {"tablet", tabletFacts(1024), false, 5, 16, FNRect::make(14, 14, 11, 11)},
        {"large tablet short row", tabletFacts(1366), false, 4, 7, FNRect::make(7, 15.5, 12, 12)},
        {"large tablet short row mirrored", tabletFacts(1366), true, 4, 7, FNRect::make(39.5, 15.5, 12, 12)},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FNRect rect = HTIconGridImage::rectAtIndexMaxCount(c.index, c.count, c.facts, c.rightToLeft);
        EXPECT_DOUBLE_EQ(rect.origin.x, c.rect.origin.x);
        EXPECT_DOUBLE_EQ(rect.origin.y, c.rect.origin.y);
        EXPECT_DOUBLE_EQ(rect.size.width, c.rect.size.width);
        EXPECT_DOUBLE_EQ(rect.size.height, c.rect.size.height);
    }
}

class HTIconGridImageDrawingTest : public HTIconTestCase {};

// A phone page of 7 icons draws two full rows and the seventh in the middle of the third; the
// other cells stay transparent.
TEST_F(HTIconGridImageDrawingTest, SevenCellsCentreTheLast)
{
    // Alpha is the lowest byte, so these are all opaque. The provider below indexes the array
    // directly and needs an entry for each cell asked for.
    const std::uint32_t colours[] = {0xE04040FFu, 0x40A040FFu, 0x4060E0FFu, 0xE0A020FFu, 0x9040C0FFu, 0x20A0A0FFu,
                                     0x303030FFu};
    // No device facts are passed, so the 3 rows and the 45-point side expected below depend on the
    // fixture's device being a phone.
    auto grid = HTIconGridImage::gridImageForNumberOfCellsWithCellImageProviderBlock(
        7, [&](std::size_t cell) -> std::shared_ptr<PWImage> {
            auto bitmap = TZBitmap::create(60, 60);
            bitmap->fillRect(FNRect::make(0, 0, 60, 60), colours[cell]);
            return PWBitmapImage::imageWithBitmap(bitmap, 2);
        });
    ASSERT_TRUE(grid && grid->image());
    EXPECT_EQ(grid->numberOfRows(), 3u);
    const TZBitmap& bitmap = *grid->image()->bitmap();
    const double scale = grid->image()->scale();
    EXPECT_EQ(bitmap.width(), std::size_t(std::lround(45 * scale)));
    EXPECT_EQ(bitmap.height(), std::size_t(std::lround(45 * scale)));
    // The qualified call takes PWImage's own bitmap() instead of the TZBitmap read above.
    HTWriteTestImage(HTImageOverColor(grid->image()->PWImage::bitmap(), {1, 1, 1, 1}), "folder-mini-grid-7");
    auto pixel = [&](double x, double y) {
        return bitmap.pixelAt(std::size_t(std::lround(x * scale)), std::size_t(std::lround(y * scale)));
    };
    // Centres lie half a cell in, then one cell and gap apart: cell 5 is column 2, row 1, sampled
    // at (38.5, 22.5).
    for (std::size_t cell = 0; cell < 6; ++cell)
        EXPECT_EQ(pixel(6.5 + 16 * double(cell % 3), 6.5 + 16 * double(cell / 3)), colours[cell]) << "cell " << cell;
    EXPECT_EQ(pixel(22.5, 38.5), colours[6]);
    EXPECT_EQ(pixel(6.5, 38.5) & 0xFFu, 0u);
    EXPECT_EQ(pixel(38.5, 38.5) & 0xFFu, 0u);
}

} // namespace
