// What stands before the text of an RTF file: the header words, the font
// table (one entry per character set an installed face supports), the
// colour table, the stylesheet, the list tables, the revision authors, the
// information group and the document settings with the first page's size.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/code_pages.h"
#include "base/string_functions.h"
#include "base/time_values.h"
#include "docmodel/document.h"
#include "docstruct/note.h"
#include "docmodel/font_table.h"
#include "docmodel/section.h"
#include "docmodel/styles.h"
#include "graphics/colours.h"
#include "rtf/writer/rtf_writer.h"
#include "services/language_file.h"

using namespace rtfkw;

namespace {

// Checked after an entry is written, so a line may run past this column before it is broken; the
// colour table leaves room ahead instead.
constexpr int kLineLimit = 220;
constexpr uint32_t kStyleNamePairs = LIST_ID(15000);
constexpr uint32_t kForeignRtfFlag = 0x4000;  // set by the RTF reader for files of other programs

// `family` is the low three bits of a font's flags. Values without a case here (1, 6 and 7) fall
// to the roman family.
int FamilyWord(int family) {
    switch (family) {
    case 0: return kFnil;
    case 2: return kFswiss;
    case 3: return kFmodern;
    case 4: return kFscript;
    case 5: return kFdecor;
    default: return kFroman;
    }
}

// The entry's number must equal the position at which AddRtfFontEntry stores the same font,
// because FindRtfFontEntry later hands out that position as the font number. Callers therefore
// take `fontCount` before adding the entry.
int WriteFontEntry(RtfWriter* w, int number, int family, int charset, const wchar_t* name) {
    if (OpenRtfGroup(w) || WriteRtfWordValue(w, kF, number) || WriteRtfWord(w, FamilyWord(family))) return 1;
    if (WriteRtfWordValue(w, kFcharset, charset) || WriteRtfText(w, name) || WriteRtfByte(w, ';')) return 1;
    if (w->column > kLineLimit) WriteRtfByte(w, 10);
    return CloseRtfGroup(w);
}

// Carries the state of one document font through the system's enumeration. `failed` is set by the
// callback, which can otherwise only stop the enumeration.
struct FontEnumContext {
    RtfWriter* writer;
    int documentFont;
    int family;
    const wchar_t* face;
    int failed;
};

// Called by the system for the styles and character sets of one face. Returning 1 continues the
// enumeration and 0 stops it, so an unsuitable character set returns 1 and a failed write returns
// 0.
int CALLBACK WriteRtfFontForCharset(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
    auto* c = reinterpret_cast<FontEnumContext*>(param);
    RtfWriter* w = c->writer;
    const int charset = font->lfCharSet;
    int notFound = 0;
    // Regular, bold and italic variants report the same character set again; this lookup lets the
    // first one through. The returned position is of no use here, since 0 also stands for a
    // missing entry.
    FindRtfFontEntry(w, c->documentFont, charset, 0, &notFound);
    if (!notFound) return 1;
    const wchar_t* script = CharsetToScriptName(charset);
    if (script && CompareWideStrings(script, L"ANSI", 1) == 0) script = nullptr;
    wchar_t name[64];
    // A script name is put behind the face, so face "Arial" with script "Greek" becomes "Arial
    // Greek". ANSI and symbol sets keep the bare face name, and a set with neither gets no entry.
    if (script && *script) {
        std::swprintf(name, 64, L"%ls %ls", c->face, script);
    } else if (charset == ANSI_CHARSET || charset == SYMBOL_CHARSET) {
        std::swprintf(name, 64, L"%ls", c->face);
    } else {
        return 1;
    }
    // Taken before AddRtfFontEntry raises the count, so that the number in the file is the new
    // entry's position.
    const int number = w->fontCount;
    if (AddRtfFontEntry(w, c->documentFont, charset, name)) {
        c->failed = 1;
        return 0;
    }
    if (WriteFontEntry(w, number, c->family, charset, name)) {
        c->failed = 1;
        return 0;
    }
    return 1;
}

// The style's name as files know it: a localised base name becomes the
// standard one, a name like the numbered pattern keeps its number.
void StandardStyleName(RtfWriter* w, const wchar_t* name, const wchar_t* const* pairs, int pairCount, wchar_t* out,
                       int capacity) {
    // `out` starts as a plain copy, which is the result when neither the pattern nor a pair
    // matches.
    std::swprintf(out, size_t(capacity), L"%ls", name);
    const int length = int(std::wcslen(name));
    int digits = length;
    while (digits > 0 && name[digits - 1] >= L'0' && name[digits - 1] <= L'9') --digits;
    int baseLength = length;
    int number = 0;
    // Splits a trailing number and the spaces before it from the base. "Heading 12" has length 10,
    // digits from 8, so baseLength is 7 and number 12. A name made of digits alone keeps its whole
    // length as base.
    if (digits < length && digits > 0) {
        baseLength = digits;
        while (baseLength > 0 && name[baseLength - 1] == L' ') --baseLength;
        number = std::wcstol(name + digits, nullptr, 10);
    } else if (digits == 0 && length > 0) {
        number = std::wcstol(name, nullptr, 10);
    }
    // The number is put into the pattern, whose first letter is then raised. If that equals the
    // name exactly, the name's first letter is lowered: with a pattern "heading %d", "Heading 1"
    // becomes "heading 1". The length stays the same, so baseLength still fits below.
    if (number != 0 && w->keywordCount > kStylePattern) {
        wchar_t pattern[300];
        std::swprintf(pattern, 300, w->keywords[kStylePattern], number);
        CharUpperBuffW(pattern, 1);
        if (std::wcscmp(pattern, out) == 0) CharLowerBuffW(out, 1);
    }
    // The list alternates local and standard names; a last string without a partner is left out.
    for (int i = 0; i + 1 < pairCount; i += 2) {
        const wchar_t* local = pairs[i];
        // Equal lengths make the comparison below a match of the whole base, so that a local name
        // which is just the beginning of another does not match it.
        if (int(std::wcslen(local)) != baseLength) continue;
        if (CompareWideStringsN(local, out, uint32_t(baseLength), 0) != 0) continue;
        // The tail from `out + baseLength`, such as " 12", is kept behind the standard name. It
        // lies in `out` itself, so the result is built in a separate buffer before `out` is
        // overwritten.
        wchar_t joined[600];
        std::swprintf(joined, 600, L"%ls%ls", pairs[i + 1], out + baseLength);
        std::swprintf(out, size_t(capacity), L"%ls", joined);
        break;
    }
}

// The low byte of `key` is a virtual key code; 0x100 is Shift, 0x200 Ctrl and 0x400 Alt. 0x341 is
// thus Ctrl+Shift+A. Paragraph styles ask for the star, while character styles do not, as their
// own group already begins with one.
int WriteShortcutGroup(RtfWriter* w, uint16_t key, bool star) {
    const int code = key & 0xFF;
    const bool letter = code >= 'A' && code <= 'Z';
    const bool digit = code >= '0' && code <= '9';
    // The codes of F1 to F10: 0x70 is 112, and 112 - 111 gives 1. A key outside the three ranges
    // writes nothing and counts as success, so the style is still written.
    const bool function = code >= 0x70 && code <= 0x79;
    if (code == 0 || !(letter || digit || function)) return 0;
    if (OpenRtfGroup(w)) return 1;
    if (star && WriteRtfWord(w, kStar)) return 1;
    if (WriteRtfWord(w, kKeycode)) return 1;
    if ((key & 0x400) && WriteRtfWord(w, kAlt)) return 1;
    if ((key & 0x200) && WriteRtfWord(w, kCtrl)) return 1;
    if ((key & 0x100) && WriteRtfWord(w, kShift)) return 1;
    wchar_t text[8];
    if (function)
        std::swprintf(text, 8, L"F%d", code - 111);
    else
        std::swprintf(text, 8, L"%lc", wchar_t(code));
    if (WriteRtfText(w, text)) return 1;
    return CloseRtfGroup(w);
}

// Info texts: line ends as the escapes of their codes, RTF's special
// characters behind a backslash.
int WriteInfoText(RtfWriter* w, const wchar_t* text) {
    for (int i = 0; text && text[i]; ++i) {
        const wchar_t c = text[i];
        // The first character may follow a control word directly and needs a delimiter, or a
        // letter or digit would be read as part of that word.
        const int delimiter = i == 0;
        if (c == 10 || c == 13) {
            if (delimiter) WriteRtfDelimiter(w);
            WriteRtfHexByte(w, c);
        } else if (c == L'\\' || c == L'{' || c == L'}') {
            // The delimiter belongs before the backslash; the escaped character has to follow the
            // backslash at once.
            if (WriteRtfChar(w, L'\\', delimiter) || WriteRtfChar(w, c, 0)) return 1;
        } else if (WriteRtfChar(w, c, delimiter)) {
            return 1;
        }
    }
    // The line-end branch does not look at its calls' results, so the writer's failure flag is
    // returned rather than 0.
    return w->writeFailed;
}

// A null or empty text still gives a group, holding just its word.
int WriteInfoItem(RtfWriter* w, int word, const wchar_t* text) {
    if (OpenRtfGroup(w) || WriteRtfWord(w, word) || WriteInfoText(w, text)) return 1;
    return CloseRtfGroup(w);
}

// Time 0 means that none is set, and the item is left out altogether.
int WriteTimeItem(RtfWriter* w, int word, int32_t time) {
    if (time == 0) return 0;
    if (OpenRtfGroup(w) || WriteRtfWord(w, word) || WriteRtfTimeWords(w, time)) return 1;
    return CloseRtfGroup(w);
}

}  // namespace

