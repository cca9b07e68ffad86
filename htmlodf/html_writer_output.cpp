// The output primitives of the HTML export: every byte of a page passes
// through here, which keeps the source's column and indentation, encodes
// text as UTF-8, writes tags from the tag table with the attributes
// collected for them, and formats numbers and lengths.
#include <cstring>
#include <cwchar>
#include <vector>

#include "base/code_pages.h"
#include "base/file_layer.h"
#include "base/int_math.h"
#include "htmlodf/html_vocabulary.h"
#include "htmlodf/html_writer.h"

namespace {

constexpr int kLineLimit = 120;
constexpr int kStackBytes = 200;

// Appends the value with the characters that would end it or start markup
// as entities.
void AppendAttributeValue(std::wstring* target, const wchar_t* value, int quote) {
    for (const wchar_t* s = value; *s; ++s) {
        switch (*s) {
        case '&': target->append(L"&amp;"); break;
        case '<': target->append(L"&lt;"); break;
        case '>': target->append(L"&gt;"); break;
        case '"':
            if (quote != 2) target->append(L"&quot;");
            else target->push_back(*s);
            break;
        case '\'':
            if (quote != 1) target->append(L"&#39;");
            else target->push_back(*s);
            break;
        default:
            // A value without quotes ends at a blank.
            if (quote == 0 && (*s == ' ' || *s == '=' || *s == '`')) break;
            target->push_back(*s);
            break;
        }
    }
}

}  // namespace

int WriteHtmlStringN(HtmlWriter* w, const wchar_t* text, int count) {
    if (!text || count <= 0) return 0;
    const size_t need = size_t(count) * 4 + 1;
    char stackBuffer[kStackBytes + 1];
    std::vector<char> heap;
    char* bytes = stackBuffer;
    if (need > kStackBytes + 1) {
        heap.resize(need);
        bytes = heap.data();
    }
    std::wstring copy(text, size_t(count));
    const int n = WideToUtf8(copy.c_str(), bytes, int(need));
    if (n <= 0) return 0;
    if (FileWrite(bytes, 1, n, w->file) != n) return 1;
    w->column += n;
    return 0;
}

int WriteHtmlString(HtmlWriter* w, const wchar_t* text) {
    return text ? WriteHtmlStringN(w, text, int(std::wcslen(text))) : 0;
}

int WriteHtmlText(HtmlWriter* w, const wchar_t* text) { return WriteHtmlString(w, text) ? 1 : 0; }

int WriteHtmlChar(HtmlWriter* w, int character) {
    if (character == '\n') {
        FilePutChar(13, w->file);
        w->column = 0;
    } else {
        ++w->column;
    }
    // One-byte writes are checked through the file's error state at the end.
    FilePutChar(character & 0xFF, w->file);
    return 0;
}

int WriteHtmlNewline(HtmlWriter* w) {
    WriteHtmlChar(w, '\n');
    for (int i = 0; i < w->indentDepth; ++i) WriteHtmlChar(w, ' ');
    return 0;
}

int WriteHtmlNbsp(HtmlWriter* w) { return WriteHtmlString(w, L"&nbsp;"); }

int WriteHtmlTag(HtmlWriter* w, int tagId, int newlineBefore, int newlineAfter, int withAttributes) {
    const HtmlTagRow* row = GetHtmlTagName(tagId);
    if (!row) return 1;
    if (row->indentStep < 0) w->indentDepth += row->indentStep;
    if (w->indentDepth < 0) w->indentDepth = 0;
    if (newlineBefore) WriteHtmlNewline(w);
    const bool tooLong = w->column + int(std::wcslen(row->name)) + 1 > kLineLimit;
    WriteHtmlChar(w, '<');
    if (WriteHtmlString(w, row->name)) return 1;
    if (withAttributes) {
        if (tooLong && !w->pendingAttributes.empty()) WriteHtmlNewline(w);
        if (WriteHtmlString(w, w->pendingAttributes.c_str())) return 1;
        w->pendingAttributes.clear();
    }
    WriteHtmlChar(w, '>');
    if (newlineAfter) WriteHtmlNewline(w);
    if (row->indentStep > 0) w->indentDepth += row->indentStep;
    return 0;
}

