#include "foundation/FNProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kFile = "file:///Documents/plan.txt";

// Subscribes to the file and writes what it hears into the journal.
std::shared_ptr<FNObject> follow(std::vector<std::string>& journal, const std::string& name,
                                 const std::string& url = kFile)
{
    return FNProgress::addSubscriberForFileURLUsingBlock(url, [&journal, name](const auto&) {
        journal.push_back(name + " published");
        return FNProgress::UnpublishingHandler([&journal, name] { journal.push_back(name + " unpublished"); });
    });
}

} // namespace

// A subscriber hears of each progress for its file, one published before it subscribed too, and
// its unpublishing block runs once; other files and removed subscribers hear nothing.
TEST(FNProgress, SubscribersFollowTheirFile)
{
    std::vector<std::string> journal;
    auto early = std::make_shared<FNProgress>(kFile);
    early->publish();
    auto late = follow(journal, "late");
    auto other = follow(journal, "other", "file:///Documents/other.txt");
    auto removed = follow(journal, "removed");
    EXPECT_EQ(journal, (std::vector<std::string>{"late published", "removed published"}));
    journal.clear();
    FNProgress::removeSubscriber(removed);
    early->publish();
    early->unpublish();
    early->unpublish();
    EXPECT_EQ(journal, (std::vector<std::string>{"late unpublished"}));
    journal.clear();
    auto again = std::make_shared<FNProgress>(kFile);
    again->publish();
    again.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"late published"}));
    EXPECT_EQ(FNProgress::addSubscriberForFileURLUsingBlock(kFile, nullptr), nullptr);
}
