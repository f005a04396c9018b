#pragma once

#include "foundation/FNObject.h"

#include <cstdint>

// Where a folder was left while editing: its page, to come back to when it opens again.
class HTFolderContext : public FNObject {
public:
    explicit HTFolderContext(std::uint32_t currentPageIndex = 0) : currentPageIndex_(currentPageIndex) {}

    std::uint32_t currentPageIndex() const { return currentPageIndex_; }
    void setCurrentPageIndex(std::uint32_t index) { currentPageIndex_ = index; }

    // "<HTFolderContext: 0x...; pageIndex: 2>"
    std::string description() const override;

private:
    std::uint32_t currentPageIndex_;
};
