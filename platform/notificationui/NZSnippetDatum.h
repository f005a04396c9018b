#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

class POBulletin;
class POSectionInfo;

// A source of Today snippets: the day's summary (category 1), tomorrow's (2), or a child source
// of another (traffic conditions and the like), which names its parent.
class NZSnippetDataSource : public FNObject {
public:
    NZSnippetDataSource(std::string dataSourceIdentifier, int snippetDataSourceCategory,
                        std::optional<std::string> parentDataSourceIdentifier = std::nullopt)
        : dataSourceIdentifier_(std::move(dataSourceIdentifier)), category_(snippetDataSourceCategory),
          parentDataSourceIdentifier_(std::move(parentDataSourceIdentifier))
    {
    }
    const std::string& dataSourceIdentifier() const { return dataSourceIdentifier_; }
    int snippetDataSourceCategory() const { return category_; }
    const std::optional<std::string>& parentDataSourceIdentifier() const { return parentDataSourceIdentifier_; }
    // The bulletin section the source stands for, when it names one (its settings show its icon).
    const std::shared_ptr<POSectionInfo>& representedSectionInfo() const { return representedSectionInfo_; }
    void setRepresentedSectionInfo(std::shared_ptr<POSectionInfo> info) { representedSectionInfo_ = std::move(info); }
    std::string description() const override { return "<NZSnippetDataSource: " + dataSourceIdentifier_ + ">"; }

private:
    std::shared_ptr<POSectionInfo> representedSectionInfo_;
    const std::string dataSourceIdentifier_;
    const int category_;
    const std::optional<std::string> parentDataSourceIdentifier_;
};

// One snippet of a source: its identifier and the bulletin whose message it shows.
class NZSnippetDatum : public FNObject {
public:
    NZSnippetDatum(std::string datumIdentifier, std::shared_ptr<POBulletin> representedBulletin)
        : datumIdentifier_(std::move(datumIdentifier)), representedBulletin_(std::move(representedBulletin))
    {
    }
    const std::string& datumIdentifier() const { return datumIdentifier_; }
    const std::shared_ptr<POBulletin>& representedBulletin() const { return representedBulletin_; }
    std::string description() const override { return "<NZSnippetDatum: " + datumIdentifier_ + ">"; }

private:
    const std::string datumIdentifier_;
    const std::shared_ptr<POBulletin> representedBulletin_;
};
