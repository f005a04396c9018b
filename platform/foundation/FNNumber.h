#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>

// A boxed number or boolean, for the notifications whose object is a value.
class FNNumber : public FNObject {
public:
    explicit FNNumber(FNValue value) : value_(std::move(value)) {}
    static std::shared_ptr<FNNumber> numberWithBool(bool value) { return std::make_shared<FNNumber>(FNValue(value)); }

    const FNValue& value() const { return value_; }
    bool boolValue() const { return value_.boolValue(); }
    std::string description() const override { return value_.description(); }

private:
    const FNValue value_;
};
