/*
 * Drives the phone's named services with hand-built request messages and checks both sides of each
 * call: the reply's result, identifier and size, and the state left in the icon model, the log or
 * on disk. Most tests go through the fixture's call(), which turns the main run loop while it
 * waits; the watchdog test sends by itself because that turning would spoil it, and the trailer
 * test hands bytes straight to the table. Requests that must be refused or do nothing are usually
 * followed by a valid one, so a service that ignores everything cannot pass.
 */
#include "services/HTMachServicesTestCase.h"

#include "support/HTTestImages.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "homescreen/icons/HTIconBadgeView.h"
#include "iconmodel/HTBookmarkIcon.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTIconStateArchiver.h"
#include "iconmodel/HTRootFolder.h"
#include "ports/MPPort.h"
#include "ports/MPServerTable.h"
#include "postwall/POObserver.h"
#include "services/HTMachServiceSupport.h"
#include "services/HTMachServices.h"
#include "stagehand/SHApplicationLibrary.h"
#include "toolkit/PWWebClip.h"
#include "applications/HTWebApplication.h"
#include "compositing/GXImage.h"
#include "core/HTCommon.h"
#include "foundation/FNFileIO.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

class HTMachServicesTest : public HTMachServicesTestCase {};

constexpr char kIconState[] = "com.varnel.hearth.iconState";
constexpr char kBadgeString[] = "com.varnel.hearth.setbadgestring";

// Collects the bundle identifiers of a layout at any depth by recursing through arrays and through
// a folder's "iconLists". For [[{bundleIdentifier: a}, {iconLists: [[{bundleIdentifier: b}]]}]]
// the result is {a, b}. A multiset keeps duplicates, so an icon placed twice counts twice in a
// later comparison.
std::multiset<std::string> bundleIdentifiers(const FNValue& value)
{
    std::multiset<std::string> found;
    if (const auto* array = value.asArray())
        for (const FNValue& item : *array)
            found.merge(bundleIdentifiers(item));
    if (auto identifier = value["bundleIdentifier"].asString())
        found.insert(std::string(*identifier));
    if (value.isDictionary())
        found.merge(bundleIdentifiers(value["iconLists"]));
    return found;
}

// Rebuilds the value without "iconModDate" at every depth, since folders nest dictionaries inside
// arrays. Other keys and the order of array items stay, so comparing two results still notices an
// icon that moved.
FNValue withoutDates(const FNValue& value)
{
    if (const auto* array = value.asArray()) {
        FNValue copy = FNValue::array();
        for (const FNValue& item : *array)
            copy.append(withoutDates(item));
        return copy;
    }
    if (const auto* dictionary = value.asDictionary()) {
        FNValue copy = FNValue::dictionary();
        for (const auto& [key, item] : *dictionary)
            if (key != "iconModDate")
                copy.set(key, withoutDates(item));
        return copy;
    }
    return value;
}

} // namespace

