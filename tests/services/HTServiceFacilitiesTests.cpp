/*
 * Sends messages to the application and wallpaper services and checks the answer against the
 * sender's entitlements. A test starts a daemon to obtain an audit token, passes it with a message
 * type and a payload to the facility, drains the run loop and reads the reply, if one came. Behind
 * the application server sits a fake delegate that keeps its state in maps, so a test can compare
 * what was answered with what got past the server's checks. The servers are shared instances, so
 * the fixture installs a new delegate before each test.
 */
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWAuditToken.h"
#include "hearthservices/HTSApplicationService.h"
#include "hearthservices/HTSWallpaperService.h"
#include "services/HTApplicationServer.h"
#include "services/HTServicePeers.h"
#include "services/HTWallpaperServer.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// What the application controller would answer: removability by bundle identifier, items kept.
class FakeApplicationDelegate : public HTApplicationServerDelegate {
public:
    // As the tests use it, 1 is removable, 2 is removable but not allowed now and 3 is not
    // removable. An identifier without an entry counts as 0.
    std::map<std::string, HTApplicationRemovability> removability;
    std::map<std::string, std::vector<std::shared_ptr<HTSApplicationShortcutItem>>> items;
    // Records each set request that reaches the delegate, even one that changes no value, so an
    // empty list proves that the server stopped the request first.
    std::vector<std::pair<std::string, bool>> allowedChanges;

    void applicationServerFetchRemovabilityForBundleIdentifierWithCompletion(
        const std::shared_ptr<HTApplicationServer>&, const std::string& bundleIdentifier,
        std::function<void(HTApplicationRemovability)> completion) override
    {
        // The count check keeps a mere question from adding an entry to the map. The completion
        // runs before this method returns.
        completion(removability.count(bundleIdentifier) ? removability[bundleIdentifier] : 0);
    }
    void applicationServerSetRemovalAllowedForBundleIdentifier(const std::shared_ptr<HTApplicationServer>&, bool allowed,
                                                               const std::string& bundleIdentifier) override
    {
        allowedChanges.emplace_back(bundleIdentifier, allowed);
        // Only 1 and 2 switch into each other: allowing turns 2 into 1, disallowing turns 1 into
        // 2. A 3 stays 3, and an unknown identifier stays 0.
        if (removability[bundleIdentifier] == 1 || removability[bundleIdentifier] == 2)
            removability[bundleIdentifier] = allowed ? 1 : 2;
    }
    void applicationServerFetchDynamicShortcutItemsForBundleIdentifierWithCompletion(
        const std::shared_ptr<HTApplicationServer>&, const std::string& bundleIdentifier,
        std::function<void(std::vector<std::shared_ptr<HTSApplicationShortcutItem>>)> completion) override
    {
        completion(items[bundleIdentifier]);
    }
    void applicationServerSetDynamicShortcutItemsForBundleIdentifier(const std::shared_ptr<HTApplicationServer>&,
                                                                     const std::vector<std::shared_ptr<HTSApplicationShortcutItem>>& set,
                                                                     const std::string& bundleIdentifier) override
    {
        // Replaces the whole list; nothing is merged with the items stored before.
        items[bundleIdentifier] = set;
    }
};

class HTServiceFacilitiesTest : public testing::Test {
protected:
    void SetUp() override
    {
        server = HTApplicationServer::sharedInstance();
        // Replaces whatever delegate the previous test left on the shared server, including the
        // null one that the removability test ends with.
        server->setDelegate(delegate);
        delegate->removability = {{"com.varnel.mail", 1}, {"com.varnel.notes", 2}, {"com.varnel.phone", 3}};
    }
    // Starts a daemon with just these entitlements and returns its token, which is all the
    // services are given to tell who is asking.
    std::shared_ptr<GWAuditToken> process(const std::string& bundleIdentifier, const std::vector<std::string>& entitlements = {})
    {
        return HTStartEntitledDaemon(bundleIdentifier, entitlements)->auditToken();
    }
    // The reply, or nothing when none came.
    std::optional<FNValue> send(const char* identifier, std::int64_t type, FNValue payload, const std::shared_ptr<GWAuditToken>& sender)
    {
        // The answer handler writes into this local, so the run loop has to be drained before it
        // is read. If it is still empty then, no answer came.
        std::optional<FNValue> reply;
        SHSystemServiceFacility::sendMessageToFacility(identifier, type, std::move(payload), sender,
                                                        [&](FNValue answer) { reply = std::move(answer); });
        FNRunLoopTesting::runUntilIdleForTesting();
        return reply;
    }
    // Type 0 fetches the removability and type 1 sets it; both answer with the resulting number. A
    // missing reply or a missing number gives -1, which cannot be mistaken for the valid answer 0.
    std::int64_t removability(std::int64_t type, FNValue payload, const std::shared_ptr<GWAuditToken>& sender)
    {
        auto reply = send(HTSApplicationServiceIdentifier, type, std::move(payload), sender);
        EXPECT_TRUE(reply);
        return reply ? (*reply)[kHTSApplicationServiceServerMessageKeyRemovability].integerValue(-1) : -1;
    }
    // Names the application a request is about. A dictionary without this key is taken to be about
    // the sender itself.
    static FNValue about(const char* bundleIdentifier)
    {
        return FNValue::dictionary({{kHTSApplicationServiceMessageKeyBundleIdentifier, bundleIdentifier}});
    }

