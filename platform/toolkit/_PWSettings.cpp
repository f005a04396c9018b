/*
 * Keeps a tree of typed settings records in memory and moves it to and from property-list
 * archives. A constructor just registers keys; _finishMaking, run once a shared_ptr owns the
 * object, builds the children and groups and then applies the defaults. Writes by key end in
 * storeValue, which converts the value with coerce and, when it differs from the stored one, has
 * notifyChangedKey climb the parent_ links to tell each level. Restoring defaults takes an
 * archiveNode snapshot, resets in silence and then announces the differences. The same node tree
 * is what an archive file holds, and _applyArchiveNode lays it over a live object key by key.
 */
#include "toolkit/_PWSettings.h"

#include "foundation/FNAssert.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNSavedFile.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWSettingsGroup.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

namespace {

// Archive layout: {"class": root class name, "settings": node}; a node maps each key to its value
// and each child to its node. Nil strings cannot be written, so a node lists them under "$nil".
constexpr const char* kArchiveClassKey = "class";
constexpr const char* kArchiveSettingsKey = "settings";
// Cannot collide with a setting, because the declare methods refuse keys that begin with '$'.
constexpr const char* kNilKeysKey = "$nil";
// Beside the archive folder: "SettingsArchives.previous/<name>" holds the archive each write replaced.
constexpr const char* kPreviousArchivesSuffix = ".previous";

// What a key holds before setDefaultValues runs, and again at the start of a reset. A string
// starts as nil, not as "", and a colour as four zeros, which is fully transparent black.
FNValue zeroValue(_PWSettingsKeyType type)
{
    switch (type) {
    case _PWSettingsKeyType::Bool:
        return false;
    case _PWSettingsKeyType::Integer:
    case _PWSettingsKeyType::UnsignedInteger:
        return 0;
    case _PWSettingsKeyType::Float:
    case _PWSettingsKeyType::Double:
        return 0.0;
    case _PWSettingsKeyType::Point:
        return _PWSettings::valueWithPoint({});
    case _PWSettingsKeyType::Rect:
        return _PWSettings::valueWithRect({});
    case _PWSettingsKeyType::Color:
        return FNValue(FNValue::Array{0.0, 0.0, 0.0, 0.0});
    case _PWSettingsKeyType::String:
        return FNValue();
    }
    return FNValue();
}

// The value as exactly count doubles, or nothing. One bad item refuses the whole array: with count
// 2, [3, 4] becomes [3.0, 4.0], while [3], [3, "4"] and [3, NaN] are refused.
std::optional<FNValue> numbersArray(const FNValue& value, std::size_t count)
{
    const FNValue::Array* items = value.asArray();
    if (!items || items->size() != count)
        return std::nullopt;
    FNValue::Array numbers;
    for (const FNValue& item : *items) {
        if ((!item.isInteger() && !item.isReal()) || std::isnan(item.doubleValue()))
            return std::nullopt;
        numbers.emplace_back(item.doubleValue());
    }
    return FNValue(std::move(numbers));
}

// Components from 0 to 1, as a colour's are.
std::optional<FNValue> unitNumbersArray(const FNValue& value, std::size_t count)
{
    auto numbers = numbersArray(value, count);
    if (!numbers)
        return std::nullopt;
    // Out-of-range components are refused, not clamped: [1.2, 0, 0, 1] gives nothing. NaN would
    // pass both comparisons, so this relies on numbersArray having refused it already.
    for (const FNValue& item : *numbers->asArray())
        if (item.doubleValue() < 0 || item.doubleValue() > 1)
            return std::nullopt;
    return numbers;
}

// A real that an integer type holds once rounded.
bool fitsInteger(double value, double low, double high)
{
    // The upper bound is exclusive because 2^63 and 2^64 are exact doubles that lie one past the
    // largest integer of their type. Doubles just below them are whole numbers, so rounding cannot
    // push an accepted value over the limit. The lower bound is tested before rounding: for an
    // unsigned key -0.3 is refused, although it would round to zero.
    return std::isfinite(value) && value >= low && value < high;
}

// The value in the key's own type, or nothing when it has another kind (NaN is no number here).
std::optional<FNValue> coerce(const FNValue& value, _PWSettingsKeyType type)
{
    // Needed ahead of the switch: NaN != 0 is true, so a Bool key would read NaN as true, and
    // Float and Double keys would store it. A String key needs no test here, since its own case
    // takes just strings and null.
    if (value.isReal() && std::isnan(value.doubleValue()) && type != _PWSettingsKeyType::String)
        return std::nullopt;
    switch (type) {
    case _PWSettingsKeyType::Bool:
        if (!value.isNumber())
            return std::nullopt;
        return FNValue(value.doubleValue() != 0);
    case _PWSettingsKeyType::Integer:
        // Reals are rounded, not truncated, with halves going away from zero: 2.6 gives 3 and -2.5
        // gives -3. The range is checked before the cast because casting an out-of-range double to
        // an integer is undefined behaviour.
        if (value.isReal())
            return fitsInteger(value.doubleValue(), -0x1p63, 0x1p63)
                       ? std::optional<FNValue>(static_cast<std::int64_t>(std::round(value.doubleValue())))
                       : std::nullopt;
        return value.isNumber() ? std::optional<FNValue>(value.integerValue()) : std::nullopt;
    case _PWSettingsKeyType::UnsignedInteger:
        if (value.isReal())
            return fitsInteger(value.doubleValue(), 0, 0x1p64)
                       ? std::optional<FNValue>(static_cast<std::uint64_t>(std::round(value.doubleValue())))
                       : std::nullopt;
        return value.isNumber() ? std::optional<FNValue>(value.unsignedIntegerValue()) : std::nullopt;
    case _PWSettingsKeyType::Float:
        if (!value.isNumber())
            return std::nullopt;
        // Narrowed before it is stored, so that setting the double 0.1 twice compares the same
        // float both times and the second store counts as no change.
        return FNValue(static_cast<float>(value.doubleValue()));
    case _PWSettingsKeyType::Double:
        if (!value.isNumber())
            return std::nullopt;
        return FNValue(value.doubleValue());
    case _PWSettingsKeyType::Point:
        return numbersArray(value, 2);
    case _PWSettingsKeyType::Rect:
        return numbersArray(value, 4);
    case _PWSettingsKeyType::Color:
        return unitNumbersArray(value, 4);
    case _PWSettingsKeyType::String:
        // Null is a legal value for a String key alone; it stands for nil and stays distinct from
        // "".
        if (!value.isString() && !value.isNull())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

// The archive file of a settings class: the archive dictionary, naming the class, with its settings.
// Any name is an archive's, so the previous good files are kept in a folder beside the archives.
FNSavedFile archiveFile(const std::string& name, const std::string& className)
{
    // Answers the reason for refusing an archive, or an empty string to accept it. The class name
    // must match exactly, so an archive of a subclass is refused too. It is captured by value
    // because the returned FNSavedFile outlives this call's parameters.
    const auto validator = [className](const FNValue& archive) {
        if (!archive[kArchiveSettingsKey].isDictionary())
            return std::string("it holds no settings");
        if (archive[kArchiveClassKey].stringValue() != className)
            return FNFormat("it holds %@, not %@", FNLogQuoted(archive[kArchiveClassKey].description()), className);
        return std::string();
    };
    const std::string previous =
        FNPathByAppendingComponent(_PWSettings::archiveDirectory() + kPreviousArchivesSuffix, name);
    return FNSavedFile(_PWSettings::archivePathForName(name), "Settings archive", kFNDataDefaultMaxBytes, validator,
                       previous);
}

} // namespace

_PWSettings::~_PWSettings() = default;

// Registers a plain key. Dots are refused because they separate the steps of a key path, and a
// leading '$' because the archive node uses such names for itself.
void _PWSettings::declareKey(const std::string& key, _PWSettingsKeyType type)
{
    FN_PARAMETER_ASSERT(!key.empty() && key.find('.') == std::string::npos && key[0] != '$');
    FN_ASSERT(!keyIndex_.contains(key), "The key %@ is declared twice", key);
    // The size before the push is the position the new entry gets; keyIndex_ stays right because
    // entries are appended and not removed or reordered.
    keyIndex_.emplace(key, keys_.size());
    keys_.push_back({key, false, type, nullptr});
    // Gives each plain key an entry from the start, which is why other methods dereference
    // values_.find(key) without checking for the end.
    values_[key] = zeroValue(type);
}

// Stores the factory without running it: this is called from constructors, where
// shared_from_this() cannot yet supply the parent link. _finishMaking makes the child later. The
// Bool type in the entry is a mere filler, as it is for groups.
void _PWSettings::declareChildWithFactory(const std::string& key, std::function<std::shared_ptr<_PWSettings>()> factory)
{
    FN_PARAMETER_ASSERT(!key.empty() && key.find('.') == std::string::npos && key[0] != '$');
    FN_PARAMETER_ASSERT(factory != nullptr);
    FN_ASSERT(!keyIndex_.contains(key), "The key %@ is declared twice", key);
    keyIndex_.emplace(key, keys_.size());
    keys_.push_back({key, true, _PWSettingsKeyType::Bool, std::move(factory)});
}

void _PWSettings::declareGroupWithFactory(const std::string& key, std::function<std::shared_ptr<_PWSettings>()> factory)
{
    FN_PARAMETER_ASSERT(!key.empty() && key.find('.') == std::string::npos && key[0] != '$');
    FN_PARAMETER_ASSERT(factory != nullptr);
    FN_ASSERT(!keyIndex_.contains(key), "The key %@ is declared twice", key);
    keyIndex_.emplace(key, keys_.size());
    keys_.push_back({key, false, _PWSettingsKeyType::Bool, factory, true});
}

// Answers nullptr for an undeclared key as well as for one of another kind, without asserting;
// settingsAtKeyPath relies on this to probe each step of a path.
std::shared_ptr<_PWSettingsGroup> _PWSettings::groupForKey(const std::string& key) const
{
    auto found = groups_.find(key);
    return found == groups_.end() ? nullptr : found->second;
}

// Second half of construction, called by withDefaultValues once make_shared has returned, since
// shared_from_this() needs an owning pointer. Children come out of their factories with their own
// defaults applied, and this object's defaults run last so that they can overwrite keys of the
// children.
void _PWSettings::_finishMaking()
{
    auto self = std::static_pointer_cast<_PWSettings>(shared_from_this());
    for (const Key& key : keys_) {
        if (key.isGroup) {
            // The group is owned by this object and keeps the callback, so a strong pointer here
            // would form a cycle and neither would be freed. The key name is copied into the
            // callback for the same reason of lifetime.
            std::weak_ptr<_PWSettings> owner = self;
            groups_[key.name] = std::make_shared<_PWSettingsGroup>(key.factory, [owner, name = key.name] {
                if (auto settings = owner.lock())
                    settings->notifyChangedKey(name);
            });
            continue;
        }
        if (!key.isChild)
            continue;
        std::shared_ptr<_PWSettings> child = key.factory();
        FN_ASSERT(child != nullptr, "The child %@ could not be made", key.name);
        // The link upwards is weak because the parent owns the child. Together with keyInParent_
        // it lets notifyChangedKey build paths relative to each ancestor.
        child->parent_ = self;
        child->keyInParent_ = key.name;
        children_[key.name] = std::move(child);
    }
    setDefaultValues();
}

// The reference points into the keys_ vector, so it is valid only until another key is declared.
const _PWSettings::Key& _PWSettings::requireKey(const std::string& key) const
{
    auto found = keyIndex_.find(key);
    FN_ASSERT(found != keyIndex_.end(), "%@ has no key %@", className(), key);
    return keys_[found->second];
}

bool _PWSettings::hasKey(const std::string& key) const
{
    return keyIndex_.contains(key);
}

std::vector<std::string> _PWSettings::keys() const
{
    std::vector<std::string> names;
    for (const Key& key : keys_)
        names.push_back(key.name);
    return names;
}

std::shared_ptr<_PWSettings> _PWSettings::childObjectForKey(const std::string& key) const
{
    auto found = children_.find(key);
    return found == children_.end() ? nullptr : found->second;
}

// The typed reads such as boolForKey come through here, so an override in a subclass changes what
// they return as well. Archiving and copying read values_ directly and do not.
FNValue _PWSettings::valueForKey(const std::string& key) const
{
    const Key& declared = requireKey(key);
    if (declared.isChild)
        return FNValue(childObjectForKey(key));
    if (declared.isGroup)
        return FNValue(std::static_pointer_cast<FNObject>(groupForKey(key)));
    return values_.find(key)->second;
}

// The overridable way in, used by key paths and by archive values. The typed setters call
// _storeValueForKey directly, so an override is not run for them.
void _PWSettings::setValueForKey(const FNValue& value, const std::string& key)
{
    _storeValueForKey(value, key);
}

bool _PWSettings::_storeValueForKey(const FNValue& value, const std::string& key)
{
    return storeValue(value, key, true);
}

bool _PWSettings::_storeValueForKeyWithoutNotifying(const FNValue& value, const std::string& key)
{
    return storeValue(value, key, false);
}

// Common end of the notifying and the quiet store. False means the value was refused and nothing
// changed; true covers both a changed value and one equal to what was stored.
bool _PWSettings::storeValue(const FNValue& value, const std::string& key, bool notify)
{
    const Key& declared = requireKey(key);
    // Noted before any check, so a key counts as quiet even when its default equals the stored
    // value. The flag is up only while resetToDefaultsSilently runs setDefaultValues.
    if (!notify && collectingQuietDefaults_)
        quietDefaultKeys_.insert(key);
    if (declared.isChild || declared.isGroup) {
        FNLogError("Refusing to replace the child %@ of %@", key, className());
        return false;
    }
    std::optional<FNValue> converted = coerce(value, declared.type);
    if (!converted) {
        FNLogError("Refusing the value %@ for the key %@ of %@", value.description(), key, className());
        return false;
    }
    FNValue& stored = values_[key];
    // Equal values end here without a notice, which also stops an observer that writes the same
    // value back from setting off an endless round.
    if (stored == *converted)
        return true;
    // The new value is in place before anyone is told, so observers that read the key see it.
    stored = std::move(*converted);
    if (notify)
        notifyChangedKey(key);
    return true;
}

// Splits at the last dot: "a.b.c" finds the object at "a.b" and reads its key "c", and
// "group.2.key" reads "key" from the member at index 2. Without a dot the key is this object's
// own.
FNValue _PWSettings::valueForKeyPath(const std::string& keyPath) const
{
    const std::size_t dot = keyPath.rfind('.');
    if (dot == std::string::npos)
        return valueForKey(keyPath);
    auto owner = settingsAtKeyPath(keyPath.substr(0, dot));
    FN_ASSERT(owner != nullptr, "%@ has no child at %@", className(), keyPath);
    return owner->valueForKey(keyPath.substr(dot + 1));
}

void _PWSettings::setValueForKeyPath(const FNValue& value, const std::string& keyPath)
{
    const std::size_t dot = keyPath.rfind('.');
    if (dot == std::string::npos)
        return setValueForKey(value, keyPath);
    auto owner = settingsAtKeyPath(keyPath.substr(0, dot));
    FN_ASSERT(owner != nullptr, "%@ has no child at %@", className(), keyPath);
    // Goes through the owner's virtual setter, so its override applies, and the notice starts at
    // the owner and climbs from there.
    owner->setValueForKey(value, keyPath.substr(dot + 1));
}

// Walks the path one step at a time, with start at the first character not yet read. For "group.2"
// the step "group" moves start to 6, the index "2" moves it to 8, past the end, and the member is
// the answer. A step that names neither a child nor a group ends the walk with nullptr.
std::shared_ptr<_PWSettings> _PWSettings::settingsAtKeyPath(const std::string& keyPath) const
{
    auto current = std::const_pointer_cast<_PWSettings>(std::static_pointer_cast<const _PWSettings>(shared_from_this()));
    std::size_t start = 0;
    while (current && start < keyPath.size()) {
        std::size_t dot = keyPath.find('.', start);
        if (dot == std::string::npos)
            dot = keyPath.size();
        const std::string step = keyPath.substr(start, dot - start);
        start = dot + 1;
        if (auto group = current->groupForKey(step)) {
            // The next step is a member's index; a group itself is no settings object.
            if (start >= keyPath.size() + 1)
                return nullptr;
            std::size_t end = keyPath.find('.', start);
            if (end == std::string::npos)
                end = keyPath.size();
            const std::string index = keyPath.substr(start, end - start);
            start = end + 1;
            // std::stoul throws on text without digits and accepts signs and leading spaces, so
            // only plain digits reach it. At most nine of them are allowed, and 999999999 fits
            // even a 32-bit unsigned long.
            const bool digits = !index.empty() && index.size() < 10 &&
                                std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; });
            current = digits ? group->settingsAtIndex(std::stoul(index)) : nullptr;
            continue;
        }
        current = current->childObjectForKey(step);
    }
    return current;
}

