#include "FNPropertyListRoundTripCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

const std::filesystem::path kFuzzDirectory = std::filesystem::path(HEARTH_SOURCE_DIR) / "tests" / "fuzz";

struct Target {
    const char* name;
    FNPropertyListFormat form;
};
constexpr Target kTargets[] = {{"fuzz_plist_xml", FNPropertyListFormat::XML},
                               {"fuzz_plist_binary", FNPropertyListFormat::Binary}};

FNData contentsOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ifstream::binary);
    return FNData(std::istreambuf_iterator<char>(in), {});
}

std::string failureFor(const char* target, const char* name, FNPropertyListFormat form)
{
    const std::filesystem::path path = kFuzzDirectory / "regressions" / target / name;
    if (!std::filesystem::exists(path))
        return "missing " + path.string();
    return FNPropertyListRoundTripFailure(contentsOf(path), form);
}

} // namespace

// Every committed fuzz input, seed or regression, passes the fuzz targets' check in every build.
TEST(FNPropertyListFuzzInputs, EveryCommittedInputPassesTheCheck)
{
    int inputs = 0;
    for (const Target& target : kTargets) {
        for (const char* kind : {"corpus", "regressions"}) {
            const std::filesystem::path directory = kFuzzDirectory / kind / target.name;
            if (!std::filesystem::is_directory(directory))
                continue;
            for (const auto& entry : std::filesystem::directory_iterator(directory)) {
                EXPECT_EQ(FNPropertyListRoundTripFailure(contentsOf(entry.path()), target.form), "") << entry.path();
                ++inputs;
            }
        }
    }
    EXPECT_GT(inputs, 0);
}

// A date in the last second of year 99999 read, but rounded into a year its text cannot hold, so
// it did not write back: the reader now refuses it.
TEST(FNPropertyListFuzzRegressions, XMLDatePastTheLastYear)
{
    EXPECT_EQ(failureFor("fuzz_plist_xml", "date-past-the-last-year.plist", FNPropertyListFormat::XML), "");
}

// Dates far past what an integer of seconds holds read from binary, and describing them
// converted out of range.
TEST(FNPropertyListFuzzRegressions, BinaryFarOffDates)
{
    EXPECT_EQ(failureFor("fuzz_plist_binary", "far-off-dates.bplist", FNPropertyListFormat::Binary), "");
}