// Appends an entry whose position becomes its font number. Growing by 20 may move the array, so
// references into `w->fonts` do not survive this call. When memory runs out the old array and
// count stay as they were.
int AddRtfFontEntry(RtfWriter* w, int documentFont, int charset, const wchar_t* name) {
    if (w->fontCount == w->fontCapacity) {
        auto* grown = static_cast<RtfFontEntry*>(std::realloc(w->fonts, sizeof(RtfFontEntry) * size_t(w->fontCapacity + 20)));
        if (!grown) return 1;
        w->fonts = grown;
        w->fontCapacity += 20;
    }
    RtfFontEntry& e = w->fonts[w->fontCount++];
    e.documentFont = documentFont;
    e.charset = charset;
    std::swprintf(e.name, 64, L"%ls", name ? name : L"");
    return 0;
}

// Returns the entry's position, or 0 when there is none, which is also the number declared as the
// default font. A caller that must tell a miss from the first entry passes `notFound`.
int FindRtfFontEntry(RtfWriter* w, int documentFont, int charset, int matchName, int* notFound) {
    const Document* doc = w->document;
    const wchar_t* face = documentFont >= 0 && documentFont < doc->fonts.count ? doc->fonts.items[documentFont].name : nullptr;
    for (int i = 0; i < w->fontCount; ++i) {
        const RtfFontEntry& e = w->fonts[i];
        const bool same = e.documentFont == documentFont && e.charset == charset;
        // A name match ignores the character set. The first hit in table order wins, so an entry
        // of the same face can be returned before an exact match further down.
        const bool named = matchName && face && CompareWideStrings(e.name, face, 0) == 0;
        if (same || named) {
            if (notFound) *notFound = 0;
            return i;
        }
    }
    if (notFound) *notFound = 1;
    return 0;
}