// Every service answers on the wire by the table: unknown identifiers, malformed shapes, strings
// at and over their bound, out-of-line counts unlike their descriptors; no malformed request runs.
TEST_F(HTMachServicesTest, RequestsAreCheckedByTheTable)
{
    // The peer holds both entitlements, so a refusal for lack of rights cannot stand in for the
    // wire errors expected below.
    auto peer = daemon("com.varnel.peer", {kBadgeString, kIconState});
    auto view = firstApplicationIconView();
    ASSERT_TRUE(view);
    const std::string bundle = view->icon()->application()->bundleIdentifier();
    FNData noNul(8, 'a');
    // The expected results fall into three groups: -303 for an identifier that the service has no
    // routine for, -304 for a message whose size, form or string breaks the routine's shape, and
    // -300 for out-of-line data whose descriptor does not match what is declared, such as a region
    // of 16 bytes sent with a count of 15.
    struct Case {
        const char* what;
        const char* service;
        MPMessage request;
        int result;
    } cases[] = {
        {"past the main table", kHTMainServiceName, MPRequestBuilder(2000112).build(), -303},
        {"no table's", kHTBlockableServiceName, MPRequestBuilder(999999).build(), -303},
        {"a gap in the background table", kHTBackgroundAppServiceName, MPRequestBuilder(4000002).build(), -303},
        {"2000000 of 40 bytes", kHTMainServiceName, MPRequestBuilder(2000000).int32(1).int32(2).build(), -304},
        {"2000002 with arguments", kHTMainServiceName, MPRequestBuilder(2000002).int32(1).build(), -304},
        {"2000000 complex", kHTMainServiceName, MPRequestBuilder(2000000).int32(1).complex(true).build(), -304},
        {"badge of 1025", kHTMainServiceName,
         MPRequestBuilder(2000021).string(bundle).rawString(1025, FNData(1028, 'b')).build(), -304},
        {"badge without NUL", kHTMainServiceName, MPRequestBuilder(2000021).string(bundle).rawString(8, noNul).build(), -304},
        {"badge number too long", kHTMainServiceName, MPRequestBuilder(2000020).string(bundle).int32(3).int32(0).build(), -304},
        {"state count unlike its region", kHTMainServiceName,
         MPRequestBuilder(2000077).outOfLine(FNData(16, 1), 15).build(), -300},
        {"a port where bytes go", kHTMainServiceName, MPRequestBuilder(2000077).port(MPPort::make()->makeSendRight()).int32(0).build(),
         -300},
    };
    // Taken by non-const reference because each request is moved into call().
    for (auto& c : cases) {
        // Must be read before the move empties the request. The message header is six 32-bit words
        // with the identifier last, hence byte 20. A reply carries the request's identifier plus
        // 100, so 2000112 is answered as 2000212 even when no routine exists for it.
        const std::int32_t identifier = std::int32_t(MPReadWord(c.request.bytes, 20));
        auto reply = call(c.service, std::move(c.request), peer);
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(reply->result(), c.result) << c.what;
        EXPECT_EQ(reply->identifier(), identifier + 100) << c.what;
        // An error reply is the bare minimum: 24 bytes of header, 8 of data representation record
        // and 4 of result make 36.
        EXPECT_EQ(reply->bytes.size(), 36u) << c.what;
    }
    // Several cases above name this application with a badge, so a null badge shows that they were
    // stopped before their routine ran.
    EXPECT_TRUE(view->icon()->application()->badgeNumberOrString().isNull()) << "no malformed request ran";

    // The largest text, 1023 bytes and its NUL, passes.
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000021).string(bundle).string(std::string(1023, '7')).build(), peer);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    // Compares the whole text, so a badge cut short on the way would fail here. With its NUL it
    // takes 1024 bytes, one less than the refused case of 1025.
    EXPECT_EQ(view->icon()->application()->badgeNumberOrString(), FNValue(std::string(1023, '7')));
}

// A trailer that is not the audit trailer is refused before a routine that needs the token runs.
TEST_F(HTMachServicesTest, ForeignTrailersAreRefused)
{
    MPMessage request = MPRequestBuilder(2000074).uint8(0).build();
    FNData received = request.receivedBytesWithAuditTrailer();
    // The request body ends at byte 36: 24 of header, 8 of data representation record and the
    // one-byte argument padded to 4. The trailer starts there with its type word, and this write
    // changes that type.
    MPWriteWord(received, 36, 1);
    std::vector<std::shared_ptr<MPSendRight>> none;
    // Serving the bytes directly is what lets the altered trailer reach the table; a message sent
    // through a client would not carry this change.
    EXPECT_EQ(HTMainMachServiceTable()->serve(received, none, {}).result(), -309);
    // The missing log line shows that the caller check was not reached: the refusal came from the
    // trailer alone.
    EXPECT_FALSE(log_.contains("Authentication failure"));
}

