// Two small readers of a package's styles: the footnote and endnote
// settings (where notes stand, when their numbers restart, the first
// number and its format), and date and time styles, whose parts become the
// picture that date fields show their value in. Also the readers of the
// package's dates.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/time_values.h"
#include "htmlodf/odf_parse.h"
#include "docstruct/note.h"
#include "htmlodf/odf_vocabulary.h"

namespace {

// Skips whatever stands before the next digit, so "-", "T", ":" and blanks all serve as
// separators. `at` is left just past the number, ready for the next call. When no digit remains it
// returns 0 and leaves `value` as it was, which lets the caller preset defaults.
int ReadNumber(const wchar_t* text, int length, int* at, int* value) {
    while (*at < length && (text[*at] < '0' || text[*at] > '9')) ++*at;
    if (*at >= length) return 0;
    int64_t v = 0;
    while (*at < length && text[*at] >= '0' && text[*at] <= '9') {
        // Digits are taken up only while v is below 100000000, so the result has at most nine
        // digits and fits an int; further digits are passed over but not added.
        if (v < 100000000) v = v * 10 + (text[*at] - '0');
        ++*at;
    }
    *value = int(v);
    return 1;
}

// The digits from `from` up to the next separator or the end.
int FieldAt(const char* text, size_t length, size_t from) {
    // A `from` at or past the end gives 0, so a value without a time reads as midnight.
    int v = 0;
    for (size_t i = from; i < length && text[i] >= '0' && text[i] <= '9' && v < 100000000; ++i) v = v * 10 + (text[i] - '0');
    return v;
}

}  // namespace

void ReadOdfNumbering(const char** attributes, int id) {
    OpenDocumentParse& s = OdfState();
    NoteSettings n;
    std::memset(&n, 0, sizeof n);
    const char* position = FindOdfAttributeValue(attributes, kOdfATextFootnotesPosition);
    // A missing or different value falls to 0, as with the restart below.
    n.placement = uint8_t(OdfValueIs(position, "chapter") ? 1 : OdfValueIs(position, "document") ? 2 : 0);
    const char* restart = FindOdfAttributeValue(attributes, kOdfATextStartNumberingAt);
    n.restart = uint8_t(OdfValueIs(restart, "chapter") ? 2 : OdfValueIs(restart, "page") ? 1 : 0);
    int start = GetOdfIntAttribute(attributes, kOdfATextStartValue, 0);
    if (start < 0) start = 0;
    // The cap leaves room for the 1 added next: 32766 becomes 32767, the largest int16_t. A
    // missing start value gives 0 and so a first number of 1. What is stored is therefore at least
    // 1, and SetOdfDocumentNoteSettings takes 0 to mean that no configuration was read.
    if (start > 32766) start = 32766;
    n.firstNumber = int16_t(start + 1);
    // The number format is matched exactly: "a" and "A" differ.
    const char* format = FindOdfAttributeValue(attributes, kOdfAStyleNumFormat);
    n.numberFormat = 0;
    // Only a value of exactly one character can match; anything else, "1" included, keeps format
    // 0.
    if (format && format[0] && !format[1]) {
        switch (format[0]) {
        case 'a': n.numberFormat = 1; break;
        case 'A': n.numberFormat = 2; break;
        case 'i': n.numberFormat = 3; break;
        case 'I': n.numberFormat = 4; break;
        default: break;
        }
    }
    // Endnotes are told by an element of their own or by the note class of the shared element;
    // everything else sets the footnotes.
    const bool endnotes = id == kOdfETextEndnotesConfiguration ||
                          (id == kOdfETextNotesConfiguration &&
                           OdfValueIs(FindOdfAttributeValue(attributes, kOdfATextNoteClass), "endnote"));
    (endnotes ? s.endnoteSettings : s.footnoteSettings) = n;
}

void ReadOdfFootnoteSeparator(const OdfStyle* layout, const char** attributes) {
    OpenDocumentParse& s = OdfState();
    if (s.footnoteLineRead || !layout || layout->family != kOdfFamilyPageLayout) return;
    s.footnoteLineRead = 1;
    NoteSettings& line = s.footnoteLine;
    // Starting from the document's settings keeps its value wherever an attribute is missing.
    line = s.document->notes;
    auto length = [&](int id, int16_t fallback) {
        const int32_t v = GetOdfLengthAttribute(attributes, id, fallback, nullptr);
        // Negative lengths become 0 and large ones 32767, so the narrowing cannot wrap.
        return int16_t(v < 0 ? 0 : v > 0x7FFF ? 0x7FFF : v);
    };
    line.distances[1] = length(kOdfAStyleDistanceBeforeSep, line.distances[1]);
    line.distances[3] = length(kOdfAStyleDistanceAfterSep, line.distances[3]);
    if (OdfValueIs(FindOdfAttributeValue(attributes, kOdfAStyleLineStyle), "none")) line.separator.type = 0;
    const int16_t width = length(kOdfAStyleWidth, 0);
    if (width > 0) line.separator.width = width;
    if (const char* colour = FindOdfAttributeValue(attributes, kOdfAStyleColor)) {
        const int c = ParseOdfColor(colour);
        if (c >= 0) line.separator.colour = int16_t(c);
    }
    // A line of part of the text's width stands at the side its adjustment
    // names (left unless told).
    const char* share = FindOdfAttributeValue(attributes, kOdfAStyleRelWidth);
    const OdfPageGeometry& g = layout->pageGeometry;
    const int text = g.width - g.marginLeft - g.marginRight;
    const int percent = share ? std::atoi(share) : 100;
    if (text > 0 && percent > 0 && percent < 100) {
        // The part of the text width the line leaves free is shared between its left (0) and right
        // (2) distances. With a text width of 9000 and 25 percent, rest is 6750: a right line gets
        // 6750 and 0, a centred one 3375 and 3375, a left one 0 and 6750.
        const int16_t rest = int16_t(text - text * percent / 100);
        const char* side = FindOdfAttributeValue(attributes, kOdfAStyleAdjustment);
        const bool right = OdfValueIs(side, "right"), centre = OdfValueIs(side, "center");
        line.distances[0] = right ? rest : centre ? int16_t(rest / 2) : 0;
        line.distances[2] = int16_t(rest - line.distances[0]);
    }
}