void _PWSettings::addKeyObserver(const std::shared_ptr<_PWSettingsKeyObserver>& observer)
{
    keyObservers_.add(observer);
}

void _PWSettings::removeKeyObserver(const std::shared_ptr<_PWSettingsKeyObserver>& observer)
{
    keyObservers_.remove(observer);
}

void _PWSettings::addKeyPathObserver(const std::shared_ptr<_PWSettingsKeyPathObserver>& observer)
{
    keyPathObservers_.add(observer);
}

void _PWSettings::removeKeyPathObserver(const std::shared_ptr<_PWSettingsKeyPathObserver>& observer)
{
    keyPathObservers_.remove(observer);
}

// Looks at this object and its ancestors, so raising the count on one object silences its whole
// subtree of children. It is a count and not a flag so that nested silent sections do not end one
// another early.
bool _PWSettings::isSuppressingNotifications() const
{
    for (auto settings = std::static_pointer_cast<const _PWSettings>(shared_from_this()); settings;
         settings = settings->parent_.lock())
        if (settings->suppressingNotifications_ > 0)
            return true;
    return false;
}

void _PWSettings::notifyChangedKey(const std::string& key)
{
    if (isSuppressingNotifications())
        return;
    // A strong reference, so the object survives an observer that lets go of the last other one.
    auto self = std::static_pointer_cast<_PWSettings>(shared_from_this());
    keyObservers_.forEach([&](const auto& observer) { observer->settingsChangedValueForKey(self, key); });
    std::string path = key;
    // Each level hears the path as seen from itself: for "size" changed in the child "tile", the
    // child's observers get "size" and the parent's get "tile.size". The path built after the
    // topmost object is not used, because its parent_ is empty and the loop ends.
    for (auto settings = self; settings; settings = settings->parent_.lock()) {
        settings->keyPathObservers_.forEach(
            [&](const auto& observer) { observer->settingsChangedValueForKeyPath(settings, path); });
        path = settings->keyInParent_ + "." + path;
    }
}

