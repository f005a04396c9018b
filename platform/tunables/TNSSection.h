#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

class TNSPredicate;
class TNSRow;

// A group of rows on a settings screen, with an optional title, shown only while its condition
// holds on the settings object of its module.
class TNSSection : public FNObject {
public:
    TNSSection(std::vector<std::shared_ptr<TNSRow>> rows, std::string title, std::shared_ptr<TNSPredicate> condition);

    static std::shared_ptr<TNSSection> sectionWithRowsTitle(std::vector<std::shared_ptr<TNSRow>> rows,
                                                            const std::string& title = {});
    static std::shared_ptr<TNSSection> sectionWithRowsTitleCondition(std::vector<std::shared_ptr<TNSRow>> rows,
                                                                     const std::string& title,
                                                                     std::shared_ptr<TNSPredicate> condition);

    const std::vector<std::shared_ptr<TNSRow>>& rows() const { return rows_; }
    const std::string& title() const { return title_; }
    const std::shared_ptr<TNSPredicate>& condition() const { return condition_; }

private:
    const std::vector<std::shared_ptr<TNSRow>> rows_;
    const std::string title_;
    const std::shared_ptr<TNSPredicate> condition_;
};
