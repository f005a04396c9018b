#include "HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "foundation/FNLog.h"
#include "support/HTRequestingProcess.h"
#include "telephony/HTCallPermissionAlertItem.h"
#include "toolkit/PWAlertView.h"
#include "workspace/HTWorkspaceHome.h"

namespace {

// An application in front asking the booted phone, through the system service, to open URLs
// that are damaged, huge, hostile or meant for others.
class HTOpenURLHostileRequestsTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        launch(kPuzzler);
    }
    struct Outcome {
        std::optional<int> code;
        std::string frontmost;
    };
    Outcome open(const std::string& url, std::optional<std::string> bundleIdentifier = std::nullopt)
    {
        auto slot = HTRequestingProcess(process(kPuzzler)).openURL(url, std::move(bundleIdentifier));
        runTransitions();
        auto front = HTWorkspaceFrontmostApplication();
        Outcome outcome{slot->value_or(-1), front ? front->bundleIdentifier() : ""};
        if (outcome.frontmost != kPuzzler)
            launch(kPuzzler);
        return outcome;
    }
    static constexpr const char* kPuzzler = "com.example.puzzler";
};

} // namespace

// Damaged text opens nothing and is answered as an invalid request with a log line; escapes, huge
// and foreign URLs are answered by what handles them (or nothing does: 1), never by a crash or a
// wrong application.
TEST_F(HTOpenURLHostileRequestsTest, DamagedHugeAndForeignURLs)
{
    struct Case {
        const char* what;
        std::string url;
        std::optional<std::string> bundleIdentifier;
        int code;
        const char* frontmost;
    };
    const Case cases[] = {
        {"empty", "", std::nullopt, 2, kPuzzler},
        {"a NUL inside", std::string("maps://\0harbour", 15), std::nullopt, 2, kPuzzler},
        {"a raw line break", "maps://a\nb", std::nullopt, 2, kPuzzler},
        {"broken UTF-8", "maps://\xff\xfe", std::nullopt, 2, kPuzzler},
        {"escaped controls are the URL's own", "maps://%00%0A", std::nullopt, 0, "com.varnel.Maps"},
        {"no scheme", "notaurl", std::nullopt, 1, kPuzzler},
        {"a lone colon", ":", std::nullopt, 1, kPuzzler},
        {"script", "javascript:alert(1)", std::nullopt, 1, kPuzzler},
        {"a file outside every bundle", "file:///../../etc/passwd", std::nullopt, 1, kPuzzler},
        {"the shell's own name as scheme", "com.varnel.hearth://x", std::nullopt, 1, kPuzzler},
        {"a scheme in capitals", "MAPS://", std::nullopt, 0, "com.varnel.Maps"},
        {"huge", "maps://" + std::string(1 << 20, 'a'), std::nullopt, 0, "com.varnel.Maps"},
        {"an unknown application", "maps://", std::string(5000, 'b'), 4, kPuzzler},
        {"an empty application", "maps://", std::string(), 4, kPuzzler},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FNLogCapture log;
        const Outcome outcome = open(c.url, c.bundleIdentifier);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.frontmost, c.frontmost);
        if (c.code == 2) {
            EXPECT_TRUE(log.contains("Refusing to open a malformed URL of " + std::to_string(c.url.size()) + " bytes from com.example.puzzler"));
        }
    }
}

// Locked, an application's URL opens nothing, whichever application it names.
TEST_F(HTOpenURLHostileRequestsTest, NothingOpensWhileLocked)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    for (const char* url : {"maps://", "tel:5550100", "prefs:root=General"}) {
        SCOPED_TRACE(url);
        auto slot = HTRequestingProcess(process(kPuzzler)).openURL(url);
        runTransitions();
        EXPECT_EQ(*slot, std::optional<int>(3));
        EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    }
    EXPECT_EQ(process("com.varnel.Maps"), nullptr);
    EXPECT_EQ(process("com.varnel.phone"), nullptr);
}

// A call prompt shows what the call button acts on: the number's own characters, never a
// direction or format mark that would reorder what is read, nor a zero-width one; another
// destination keeps its visible text and loses only the invisible.
TEST_F(HTOpenURLHostileRequestsTest, CallPromptsShowWhatTheyCall)
{
    struct Case {
        const char* url;
        const char* title;
    };
    const Case cases[] = {
        {"telprompt:555%E2%80%AE0010-99", "5550010-99"},
        {"telprompt:555%E2%80%AE0010-999", "(555) 001-0999"},
        {"telprompt:%E2%80%8B555%E2%80%8D0100%EF%BB%BF", "5550100"},
        {"telprompt:555-0100%E2%80%A8%E2%81%A6x", "555-0100"},
        {"telprompt:+1 (555) 0100", "+1 (555) 0100"},
        {"vistel-audioprompt:friend%E2%80%8B%40example%E2%80%AE.com", "friend@example.com"},
        {"vistel-audioprompt:%C3%A9l%C3%A9a%40example.com", "\xC3\xA9l\xC3\xA9" "a@example.com"},
        {"vistel-audioprompt:a%FF%FEb", "ab"},
    };
    auto alerts = HTAlertItemsController::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto slot = HTRequestingProcess(process(kPuzzler)).openURL(c.url);
        runTransitions();
        EXPECT_EQ(*slot, std::optional<int>(0));
        auto item = std::dynamic_pointer_cast<HTCallPermissionAlertItem>(alerts->visibleAlertItem());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->alertSheet()->title(), c.title);
        item->alertSheet()->dismissWithClickedButtonIndexAnimated(0, false);
        runTransitions();
    }
}