int RtfColourCount(RtfWriter*) { return GetBuiltInColourCount() + CurrentDocumentColourCount(); }

int RtfColourNumber(RtfWriter*, int colourIndex) {
    // Number 0 is the empty entry at the head of the colour table, so file position 0 has number
    // 1.
    return ColourIndexToFile(uint16_t(colourIndex)) + 1;
}

int RtfColourWordNumber(RtfWriter* w, int colourIndex) {
    // The value -32768 stands for the automatic colour, written as number 0. The count leaves out
    // the empty entry, so with 19 colours the numbers 1 to 19 are valid and 20 falls back to 1.
    int number = colourIndex == int16_t(0x8000) ? 0 : RtfColourNumber(w, colourIndex);
    if (number > RtfColourCount(w)) number = 1;
    return number;
}

int WriteRtfFontTable(RtfWriter* w) {
    Document* doc = w->document;
    if (OpenRtfGroup(w) || WriteRtfWord(w, kFonttbl)) return 1;
    w->delimited = 1;
    // Both symbol fonts are requested before the loop, so that they take part in the table like
    // the document's other fonts.
    FindOrAddFont(doc, L"Wingdings");
    FindOrAddFont(doc, L"Symbol");
    HDC screen = GetDC(nullptr);
    if (!screen) return 1;
    int failed = 0;
    for (int i = 0; i < doc->fonts.count && !failed; ++i) {
        const FontEntry& font = doc->fonts.items[i];
        if (font.flags & kFontEntryFree) continue;
        const int family = font.flags & 7;
        uint8_t installedCharset = 0;
        // A face that is not installed cannot be enumerated; it keeps the name and character set
        // stored in the document.
        if (!FindInstalledFont(font.name, &installedCharset)) {
            const int number = w->fontCount;
            failed = WriteFontEntry(w, number, family, font.charset, font.name) ||
                     AddRtfFontEntry(w, i, font.charset, font.name);
            continue;
        }
        LOGFONTW query;
        std::memset(&query, 0, sizeof query);
        std::swprintf(query.lfFaceName, LF_FACESIZE, L"%ls", font.name);
        // DEFAULT_CHARSET with a face name makes the system list that face in its supported
        // character sets. The cleared structure also gives the zero pitch and family that the call
        // requires.
        query.lfCharSet = DEFAULT_CHARSET;
        FontEnumContext context = {w, i, family, font.name, 0};
        const int before = w->fontCount;
        const int result = EnumFontFamiliesExW(screen, &query, WriteRtfFontForCharset, reinterpret_cast<LPARAM>(&context), 0);
        // The call returns the callback's last value, so 0 means that the callback stopped it.
        if (result == 0 || context.failed) failed = 1;
        // A face the system lists under another name gets the entry it is
        // stored with, so that its text keeps a font.
        if (!failed && w->fontCount == before) {
            int notFound = 0;
            // Matching by name is enough here: if another document font already gave this face an
            // entry, no second one is written.
            FindRtfFontEntry(w, i, font.charset, 1, &notFound);
            if (notFound)
                failed = WriteFontEntry(w, w->fontCount, family, font.charset, font.name) ||
                         AddRtfFontEntry(w, i, font.charset, font.name);
        }
    }
    // Failures inside the loop are collected in `failed` instead of returned, so that the device
    // context is released on those paths too.
    ReleaseDC(nullptr, screen);
    if (failed) return 1;
    return CloseRtfGroup(w);
}

