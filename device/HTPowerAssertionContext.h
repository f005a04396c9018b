#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <string>

// What an enumeration of the power assertions by process carries from one process to the next:
// the name of the process being listed and the caller's block.
class HTPowerAssertionContext : public FNObject {
public:
    using CollectionFunction =
        std::function<void(const std::string& process, const std::string& assertion, const std::string& description)>;

    explicit HTPowerAssertionContext(CollectionFunction collectionFn) : collectionFn_(std::move(collectionFn)) {}

    const std::string& processName() const { return processName_; }
    void setProcessName(std::string name) { processName_ = std::move(name); }
    const CollectionFunction& collectionFn() const { return collectionFn_; }

private:
    std::string processName_;
    const CollectionFunction collectionFn_;
};
