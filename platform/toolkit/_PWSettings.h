#pragma once

#include "foundation/FNError.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "foundation/FNWeakCollection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class PWColor;
class _PWSettings;
class _PWSettingsGroup;

// Told after a key of a settings object it watches changed.
class _PWSettingsKeyObserver {
public:
    virtual ~_PWSettingsKeyObserver() = default;
    virtual void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) = 0;
};

// Hands the settings' changes on to the object that owns it. The settings may still be telling their
// observers when the owner goes (an earlier observer of the same change can let it go), so the owner
// detaches it as it dies and a late change reaches nobody.
class _PWSettingsKeyObserverForwarder : public _PWSettingsKeyObserver {
public:
    explicit _PWSettingsKeyObserverForwarder(_PWSettingsKeyObserver& owner) : owner_(&owner) {}
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override
    {
        if (owner_)
            owner_->settingsChangedValueForKey(settings, key);
    }
    void detach() { owner_ = nullptr; }

private:
    _PWSettingsKeyObserver* owner_;
};

// Told after a key of a settings object it watches, or of one of its descendants, changed; the key
// path is relative to the watched object ("child.key").
class _PWSettingsKeyPathObserver {
public:
    virtual ~_PWSettingsKeyPathObserver() = default;
    virtual void settingsChangedValueForKeyPath(const std::shared_ptr<_PWSettings>& settings,
                                                const std::string& keyPath) = 0;
};

// A colour is kept as its red, green, blue and alpha components, each from 0 to 1.
enum class _PWSettingsKeyType { Bool, Integer, UnsignedInteger, Float, Double, Point, Rect, Color, String };

// A record of tunable values: declared keys of scalar types or strings, and child settings objects
// that are made with their owner and never replaced. Defaults come from setDefaultValues (children
// first, then the owner, so an owner's values for its children's keys win); every change tells
// the object's key observers and the key-path observers of it and its ancestors. A tree is
// archived as a property list in the device's home under a name, and read back exactly. Main
// thread only.
//
// Subclasses declare their keys and children in their constructor and are made with
// withDefaultValues<T>(), which makes the children and applies the defaults.
class _PWSettings : public FNObject {
public:
    ~_PWSettings() override;

    // A new T with its children, all with their default values.
    template <typename T> static std::shared_ptr<T> withDefaultValues()
    {
        auto settings = std::make_shared<T>();
        settings->_finishMaking();
        return settings;
    }

    // Sets this object's keys (and, for keys of its children, theirs) to its defaults. Subclasses
    // that derive from another settings class call their superclass's first.
    virtual void setDefaultValues() {}
    // Every key of the object and its children back to its default; observers are told of each
    // key that changed.
    void restoreDefaultValues();
    // Copies every key of this object's class, children included, from the model, which must have
    // them all (an object of this class or of a subclass).
    void setValuesFromModel(const _PWSettings& model);

    // Keys. An unknown key is a programming error; a value of the wrong type is refused with a log
    // line and changes nothing. A child key reads as its object and cannot be set.
    bool hasKey(const std::string& key) const;
    std::vector<std::string> keys() const; // in the order declared, children included
    virtual FNValue valueForKey(const std::string& key) const;
    virtual void setValueForKey(const FNValue& value, const std::string& key);
    // "child.grandchild.key"; a path through something that is not a child is a programming error.
    FNValue valueForKeyPath(const std::string& keyPath) const;
    void setValueForKeyPath(const FNValue& value, const std::string& keyPath);
    // The object at a path of children ("" is this object), nullptr when a step is not a child.
    std::shared_ptr<_PWSettings> settingsAtKeyPath(const std::string& keyPath) const;
    std::shared_ptr<_PWSettings> parentSettings() const { return parent_.lock(); }
    // The group held by a key; nullptr when the key holds none. A path step after a group's key is
    // a member's index ("group.2.key").
    std::shared_ptr<_PWSettingsGroup> groupForKey(const std::string& key) const;

    // Observers are held weakly.
    void addKeyObserver(const std::shared_ptr<_PWSettingsKeyObserver>& observer);
    void removeKeyObserver(const std::shared_ptr<_PWSettingsKeyObserver>& observer);
    void addKeyPathObserver(const std::shared_ptr<_PWSettingsKeyPathObserver>& observer);
    void removeKeyPathObserver(const std::shared_ptr<_PWSettingsKeyPathObserver>& observer);

    // Archives live in this directory of the device, one property-list file per name.
    static std::string archiveDirectory();
    static std::string archivePathForName(const std::string& name);
    // A T read from the named archive, or nullptr: quietly when there is none, with a log line
    // when it cannot be read, is not a T's archive or is damaged, in which case the file is moved
    // aside (never deleted) so that the next write does not bury it.
    template <typename T> static std::shared_ptr<T> settingsFromArchiveFile(const std::string& name, FNError* error)
    {
        FNValue node;
        if (!_readArchive(name, FNClassNameOfType(typeid(T)), &node, error))
            return nullptr;
        auto settings = withDefaultValues<T>();
        settings->_applyArchiveNode(node);
        return settings;
    }
    // Writes the object and its children under the name, atomically; the old archive stays when
    // the write fails.
    bool archiveToFile(const std::string& name, FNError* error) const;
    // Sets the keys found in the named archive (of this object's class), telling observers as
    // they change; keys the archive lacks keep their values. False, and nothing changed, when the
    // archive is missing or unreadable.
    bool restoreFromArchiveFile(const std::string& name, FNError* error);

