#pragma once

#include <cstdlib>

// A size of a benchmark's world (applications, cycles): a tenth of it in the brief run that proves
// every benchmark works (HEARTH_BENCH_BRIEF set, as scripts/bench-once sets it), whose figures
// mean nothing.
inline int BenchSize(int full)
{
    static const bool brief = std::getenv("HEARTH_BENCH_BRIEF") != nullptr;
    return brief ? full / 10 : full;
}

