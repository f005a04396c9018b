/*
 * Derives a folder page's grid from the device class: rows reuse the column count and maxIcons
 * multiplies the two, giving 9 or 16 icons.
 */
#include "homescreen/HTFolderIconListView.h"

std::int32_t HTFolderIconListView::columnsForDevice(const HTIconListDeviceFacts& facts)
{
    return facts.isTabletClass() ? 4 : 3;
}

HTIconListInsets HTFolderIconListView::insetsForDevice(const HTIconListDeviceFacts& facts)
{
    // This test must precede the plain tablet one, which would match as well; a reference height
    // of exactly 1024 falls through to the smaller insets.
    if (facts.isTabletClass() && facts.referenceHeight > 1024)
        return {58.5, 36, 58.5};
    if (facts.isTabletClass())
        return {38, 15.5, 38};
    if (facts.isPhoneClass() && facts.referenceHeight > 667) {
        // Kept as the single-precision value the grid has always used.
        const double third = double(80.0f / 3.0f);
        return {third, 10, third};
    }
    return {26, 8, 26};
}

std::size_t HTFolderIconListView::maxIcons()
{
    const HTIconListDeviceFacts facts = HTIconListDeviceFacts::current();
    return std::size_t(columnsForDevice(facts)) * std::size_t(visibleRowsForDevice(facts));
}
