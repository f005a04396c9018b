#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>

// A date where an object is wanted (a represented object, a dictionary value); equal by date.
class FNDateObject : public FNObject {
public:
    explicit FNDateObject(FNDate date) : date_(date) {}
    static std::shared_ptr<FNDateObject> dateWithDate(FNDate date) { return std::make_shared<FNDateObject>(date); }

    FNDate date() const { return date_; }

    bool isEqual(const FNObject* other) const override
    {
        auto date = dynamic_cast<const FNDateObject*>(other);
        return date && date->date_ == date_;
    }
    std::size_t hash() const override { return std::hash<double>{}(date_.timeIntervalSinceReferenceDate); }
    std::string description() const override { return date_.iso8601String(); }

private:
    const FNDate date_;
};