// The order matters: children are reset completely first, then this object's defaults run and may
// overwrite their keys. Plain keys go to zero beforehand so that one setDefaultValues does not
// mention loses its old value.
void _PWSettings::resetToDefaultsSilently()
{
    ++suppressingNotifications_;
    for (const Key& key : keys_) {
        if (key.isChild)
            children_[key.name]->resetToDefaultsSilently();
        else if (key.isGroup)
            groups_[key.name]->_removeAllSettingsQuietly();
        else
            values_[key.name] = zeroValue(key.type);
    }
    // Holds the quiet keys of the latest reset alone; notifyChangesSince reads the set afterwards,
    // so it is emptied here and not at the end.
    quietDefaultKeys_.clear();
    collectingQuietDefaults_ = true;
    setDefaultValues();
    collectingQuietDefaults_ = false;
    --suppressingNotifications_;
}

// Compares the present state with an earlier archiveNode and tells of the differences. It runs
// after the whole tree is reset, so observers meet the final values and not a half-restored
// object.
void _PWSettings::notifyChangesSince(const FNValue& node)
{
    for (const Key& key : keys_) {
        if (key.isChild) {
            children_[key.name]->notifyChangesSince(node[key.name]);
            continue;
        }
        // A group is compared as a whole, so several changed members still give one notice for the
        // group's key.
        if (key.isGroup) {
            if (node[key.name] != groupArchiveNode(key.name))
                notifyChangedKey(key.name);
            continue;
        }
        FNValue before = node[key.name];
        if (before != values_[key.name] && !quietDefaultKeys_.contains(key.name))
            notifyChangedKey(key.name);
    }
}

