/*
 * Works on plain orientation numbers: one helper sorts them into axes for the orthogonality test,
 * while the angle and the opposite come from direct lookups that tolerate unknown values.
 */
#include "hearthfoundation/HTFOrientation.h"

#include <numbers>

namespace {
int htfOrientationAxis(long orientation)
{
    if (orientation == 1 || orientation == 2)
        return 1;
    if (orientation == 3 || orientation == 4)
        return 2;
    return 0;
}
} // namespace

bool HTFOrientationIsOrthogonalToOrientation(long first, long second)
{
    const int a = htfOrientationAxis(first);
    const int b = htfOrientationAxis(second);
    // Zero means no axis, so an unknown value never counts as orthogonal: 1 and 3 give axes 1 and
    // 2, true; 1 and 0 give false.
    return a && b && a != b;
}

double HTFOrientationAngle(long orientation)
{
    switch (orientation) {
    case 4:
        return -std::numbers::pi / 2;
    case 3:
        return std::numbers::pi / 2;
    case 2:
        return std::numbers::pi;
    default:
        return 0;
    }
}

long HTFOppositeInterfaceOrientation(long orientation)
{
    switch (orientation) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 4;
    case 4:
        return 3;
    default:
        return orientation;
    }
}