int WriteRtfColourTable(RtfWriter* w) {
    // The lone semicolon is entry 0, the automatic colour, which has no red, green or blue value.
    if (OpenRtfGroup(w) || WriteRtfWord(w, kColortbl) || WriteRtfChar(w, L';', 1)) return 1;
    const int n = RtfColourCount(w);
    for (int i = 0; i < n; ++i) {
        // Entry i + 1 holds file position i: a built-in colour, then the
        // document's own (index 0 is a built-in colour here, not "none").
        const int builtIn = GetBuiltInColourCount();
        // The document's own colours have indices from 512. With 16 built-in colours, position 15
        // is index 15, position 16 is index 512 and position 17 is index 513.
        const COLORREF rgb = GetColourRGB(uint16_t(i < builtIn ? i : 512 + i - builtIn));
        if (WriteRtfWordValue(w, kRed, GetRValue(rgb)) || WriteRtfWordValue(w, kGreen, GetGValue(rgb)) ||
            WriteRtfWordValue(w, kBlue, GetBValue(rgb)) || WriteRtfChar(w, L';', 1))
            return 1;
        // Breaks before the limit: the longest entry, \red255\green255\blue255; has 25 characters
        // and fits in the 30 kept free.
        if (w->column + 30 > kLineLimit) WriteRtfByte(w, 10);
    }
    w->delimited = 1;
    return CloseRtfGroup(w);
}

