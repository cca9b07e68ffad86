#include "base/hyperlink.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "base/byte_order.h"
#include "base/string_functions.h"
#include "base/file_text_standins.h"
#include "base/memory_stream.h"

namespace {

const uint8_t kStdHlinkClassId[16] = {0xD0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                      0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
const uint8_t kUrlMonikerClassId[16] = {0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                        0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
const uint8_t kFileMonikerHead[18] = {0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46, 0x00, 0x00};
constexpr uint32_t kLimit = 1024;

int PutU32(OutputStream& s, uint32_t v) {
    uint8_t b[4];
    StoreU32(b, v);
    return s.Write(b, 4);
}
int PutU16(OutputStream& s, uint16_t v) {
    uint8_t b[2];
    StoreU16(b, v);
    return s.Write(b, 2);
}
// UTF-16 units little-endian, whatever the machine.
int PutWide(OutputStream& s, const wchar_t* text, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (!PutU16(s, uint16_t(text[i]))) return 0;
    return 1;
}
int GetU32(InputStream& s, uint32_t* v) {
    uint8_t b[4];
    if (!s.Read(b, 4)) return 0;
    *v = LoadU32(b);
    return 1;
}
int GetWide(InputStream& s, uint32_t count, WideTextHolder& out) {
    std::vector<wchar_t> text(count + 1, 0);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t b[2];
        if (!s.Read(b, 2)) return 0;
        text[i] = wchar_t(LoadU16(b));
    }
    out.Assign(text.data(), -1);
    return 1;
}

bool StartsWith(const wchar_t* text, const wchar_t* prefix) { return wcsncmp(text, prefix, wcslen(prefix)) == 0; }

}  // namespace

void ClearHyperlink(Hyperlink& link) {
    link.kind = kLinkNone;
    link.target.Free();
    link.secondText.Free();
}

void DestroyHyperlink(Hyperlink& link) {
    link.target.Free();
    link.secondText.Free();
}

void Hyperlink::Assign(const Hyperlink& source) {
    if (this == &source) return;
    kind = source.kind;
    target.AssignHolder(source.target);
    secondText.AssignHolder(source.secondText);
}

int Hyperlink::Equals(const Hyperlink& other) const {
    return kind == other.kind && WideStringEquals(target, other.target) &&
                   WideStringEquals(secondText, other.secondText)
               ? 1
               : 0;
}

int Hyperlink::GetPart(WideTextHolder& out, int selector) const {
    switch (selector) {
    case kLinkPartWhole: {
        if (kind == kLinkBookmark) {
            out.AssignHolder(secondText);
            return 1;
        }
        WideTextHolder whole;
        if (!GetPart(whole, kLinkPartAddress)) whole.AssignHolder(target);
        WideTextHolder location;
        if (GetPart(location, kLinkPartLocation) && location.GetLength()) {
            whole.Append(L"#");
            whole.AppendHolder(location);
        }
        out.AssignHolder(whole);
        return 1;
    }
    case kLinkPartAddress:
        if (kind == kLinkWeb) {
            if (target.GetLength() && target.Find(L"://") < 0) {
                WideTextHolder full;
                full.Assign(L"http://");
                full.AppendHolder(target);
                out.AssignHolder(full);
            } else {
                out.AssignHolder(target);
            }
            return 1;
        }
        if (kind == kLinkMail) {
            WideTextHolder full;
            full.Assign(L"mailto:");
            full.AppendHolder(target);
            if (secondText.GetLength()) {
                full.Append(L"?subject=");
                full.AppendHolder(secondText);
            }
            out.AssignHolder(full);
            return 1;
        }
        return 0;
    case kLinkPartFile:
        if (kind != kLinkFile) return 0;
        out.AssignHolder(target);
        return 1;
    case kLinkPartLocation:
        if (kind == kLinkMail || kind < 0 || kind > kLinkMail) return 0;
        out.AssignHolder(secondText);
        return 1;
    case kLinkPartMailAddress:
        if (kind != kLinkMail) return 0;
        out.AssignHolder(target);
        return 1;
    case kLinkPartMailSubject:
        if (kind != kLinkMail) return 0;
        out.AssignHolder(secondText);
        return 1;
    default:
        return 0;
    }
}

int Hyperlink::SetPart(const WideTextHolder& text, int selector) {
    switch (selector) {
    case kLinkPartAddress:
        if (kind == kLinkWeb) {
            target.AssignHolder(text);
            return 1;
        }
        if (kind == kLinkMail && StartsWith(text.GetText(), L"mailto:")) {
            SetMailTarget(text);
            return 1;
        }
        return 0;
    case kLinkPartFile:
        if (kind != kLinkFile) return 0;
        target.AssignHolder(text);
        return 1;
    case kLinkPartLocation:
        if (kind == kLinkMail) return 0;
        secondText.AssignHolder(text);
        return 1;
    case kLinkPartMailAddress:
        if (kind != kLinkMail) return 0;
        SetMailTarget(text);
        return 1;
    case kLinkPartMailSubject:
        if (kind != kLinkMail) return 0;
        secondText.AssignHolder(text);
        return 1;
    default:
        return 1;
    }
}

void Hyperlink::SetMailTarget(const WideTextHolder& text) {
    const wchar_t* s = text.GetText();
    int32_t subject = text.Find(L"?subject=");
    int32_t start = StartsWith(s, L"mailto:") ? 7 : 0;
    int32_t end = subject >= 0 ? subject : text.GetLength();
    WideTextHolder address;
    if (end > start) address.Assign(s + start, end - start);
    WideTextHolder subjectText;
    if (subject >= 0) subjectText.Assign(s + subject + 9);
    target.AssignHolder(address);
    secondText.AssignHolder(subjectText);
}

int Hyperlink::WriteMoniker(OutputStream& stream) const {
    WideTextHolder address, file, location;
    GetPart(address, kLinkPartAddress);
    GetPart(file, kLinkPartFile);
    GetPart(location, kLinkPartLocation);
    uint32_t flags = 0;
    if (address.GetLength() || file.GetLength()) flags |= 3;
    if (location.GetLength()) flags |= 8;
    int ok = stream.Write(kStdHlinkClassId, 16) && PutU32(stream, 2) && PutU32(stream, flags);
    if (ok && file.GetLength()) {
        const wchar_t* path = file.GetText();
        wchar_t shortPath[MAX_PATH + 1];
        DWORD shortLength = GetShortPathNameW(path, shortPath, MAX_PATH + 1);
        const wchar_t* ansiSource = shortLength > 0 && shortLength < 256 ? shortPath : path;
        int bytes = filetext::WideToBytes(0xFFFF, ansiSource, -1, nullptr, 0);
        std::vector<char> ansi(size_t(bytes > 0 ? bytes : 1), 0);
        if (bytes > 0) filetext::WideToBytes(0xFFFF, ansiSource, -1, ansi.data(), bytes);
        uint32_t n = uint32_t(file.GetLength());
        uint8_t reserved[20] = {};
        ok = stream.Write(kFileMonikerHead, 18) && PutU32(stream, uint32_t(ansi.size())) &&
             stream.Write(ansi.data(), int32_t(ansi.size())) && PutU16(stream, 0xFFFF) && PutU16(stream, 0xDEAD) &&
             stream.Write(reserved, 20) && PutU32(stream, 2 * n + 6) && PutU32(stream, 2 * n) &&
             PutU16(stream, 3) && PutWide(stream, path, int32_t(n));
    } else if (ok && address.GetLength()) {
        uint32_t n = uint32_t(address.GetLength());
        ok = stream.Write(kUrlMonikerClassId, 16) && PutU32(stream, 2 * n + 2) &&
             PutWide(stream, address.GetText(), int32_t(n) + 1);
    }
    if (ok && location.GetLength()) {
        uint32_t n = uint32_t(location.GetLength());
        ok = PutU32(stream, n + 1) && PutWide(stream, location.GetText(), int32_t(n) + 1);
    }
    return ok ? 1 : 0;
}

int Hyperlink::ReadHlinkData(InputStream& stream) {
    ClearHyperlink(*this);
    uint32_t flags;
    if (!stream.Read(nullptr, 20) || !GetU32(stream, &flags)) return 0;
    if (flags & 3) {
        uint8_t first;
        if (!stream.Read(&first, 1)) return 0;
        if (first == 0x03) {
            kind = kLinkFile;
            uint32_t ansiLength, wideBytes;
            if (!stream.Read(nullptr, 17) || !GetU32(stream, &ansiLength) || ansiLength > kLimit) return 0;
            if (!stream.Read(nullptr, int32_t(ansiLength) + 28) || !GetU32(stream, &wideBytes) ||
                !stream.Read(nullptr, 2) || wideBytes > kLimit)
                return 0;
            WideTextHolder path;
            if (!GetWide(stream, wideBytes / 2, path)) return 0;
            SetPart(path, kLinkPartFile);
        } else if (first == 0xE0) {
            uint32_t bytes;
            if (!stream.Read(nullptr, 15) || !GetU32(stream, &bytes) || bytes > kLimit) return 0;
            WideTextHolder address;
            if (!GetWide(stream, bytes / 2, address)) return 0;
            kind = address.Find(L"mailto:") >= 0 ? kLinkMail : kLinkWeb;
            SetPart(address, kLinkPartAddress);
        } else {
            return 0;
        }
    }
    if (flags & 8) {
        if (kind == kLinkNone) kind = kLinkBookmark;
        uint32_t count;
        if (!GetU32(stream, &count) || count > kLimit) return 0;
        WideTextHolder location;
        if (!GetWide(stream, count, location)) return 0;
        SetPart(location, kLinkPartLocation);
    }
    return 1;
}

namespace {

bool StartsWithMore(const wchar_t* text, const wchar_t* prefix) {
    if (!text) return false;
    const size_t n = wcslen(prefix);
    return CompareWideStringsN(text, prefix, uint32_t(n), 0) == 0 && wcslen(text) > n;
}

}  // namespace

int IsUrl(const wchar_t* text) {
    for (const wchar_t* prefix : {L"http://", L"https://", L"ftp://", L"file://"})
        if (StartsWithMore(text, prefix)) return 1;
    return 0;
}

int IsMailtoLink(const wchar_t* text) { return StartsWithMore(text, L"mailto:") ? 1 : 0; }