// The snapshot makes the notices reflect the net change. A key at 5 whose default is 5 passes
// through zero during the reset, yet compares equal afterwards and is not announced.
void _PWSettings::restoreDefaultValues()
{
    // A nil string is absent from the node and reads as null, as it is stored.
    const FNValue before = archiveNode();
    resetToDefaultsSilently();
    notifyChangesSince(before);
}

// Walks this object's keys, so extra keys of a subclass model are ignored. Plain keys go through
// _storeValueForKey, which tells observers just of real changes and skips overrides of
// setValueForKey.
void _PWSettings::setValuesFromModel(const _PWSettings& model)
{
    for (const Key& key : keys_) {
        FN_ASSERT(model.hasKey(key.name) && model.requireKey(key.name).isChild == key.isChild &&
                      model.requireKey(key.name).isGroup == key.isGroup &&
                      (key.isChild || model.requireKey(key.name).type == key.type),
                  "%@ cannot copy the key %@ from %@", className(), key.name, model.className());
        if (key.isChild)
            children_[key.name]->setValuesFromModel(*model.childObjectForKey(key.name));
        else if (key.isGroup) {
            // The model's members are turned into nodes and rebuilt here, so the two groups share
            // no settings objects. The node is complete before the old members are removed.
            // Observers are told even if the new members equal the old ones.
            applyGroupArchiveNode(key.name, model.groupArchiveNode(key.name));
            notifyChangedKey(key.name);
        } else
            _storeValueForKey(model.values_.find(key.name)->second, key.name);
    }
}