// The watchdog answers 1 only while the main run loop turns; the two service threads answer while
// the main thread is busy elsewhere.
TEST_F(HTMachServicesTest, WatchdogAnswersOnlyWhileTheMainLoopTurns)
{
    // This request has no arguments and no data representation record, just the six header words,
    // so its size field says 24 and its last word is the identifier.
    const FNData bareHeader = [] {
        FNData header;
        for (std::uint32_t word : {0x15u, 24u, 0u, 0u, 0u, 1000000u})
            MPAppendWord(header, word);
        return header;
    }();
    // Sent without waiting, because call() would turn the main loop and let the watchdog answer
    // too early.
    auto watchdog = MPClient(stranger_).send(kHTWatchdogServiceName, MPMessage{bareHeader, {}, {}, nullptr, nullptr});
    ASSERT_EQ(watchdog.sendResult, kMPSuccess);
    // This thread is busy: the main loop does not turn while it waits on the other services.
    for (const char* service : {kHTBackgroundAppServiceName, kHTIconGenerationServiceName}) {
        // The comparison goes through std::string so that it compares text and not two pointers.
        // Only 6000000 takes arguments, a name and a byte, which are added below; sending them
        // with 4000001 as well would change that message's shape.
        const std::int32_t identifier = service == std::string(kHTBackgroundAppServiceName) ? 4000001 : 6000000;
        MPRequestBuilder builder(identifier);
        if (identifier == 6000000)
            builder.string("com.varnel.nothing").uint8(0);
        auto pending = MPClient(stranger_).send(service, builder.build());
        // Blocks this thread, which is the main one, without turning its loop, so the reply has to
        // come from the service's own thread. The result 5 is enough here, since the test asks
        // whether the service answers and not what it finds.
        auto reply = pending.wait();
        ASSERT_TRUE(reply) << service;
        EXPECT_EQ(reply->result(), 5) << service;
        EXPECT_EQ(reply->identifier(), identifier + 100);
    }
    // The watchdog request was sent before the two calls above and is still unanswered after both
    // have completed, so the silence is not a matter of too little time.
    EXPECT_FALSE(watchdog.take()) << "no answer while the main loop stands";
    runUntilIdle();
    auto reply = watchdog.take();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->identifier(), 1000100);
    EXPECT_EQ(reply->result(), 0);
    EXPECT_EQ(reply->word(0), 1u);
    // The 36 bytes of a plain result and one more word for the watchdog's value.
    EXPECT_EQ(reply->bytes.size(), 40u);
}

// Callers are checked before any work: an unknown peer is refused with 5 and the log line.
TEST_F(HTMachServicesTest, UnknownPeersAreRefused)
{
    auto view = firstApplicationIconView();
    ASSERT_TRUE(view);
    const std::string bundle = view->icon()->application()->bundleIdentifier();
    // The token carries pid 4242, which belongs to no process started here, so the log can name
    // the caller only by its pid.
    auto refused = call(kHTMainServiceName, MPRequestBuilder(2000020).string(bundle).int32(3).build(), stranger_);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result(), 5);
    EXPECT_TRUE(log_.contains("Authentication failure: <unknown process: pid 4242> is not permitted to call "
                              "_HTXXSetApplicationBadgeNumber"));
    EXPECT_TRUE(view->icon()->application()->badgeNumberOrString().isNull());
    // The same request from a running daemon without entitlements passes: setting a badge number
    // needs a known peer and nothing more, unlike the badge text.
    auto accepted = call(kHTMainServiceName, MPRequestBuilder(2000020).string(bundle).int32(3).build(), daemon("com.varnel.peer"));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->result(), 0);
    EXPECT_EQ(view->icon()->application()->badgeNumberOrString(), FNValue(3));
}

// A client's right keeps a state: its death runs the undo once, on the main queue.
TEST_F(HTMachServicesTest, ClientPortDeathUndoesOnceOnMain)
{
    auto client = MPPort::make();
    int undone = 0;
    bool onMain = false;
    // The lambda writes to locals by reference. The watch is declared after them and is therefore
    // destroyed before them.
    auto watch = HTMachWatchClientPort(client->makeSendRight(), [&] {
        ++undone;
        onMain = FNQueue::main()->isCurrent();
    });
    // Drains the queue while the client still lives, so an undo that fires too early shows up as a
    // count above zero.
    runUntilIdle();
    EXPECT_EQ(undone, 0);
    // Letting go of the port plays the client's death; the undo is then expected once the main
    // queue has run.
    client.reset();
    runUntilIdle();
    EXPECT_EQ(undone, 1);
    EXPECT_TRUE(onMain);
    // A second drain with nothing new to report would expose an undo that was queued twice.
    runUntilIdle();
    EXPECT_EQ(undone, 1);
}

