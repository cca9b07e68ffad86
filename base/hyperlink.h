// Where a link leads: a place in this document, a file, a web address or
// a mail address, and its stored form (the standard hyperlink object with
// a URL or file moniker) inside drawing data.
#pragma once
#include <cstdint>

#include "base/text_holder.h"

class InputStream;
class OutputStream;

enum HyperlinkKind : int32_t {
    kLinkNone = 0,
    kLinkBookmark = 1,
    kLinkFile = 2,
    kLinkWeb = 3,
    kLinkMail = 4,
};

// Part selectors of GetPart and SetPart.
enum HyperlinkPart : int {
    kLinkPartWhole = 0,
    kLinkPartAddress = 1,
    kLinkPartFile = 2,
    kLinkPartLocation = 3,
    kLinkPartMailAddress = 4,
    kLinkPartMailSubject = 5,
};

struct Hyperlink {
    int32_t kind = kLinkNone;
    WideTextHolder target;
    WideTextHolder secondText;  // location, or the mail subject (kind 4)

    void Assign(const Hyperlink& source);
    int Equals(const Hyperlink& other) const;
    int GetPart(WideTextHolder& out, int selector) const;
    int SetPart(const WideTextHolder& text, int selector);
    void SetMailTarget(const WideTextHolder& text);
    int WriteMoniker(OutputStream& stream) const;
    int ReadHlinkData(InputStream& stream);
};

void ClearHyperlink(Hyperlink& link);
void DestroyHyperlink(Hyperlink& link);

// "http://", "https://", "ftp://" or "file://" followed by more.
int IsUrl(const wchar_t* text);
// "mailto:" followed by more.
int IsMailtoLink(const wchar_t* text);