FNValue _PWSettings::valueWithPoint(FNPoint point)
{
    return FNValue::array({point.x, point.y});
}

FNValue _PWSettings::valueWithRect(const FNRect& rect)
{
    return FNValue::array({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height});
}

// Reads by position without checking the count. A value stored under a Point key has passed
// numbersArray and so holds two numbers; the rectangle and colour readers lean on the same rule
// with four.
FNPoint _PWSettings::pointFromValue(const FNValue& value)
{
    return {value[0].doubleValue(), value[1].doubleValue()};
}

FNRect _PWSettings::rectFromValue(const FNValue& value)
{
    return FNRect::make(value[0].doubleValue(), value[1].doubleValue(), value[2].doubleValue(), value[3].doubleValue());
}

FNValue _PWSettings::valueWithColor(const PWColor& color)
{
    double red = 0, green = 0, blue = 0, alpha = 0;
    // A colour without RGB components is read as white and alpha, with red borrowed to receive the
    // white: white 0.5 at alpha 1 becomes [0.5, 0.5, 0.5, 1]. Nothing is clamped here; a component
    // outside 0 to 1 is refused later by coerce.
    if (!color.getRedGreenBlueAlpha(&red, &green, &blue, &alpha)) {
        color.getWhiteAlpha(&red, &alpha);
        green = blue = red;
    }
    return FNValue::array({red, green, blue, alpha});
}

