#pragma once

#include "notificationui/NZNotificationContentService.h"

#include <string>

// The mail application's content service as tests script it: its message view below a banner,
// naming its attachment inlay, and the inlay itself.
inline const std::string kHTTestMailInlayKey = "com.varnel.Mailer.inlay/AttachmentInlay";

inline void HTScriptMailContentWithInlay(double contentDelay, double inlayDelay, double inlayHeight)
{
    auto service = NZNotificationContentService::sharedInstance();
    NZNotificationContentService::Answer content{contentDelay, true, 150, "Re: figures", 320, {}, {}};
    content.inlayBundleIdentifier = "com.varnel.Mailer.inlay";
    content.inlayName = "AttachmentInlay";
    service->setAnswerForBundleIdentifierName("com.varnel.Mailer.content", "MessageViewController", content);
    service->setAnswerForBundleIdentifierName("com.varnel.Mailer.inlay", "AttachmentInlay", {inlayDelay, true, inlayHeight, "sheet.pdf", 320, {}, {}});
}

// A view of the mail application's content service of the given width, as accessories and
// secondary content are.
inline void HTScriptMailView(const std::string& name, double delay, double width, double height, const std::string& text)
{
    NZNotificationContentService::Answer answer{delay, true, height, text, 320, {}, {}};
    answer.width = width;
    NZNotificationContentService::sharedInstance()->setAnswerForBundleIdentifierName("com.varnel.Mailer.content", name, answer);
}
