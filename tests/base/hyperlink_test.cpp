/*
 * Fills Hyperlink values field by field, reads them back as text parts, and sends them through
 * their stored binary form. The kind decides how the fields are used: target holds the address or
 * path, and secondText the mail subject or the place inside the target. The stored form is written
 * with WriteMoniker and read with ReadHlinkData, first unchanged and then cut short or altered,
 * where the read must return 0.
 */
#include "base/hyperlink.h"

#include <gtest/gtest.h>

#include "base/byte_order.h"
#include "base/memory_stream.h"

namespace {

WideTextHolder Text(const wchar_t* s) {
    WideTextHolder h;
    h.Assign(s);
    return h;
}

// The marker text tells a GetPart that left the output alone from one that returned an empty text.
std::wstring Part(const Hyperlink& link, int selector, int* ok = nullptr) {
    WideTextHolder out;
    out.Assign(L"<untouched>");
    int r = link.GetPart(out, selector);
    if (ok) *ok = r;
    return out.GetText();
}

TEST(Hyperlink, PartsByKind) {
    Hyperlink web;
    web.kind = kLinkWeb;
    web.target.Assign(L"www.example.org");
    EXPECT_EQ(Part(web, kLinkPartAddress), L"http://www.example.org");
    web.target.Assign(L"ftp://host/x");
    EXPECT_EQ(Part(web, kLinkPartAddress), L"ftp://host/x");
    web.target.Free();
    EXPECT_EQ(Part(web, kLinkPartAddress), L"");

    Hyperlink mail;
    mail.kind = kLinkMail;
    mail.target.Assign(L"a@b.c");
    mail.secondText.Assign(L"Hi");
    EXPECT_EQ(Part(mail, kLinkPartAddress), L"mailto:a@b.c?subject=Hi");
    EXPECT_EQ(Part(mail, kLinkPartWhole), L"mailto:a@b.c?subject=Hi");
    mail.secondText.Free();
    EXPECT_EQ(Part(mail, kLinkPartAddress), L"mailto:a@b.c");

    Hyperlink file;
    file.kind = kLinkFile;
    file.target.Assign(L"C:\\docs\\a.qld");
    file.secondText.Assign(L"mark");
    EXPECT_EQ(Part(file, kLinkPartWhole), L"C:\\docs\\a.qld#mark");

    Hyperlink bookmark;
    bookmark.kind = kLinkBookmark;
    bookmark.secondText.Assign(L"Top");
    EXPECT_EQ(Part(bookmark, kLinkPartWhole), L"Top");
    // A bookmark has no text for these selectors: the call returns 0 and must leave the output as
    // it was.
    for (int selector : {1, 2, 4, 5}) {
        int ok = 1;
        EXPECT_EQ(Part(bookmark, selector, &ok), L"<untouched>");
        EXPECT_EQ(ok, 0) << selector;
    }
}

TEST(Hyperlink, SettingMailParts) {
    Hyperlink mail;
    mail.kind = kLinkMail;
    EXPECT_EQ(mail.SetPart(Text(L"x@y.z"), kLinkPartAddress), 0);
    EXPECT_EQ(mail.target.GetLength(), 0);
    EXPECT_EQ(mail.SetPart(Text(L"x@y.z"), kLinkPartMailAddress), 1);
    EXPECT_STREQ(mail.target.GetText(), L"x@y.z");
    mail.SetMailTarget(Text(L"mailto:"));
    EXPECT_EQ(mail.target.GetLength(), 0);
    EXPECT_EQ(mail.secondText.GetLength(), 0);
    mail.SetMailTarget(Text(L"mailto:p@q.r?subject=Re: it"));
    EXPECT_STREQ(mail.target.GetText(), L"p@q.r");
    EXPECT_STREQ(mail.secondText.GetText(), L"Re: it");
    mail.SetMailTarget(Text(L"?subject=only"));
    EXPECT_EQ(mail.target.GetLength(), 0);
    EXPECT_EQ(mail.kind, kLinkMail);

    Hyperlink copy;
    copy.Assign(mail);
    EXPECT_EQ(copy.Equals(mail), 1);
    // Freeing secondText alone is enough to make the two links differ.
    copy.secondText.Free();
    EXPECT_EQ(copy.Equals(mail), 0);
}

// The parse result goes out through ok, so that each caller can judge it beside the link that was
// read.
Hyperlink RoundTrip(const Hyperlink& link, int* ok) {
    MemoryWriter w;
    EXPECT_EQ(link.WriteMoniker(w), 1);
    MemoryReader r(w);
    Hyperlink back;
    *ok = back.ReadHlinkData(r);
    return back;
}

TEST(Hyperlink, StoredFormRoundTrips) {
    int ok = 0;
    Hyperlink web;
    web.kind = kLinkWeb;
    web.target.Assign(L"http://example.org/a");
    web.secondText.Assign(L"sec");
    Hyperlink back = RoundTrip(web, &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(back.Equals(web), 1);

    Hyperlink file;
    file.kind = kLinkFile;
    // The folder does not exist, so reading back cannot lean on the disk. U+0414 is a Cyrillic
    // letter that a Western code page cannot hold, and the dot after it ends the hex escape.
    file.target.Assign(L"C:\\no such folder\\report \x0414.qld");
    back = RoundTrip(file, &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(back.kind, kLinkFile);
    EXPECT_STREQ(back.target.GetText(), file.target.GetText());

    Hyperlink mail;
    mail.kind = kLinkMail;
    mail.target.Assign(L"a@b.c");
    mail.secondText.Assign(L"S");
    back = RoundTrip(mail, &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(back.Equals(mail), 1);

    Hyperlink place;
    place.kind = kLinkBookmark;
    place.secondText.Assign(L"Chapter2");
    back = RoundTrip(place, &ok);
    EXPECT_EQ(back.kind, kLinkBookmark);
    EXPECT_STREQ(back.secondText.GetText(), L"Chapter2");
}

TEST(Hyperlink, OversizedOrTruncatedDataFails) {
    Hyperlink web;
    web.kind = kLinkWeb;
    web.target.Assign(L"http://x");
    MemoryWriter w;
    web.WriteMoniker(w);
    const uint8_t* data;
    int32_t size = w.GetData(&data, 0);
    std::string bytes(reinterpret_cast<const char*>(data), size_t(size));
    // The URL byte count stands after 24 bytes of header and 16 of class id.
    StoreU32(reinterpret_cast<uint8_t*>(&bytes[40]), 1026);
    MemoryReader r(bytes.data(), int32_t(bytes.size()));
    Hyperlink back;
    EXPECT_EQ(back.ReadHlinkData(r), 0);
    // Steps of 7 bytes put the end of the data in the header, the class id and what follows; cut
    // stays below size, so something is missing each time.
    for (int32_t cut = 0; cut < size; cut += 7) {
        MemoryReader shortReader(data, cut);
        EXPECT_EQ(back.ReadHlinkData(shortReader), 0) << cut;
    }
    bytes[24] = 0x55;  // a moniker of another kind
    MemoryReader other(bytes.data(), int32_t(bytes.size()));
    EXPECT_EQ(back.ReadHlinkData(other), 0);
}

}  // namespace
