#pragma once

#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "toolkit/_PWSettings.h"

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>

// A tree with a key of every type and a child of its own kind, to read hostile archives into.
class PWSettingsArchiveCheckLeaf : public _PWSettings {
public:
    PWSettingsArchiveCheckLeaf()
    {
        declareKey("flag", _PWSettingsKeyType::Bool);
        declareKey("count", _PWSettingsKeyType::Integer);
        declareKey("mask", _PWSettingsKeyType::UnsignedInteger);
        declareKey("mass", _PWSettingsKeyType::Float);
        declareKey("duration", _PWSettingsKeyType::Double);
        declareKey("origin", _PWSettingsKeyType::Point);
        declareKey("frame", _PWSettingsKeyType::Rect);
        declareKey("tint", _PWSettingsKeyType::Color);
        declareKey("name", _PWSettingsKeyType::String);
    }
    void setDefaultValues() override { setStringForKey("leaf", "name"); }
};

class PWSettingsArchiveCheckTree : public PWSettingsArchiveCheckLeaf {
public:
    PWSettingsArchiveCheckTree() { declareChild<PWSettingsArchiveCheckLeaf>("child"); }
};

namespace PWSettingsArchiveCheckDetail {

// Every key's value, children by their keys.
inline FNValue everything(const _PWSettings& settings)
{
    FNValue all = FNValue::dictionary();
    for (const std::string& key : settings.keys()) {
        FNValue value = settings.valueForKey(key);
        auto child = value.asObjectOf<_PWSettings>();
        all.set(key, child ? everything(*child) : value);
    }
    return all;
}

// A value as its key's type keeps it.
inline bool hasItsType(const FNValue& value, const std::string& key)
{
    if (key == "flag")
        return value.isBoolean();
    if (key == "count" || key == "mask")
        return value.isInteger();
    if (key == "mass" || key == "duration")
        return value.isReal();
    if (key == "origin" || key == "frame")
        return value.isArray() && value.count() == (key == "origin" ? 2u : 4u);
    if (key == "tint") {
        if (!value.isArray() || value.count() != 4)
            return false;
        for (std::size_t i = 0; i < 4; ++i)
            if (!(value[i].doubleValue() >= 0 && value[i].doubleValue() <= 1))
                return false;
        return true;
    }
    return value.isString() || value.isNull();
}

inline std::string typeFailure(const FNValue& all)
{
    for (const auto& [key, value] : *all.asDictionary()) {
        if (key == "child") {
            if (std::string failure = typeFailure(value); !failure.empty())
                return failure;
        } else if (!hasItsType(value, key)) {
            return "the key " + key + " holds " + value.description();
        }
    }
    return "";
}

} // namespace PWSettingsArchiveCheckDetail

// What must hold of any bytes found as an archive (the device root must be set): a tree read from
// them has every key in its type and archives and reads back as it is; bytes that give no tree are
// moved aside whole, never deleted. Empty when all holds.
inline std::string PWSettingsArchiveFailure(std::span<const std::uint8_t> data)
{
    using namespace PWSettingsArchiveCheckDetail;
    auto manager = FNFileManager::defaultManager();
    manager->removeItemAtPath(_PWSettings::archiveDirectory());
    manager->createDirectoryAtPath(_PWSettings::archiveDirectory(), true);
    const FNData bytes(data.begin(), data.end());
    if (!FNDataWriteToFile(bytes, _PWSettings::archivePathForName("Checked")))
        return "the archive could not be written";
    FNError error;
    auto tree = _PWSettings::settingsFromArchiveFile<PWSettingsArchiveCheckTree>("Checked", &error);
    if (!tree) {
        if (error.code != EINVAL || manager->fileExistsAtPath(_PWSettings::archivePathForName("Checked")))
            return "a refused archive was left in place";
        if (FNDataWithContentsOfFile(_PWSettings::archivePathForName("Checked.corrupt")) != bytes)
            return "a refused archive was not kept whole";
        return "";
    }
    const FNValue read = everything(*tree);
    if (std::string failure = typeFailure(read); !failure.empty())
        return failure;
    if (!tree->archiveToFile("Again", nullptr))
        return "a tree read from an archive could not be archived";
    auto again = _PWSettings::settingsFromArchiveFile<PWSettingsArchiveCheckTree>("Again", nullptr);
    if (!again || everything(*again) != read)
        return "a tree did not read back as it was archived";
    return "";
}
