#pragma once

#include <vector>

// The distances of a finger pull from one distance to another in even steps, the first step past
// the start and the last at the end.
inline std::vector<double> HTPullSteps(double to, double from = 0, int count = 20)
{
    std::vector<double> distances;
    for (int i = 1; i <= count; ++i)
        distances.push_back(from + (to - from) * i / count);
    return distances;
}
