/*
 * Turns typed page text into a PageRange list and back. The parser switches between two states: a
 * number either starts a new node or, after a hyphen, closes the node before it.
 */
#include "printing/print_page_ranges.h"

#include <cstdio>
#include <cwchar>

#include "base/memory.h"
#include "printing/print_document.h"

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

void ParsePageRanges(PrintSettings* s, const wchar_t* text) {
    FreePageRanges(s);
    if (!text) return;
    wchar_t buffer[257];
    wcsncpy(buffer, text, 256);
    buffer[256] = 0;
    PageRange** tail = &s->pageList;
    PageRange* node = nullptr;
    bool expectFirst = true;
    const wchar_t* c = buffer;
    while (*c) {
        const wchar_t* start = c;
        while (*c && !IsDigit(*c)) ++c;
        if (!*c) break;
        bool negative = expectFirst && c > start && c[-1] == L'-';
        long value = 0;
        while (IsDigit(*c)) {
            // Further digits are dropped once value reaches 100000, so 1234567 reads as 123456 and
            // cannot overflow.
            if (value < 100000) value = value * 10 + (*c - L'0');
            ++c;
        }
        if (negative) value = -value;
        if (expectFirst) {
            node = static_cast<PageRange*>(AllocMem(sizeof(PageRange)));
            if (!node) return;
            node->first = value < 0 ? 1 : int32_t(value);
            node->last = value < 0 ? int32_t(-value) : int32_t(value);
            node->next = nullptr;
            *tail = node;
            tail = &node->next;
            while (*c && *c < 32) ++c;
            if (*c == L'-') {
                // An open end until a second number replaces it, so the caller must have set
                // lastPage before parsing.
                node->last = s->lastPage;
                ++c;
                expectFirst = false;
            }
        } else {
            node->last = int32_t(value) < node->first ? node->first : int32_t(value);
            expectFirst = true;
        }
    }
}

void FormatPageRanges(const PrintSettings* s, wchar_t* out, int size) {
    if (size <= 0) return;
    out[0] = 0;
    int used = 0;
    for (const PageRange* r = s->pageList; r; r = r->next) {
        wchar_t part[32];
        if (r->first == r->last)
            swprintf(part, 32, L"%d, ", r->first);
        else
            swprintf(part, 32, L"%d-%d, ", r->first, r->last);
        const int n = int(wcslen(part));
        // A part that does not fit whole ends the text, so no number is cut: a size of 6 holds
        // "1-3, " but not the "5, " after it.
        if (used + n >= size) break;
        wcscpy(out + used, part);
        used += n;
    }
}