// The badge text needs its entitlement and is refused silently without; an empty text clears.
TEST_F(HTMachServicesTest, BadgeStrings)
{
    auto view = firstApplicationIconView();
    ASSERT_TRUE(view);
    auto application = view->icon()->application();
    auto unentitled = call(kHTMainServiceName, MPRequestBuilder(2000021).string(application->bundleIdentifier()).string("New").build(),
                           daemon("com.varnel.plain"));
    ASSERT_TRUE(unentitled);
    EXPECT_EQ(unentitled->result(), 5);
    // Unlike the icon state request, this refusal leaves no entitlement line in the log, and the
    // test pins that difference.
    EXPECT_FALSE(log_.contains("Entitlement"));
    EXPECT_TRUE(application->badgeNumberOrString().isNull());
    auto peer = daemon("com.varnel.peer", {kBadgeString});
    // The order matters: the empty text comes second so that there is a badge for it to clear.
    for (const char* badge : {"New", ""}) {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000021).string(application->bundleIdentifier()).string(badge).build(), peer);
        ASSERT_TRUE(reply) << badge;
        EXPECT_EQ(reply->result(), 0) << badge;
        // *badge is the first character, which is NUL for the empty text, so the expected value is
        // then null and not an empty string.
        EXPECT_EQ(application->badgeNumberOrString(), *badge ? FNValue(badge) : FNValue()) << badge;
    }
}

// The icon state goes out as a 52-byte complex reply and comes back unchanged; an unentitled
// caller gets the 36-byte refusal.
TEST_F(HTMachServicesTest, IconStateRoundTrip)
{
    auto refused = call(kHTMainServiceName, MPRequestBuilder(2000074).uint8(0).build(), daemon("com.varnel.plain"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result(), 5);
    EXPECT_EQ(refused->bytes.size(), 36u);
    EXPECT_TRUE(log_.contains("is not permitted to call _HTXXGetIconState"));

    auto peer = daemon("com.varnel.peer", {kIconState});
    auto exported = call(kHTMainServiceName, MPRequestBuilder(2000074).uint8(0).build(), peer);
    ASSERT_TRUE(exported);
    ASSERT_TRUE(exported->isComplex());
    EXPECT_EQ(exported->bytes.size(), 52u);
    const auto state = FNPropertyListSerialization::propertyListWithData(exported->data());
    // Two checks, because a failed parse gives an empty optional while a parsed list may still be
    // null.
    ASSERT_TRUE(state);
    ASSERT_FALSE(state->isNull());
    // The layout, without the modification dates an import renews.
    auto current = [&] {
        // Exports again through the service on each call. A missing reply or unreadable data gives
        // a null value, which the comparisons with the settled layout then report.
        auto again = call(kHTMainServiceName, MPRequestBuilder(2000074).uint8(0).build(), peer);
        auto layout = again ? FNPropertyListSerialization::propertyListWithData(again->data()) : std::nullopt;
        return layout ? withoutDates(*layout) : FNValue();
    };
    // Gives the result code of an import, or -1 when no reply came, so that a lost reply cannot
    // pass for either 0 or 5.
    auto import = [&](const FNValue& layout) {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000077).propertyList(layout).build(), peer);
        return reply ? reply->result() : -1;
    };
    // The first import settles the layout as the icon controller places it (icons the export left
    // out are placed too); from then on a round trip gives back exactly what went out.
    EXPECT_EQ(import(*state), 0);
    const FNValue settled = current();
    const auto exportedIcons = bundleIdentifiers(*state), settledIcons = bundleIdentifiers(settled);
    EXPECT_FALSE(exportedIcons.empty());
    // std::includes needs sorted ranges, which multisets provide, and it respects counts: an
    // identifier exported twice must occur at least twice after the import. Extra icons are
    // allowed. Since the exported set is not empty, this also rules out a settled layout that is
    // null.
    EXPECT_TRUE(std::includes(settledIcons.begin(), settledIcons.end(), exportedIcons.begin(), exportedIcons.end()));
    EXPECT_EQ(import(settled), 0);
    EXPECT_EQ(current(), settled);
    // The message itself is well formed, with a count that fits its region, so it gets past the
    // table and fails in the routine because three arbitrary bytes are no property list. That is
    // why it answers 5 and not a wire error.
    auto garbage = call(kHTMainServiceName, MPRequestBuilder(2000077).outOfLine(FNData{1, 2, 3}).build(), peer);
    ASSERT_TRUE(garbage);
    EXPECT_EQ(garbage->result(), 5);
    EXPECT_EQ(current(), settled);
}