std::shared_ptr<PWColor> _PWSettings::colorFromValue(const FNValue& value)
{
    return PWColor::colorWithRedGreenBlueAlpha(value[0].doubleValue(), value[1].doubleValue(), value[2].doubleValue(),
                                               value[3].doubleValue());
}

bool _PWSettings::boolForKey(const std::string& key) const
{
    return valueForKey(key).boolValue();
}

std::int64_t _PWSettings::integerForKey(const std::string& key) const
{
    return valueForKey(key).integerValue();
}

std::uint64_t _PWSettings::unsignedIntegerForKey(const std::string& key) const
{
    return valueForKey(key).unsignedIntegerValue();
}

float _PWSettings::floatForKey(const std::string& key) const
{
    return static_cast<float>(valueForKey(key).doubleValue());
}

double _PWSettings::doubleForKey(const std::string& key) const
{
    return valueForKey(key).doubleValue();
}

FNPoint _PWSettings::pointForKey(const std::string& key) const
{
    return pointFromValue(valueForKey(key));
}

FNRect _PWSettings::rectForKey(const std::string& key) const
{
    return rectFromValue(valueForKey(key));
}

std::shared_ptr<PWColor> _PWSettings::colorForKey(const std::string& key) const
{
    return colorFromValue(valueForKey(key));
}