int WriteHtmlAttribute(HtmlWriter* w, int attributeId, const wchar_t* value, std::wstring* target, int asAttribute,
                       int quote) {
    (void)w;
    const HtmlAttributeRow* row = GetHtmlAttributeName(attributeId);
    if (!row || !target) return 1;
    const wchar_t* quoteText = quote == 1 ? L"\"" : quote == 2 ? L"'" : L"";
    if (!value) value = L"";
    if (asAttribute) {
        target->push_back(' ');
        target->append(row->name);
        target->push_back('=');
        target->append(quoteText);
        AppendAttributeValue(target, value, quote);
        target->append(quoteText);
    } else {
        target->append(row->name);
        target->push_back(':');
        target->append(quoteText);
        target->append(value);
        target->append(quoteText);
        target->push_back(';');
    }
    return 0;
}

int WriteHtmlEscapedText(HtmlWriter* w, const wchar_t* text, std::wstring* target) {
    if (!text) return 0;
    wchar_t entity[16];
    for (const wchar_t* s = text; *s; ++s) {
        const uint16_t c = uint16_t(*s);
        if (c >= 128 || c == '<' || c == '>' || c == '&' || c == '"') {
            // A surrogate pair stays together as the one character it is.
            if (c >= 0xD800 && c < 0xDC00 && s[1] >= 0xDC00 && s[1] < 0xE000) {
                if (target) target->append(s, 2);
                else if (WriteHtmlStringN(w, s, 2)) return 1;
                ++s;
                continue;
            }
            WriteHtmlEntity(c, entity, 1);
            if (target) target->append(entity);
            else if (WriteHtmlString(w, entity)) return 1;
        } else if (c < 32 && c != 9 && c != 10 && c != 13) {
            continue;  // control characters have no place in a page
        } else if (target) {
            target->push_back(wchar_t(c));
        } else {
            WriteHtmlChar(w, c);
        }
    }
    return 0;
}

wchar_t* FormatInteger(int64_t value, wchar_t* out, int radix) {
    if (radix < 2 || radix > 36) radix = 10;
    wchar_t digits[24];
    int n = 0;
    const bool negative = value < 0;
    uint64_t v = negative ? uint64_t(-(value + 1)) + 1 : uint64_t(value);
    do {
        const int d = int(v % uint64_t(radix));
        digits[n++] = wchar_t(d < 10 ? '0' + d : 'a' + d - 10);
        v /= uint64_t(radix);
    } while (v && n < 20);
    int o = 0;
    if (negative) out[o++] = '-';
    while (n > 0) out[o++] = digits[--n];
    out[o] = 0;
    return out;
}

wchar_t* FormatHalfPoints(wchar_t* out, int halfPoints) {
    const int64_t magnitude = halfPoints < 0 ? -int64_t(halfPoints) : halfPoints;
    wchar_t whole[24];
    FormatInteger(magnitude / 2, whole, 10);
    std::swprintf(out, 32, L"%ls%ls.%lspt", halfPoints < 0 ? L"-" : L"", whole, (magnitude & 1) ? L"5" : L"0");
    return out;
}

wchar_t* FormatHtmlPoints(wchar_t* out, int length) { return FormatHalfPoints(out, MulDivRound(length, 144, 1200)); }

int HtmlPixelsX(const HtmlWriter* w, int length) { return MulDivRound(length, w->dpiX, 1200); }
int HtmlPixelsY(const HtmlWriter* w, int length) { return MulDivRound(length, w->dpiY, 1200); }

std::wstring HtmlCssSafe(const wchar_t* text) {
    std::wstring out;
    for (const wchar_t* s = text; s && *s; ++s)
        if (!std::wcschr(L"<>\"'\\;{}", *s) && *s >= 32) out.push_back(*s);
    return out;
}