int WriteRtfStylesheet(RtfWriter* w) {
    Document* doc = w->document;
    if (OpenRtfGroup(w) || WriteRtfWord(w, kStylesheet)) return 1;
    int pairCount = 0;
    void* pairBlock = LoadLanguageStringList(kStyleNamePairs, &pairCount);
    const auto* pairs = static_cast<const wchar_t* const*>(pairBlock);
    // Without the list of pairs the names go out untranslated, and the stylesheet is still
    // written.
    if (!pairs) pairCount = 0;
    int failed = 0;
    wchar_t name[kStyleNameLength + 300];
    const int paraStyles = doc->paraStyles.count;
    // Paragraph style i is number i + 1. Free slots are skipped but keep their number, so
    // references by index stay right.
    for (int i = 0; i < paraStyles && !failed; ++i) {
        const ParagraphStyle& s = doc->paraStyles.items[i];
        if (s.flags & kStyleFree) continue;
        failed = OpenRtfGroup(w) || WriteRtfWordValue(w, kS, i + 1) || WriteShortcutGroup(w, s.shortcutKey, true) ||
                 WriteRtfParaFormat(w, s.paraFormat, nullptr, 1);
        // A style that names itself as its base has none, as does one with a negative base.
        if (!failed && s.baseStyle != i && s.baseStyle >= 0) failed = WriteRtfWordValue(w, kSbasedon, s.baseStyle + 1);
        if (!failed && s.nextStyle >= 0) failed = WriteRtfWordValue(w, kSnext, s.nextStyle + 1);
        if (!failed) {
            StandardStyleName(w, s.name, pairs, pairCount, name, int(sizeof name / sizeof name[0]));
            failed = WriteRtfText(w, name) || WriteRtfByte(w, ';');
            if (w->column > kLineLimit) WriteRtfByte(w, 10);
        }
        if (!failed) failed = CloseRtfGroup(w);
    }
    for (int i = 0; i < doc->charStyles.count && !failed; ++i) {
        const CharacterStyle& s = doc->charStyles.items[i];
        // Character styles are numbered after the paragraph styles, free slots included: with 10
        // of those, character style 0 is number 11. The base style below is shifted the same way.
        failed = OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWordValue(w, kCs, paraStyles + i + 1) ||
                 WriteShortcutGroup(w, s.shortcutKey, false) || WriteRtfCharFormat(w, s.charFormat, 1);
        if (!failed && s.baseStyle != i && s.baseStyle >= 0)
            failed = WriteRtfWordValue(w, kSbasedon, s.baseStyle + paraStyles + 1);
        if (!failed) {
            StandardStyleName(w, s.name, pairs, pairCount, name, int(sizeof name / sizeof name[0]));
            failed = WriteRtfText(w, name) || WriteRtfByte(w, ';');
            if (w->column > kLineLimit) WriteRtfByte(w, 10);
        }
        if (!failed) failed = CloseRtfGroup(w);
    }
    // Reached after a failure as well, since the loops end through `failed` and do not return.
    FreeLanguageStringList(pairBlock);
    if (failed) return 1;
    return CloseRtfGroup(w);
}

int WriteRtfAuthorTable(RtfWriter* w) {
    Document* doc = w->document;
    if (OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWord(w, kRevtbl)) return 1;
    for (int i = 0; i < doc->authors.count; ++i) {
        const wchar_t* name = doc->authors.items[i];
        if (OpenRtfGroup(w)) return 1;
        // An author without a name still gets a group with its semicolon, because revision marks
        // refer to authors by their position in this table.
        if (name && *name && WriteRtfText(w, name)) return 1;
        if (WriteRtfChar(w, L';', 1) || CloseRtfGroup(w)) return 1;
    }
    return CloseRtfGroup(w);
}

int WriteRtfTimeWords(RtfWriter* w, int32_t time) {
    // A time that cannot be converted writes no words and is not an error.
    const CalendarTime* t = ToLocalTime(&time);
    if (!t) return 0;
    const CalendarTime c = *t;
    // Calendar years count from 1900 and months from 0: year 98 and month 0 are written as 1998
    // and 1.
    if (WriteRtfWordValue(w, kYr, c.year + 1900) || WriteRtfWordValue(w, kMo, c.month + 1) ||
        WriteRtfWordValue(w, kDy, c.day) || WriteRtfWordValue(w, kHr, c.hour) || WriteRtfWordValue(w, kMin, c.minute))
        return 1;
    return WriteRtfWordValue(w, kSec, c.second);
}

int WriteRtfInfoGroup(RtfWriter* w) {
    Document* doc = w->document;
    // A document without a summary block gets no information group, and so no operator or times
    // either.
    if (!doc || !doc->summary) return 0;
    const wchar_t* s = doc->summary;
    if (OpenRtfGroup(w) || WriteRtfWord(w, kInfo)) return 1;
    if (WriteInfoItem(w, kTitle, s + kSummaryTitle) || WriteInfoItem(w, kSubject, s + kSummarySubject) ||
        WriteInfoItem(w, kAuthor, s + kSummaryAuthor) || WriteInfoItem(w, kKeywords, s + kSummaryKeywords) ||
        WriteInfoItem(w, kDoccomm, s + kSummaryComments))
        return 1;
    wchar_t user[600] = L"";
    const wchar_t* first = doc->userFirstNames;
    const wchar_t* last = doc->userLastName;
    if (first && last && *first)
        std::swprintf(user, 600, L"%ls %ls", first, last);
    else if (first)
        std::swprintf(user, 600, L"%ls", first);
    if (WriteInfoItem(w, kOperator, user)) return 1;
    if (WriteTimeItem(w, kCreatim, doc->creationTime) || WriteTimeItem(w, kRevtim, doc->modificationTime) ||
        WriteTimeItem(w, kPrintim, doc->otherTime))
        return 1;
    return CloseRtfGroup(w);
}

