#pragma once

// The wallpaper style that shows through an application of the background style index its scene
// reports: 1 → 0, 2 → 9, 3 → 12, 4 → 14, 5 → 19, 6 → 13; any other index is opaque (1).
inline int HTBackgroundStyleForStyleIndex(int index)
{
    switch (index) {
    case 1:
        return 0;
    case 2:
        return 9;
    case 3:
        return 12;
    case 4:
        return 14;
    case 5:
        return 19;
    case 6:
        return 13;
    default:
        return 1;
    }
}
