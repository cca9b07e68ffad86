/*
 * Works out a comment's marking colour and the header line shown with it. The colour starts from
 * the document's fixed comment colour or the author's own and is blended with the page colour on
 * request. The header puts a name or initials and a local date into texts from the language file,
 * choosing the text by which of these the comment has. Results go out through optional pointers,
 * and asking for a document colour or a character format can add an entry to the tables concerned.
 */
#include "docstruct/comment_headers.h"

#include <cwchar>

#include "base/int_math.h"
#include "base/time_values.h"
#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/styles.h"
#include "docstruct/authors.h"
#include "docstruct/comments.h"
#include "docstruct/date_pictures.h"
#include "docstruct/revision_authors.h"
#include "graphics/colours.h"

namespace {

constexpr uint8_t kRgbModel = 1;
constexpr int kHeaderSize = 167;  // ten points in document units
constexpr int kBoldWeight = 7;

void ApplyTint(COLORREF* colour, COLORREF page, int percent) {
    const int channels[3] = {GetRValue(*colour), GetGValue(*colour), GetBValue(*colour)};
    const int base[3] = {GetRValue(page), GetGValue(page), GetBValue(page)};
    int out[3];
    // Moves from the page colour towards the comment's by the given percentage: channel 0 on a
    // page of 255 at 15 % gives 255 - 38 = 217.
    for (int i = 0; i < 3; ++i) out[i] = base[i] + MulDivRound(percent, channels[i] - base[i], 100);
    *colour = RGB(out[0], out[1], out[2]);
}

// "%s" arguments into a format text, in order.
void FillFormat(const wchar_t* format, const wchar_t* const* args, int argCount, wchar_t* out, int capacity) {
    int at = 0, used = 0;
    for (const wchar_t* f = format; *f && at < capacity - 1; ++f) {
        // Once the arguments are used up, a further "%s" is copied as plain text. Argument text is
        // not scanned, so a percent sign in an author's name comes out unchanged.
        if (f[0] == L'%' && f[1] == L's' && used < argCount) {
            for (const wchar_t* a = args[used++]; *a && at < capacity - 1; ++a) out[at++] = *a;
            ++f;
        } else {
            out[at++] = *f;
        }
    }
    out[at] = 0;
}

int HeaderFormat(Document* doc) {
    if (doc->charFormats.count <= 0) return -1;
    int index = doc->charStyles.count > 0 ? doc->charStyles.items[0].charFormat : 0;
    if (index < 0 || index >= doc->charFormats.count) index = 0;
    CharFormat f = doc->charFormats.items[index];
    f.attrFlags = uint16_t((f.attrFlags & ~kCharWeightBits) | kBoldWeight);
    // Stands in for an unset western size, which would otherwise be the divisor below; the other
    // sizes then stay as they are.
    const int old = f.westernSize > 0 ? f.westernSize : kHeaderSize;
    f.westernSize = kHeaderSize;
    // Keeps the proportion between the scripts: with a western size of 200, an Asian size of 240
    // becomes 240 * 167 / 200, rounded to 200.
    if (f.asianSize > 0) f.asianSize = int16_t(MulDivRound(f.asianSize, kHeaderSize, old));
    if (f.complexSize > 0) f.complexSize = int16_t(MulDivRound(f.complexSize, kHeaderSize, old));
    return FindOrAddCharFormat(doc, &f, index);
}

}  // namespace

int GetCommentColour(Document* doc, const Comment* comment, int emphasis, int addToDocument, COLORREF* rgb,
                     Shading* shading) {
    const int index = doc->commentColourFixed >= 0 ? doc->commentColourFixed
                                                   : GetAuthorColour(doc, comment ? comment->author : 0);
    COLORREF colour = GetColourRGB(uint16_t(index));
    // Also set when the colour stays untinted (emphasis below 0), because the shading below
    // carries the percentage in each case.
    const int percent = emphasis > 0 ? 30 : 15;
    if (emphasis >= 0) {
        // The field holds a colour index plus one, so 3 means index 2, and 0 falls back to index
        // 7.
        const int page = doc->textColour > 0 ? doc->textColour - 1 : 7;
        ApplyTint(&colour, GetColourRGB(uint16_t(page)), percent);
    }
    if (shading) {
        shading->kept = 0;
        shading->pattern = 1;
        shading->percent = uint8_t(percent);
        shading->percent2 = 100;
        // The untinted index goes in here, next to the percentage, while `rgb` receives the
        // blended colour.
        shading->colour1 = int16_t(index);
        shading->colour2 = 7;
    }
    if (rgb) *rgb = colour;
    if (!addToDocument) return 0;
    const uint8_t value[4] = {GetRValue(colour), GetGValue(colour), GetBValue(colour), 0};
    const int added = FindOrAddColour(kRgbModel, value, nullptr);
    // Shifted by one so that 0 can stand for no colour.
    return added < 0 ? 0 : added + 1;
}

int FormatCommentHeader(Document* doc, const Comment* comment, wchar_t* text, int capacity, int* charFormat,
                        int withName) {
    wchar_t date[96] = L"";
    if (comment->time != 0) {
        const CalendarTime* t = ToLocalTime(&comment->time);
        // The month counts from 0 in the calendar time and from 1 in the picture date.
        const PictureDate d{t->month + 1, t->day, t->year, t->weekDay};
        const PictureTime clock{t->hour, t->minute, t->second};
        // The date may use 64 of the 96 units, which leaves room for a time such as ", 09:05"
        // behind it.
        DateFormatToText(L"autodate_short", date, 64, d, clock, 0, 0);
        if (withName) {
            const size_t used = wcslen(date);
            swprintf(date + used, 96 - used, L", %2.2u:%2.2u", unsigned(t->hour), unsigned(t->minute));
        }
    }
    wchar_t name[kCommentInitialsUnits + 1] = L"";
    const wchar_t* who = name;
    if (withName) {
        const wchar_t* author = GetAuthorName(doc, comment->author);
        who = author ? author : L"";
    } else {
        // The initials are copied at their full fixed width; the extra zeroed unit of the buffer
        // ends them.
        wmemcpy(name, comment->initials, kCommentInitialsUnits);
    }
    wchar_t format[128] = L"";
    wchar_t line[256];
    if (comment->time != 0) {
        GetLanguageString(who[0] ? kTextCommentHeaderNameDate : kTextCommentHeaderOne, format, 128);
        const wchar_t* both[2] = {who, date};
        const wchar_t* one[1] = {date};
        FillFormat(format, who[0] ? both : one, who[0] ? 2 : 1, line, 256);
    } else if (who[0]) {
        GetLanguageString(kTextCommentHeaderOne, format, 128);
        const wchar_t* one[1] = {who};
        FillFormat(format, one, 1, line, 256);
    } else {
        wchar_t word[96] = L"";
        GetLanguageString(kTextCommentNoName, word, 96);
        swprintf(line, 256, L"%ls:", word);
    }
    if (text && capacity > 0) {
        wcsncpy(text, line, size_t(capacity) - 1);
        // wcsncpy writes no terminator when it cuts the text.
        text[capacity - 1] = 0;
    }
    if (charFormat) *charFormat = HeaderFormat(doc);
    // This is the length of the whole line, so it can exceed what fitted into `text`.
    return int(wcslen(line));
}