    // Applies one value read from an archive; subclasses that couple keys override it.
    virtual void applyArchiveValueForKey(const FNValue& value, const std::string& key);

    // Points and rectangles as values: [x, y] and [x, y, width, height].
    static FNValue valueWithPoint(FNPoint point);
    static FNValue valueWithRect(const FNRect& rect);
    static FNPoint pointFromValue(const FNValue& value);
    static FNRect rectFromValue(const FNValue& value);
    // Colours as values: [red, green, blue, alpha]; a colour in white is spread over the three.
    static FNValue valueWithColor(const PWColor& color);
    static std::shared_ptr<PWColor> colorFromValue(const FNValue& value);

    // The object's own values by key; children by their succinct description.
    std::string description() const override;

protected:
    _PWSettings() = default;

    void declareKey(const std::string& key, _PWSettingsKeyType type);
    template <typename C> void declareChild(const std::string& key)
    {
        declareChildWithFactory(key, [] { return std::static_pointer_cast<_PWSettings>(withDefaultValues<C>()); });
    }
    void declareChildWithFactory(const std::string& key, std::function<std::shared_ptr<_PWSettings>()> factory);
    // A key holding an ordered group of C objects; it starts empty and the defaults fill it.
    template <typename C> void declareGroup(const std::string& key)
    {
        declareGroupWithFactory(key, [] { return std::static_pointer_cast<_PWSettings>(withDefaultValues<C>()); });
    }
    void declareGroupWithFactory(const std::string& key, std::function<std::shared_ptr<_PWSettings>()> factory);

    template <typename C> std::shared_ptr<C> childForKey(const std::string& key) const
    {
        return std::dynamic_pointer_cast<C>(childObjectForKey(key));
    }
    std::shared_ptr<_PWSettings> childObjectForKey(const std::string& key) const;

    // Typed reads and writes for the accessors of subclasses. Writes tell the observers when the
    // value changed.
    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    std::uint64_t unsignedIntegerForKey(const std::string& key) const;
    float floatForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    FNPoint pointForKey(const std::string& key) const;
    FNRect rectForKey(const std::string& key) const;
    std::shared_ptr<PWColor> colorForKey(const std::string& key) const;
    std::string stringForKey(const std::string& key) const; // "" when nil
    void setBoolForKey(bool value, const std::string& key) { _storeValueForKey(value, key); }
    void setIntegerForKey(std::int64_t value, const std::string& key) { _storeValueForKey(value, key); }
    void setUnsignedIntegerForKey(std::uint64_t value, const std::string& key) { _storeValueForKey(value, key); }
    void setFloatForKey(float value, const std::string& key) { _storeValueForKey(value, key); }
    void setDoubleForKey(double value, const std::string& key) { _storeValueForKey(value, key); }
    void setPointForKey(FNPoint value, const std::string& key) { _storeValueForKey(valueWithPoint(value), key); }
    void setRectForKey(const FNRect& value, const std::string& key) { _storeValueForKey(valueWithRect(value), key); }
    void setColorForKey(const PWColor& value, const std::string& key) { _storeValueForKey(valueWithColor(value), key); }
    void setStringForKey(const std::string& value, const std::string& key) { _storeValueForKey(value, key); }

    // The base's store: converts the value to the key's type, keeps it and tells the observers
    // when it changed. Answers whether the value was accepted.
    bool _storeValueForKey(const FNValue& value, const std::string& key);
    // The same without telling anyone.
    bool _storeValueForKeyWithoutNotifying(const FNValue& value, const std::string& key);

private:
    struct Key {
        std::string name;
        bool isChild = false;
        _PWSettingsKeyType type = _PWSettingsKeyType::Bool;
        std::function<std::shared_ptr<_PWSettings>()> factory;
        bool isGroup = false;
    };

    void _finishMaking();
    const Key& requireKey(const std::string& key) const;
    bool storeValue(const FNValue& value, const std::string& key, bool notify);
    void notifyChangedKey(const std::string& key);
    bool isSuppressingNotifications() const;
    // Keys to zero, children to their defaults, then this object's defaults; nobody is told.
    void resetToDefaultsSilently();
    // Tells the observers of every key whose value differs from the earlier archive node.
    void notifyChangesSince(const FNValue& node);
    FNValue archiveNode() const;
    FNValue groupArchiveNode(const std::string& key) const;
    void applyGroupArchiveNode(const std::string& key, const FNValue& node);
    void _applyArchiveNode(const FNValue& node);
    static bool _readArchive(const std::string& name, const std::string& className, FNValue* node, FNError* error);

    std::vector<Key> keys_;
    std::map<std::string, std::size_t, std::less<>> keyIndex_;
    std::map<std::string, FNValue, std::less<>> values_;
    std::map<std::string, std::shared_ptr<_PWSettings>, std::less<>> children_;
    std::map<std::string, std::shared_ptr<_PWSettingsGroup>, std::less<>> groups_;
    FNWeakCollection<_PWSettingsKeyObserver> keyObservers_;
    FNWeakCollection<_PWSettingsKeyPathObserver> keyPathObservers_;
    std::string keyInParent_;
    int suppressingNotifications_ = 0;
    // Keys the defaults store without notifying; a restore does not announce them either.
    bool collectingQuietDefaults_ = false;
    std::set<std::string, std::less<>> quietDefaultKeys_;
    std::weak_ptr<_PWSettings> parent_;
};