int WriteRtfPageSize(RtfWriter* w) {
    Document* doc = w->document;
    // The first section's size and margins stand for the document; without sections nothing is
    // written, which is not an error.
    if (doc->sections.count == 0) return 0;
    const Section& s = doc->sections.items[0];
    if (WriteRtfWordValue(w, kPaperw, TwipsFromUnits(s.pageWidth)) || WriteRtfWordValue(w, kPaperh, TwipsFromUnits(s.pageHeight)))
        return 1;
    if (WriteRtfWordValue(w, kMargl, TwipsFromUnits(s.marginLeft)) || WriteRtfWordValue(w, kMargr, TwipsFromUnits(s.marginRight)))
        return 1;
    return WriteRtfWordValue(w, kMargt, TwipsFromUnits(s.marginTop)) || WriteRtfWordValue(w, kMargb, TwipsFromUnits(s.marginBottom));
}

namespace {

// Where endnotes stand and how they number, for a document that has them.
int WriteRtfEndnoteSettings(RtfWriter* w) {
    const NoteSettings& s = w->document->endnotes;
    // A first number of 0 or less means no endnote settings to write.
    if (s.firstNumber <= 0) return 0;
    static const char* const kFormats[] = {"aftnnar", "aftnnalc", "aftnnauc", "aftnnrlc", "aftnnruc", "aftnnchi"};
    // Formats outside 0 to 5 are written as Arabic numerals; format 2, for example, is "aftnnauc",
    // upper-case letters.
    const char* format = s.numberFormat >= 0 && s.numberFormat <= 5 ? kFormats[s.numberFormat] : kFormats[0];
    return WriteRtfNamedWord(w, s.placement == kNotesAtSectionEnd ? "aendnotes" : "aenddoc", 0, 0) ||
           WriteRtfNamedWord(w, format, 0, 0) || WriteRtfNamedWord(w, "aftnstart", 1, s.firstNumber) ||
           WriteRtfNamedWord(w, s.restart == 2 ? "aftnrestart" : "aftnrstcont", 0, 0);
}

}  // namespace

// Leaves the outermost group open on success, since the document's text belongs inside it.
int WriteRtfPrologue(RtfWriter* w) {
    Document* doc = w->document;
    if (OpenRtfGroup(w)) return 1;
    if (WriteRtfWordValue(w, w->mode == 2 ? kPwd : kRtf, 1) || WriteRtfWord(w, kAnsi) || WriteRtfWordValue(w, kDeff, 0) ||
        WriteRtfWordValue(w, kAnsicpg, w->codePage))
        return 1;
    // Files of this program carry a private marker; an RTF file that came
    // from elsewhere is written without it.
    if (!(doc->compatibilityFlags & kForeignRtfFlag)) {
        if (OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWord(w, kPrivateMarker) || CloseRtfGroup(w)) return 1;
    }
    w->delimited = 1;
    // The font table comes first because writing it also fills `w->fonts`, where FindRtfFontEntry
    // looks up font numbers.
    if (WriteRtfFontTable(w) || WriteRtfColourTable(w) || NumberRtfListStyles(w) || WriteRtfStylesheet(w) ||
        WriteRtfListTable(w) || WriteRtfAuthorTable(w) || WriteRtfInfoGroup(w))
        return 1;
    if (WriteRtfWordValue(w, kDeflang, w->defaultLanguage) || WriteRtfWord(w, kAfterDeflang)) return 1;
    if ((doc->optionsA & 1) && WriteRtfWord(w, kFormProtection)) return 1;
    // One section in use with facing pages is enough to mirror the margins of the whole document.
    // The loop stops there, so that the words are written once.
    for (int i = 0; i < doc->sections.count; ++i) {
        const Section& s = doc->sections.items[i];
        if (!(s.flags & kSectionInUse) || !(s.flags & kSectionFacingPages)) continue;
        w->mirrorMargins = 1;
        if (WriteRtfWord(w, kFacingp) || WriteRtfWord(w, kMargmirror) || WriteRtfWordValue(w, kGutter, 0)) return 1;
        break;
    }
    return WriteRtfPageSize(w) || WriteRtfEndnoteSettings(w);
}
