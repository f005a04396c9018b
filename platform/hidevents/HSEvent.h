#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

// A hardware event as the HID event system hands it on: a type, integer fields by field number, a
// time stamp in machine time, and the annotations the event-routing service attaches on its way.
class HSEvent : public FNObject {
public:
    HSEvent(int type, std::uint64_t timeStamp) : type_(type), timeStamp_(timeStamp) {}

    // A keyboard event (type 3) of a usage of a usage page, down or up.
    static std::shared_ptr<HSEvent> keyboardEvent(int usagePage, int usage, bool down, std::uint64_t timeStamp);

    int type() const { return type_; }
    std::uint64_t timeStamp() const { return timeStamp_; }
    // 0 for a field the event does not carry.
    std::int64_t integerValue(std::uint32_t field) const;
    void setIntegerValue(std::uint32_t field, std::int64_t value) { fields_[field] = value; }
    std::optional<std::string> attribute(const std::string& key) const;
    void setAttribute(const std::string& key, std::string value) { attributes_[key] = std::move(value); }

    std::string description() const override;

private:
    const int type_;
    const std::uint64_t timeStamp_;
    std::map<std::uint32_t, std::int64_t> fields_;
    std::map<std::string, std::string> attributes_;
};

inline constexpr int kHSEventTypeKeyboard = 3;
inline constexpr std::uint32_t kHSEventFieldKeyboardUsagePage = 0x30000;
inline constexpr std::uint32_t kHSEventFieldKeyboardUsage = 0x30001;
inline constexpr std::uint32_t kHSEventFieldKeyboardDown = 0x30002;

// Machine time is the uptime clock in nanoseconds.
std::uint64_t HSMachTimeNow();
double HSMachTimeToSeconds(std::uint64_t machTime);

// The accessors; no event answers 0.
int HSEventGetType(const std::shared_ptr<HSEvent>& event);
std::int64_t HSEventGetIntegerValue(const std::shared_ptr<HSEvent>& event, std::uint32_t field);
std::uint64_t HSEventGetTimeStamp(const std::shared_ptr<HSEvent>& event);