// The metrics carry the folder page count in their eighth and eleventh values.
TEST_F(HTMachServicesTest, HomeScreenMetrics)
{
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000073).build(), stranger_);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->result(), 0);
    // After the 36 bytes of a plain reply come four 8-byte floating-point values and seven 4-byte
    // integers: 36 + 32 + 28 = 96 bytes.
    ASSERT_EQ(reply->bytes.size(), 36u + 4 * 8 + 7 * 4);
    EXPECT_GT(reply->float64At(0), 0);
    EXPECT_GT(reply->float64At(2), 0);
    // The four 8-byte values fill words 0 to 7, so the integers begin at word 8. Word 8 + 3 is the
    // fourth integer and the eighth value overall; word 8 + 6 is the seventh integer and the
    // eleventh value.
    EXPECT_EQ(std::int32_t(reply->word(8 + 3)), std::int32_t(icons->maxListCountForFolders()));
    EXPECT_EQ(reply->word(8 + 3), reply->word(8 + 6));
    EXPECT_EQ(std::int32_t(reply->word(8 + 2)), std::int32_t(icons->maxIconCountForDock()));
}

// Icon images come as PNG from the icon-generation thread; an identifier of no icon answers 5.
TEST_F(HTMachServicesTest, IconPNGData)
{
    auto peer = daemon("com.varnel.peer", {kIconState});
    auto view = firstApplicationIconView();
    ASSERT_TRUE(view);
    auto none = call(kHTIconGenerationServiceName, MPRequestBuilder(6000000).string("com.varnel.nothing").uint8(0).build(), peer);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->result(), 5);
    // The icon service runs on its own thread but may hand work to the main one, so the request
    // goes through call(), which keeps the main loop turning.
    auto image = call(kHTIconGenerationServiceName,
                      MPRequestBuilder(6000000).string(view->icon()->application()->bundleIdentifier()).uint8(0).build(), peer);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->result(), 0);
    const FNData png = image->data();
    // A PNG signature is 8 bytes long, so a larger size means that something follows it; it also
    // keeps the read of the first four bytes within the data.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(FNData(png.begin(), png.begin() + 4), (FNData{0x89, 'P', 'N', 'G'}));
}

// An entitled peer's badge text, sent over the main service, is drawn on the application's icon
// of the demo phone's home screen.
TEST_F(HTMachServicesTest, PeersBadgeTextIsDrawn)
{
    auto view = firstApplicationIconView();
    ASSERT_TRUE(view);
    auto application = view->icon()->application();
    // Gives the application notification settings that include badges, and lets them take effect
    // before the badge text is sent.
    POObserver::setSectionInfoForTesting(
        std::make_shared<POSectionInfo>(application->bundleIdentifier(), POSectionPushSettingsBadges | 1));
    runUntilIdle();
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000021).string(application->bundleIdentifier()).string("New").build(),
                      daemon("com.varnel.peer", {kBadgeString}));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->result(), 0);
    settle();
    // The accessory view may be of another kind or absent; the cast then gives null and the test
    // stops before it reads the text.
    auto badge = std::dynamic_pointer_cast<HTIconBadgeView>(view->accessoryView());
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->text(), "New");
    ASSERT_TRUE(badge->textImage());
    auto icon = HTRenderViewToTestImage(view, "services-peer-badge-text-icon", 2);
    ASSERT_TRUE(icon);
    HTRenderScreenToTestImage("services-peer-badge-text-home", 1);
    // The badge's red shows in the icon's top right corner.
    int red = 0;
    // Scans the top third of the rows and the right third of the columns. For an image of 120 by
    // 120 pixels that would be rows 0 to 39 and columns 80 to 119, or 1600 pixels.
    for (int y = 0; y < icon->pixelHeight() / 3; ++y)
        for (int x = icon->pixelWidth() * 2 / 3; x < icon->pixelWidth(); ++x) {
            const auto pixel = icon->pixelAt(x, y);
            // The condition adds 1 for a pixel that is strongly red with little green and blue,
            // and 0 otherwise. The limit of 50 below keeps a few stray reddish pixels in the
            // icon's own picture from passing as a badge.
            red += pixel.red > 0.7 && pixel.green < 0.4 && pixel.blue < 0.4;
        }
    EXPECT_GT(red, 50);
}

