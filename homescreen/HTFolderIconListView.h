#pragma once

#include "foundation/FNObject.h"

#include <cstddef>

// The page view of an open folder. So far only its grid: rows times columns in portrait.
class HTFolderIconListView : public FNObject {
public:
    // 3 x 3 on a phone, 4 x 4 on a tablet.
    static std::size_t maxVisibleIcons();
};