    std::shared_ptr<HTApplicationServer> server;
    // The test framework builds a new fixture for each test, so changes recorded here do not carry
    // over to the next one.
    std::shared_ptr<FakeApplicationDelegate> delegate = std::make_shared<FakeApplicationDelegate>();
};

} // namespace

// Removability 0 to 3: an application asks about itself freely; another's needs the proxy
// entitlement; anything else answers 0.
TEST_F(HTServiceFacilitiesTest, Removability)
{
    auto mail = process("com.varnel.mail");
    auto proxy = process("com.varnel.settings", {HTSApplicationRemovabilityProxyEntitlement});
    struct Case {
        const char* what;
        FNValue payload;
        std::shared_ptr<GWAuditToken> sender;
        // The expected answer. Where a refusal is expected, a real value exists that would show if
        // the check failed: notes holds 2, yet mail is told 0, and the bare string names mail,
        // which holds 1.
        std::int64_t removability;
    } cases[] = {
        {"itself, unnamed", FNValue::dictionary(), mail, 1},
        {"itself, named", about("com.varnel.mail"), mail, 1},
        {"another, unentitled", about("com.varnel.notes"), mail, 0},
        {"not allowed now", about("com.varnel.notes"), proxy, 2},
        {"not removable", about("com.varnel.phone"), proxy, 3},
        {"no such application", about("com.varnel.none"), proxy, 0},
        {"no dictionary", FNValue("com.varnel.mail"), mail, 0},
        {"no process of its own", FNValue::dictionary(), GWAuditToken::tokenWithFields({.pid = 4242}), 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(removability(0, c.payload, c.sender), c.removability) << c.what;
    // Comes last because it affects the shared server. The same request answered 1 in the first
    // case, so the 0 is due to the missing delegate alone.
    server->setDelegate(nullptr);
    EXPECT_EQ(removability(0, FNValue::dictionary(), mail), 0) << "no delegate";
}

// Setting removal allowed for another application without the entitlement changes nothing and,
// as the fetch that follows is refused the same way, answers 0; entitled, it changes and answers
// the new value.
TEST_F(HTServiceFacilitiesTest, SetRemovalAllowed)
{
    auto mail = process("com.varnel.mail");
    auto proxy = process("com.varnel.settings", {HTSApplicationRemovabilityProxyEntitlement});
    FNValue disallow = about("com.varnel.notes");
    // Despite the variable's name this request allows removal, which would take notes from 2 to 1.
    disallow.set(kHTSApplicationServiceClientMessageKeyRemovabilityAllowed, true);
    // The answer is 0 and not the unchanged 2, because the fetch after the set is refused as well.
    EXPECT_EQ(removability(1, disallow, mail), 0);
    EXPECT_TRUE(delegate->allowedChanges.empty());
    EXPECT_EQ(removability(1, disallow, proxy), 1);
    ASSERT_EQ(delegate->allowedChanges.size(), 1u);
    // Names no application, so it applies to the sender. Mail needs no entitlement for that and
    // goes from 1 to 2.
    FNValue own = FNValue::dictionary({{kHTSApplicationServiceClientMessageKeyRemovabilityAllowed, false}});
    EXPECT_EQ(removability(1, own, mail), 2);
}

// Unknown types are logged and get no reply.
TEST_F(HTServiceFacilitiesTest, UnknownTypesAreUnanswered)
{
    auto mail = process("com.varnel.mail");
    for (std::int64_t type : {4, -1}) {
        EXPECT_FALSE(send(HTSApplicationServiceIdentifier, type, FNValue::dictionary(), mail)) << type;
        // The application service answers types 0 to 3, so 4 is the first one past its range. The
        // wallpaper service is only asked type 0 elsewhere, so 4 is turned into 1 here.
        EXPECT_FALSE(send(HTSWallpaperServiceIdentifier, type == 4 ? 1 : -1, FNValue::dictionary(), mail)) << type;
    }
}

// What each sender may set of its shortcut items: without full access no application to launch,
// and without the custom-image entitlement no custom image or contact picture; the sender's own
// items are never changed.
TEST_F(HTServiceFacilitiesTest, ShortcutItemsAreSanitised)
{
    // Builds new items on every call, so an item altered in one case could not affect the next.
    // The checks below rely on the order: launcher, custom image, contact with a picture, contact
    // without one.
    auto make = [] {
        std::vector<std::shared_ptr<HTSApplicationShortcutItem>> items;
        auto launcher = std::make_shared<HTSApplicationShortcutItem>("launch", "Launch");
        launcher->setBundleIdentifierToLaunch("com.varnel.other");
        items.push_back(launcher);
        auto custom = std::make_shared<HTSApplicationShortcutItem>("custom", "Custom");
        custom->setIcon(std::make_shared<HTSApplicationShortcutCustomImageIcon>(FNData{1, 2}));
        items.push_back(custom);
        auto contact = std::make_shared<HTSApplicationShortcutItem>("contact", "Contact");
        contact->setIcon(std::make_shared<HTSApplicationShortcutContactIcon>("A", "B", FNData{3}));
        items.push_back(contact);
        auto monogram = std::make_shared<HTSApplicationShortcutItem>("monogram", "Monogram");
        monogram->setIcon(std::make_shared<HTSApplicationShortcutContactIcon>("A", "B", std::nullopt));
        items.push_back(monogram);
        return items;
    };
    using Bits = unsigned;
    struct Case {
        // Passed straight to the sanitiser as a bit mask, so no process has to be started. Custom
        // images alone keep both pictures but still lose the launch target; full access keeps
        // everything with no second constant added.
        Bits entitlements;
        bool launches, custom, contact;
    } cases[] = {
        {0, false, false, false},
        {HTApplicationServer::kShortcutCustomImages, false, true, true},
        {HTApplicationServer::kShortcutFullAccess, true, true, true},
    };
    for (const auto& c : cases) {
        const auto items = make();
        const auto sanitized = server->_sanitizeShortcutItemsEntitlements(items, c.entitlements);
        // Items lose a field but are not dropped, so the count stays at four. This is an assertion
        // because the indexes below depend on it.
        ASSERT_EQ(sanitized.size(), 4u);
        EXPECT_EQ(sanitized[0]->bundleIdentifierToLaunch().has_value(), c.launches) << c.entitlements;
        EXPECT_EQ(sanitized[1]->icon() != nullptr, c.custom) << c.entitlements;
        EXPECT_EQ(sanitized[2]->icon() != nullptr, c.contact) << c.entitlements;
        EXPECT_TRUE(sanitized[3]->icon()) << "a monogram passes for every sender";
        // The items are shared pointers, so a sanitiser that edited them in place would show up
        // here in the case with no entitlements.
        EXPECT_TRUE(items[0]->bundleIdentifierToLaunch()) << "the sender's item is untouched";
        EXPECT_TRUE(items[1]->icon());
    }
}

// Shortcut requests through the facility: an application sets its own; another's need full
// access, and a refusal is logged and answered without items.
TEST_F(HTServiceFacilitiesTest, ShortcutRequestsThroughTheFacility)
{
    auto mail = process("com.varnel.mail");
    auto full = process("com.varnel.manager", {HTSApplicationShortcutServiceFullAccessEntitlement});
    auto item = std::make_shared<HTSApplicationShortcutItem>("compose", "Compose");
    // The launch target serves as a marker: it is gone if the item was sanitised on its way to the
    // delegate and present if it passed unchanged.
    item->setBundleIdentifierToLaunch("com.varnel.other");
    FNValue update = FNValue::dictionary({{kHTSApplicationServiceMessageKeyShortcutItems,
                                           HTSApplicationShortcutItem::encodingsOfItems({item})}});
    EXPECT_FALSE(send(HTSApplicationServiceIdentifier, 3, update, mail)) << "updates get no reply";
    ASSERT_EQ(delegate->items["com.varnel.mail"].size(), 1u);
    EXPECT_FALSE(delegate->items["com.varnel.mail"][0]->bundleIdentifierToLaunch());

    FNValue others = update;
    others.set(kHTSApplicationServiceMessageKeyBundleIdentifier, "com.varnel.notes");
    // Updates get no reply, so whether this one was refused can only be seen in the delegate's
    // items.
    send(HTSApplicationServiceIdentifier, 3, others, mail);
    EXPECT_TRUE(delegate->items["com.varnel.notes"].empty());
    send(HTSApplicationServiceIdentifier, 3, others, full);
    ASSERT_EQ(delegate->items["com.varnel.notes"].size(), 1u);
    EXPECT_TRUE(delegate->items["com.varnel.notes"][0]->bundleIdentifierToLaunch()) << "full access passes unchanged";

    // Runs after the full-access update has stored an item for notes, so the missing key means a
    // refusal and not an empty list.
    auto refused = send(HTSApplicationServiceIdentifier, 2, about("com.varnel.notes"), mail);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->contains(kHTSApplicationServiceMessageKeyShortcutItems));
    auto fetched = send(HTSApplicationServiceIdentifier, 2, about("com.varnel.notes"), full);
    ASSERT_TRUE(fetched);
    // Decodes the reply again, so the item has been through encoding and decoding both as an
    // update and as a fetch.
    const auto items = HTSApplicationShortcutItem::itemsWithEncodings((*fetched)[kHTSApplicationServiceMessageKeyShortcutItems]);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->type(), "compose");
}