// A stored web clip is installed as a bookmark icon; identifiers that could name another place
// ("", ".", "..", a path) install nothing, and every request answers 0.
TEST_F(HTMachServicesTest, WebClipsOnlyByTheirOwnName)
{
    const FNValue info = FNValue::dictionary({{"Title", "Garden"}, {"URL", "https://garden.example"}, {"IsRemovable", true}});
    writePlist(PWWebClip::webClipsDirectory() + "/garden.webclip/Info.plist", info);
    // This directory name is ".." followed by ".webclip", the place that the identifier ".." would
    // lead to. With a valid Info.plist there, the identifier itself has to be turned down;
    // otherwise a missing file could explain why nothing was installed.
    writePlist(PWWebClip::webClipsDirectory() + "/...webclip/Info.plist", info);
    const std::size_t before = icons->model()->leafIcons().size();
    for (const char* identifier : {"", ".", "..", "../garden", "garden/"}) {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000047).string(identifier).build(), stranger_);
        ASSERT_TRUE(reply) << identifier;
        EXPECT_EQ(reply->result(), 0) << identifier;
    }
    // Every request answers 0 whether or not it installs anything, so the icon count is what tells
    // the two apart.
    EXPECT_EQ(icons->model()->leafIcons().size(), before);
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000047).string("garden").build(), stranger_);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    EXPECT_EQ(icons->model()->leafIcons().size(), before + 1);
    EXPECT_TRUE(icons->model()->bookmarkIconForWebClipIdentifier("garden"));
}

// A web clip with a startup picture leaves it where its web application's launch finds its
// snapshot, at the main screen's scale; a clip without one leaves no file, and both install.
TEST_F(HTMachServicesTest, AddedWebClipLeavesItsLaunchImage)
{
    const FNValue info = FNValue::dictionary({{"Title", "Garden"}, {"URL", "https://garden.example"}, {"IsRemovable", true}});
    writePlist(PWWebClip::webClipsDirectory() + "/garden.webclip/Info.plist", info);
    writePlist(PWWebClip::webClipsDirectory() + "/plain.webclip/Info.plist", info);
    // Width and height differ so that a picture stored with its sides swapped would be noticed.
    auto bitmap = TZBitmap::create(32, 48);
    bitmap->fillRect(FNRect::make(0, 0, 32, 48), 0x3366ccff);
    ASSERT_TRUE(bitmap->sharedImage(1)->writePNGToFile(PWWebClip::webClipsDirectory() + "/garden.webclip/startup.png"));
    // The suffix is derived from the running screen and not written out, so the expected path
    // follows whatever scale the phone has.
    const std::string scale = HTScaleSuffixForScale(float(PWScreen::mainScreen()->scale()));
    // Builds the expected path from the web application's own directory and identifier functions,
    // so the test looks in the place where a launch would look.
    auto launchImage = [&](const std::string& clip) {
        return HTWebApplication::_snapshotDirectory() + "/" + HTWebApplication::_webAppIdentifierFromWebClipIdentifier(clip) +
               "/Main/Default" + scale + ".png";
    };

    for (const char* clip : {"garden", "plain"})
        ASSERT_EQ(call(kHTMainServiceName, MPRequestBuilder(2000047).string(clip).build(), stranger_)->result(), 0) << clip;
    auto stored = FNDataWithContentsOfFile(launchImage("garden"));
    ASSERT_TRUE(stored);
    std::string error;
    auto decoded = TZCreateBitmapFromPNGData(*stored, &error);
    ASSERT_TRUE(decoded) << error;
    // The pixel size comes back as 32 by 48, so the picture was neither scaled nor cropped to the
    // screen on its way.
    EXPECT_EQ(decoded->width(), 32u);
    EXPECT_EQ(decoded->height(), 48u);
    EXPECT_FALSE(FNDataWithContentsOfFile(launchImage("plain")));
    EXPECT_TRUE(icons->model()->bookmarkIconForWebClipIdentifier("plain"));
}

