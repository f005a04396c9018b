#include "tunables/TNSSection.h"

TNSSection::TNSSection(std::vector<std::shared_ptr<TNSRow>> rows, std::string title, std::shared_ptr<TNSPredicate> condition)
    : rows_(std::move(rows)), title_(std::move(title)), condition_(std::move(condition))
{
}

std::shared_ptr<TNSSection> TNSSection::sectionWithRowsTitle(std::vector<std::shared_ptr<TNSRow>> rows,
                                                             const std::string& title)
{
    return sectionWithRowsTitleCondition(std::move(rows), title, nullptr);
}

std::shared_ptr<TNSSection> TNSSection::sectionWithRowsTitleCondition(std::vector<std::shared_ptr<TNSRow>> rows,
                                                                      const std::string& title,
                                                                      std::shared_ptr<TNSPredicate> condition)
{
    return std::make_shared<TNSSection>(std::move(rows), title, std::move(condition));
}
