#include "foundation/FNAssert.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "PWSettingsArchiveCheck.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWSettings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// A leaf with a key of every type.
class TestLeafSettings : public PWSettingsArchiveCheckLeaf {
public:
    void setDefaultValues() override
    {
        setMass(1.0f);
        setName("leaf");
    }
    float mass() const { return floatForKey("mass"); }
    void setMass(float mass) { setFloatForKey(mass, "mass"); }
    std::string name() const { return stringForKey("name"); }
    void setName(const std::string& name) { setStringForKey(name, "name"); }
    std::int64_t count() const { return integerForKey("count"); }
    FNRect frame() const { return rectForKey("frame"); }
    std::shared_ptr<PWColor> tint() const { return colorForKey("tint"); }
    void setTint(const PWColor& color) { setColorForKey(color, "tint"); }
};

// An owner whose defaults override one of its child's.
class TestRootSettings : public _PWSettings {
public:
    TestRootSettings()
    {
        declareKey("alpha", _PWSettingsKeyType::Float);
        declareChild<TestLeafSettings>("leaf");
        declareChild<TestLeafSettings>("other");
    }
    void setDefaultValues() override
    {
        setFloatForKey(1.0f, "alpha");
        leaf()->setMass(2.0f);
    }
    std::shared_ptr<TestLeafSettings> leaf() const { return childForKey<TestLeafSettings>("leaf"); }
    std::shared_ptr<TestLeafSettings> other() const { return childForKey<TestLeafSettings>("other"); }
    float alpha() const { return floatForKey("alpha"); }

    // Counts archive applications, to show restores go through the hook.
    void applyArchiveValueForKey(const FNValue& value, const std::string& key) override
    {
        ++archiveValuesApplied;
        _PWSettings::applyArchiveValueForKey(value, key);
    }
    int archiveValuesApplied = 0;
};

// Another class, whose archive a TestRootSettings must not take.
class TestOtherRootSettings : public _PWSettings {
public:
    TestOtherRootSettings() { declareKey("alpha", _PWSettingsKeyType::Float); }
};

// Records every notification as "key" or "path:key.path".
class Recorder : public _PWSettingsKeyObserver, public _PWSettingsKeyPathObserver {
public:
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override
    {
        told.push_back(settings->className() + " " + key);
    }
    void settingsChangedValueForKeyPath(const std::shared_ptr<_PWSettings>&, const std::string& keyPath) override
    {
        told.push_back("path " + keyPath);
    }
    std::vector<std::string> told;
};

class PWSettingsTest : public testing::Test {
protected:
    std::shared_ptr<TestRootSettings> makeRoot() { return _PWSettings::withDefaultValues<TestRootSettings>(); }
    void writeFile(const std::string& name, const FNData& bytes)
    {
        FNFileManager::defaultManager()->createDirectoryAtPath(_PWSettings::archiveDirectory(), true);
        ASSERT_TRUE(FNDataWriteToFile(bytes, _PWSettings::archivePathForName(name)));
    }
    void writePlist(const std::string& name, const FNValue& value)
    {
        writeFile(name, *FNPropertyListSerialization::dataWithPropertyList(value, FNPropertyListFormat::Binary));
    }
    static FNValue everything(const _PWSettings& settings) { return PWSettingsArchiveCheckDetail::everything(settings); }

    FNTemporaryDevice device_;
};