// A web clip's removal takes its icon off the home screen with the uninstall animation; an
// identifier of no clip (or one that names another place) removes nothing; all answer 0.
TEST_F(HTMachServicesTest, RemovingAWebClipUninstallsItsIcon)
{
    const FNValue info = FNValue::dictionary({{"Title", "Garden"}, {"URL", "https://garden.example"}, {"IsRemovable", true}});
    writePlist(PWWebClip::webClipsDirectory() + "/garden.webclip/Info.plist", info);
    ASSERT_TRUE(call(kHTMainServiceName, MPRequestBuilder(2000047).string("garden").build(), stranger_));
    // Holding the icon here keeps it alive after the model drops it, so its uninstalled state can
    // still be read at the end.
    auto icon = icons->model()->bookmarkIconForWebClipIdentifier("garden");
    ASSERT_TRUE(icon);
    ASSERT_TRUE(icons->rootFolder()->indexPathForIcon(icon));
    for (const char* identifier : {"", "..", "nowhere"}) {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000048).string(identifier).build(), stranger_);
        ASSERT_TRUE(reply) << identifier;
        EXPECT_EQ(reply->result(), 0) << identifier;
    }
    EXPECT_TRUE(icons->rootFolder()->indexPathForIcon(icon));
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000048).string("garden").build(), stranger_);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    // The icon leaves with an animation, so its place in the root folder is checked only after
    // everything has settled.
    settle();
    EXPECT_FALSE(icons->rootFolder()->indexPathForIcon(icon));
    EXPECT_TRUE(icon->isUninstalled());
}

// Cancelling a download through the service ends the placeholder as the library would, so its
// icon goes; a bundle identifier without a downloading icon, or none at all, changes nothing.
TEST_F(HTMachServicesTest, CancellingADownloadingIcon)
{
    const std::string identifier = "com.example.fetched";
    const FNValue bundle = FNValue::dictionary({{"FCBundleIdentifier", identifier}, {"FCBundleDisplayName", "Fetched"},
                                                {"FCBundleExecutable", "Fetched"}, {"FCBundleVersion", "1.0"},
                                                {"HTApplicationType", "User"}, {"PWDeviceFamily", FNValue::array({1, 2})}});
    // Starts the download in the library, not in the icon model; the drain that follows lets the
    // model pick up the placeholder and create its icon.
    SHApplicationLibrary::sharedInstance()->beginDownload(
        {identifier, "Fetched", SHApplicationPlaceholderInstallTypeStoreNew, "Fetched", bundle, 100, 1.0});
    runUntilIdle();
    auto downloading = icons->model()->downloadingIconForBundleIdentifier(identifier);
    ASSERT_TRUE(downloading);
    // Three ways to miss: no identifier, an installed application that is not downloading, and an
    // identifier that nothing knows.
    for (const char* other : {"", "com.varnel.notes", "com.example.never"}) {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000052).string(other).build(), stranger_);
        ASSERT_TRUE(reply) << other;
        EXPECT_EQ(reply->result(), 0) << other;
    }
    EXPECT_TRUE(icons->rootFolder()->indexPathForIcon(downloading));
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000052).string(identifier).build(), stranger_);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    settle();
    EXPECT_FALSE(icons->model()->downloadingIconForBundleIdentifier(identifier));
    // Checked apart from the model lookup above, because an icon gone from the model could still
    // hold a cell in the folder.
    EXPECT_FALSE(icons->rootFolder()->indexPathForIcon(downloading));
    // Notes was named in one of the cancel requests, so this makes sure that an installed
    // application is not removed by one.
    EXPECT_TRUE(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes"));
}