std::string _PWSettings::stringForKey(const std::string& key) const
{
    return valueForKey(key).stringValue();
}

std::string _PWSettings::archiveDirectory()
{
    return FNPathByAppendingComponent(FNDevice::libraryDirectory(), "SettingsArchives");
}

// The name has to be a single path component. A slash, "." or ".." would lead to something other
// than a file directly inside the archive directory.
std::string _PWSettings::archivePathForName(const std::string& name)
{
    FN_PARAMETER_ASSERT(!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..");
    return FNPathByAppendingComponent(archiveDirectory(), name);
}

// The key must hold a group, as the pointer is used unchecked. Members are written as an array in
// the order settings() gives them, without their keys or class names.
FNValue _PWSettings::groupArchiveNode(const std::string& key) const
{
    FNValue members = FNValue::array();
    for (const auto& member : groupForKey(key)->settings())
        members.append(member->archiveNode());
    return members;
}

// Replaces the members instead of merging into them. The node must be an array, since it is
// dereferenced unchecked: _applyArchiveNode tests for that and setValuesFromModel passes a node
// from groupArchiveNode. The removal and additions are the quiet ones, so setValuesFromModel tells
// the observers itself.
void _PWSettings::applyGroupArchiveNode(const std::string& key, const FNValue& node)
{
    auto group = groupForKey(key);
    group->_removeAllSettingsQuietly();
    for (const FNValue& memberNode : *node.asArray()) {
        // Each member is filled before it joins the group. A node that is no dictionary is logged
        // and its new member dropped, so [record, 7, record] yields two members.
        auto member = group->newSettings();
        if (memberNode.isDictionary())
            member->_applyArchiveNode(memberNode);
        else
            FNLogError("Ignoring a member of the archived %@ of %@: not a settings record", key, className());
        if (memberNode.isDictionary())
            group->_addSettingsQuietly(std::move(member));
    }
}

FNValue _PWSettings::archiveNode() const
{
    FNValue node = FNValue::dictionary();
    FNValue nilKeys = FNValue::array();
    for (const Key& key : keys_) {
        if (key.isChild) {
            node.set(key.name, children_.find(key.name)->second->archiveNode());
            continue;
        }
        if (key.isGroup) {
            node.set(key.name, groupArchiveNode(key.name));
            continue;
        }
        const FNValue& value = values_.find(key.name)->second;
        // Listing nil strings lets a reader tell "stored as nil" from "not in this archive". With
        // a nil title the node holds "$nil": ["title"] and no "title" entry; the list is written
        // even when it is empty.
        if (value.isNull())
            nilKeys.append(key.name);
        else
            node.set(key.name, value);
    }
    node.set(kNilKeysKey, nilKeys);
    return node;
}

bool _PWSettings::archiveToFile(const std::string& name, FNError* error) const
{
    const std::string path = archivePathForName(name);
    FNValue archive = FNValue::dictionary({{kArchiveClassKey, className()}, {kArchiveSettingsKey, archiveNode()}});
    std::string reason;
    if (!archiveFile(name, className()).write(archive, FNPropertyListFormat::Binary, &reason))
        return FNSetError(error, {kFNPOSIXErrorDomain, EIO, FNFormat("Could not write the settings archive %@: %@", path, reason)});
    return true;
}

// Sets node only on success, and by then the validator has made sure that the settings entry is a
// dictionary. A missing file gives ENOENT and all other failures EINVAL, so callers can tell "none
// yet" from "unusable".
bool _PWSettings::_readArchive(const std::string& name, const std::string& className, FNValue* node, FNError* error)
{
    const FNSavedFile::Reading reading = archiveFile(name, className).read();
    if (reading.hasValue()) {
        *node = reading.value[kArchiveSettingsKey];
        return true;
    }
    if (reading.state == FNSavedFileState::Missing)
        return FNSetError(error, FNError::posix(ENOENT, FNFormat("No settings archive %@", name)));
    return FNSetError(error, {kFNPOSIXErrorDomain, EINVAL, FNFormat("Unreadable settings archive %@", name)});
}

void _PWSettings::_applyArchiveNode(const FNValue& node)
{
    // A key this class no longer has (or never had) is dropped; everything else still applies.
    if (const FNValue::Dictionary* entries = node.asDictionary())
        for (const auto& [name, value] : *entries)
            if (name != kNilKeysKey && !keyIndex_.contains(name))
                FNLogError("Ignoring the archived %@ of %@: no such key", name, className());

    auto isNilKey = [&node](const std::string& name) {
        if (const FNValue::Array* nilKeys = node[kNilKeysKey].asArray())
            for (const FNValue& nilKey : *nilKeys)
                if (nilKey.stringValue() == name)
                    return true;
        return false;
    };
    // Follows the order of declaration, not that of the archive, so values are applied and
    // announced in the same order whatever the file's layout.
    for (const Key& key : keys_) {
        if (key.isChild) {
            if (!node.contains(key.name))
                continue;
            if (node[key.name].isDictionary())
                children_[key.name]->_applyArchiveNode(node[key.name]);
            else
                FNLogError("Ignoring the archived %@ of %@: not a settings record", key.name, className());
            continue;
        }
        if (key.isGroup) {
            if (!node.contains(key.name))
                continue;
            if (node[key.name].isArray())
                applyGroupArchiveNode(key.name, node[key.name]);
            else
                FNLogError("Ignoring the archived %@ of %@: not a settings group", key.name, className());
            continue;
        }
        FNValue value;
        // Three cases: a key in the node takes its value, a String key listed under "$nil" takes
        // null, and one found in neither place keeps what it has.
        if (node.contains(key.name))
            value = node[key.name];
        else if (key.type != _PWSettingsKeyType::String || !isNilKey(key.name))
            continue;
        // The conversion is used here only as a test, so that overrides of applyArchiveValueForKey
        // are not handed a value of the wrong kind. The raw value is passed on and storeValue
        // converts it again.
        if (!coerce(value, key.type)) {
            FNLogError("Ignoring the archived %@ of %@: %@ is not of its type", key.name, className(), value.description());
            continue;
        }
        applyArchiveValueForKey(value, key.name);
    }
}

void _PWSettings::applyArchiveValueForKey(const FNValue& value, const std::string& key)
{
    setValueForKey(value, key);
}

bool _PWSettings::restoreFromArchiveFile(const std::string& name, FNError* error)
{
    // The archive is read and checked in full before the first key is touched, which is why a
    // failed read leaves the object as it was.
    FNValue node;
    if (!_readArchive(name, className(), &node, error))
        return false;
    _applyArchiveNode(node);
    return true;
}

std::string _PWSettings::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    for (const Key& key : keys_) {
        // Groups appear as their member count alone, which keeps the text short however many
        // settings they hold.
        if (key.isChild)
            builder->appendObject(children_.find(key.name)->second.get(), key.name);
        else if (key.isGroup)
            builder->appendValue(FNValue(std::int64_t(groups_.find(key.name)->second->count())), key.name);
        else
            builder->appendValue(values_.find(key.name)->second, key.name);
    }
    return builder->build();
}
