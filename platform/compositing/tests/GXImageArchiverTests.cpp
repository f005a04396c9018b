#include "GXImageArchiveCheck.h"

#include "compositing/GXContext.h"
#include "compositing/GXImageArchiver.h"
#include "foundation/FNPropertyListSerialization.h"
#include "testsupport/TSDirectories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

FNData gxArchiveTestBytes(const FNValue& archive)
{
    return FNPropertyListSerialization::dataWithPropertyList(archive, FNPropertyListFormat::Binary).value_or(FNData());
}

// A picture archives and reads back with its pixels and scale.
TEST(GXImageArchiver, PictureReadsBackAsArchived)
{
    GXContext context(FNSize{4, 3}, 2, true);
    context.fill(GXColor{0.2, 0.6, 0.9, 1});
    const FNData archive = GXImageArchiver::archivedDataWithImage(context.image());
    auto image = GXImageArchiver::unarchivedImageWithData(archive);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 8);
    EXPECT_EQ(image->pixelHeight(), 6);
    EXPECT_EQ(image->scale(), 2);
    EXPECT_NEAR(image->pixelAt(3, 3).blue, 0.9, 0.01);
    // No image is an archive that holds none, which reads back as no image.
    const FNData none = GXImageArchiver::archivedDataWithImage(nullptr);
    EXPECT_FALSE(none.empty());
    std::string error;
    EXPECT_EQ(GXImageArchiver::unarchivedImageWithData(none, &error), nullptr);
    EXPECT_EQ(error, "the archive holds no image");
}

// Another process's archive is read for an image only: any other class, a missing or absurd field,
// damaged pixels or bytes past the bound are refused with a reason.
TEST(GXImageArchiver, RefusesWhatIsNoImage)
{
    GXContext context(FNSize{2, 2}, 1, true);
    const FNData png = context.image()->pngData();
    struct Case {
        const char* name;
        FNData bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"not a property list", FNData{'n', 'o'}, "not an archive"},
        {"no object", gxArchiveTestBytes(FNValue::array({1})), "holds no object"},
        {"no class", gxArchiveTestBytes(FNValue::dictionary({{"scale", 1.0}, {"pixels", png}})), "names no class"},
        {"another class", gxArchiveTestBytes(FNValue::dictionary({{"$class", "FNURL"}, {"scale", 1.0}, {"pixels", png}})),
         "class FNURL is not an image class"},
        {"absurd scale", gxArchiveTestBytes(FNValue::dictionary({{"$class", "GXImage"}, {"scale", 1e300}, {"pixels", png}})),
         "scale is missing or out of range"},
        {"no pixels", gxArchiveTestBytes(FNValue::dictionary({{"$class", "GXImage"}, {"scale", 1.0}})), "has no pixels"},
        {"damaged pixels", gxArchiveTestBytes(FNValue::dictionary({{"$class", "GXImage"}, {"scale", 1.0}, {"pixels", FNData(png.begin(), png.begin() + 20)}})),
         "do not decode"},
        {"past the bound", FNData(GXImageArchiver::kMaximumArchiveBytes + 1), "larger than"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::string error;
        EXPECT_FALSE(GXImageArchiver::unarchivedImageWithData(each.bytes, &error));
        EXPECT_NE(error.find(each.reason), std::string::npos) << error;
    }
}

// Every committed fuzz input of the archive reader (and every minimized fault kept beside them)
// holds to the check; of the corpus only the well-formed archive shows.
TEST(GXImageArchiver, CommittedFuzzInputs)
{
    const std::filesystem::path inputs = std::filesystem::path(HEARTH_SOURCE_DIR) / "tests/fuzz";
    std::set<std::string> shown;
    for (const char* kind : {"corpus", "regressions"}) {
        const auto directory = inputs / kind / "fuzz_image_archive";
        if (!std::filesystem::is_directory(directory))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            SCOPED_TRACE(entry.path().filename().string());
            std::ifstream stream(entry.path(), std::fstream::binary);
            const FNData bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
            EXPECT_EQ(GXImageArchiveFailure(bytes), "");
            if (GXImageArchiver::unarchivedImageWithData(bytes) && std::string(kind) == "corpus")
                shown.insert(entry.path().filename().string());
        }
    }
    EXPECT_EQ(shown, std::set<std::string>{"image.plist"});
}

} // namespace