// Another process asks for the name an application or a web clip shows under; an identifier of
// neither answers 4.
TEST_F(HTMachServicesTest, LocalizedNamesOfApplicationsAndWebClips)
{
    const FNValue info = FNValue::dictionary({{"Title", "Garden"}, {"URL", "https://garden.example"}, {"IsRemovable", true}});
    writePlist(PWWebClip::webClipsDirectory() + "/garden.webclip/Info.plist", info);
    auto install = call(kHTMainServiceName, MPRequestBuilder(2000047).string("garden").build(), stranger_);
    ASSERT_TRUE(install);
    auto peer = HTStartEntitledDaemon("com.varnel.peer", {})->auditToken();
    // Turns any nonzero result into nullopt, so an unknown identifier is distinct from an
    // application whose name is empty.
    auto name = [&](const std::string& identifier) -> std::optional<std::string> {
        auto reply = call(kHTBackgroundAppServiceName, MPRequestBuilder(4000004).string(identifier).build(), peer);
        EXPECT_TRUE(reply);
        if (!reply || reply->result() != 0)
            return std::nullopt;
        return reply->string();
    };
    EXPECT_EQ(name("com.varnel.notes"), HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes")->displayName());
    // A web clip is asked for by the identifier of its web application, here a fixed prefix and
    // the clip's name "garden"; the answer is the Title from its Info.plist.
    EXPECT_EQ(name("com.varnel.webapp-garden"), std::optional<std::string>("Garden"));
    // The prefix alone is not enough: no clip of this name is stored, so no name may be made up
    // from the identifier.
    EXPECT_EQ(name("com.varnel.webapp-nowhere"), std::nullopt);
    EXPECT_EQ(name("com.example.none"), std::nullopt);
}

// An imported layout is checked as a stored one: one that is no layout is refused and changes
// nothing; cells of the wrong kind cost only themselves. No import loses an application or a folder
// it names.
TEST_F(HTMachServicesTest, ImportedIconStatesAreChecked)
{
    auto peer = daemon("com.varnel.peer", {kIconState});
    // Archives the live model directly instead of exporting through the service, so the import is
    // judged by what the model holds. Inside this test the name hides the fixture's root().
    const auto root = [&] { return HTIconStateArchiver::archive(icons->model()->rootFolder()); };
    // A set ignores order and duplicates, so this comparison asks only which applications are
    // present; where they sit is left to the full archive comparison.
    const auto applications = [&](const FNValue& archive) {
        const std::vector<std::string> leaves = HTIconStateArchiver::leafIdentifiersFromArchive(archive);
        return std::set<std::string>(leaves.begin(), leaves.end());
    };
    const FNValue before = root();
    const std::set<std::string> placed = applications(before);
    // The later checks look for this folder by name, so they would mean nothing if the demo layout
    // did not contain it.
    ASSERT_TRUE(before.description().find("Games") != std::string::npos);
    const FNValue leaf = FNValue::dictionary({{"displayIdentifier", "com.varnel.notes"}});
    // The nesting follows the layout format: a folder holds a list of pages, each page is an array
    // of cells, and here there is one page with one cell.
    const FNValue games = FNValue::dictionary({{"displayName", "Games"},
                                               {"listType", "folder"},
                                               {"iconLists", FNValue::array({FNValue::array({FNValue::dictionary(
                                                                 {{"displayIdentifier", "com.example.puzzler"}})})})}});
    struct Case {
        const char* name;
        FNValue state;
        int result;
        const char* logged;
    };
    // The first three states are refused as a whole with 5. The last has usable cells beside the
    // number 42, so it is accepted with 0 and loses only that cell.
    const Case cases[] = {
        {"a dock of numbers", FNValue::array({FNValue::array({1, 2})}), 5,
         "The icon state to import is no layout (none of its cells is an identifier or a folder); it is refused"},
        {"a page that is a number", FNValue::array({FNValue::array({leaf}), 7}), 5,
         "The icon state to import is no layout (a page is no array of cells); it is refused"},
        {"no array", FNValue::dictionary(), 5, "The icon state to import is no array of lists; it is refused"},
        {"a number among good cells", FNValue::array({FNValue::array({leaf, 42}), FNValue::array({games})}), 0,
         "The icon state to import holds a cell that is neither an identifier nor a folder: 42; it is dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line logged by an earlier case could satisfy the check of a later one.
        log_.clear();
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000077).propertyList(c.state).build(), peer);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result(), c.result);
        EXPECT_TRUE(log_.contains(c.logged));
        runUntilIdle();
        // The model is loaded again and laid out before the comparison, so damage that shows only
        // after a reload is caught as well.
        icons->model()->loadAllIcons();
        icons->relayout();
        runUntilIdle();
        const FNValue now = root();
        // Only a refused state must leave the archive identical, since an accepted one may move
        // icons.
        if (c.result != 0) {
            EXPECT_EQ(now, before) << now.description();
        }
        // Holds for the accepted case too, although its state names just Notes and the Games
        // folder: the applications it leaves out must still be placed somewhere.
        EXPECT_EQ(applications(now), placed) << now.description();
        EXPECT_TRUE(now.description().find("Games") != std::string::npos) << now.description();
    }
}