// Children are made with the owner; an owner's default for a child key wins over the child's own,
// and a key nobody sets starts at zero or nil.
TEST_F(PWSettingsTest, DefaultsComeFromChildrenThenOwner)
{
    auto root = makeRoot();
    EXPECT_FLOAT_EQ(root->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(root->leaf()->mass(), 2.0f);
    EXPECT_FLOAT_EQ(root->other()->mass(), 1.0f);
    EXPECT_EQ(root->leaf()->name(), "leaf");
    EXPECT_EQ(root->leaf()->count(), 0);
    EXPECT_EQ(root->leaf()->frame(), FNRect());
    EXPECT_EQ(root->leaf()->parentSettings(), root);
    EXPECT_EQ(root->settingsAtKeyPath("leaf"), root->leaf());
    EXPECT_EQ(root->valueForKeyPath("leaf.mass"), FNValue(2.0f));
    EXPECT_NE(root->description().find("alpha = 1; leaf = <"), std::string::npos) << root->description();
}

// Every type of key, extreme values and a nil string over a non-nil default read back exactly.
TEST_F(PWSettingsTest, ArchivesRoundTripExactly)
{
    auto root = makeRoot();
    root->setValueForKey(0.1f, "alpha");
    auto leaf = root->leaf();
    leaf->setValueForKey(true, "flag");
    leaf->setValueForKey(std::numeric_limits<std::int64_t>::min(), "count");
    leaf->setValueForKey(std::numeric_limits<std::uint64_t>::max(), "mask");
    leaf->setValueForKey(1e-30f, "mass");
    leaf->setValueForKey(1.0 / 3.0, "duration");
    leaf->setValueForKey(_PWSettings::valueWithPoint({0.1878, -0.0023}), "origin");
    leaf->setValueForKey(_PWSettings::valueWithRect(FNRect::make(-0.025, -0.025, 1.05, 1.05)), "frame");
    leaf->setValueForKey(FNValue(), "name");
    root->other()->setName("ünïcode ✓");

    ASSERT_TRUE(root->archiveToFile("Tree", nullptr));
    EXPECT_TRUE(device_.exists("/home/Library/SettingsArchives/Tree"));
    FNError error;
    auto read = _PWSettings::settingsFromArchiveFile<TestRootSettings>("Tree", &error);
    ASSERT_TRUE(read);
    EXPECT_EQ(everything(*read), everything(*root));
    EXPECT_TRUE(read->leaf()->valueForKey("name").isNull());
    EXPECT_EQ(read->leaf()->parentSettings(), read);
}

// No archive is no tree, quietly.
TEST_F(PWSettingsTest, MissingArchiveIsNoTree)
{
    FNLogCapture log;
    FNError error;
    EXPECT_EQ(_PWSettings::settingsFromArchiveFile<TestRootSettings>("Absent", &error), nullptr);
    EXPECT_EQ(error.code, ENOENT);
    EXPECT_TRUE(log.lines().empty());
    auto root = makeRoot();
    EXPECT_FALSE(root->restoreFromArchiveFile("Absent", nullptr));
}

// A damaged archive, or another class's, is logged and moved aside with its bytes; a second one
// does not overwrite the first that was set aside.
TEST_F(PWSettingsTest, UnreadableArchivesAreSetAside)
{
    auto otherClass = _PWSettings::withDefaultValues<TestOtherRootSettings>();
    ASSERT_TRUE(otherClass->archiveToFile("OtherClass", nullptr));
    const std::vector<std::pair<std::string, FNData>> cases = {
        {"Garbage", FNData{'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xff, 0x01}},
        {"NotADictionary", *FNPropertyListSerialization::dataWithPropertyList(FNValue::array({1}), FNPropertyListFormat::XML)},
        {"NoSettings", *FNPropertyListSerialization::dataWithPropertyList(
                           FNValue::dictionary({{"class", makeRoot()->className()}}), FNPropertyListFormat::XML)},
        {"OtherClass", *FNDataWithContentsOfFile(_PWSettings::archivePathForName("OtherClass"))},
    };
    for (const auto& [name, bytes] : cases) {
        writeFile(name, bytes);
        FNLogCapture log;
        FNError error;
        EXPECT_EQ(_PWSettings::settingsFromArchiveFile<TestRootSettings>(name, &error), nullptr) << name;
        EXPECT_EQ(error.code, EINVAL) << name;
        EXPECT_TRUE(log.contains("Settings archive /home/Library/SettingsArchives/" + name + " is corrupt")) << name;
        EXPECT_FALSE(device_.exists("/home/Library/SettingsArchives/" + name)) << name;
        EXPECT_EQ(FNDataWithContentsOfFile("/home/Library/SettingsArchives/" + name + ".corrupt"), bytes) << name;
    }
    writeFile("Garbage", FNData{'x'});
    auto root = makeRoot();
    EXPECT_FALSE(root->restoreFromArchiveFile("Garbage", nullptr));
    EXPECT_EQ(everything(*root), everything(*makeRoot()));
    EXPECT_EQ(FNDataWithContentsOfFile("/home/Library/SettingsArchives/Garbage.corrupt-1"), FNData{'x'});
}

// Archiving again keeps the archive it replaces; when the newest is damaged, that one is restored.
TEST_F(PWSettingsTest, DamagedArchiveFallsBackToThePreviousOne)
{
    auto saved = makeRoot();
    saved->setValueForKey(0.25f, "alpha");
    ASSERT_TRUE(saved->archiveToFile("Tuned", nullptr));
    const auto first = everything(*saved);
    saved->setValueForKey(0.75f, "alpha");
    ASSERT_TRUE(saved->archiveToFile("Tuned", nullptr));
    EXPECT_TRUE(device_.exists("/home/Library/SettingsArchives.previous/Tuned"));
    writeFile("Tuned", FNData{'x'});
    FNLogCapture log;
    ASSERT_NE(first, everything(*saved));
    auto restored = makeRoot();
    EXPECT_TRUE(restored->restoreFromArchiveFile("Tuned", nullptr));
    EXPECT_EQ(everything(*restored), first);
    EXPECT_TRUE(log.contains("was read from its previous file /home/Library/SettingsArchives.previous/Tuned"));
}

// A wrong-typed value spoils only its own key: it keeps its default and the rest is read.
TEST_F(PWSettingsTest, WrongTypedArchivedValueKeepsItsDefault)
{
    auto root = makeRoot();
    FNValue leaf = FNValue::dictionary({{"mass", "heavy"},
                                        {"count", 7},
                                        {"frame", FNValue::array({1, 2, 3})},
                                        {"tint", FNValue::array({0.5, 0.5, 1.5, 1})}});
    writePlist("Typed", FNValue::dictionary({{"class", root->className()},
                                             {"settings", FNValue::dictionary({{"leaf", leaf}, {"other", 5}})}}));
    FNLogCapture log;
    auto read = _PWSettings::settingsFromArchiveFile<TestRootSettings>("Typed", nullptr);
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(read->leaf()->mass(), 2.0f);
    EXPECT_EQ(read->leaf()->count(), 7);
    EXPECT_EQ(read->leaf()->frame(), FNRect());
    EXPECT_EQ(read->leaf()->valueForKey("tint"), FNValue::array({0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(log.countContaining("Ignoring the archived"), 4u);
    EXPECT_TRUE(device_.exists("/home/Library/SettingsArchives/Typed"));
}

// Observers hear each changed key once: the object's key observers by key, key-path observers of
// it and its ancestors by the path from them; an unchanged value, a removed or dead observer
// hear nothing.
TEST_F(PWSettingsTest, ObserversAreToldPerKey)
{
    auto root = makeRoot();
    auto recorder = std::make_shared<Recorder>();
    auto gone = std::make_shared<Recorder>();
    root->leaf()->addKeyObserver(recorder);
    root->leaf()->addKeyPathObserver(recorder);
    root->addKeyPathObserver(recorder);
    root->addKeyObserver(gone);
    root->leaf()->setMass(3.0f);
    root->leaf()->setMass(3.0f);
    root->setValueForKeyPath(0.5f, "alpha");
    root->addKeyObserver(recorder);
    root->removeKeyObserver(recorder);
    gone.reset();
    root->setValueForKeyPath(0.25f, "alpha");
    EXPECT_EQ(recorder->told, (std::vector<std::string>{"(anonymous namespace)::TestLeafSettings mass", "path mass",
                                                         "path leaf.mass", "path alpha", "path alpha"}));
}

// Restoring the defaults tells exactly the keys that change, children included.
TEST_F(PWSettingsTest, RestoreDefaultsNotifiesChangedKeys)
{
    auto root = makeRoot();
    root->leaf()->setMass(9.0f);
    root->leaf()->setName("renamed");
    root->other()->setValueForKey(FNValue(), "name");
    auto recorder = std::make_shared<Recorder>();
    root->addKeyPathObserver(recorder);
    root->restoreDefaultValues();
    EXPECT_EQ(recorder->told, (std::vector<std::string>{"path leaf.mass", "path leaf.name", "path other.name"}));
    EXPECT_EQ(everything(*root), everything(*makeRoot()));
}

// Values of the wrong kind and writes to a child are refused with a log line; an unknown key is a
// programming error.
TEST_F(PWSettingsTest, RefusesBadWrites)
{
    auto root = makeRoot();
    FNLogCapture log;
    root->leaf()->setValueForKey("heavy", "mass");
    root->leaf()->setValueForKey(FNValue::array({1}), "origin");
    root->leaf()->setValueForKey(FNValue::array({-0.5, 0, 0, 1}), "tint");
    root->setValueForKey(FNValue(root->other()), "leaf");
    EXPECT_FLOAT_EQ(root->leaf()->mass(), 2.0f);
    EXPECT_EQ(log.countContaining("Refusing"), 4u);
    // A colour in white is kept as its three equal components.
    root->leaf()->setTint(*PWColor::colorWithWhiteAlpha(0.25, 0.5));
    EXPECT_EQ(root->leaf()->valueForKey("tint"), FNValue::array({0.25, 0.25, 0.25, 0.5}));
    EXPECT_THROW(root->setValueForKey(1, "missing"), FNInternalInconsistencyException);
    EXPECT_THROW(root->valueForKeyPath("alpha.beta"), FNInternalInconsistencyException);
}

// A model's values, children's included, are copied and announced.
TEST_F(PWSettingsTest, CopiesFromModel)
{
    auto model = makeRoot();
    model->leaf()->setMass(5.0f);
    model->other()->setName("model");
    auto root = makeRoot();
    auto recorder = std::make_shared<Recorder>();
    root->addKeyPathObserver(recorder);
    root->setValuesFromModel(*model);
    EXPECT_EQ(everything(*root), everything(*model));
    EXPECT_EQ(recorder->told, (std::vector<std::string>{"path leaf.mass", "path other.name"}));
    EXPECT_THROW(root->setValuesFromModel(*_PWSettings::withDefaultValues<TestOtherRootSettings>()),
                 FNInternalInconsistencyException);
}

// Restoring a live tree from an archive goes through the archive hook and tells the observers.
TEST_F(PWSettingsTest, RestoresLiveTreeFromArchive)
{
    auto saved = makeRoot();
    saved->leaf()->setMass(7.0f);
    ASSERT_TRUE(saved->archiveToFile("Saved", nullptr));
    auto root = makeRoot();
    auto recorder = std::make_shared<Recorder>();
    root->addKeyPathObserver(recorder);
    EXPECT_TRUE(root->restoreFromArchiveFile("Saved", nullptr));
    EXPECT_FLOAT_EQ(root->leaf()->mass(), 7.0f);
    EXPECT_EQ(root->archiveValuesApplied, 1);
    EXPECT_EQ(recorder->told, (std::vector<std::string>{"path leaf.mass"}));
}

} // namespace

// The fuzz check of archives holds for every committed input, and for hostile values written
// here: NaN, reals beyond the integer types, nested children of the wrong kind.
TEST(PWSettingsArchive, CheckHoldsForTheCorpus)
{
    FNTemporaryDevice device;
    FNLogCapture log;
    const std::filesystem::path corpus =
        std::filesystem::path(HEARTH_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "fuzz_settings_archive";
    std::size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        auto bytes = FNDataWithContentsOfFileAtHostPath(entry.path().string());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(PWSettingsArchiveFailure(*bytes), "") << entry.path().filename();
        ++inputs;
    }
    EXPECT_GE(inputs, 5u);
    const FNValue hostile = FNValue::dictionary(
        {{"class", "PWSettingsArchiveCheckTree"},
         {"settings", FNValue::dictionary({{"mass", std::nan("")}, {"count", 1e300}, {"mask", -1.0},
                                           {"origin", FNValue::array({std::nan(""), 1})},
                                           {"child", FNValue::dictionary({{"child", 1}, {"duration", "long"}})}})}});
    auto data = FNPropertyListSerialization::dataWithPropertyList(hostile, FNPropertyListFormat::Binary);
    ASSERT_TRUE(data);
    EXPECT_EQ(PWSettingsArchiveFailure(*data), "");
    auto tree = _PWSettings::settingsFromArchiveFile<PWSettingsArchiveCheckTree>("Again", nullptr);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->valueForKey("count"), FNValue(0));
    EXPECT_EQ(tree->valueForKey("mass"), FNValue(0.0));
}