// Wallpaper thumbnails: only an entitled sender with variant 0 or 1 and a delegate gets data.
TEST_F(HTServiceFacilitiesTest, WallpaperThumbnails)
{
    class Thumbnails : public HTWallpaperServerDelegate {
    public:
        void wallpaperServerFetchThumbnailDataForVariantCompletionHandler(const std::shared_ptr<HTWallpaperServer>&, std::int32_t variant,
                                                                          std::function<void(std::optional<FNData>)> completion) override
        {
            // Only variant 0 has data. Variant 1 is valid but has no thumbnail, which lets the
            // test check an accepted request that yields nothing.
            completion(variant == 0 ? std::optional<FNData>(FNData{9, 9}) : std::nullopt);
        }
    };
    auto wallpapers = HTWallpaperServer::sharedInstance();
    auto entitled = process("com.varnel.photos", {HTSWallpaperFetchServiceEntitlement});
    auto plain = process("com.varnel.mail");
    auto variant = [](long long value) { return FNValue::dictionary({{kHTSWallpaperServiceClientMessageKeyVariant, FNValue(value)}}); };
    // Returns the image data, or nothing if the reply lacks the key. Refusals are answered too, so
    // a missing reply fails the test in every case.
    auto imageOf = [&](FNValue payload, const std::shared_ptr<GWAuditToken>& sender) -> std::optional<FNValue> {
        auto reply = send(HTSWallpaperServiceIdentifier, 0, std::move(payload), sender);
        EXPECT_TRUE(reply) << "always answered";
        if (!reply || !reply->contains(kHTSWallpaperServiceClientMessageKeyImageData))
            return std::nullopt;
        return (*reply)[kHTSWallpaperServiceClientMessageKeyImageData];
    };
    // Has to run before the delegate is set below; the same request returns data afterwards.
    EXPECT_FALSE(imageOf(variant(0), entitled)) << "no delegate yet";
    auto delegate = std::make_shared<Thumbnails>();
    wallpapers->setDelegate(delegate);
    EXPECT_EQ(imageOf(variant(0), entitled), FNValue(FNData{9, 9}));
    // The value is 2 to the power of 32, whose low 32 bits are all zero, so it is read as variant
    // 0 and gets the same bytes.
    EXPECT_EQ(imageOf(variant(0x100000000LL), entitled), FNValue(FNData{9, 9})) << "only the low 32 bits count";
    EXPECT_FALSE(imageOf(variant(1), entitled)) << "no thumbnail, no key";
    EXPECT_FALSE(imageOf(variant(2), entitled));
    // Variant 0 has just returned data to the entitled sender, so only the missing entitlement
    // explains the empty answer.
    EXPECT_FALSE(imageOf(variant(0), plain));
    // A payload that is a string and not a dictionary carries no variant. It still gets a reply,
    // but one without image data.
    EXPECT_FALSE(imageOf(FNValue("0"), entitled));
}
