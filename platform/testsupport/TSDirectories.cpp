/*
 * Finds the source and build trees on the first call of either accessor and keeps them for the
 * rest of the process, so later changes to the environment have no effect. Two environment
 * variables settle both when neither is empty; otherwise the search goes upwards from the running
 * executable, and a variable that is set still overrides its half of what was found. If either
 * half is still unknown, the program aborts.
 */
#include "testsupport/TSDirectories.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct Directories {
    std::string source;
    std::string binary;
};

// The build tree is the nearest directory above the program that holds a CMakeCache.txt; the cache
// names the source tree.
Directories fromBuildTree()
{
    std::error_code error;
    // A failed read gives an empty path, so the loop is skipped and both strings come back empty.
    std::filesystem::path directory = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    for (; !directory.empty() && directory != directory.root_path(); directory = directory.parent_path()) {
        std::ifstream cache(directory / "CMakeCache.txt");
        if (!cache)
            continue;
        const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        for (std::string line; std::getline(cache, line);) {
            // Matches only at the start of a line: "CMAKE_HOME_DIRECTORY:INTERNAL=/src" gives
            // "/src".
            if (line.rfind(key, 0) == 0)
                return {line.substr(key.size()), directory.string()};
        }
    }
    return {};
}

const Directories& directories()
{
    static const Directories found = [] {
        const char* source = std::getenv("HEARTH_SOURCE_DIR");
        const char* binary = std::getenv("HEARTH_BINARY_DIR");
        if (source && *source && binary && *binary)
            return Directories{source, binary};
        Directories fallback = fromBuildTree();
        if (source && *source)
            fallback.source = source;
        if (binary && *binary)
            fallback.binary = binary;
        if (fallback.source.empty() || fallback.binary.empty()) {
            std::fprintf(stderr, "Set HEARTH_SOURCE_DIR and HEARTH_BINARY_DIR, or run the test from its build tree\n");
            std::abort();
        }
        return fallback;
    }();
    return found;
}

} // namespace

const std::string& TSSourceDirectory()
{
    return directories().source;
}

const std::string& TSBinaryDirectory()
{
    return directories().binary;
}

std::string TSDemoDevicePath(const std::string& name)
{
    return TSSourceDirectory() + "/devices/" + name;
}