void SetOdfDocumentNoteSettings() {
    OpenDocumentParse& s = OdfState();
    Document* doc = s.document;
    // The configuration says where notes stand and how they count; the
    // line above them and its distances are the page layout's, else the
    // document's.
    NoteSettings notes = s.footnoteSettings;
    const NoteSettings& line = s.footnoteLineRead ? s.footnoteLine : doc->notes;
    // `line` may refer to doc->notes itself, so its separator and distances must be copied before
    // doc->notes is overwritten below.
    notes.separator = line.separator;
    std::memcpy(notes.distances, line.distances, sizeof notes.distances);
    doc->notes = notes;
    if (s.endnoteCount > 0) {
        // Endnotes follow the document's text on pages of their own.
        NoteSettings endnotes = s.endnoteSettings;
        // Without a configuration of their own they number i, ii, iii.
        if (endnotes.firstNumber <= 0) endnotes.numberFormat = kNoteLowerRoman;
        endnotes.placement = kNotesOnPagesOfTheirOwn;
        SetEndnoteSettings(doc, endnotes);
    }
}

// Called once for each part in document order, each call appending to the picture so far: a long
// year, "-", a long month, "-" and a long day build "yyyy-mm-dd". Months use a small m and minutes
// a capital M, which keeps the two apart.
void ReadOdfDateStyle(OdfStyle* record, int id, int isLong, int isTextual, const wchar_t* text, int length) {
    if (!record || record->family != kOdfFamilyDateStyle) return;
    const wchar_t* code = nullptr;
    switch (id) {
    case kOdfENumberYear: code = isLong ? L"yyyy" : L"yy"; break;
    case kOdfENumberMonth: code = isTextual ? (isLong ? L"mmmm" : L"mmm") : (isLong ? L"mm" : L"m"); break;
    case kOdfENumberDay: code = isLong ? L"dd" : L"d"; break;
    case kOdfENumberDayOfWeek: code = isLong ? L"dddd" : L"ddd"; break;
    case kOdfENumberHours: code = isLong ? L"HH" : L"H"; break;
    case kOdfENumberMinutes: code = isLong ? L"MM" : L"M"; break;
    case kOdfENumberSeconds: code = isLong ? L"SS" : L"S"; break;
    // Literal text leaves `code` null, which selects the copying of `text` below.
    case kOdfENumberText: break;
    default: return;
    }
    wchar_t* out = record->dateFormat;
    size_t at = std::wcslen(out);
    // One unit is kept for the terminator, so a picture holds at most 63 characters and the rest
    // is cut off.
    const size_t room = kOdfDateFormatUnits - 1;
    if (code) {
        for (const wchar_t* c = code; *c && at < room; ++c) out[at++] = *c;
    } else {
        for (int i = 0; i < length && text[i] && at < room; ++i) out[at++] = text[i];
    }
    out[at] = 0;
}

int32_t ParseOdfIsoDate(const wchar_t* text, int length) {
    if (!text || length <= 0) return 0;
    int at = 0;
    while (at < length && text[at] == ' ') ++at;
    // Parts that are absent keep these defaults: "2004-03" becomes midnight on 1 March 2004.
    int parts[6] = {0, 1, 1, 0, 0, 0};
    int n = 0;
    while (n < 6 && ReadNumber(text, length, &at, &parts[n])) ++n;
    if (n == 0) return 0;
    CalendarTime t{};
    // CalendarTime counts years from 1900 and months from 0, so March 2004 is stored as 104 and 2.
    t.year = parts[0] - 1900;
    t.month = parts[1] - 1;
    t.day = parts[2];
    t.hour = parts[3];
    t.minute = parts[4];
    t.second = parts[5];
    t.isDaylightSaving = -1;
    const int32_t value = MakeTime(&t);
    // Results of zero or below are folded into 0, the same answer as for text without digits.
    return value > 0 ? value : 0;
}

int32_t ParseOdfDateTimeValue(const char* text) {
    if (!text) return 0;
    const size_t length = std::strlen(text);
    SYSTEMTIME date{};
    // The offsets fit "2004-03-01T10:20:30" with every field at full width: year at 0, month at 5,
    // day at 8, hour at 11, minute at 14, second at 17. Unlike ParseOdfIsoDate, nothing is
    // searched for, so a leading blank makes the year 0 and the value is refused below.
    date.wYear = WORD(FieldAt(text, length, 0));
    date.wMonth = WORD(FieldAt(text, length, 5));
    date.wDay = WORD(FieldAt(text, length, 8));
    date.wHour = WORD(FieldAt(text, length, 11));
    date.wMinute = WORD(FieldAt(text, length, 14));
    date.wSecond = WORD(FieldAt(text, length, 17));
    date.wMilliseconds = WORD(FieldAt(text, length, 20) % 1000);
    date.wDayOfWeek = 0;
    // A date without month or day is refused here, since its missing fields read as 0.
    if (date.wYear < 1970 || date.wMonth < 1 || date.wMonth > 12 || date.wDay < 1 || date.wDay > 31) return 0;
    return DateToTimeValue(&date);
}
