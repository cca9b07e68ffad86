// The font, colour and style tables of an RTF file: each entry becomes an
// interned record of the document, and a map from the file's number to
// the document's index serves the text that follows.
#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/code_pages.h"
#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/styles.h"
#include "graphics/colours.h"
#include "rtf/reader/rtf_reader.h"
#include "services/language_file.h"

namespace {

// Turns each finished entry of the font, colour and style tables into an index the document uses,
// and keeps that index under the file's own number. Entry text gathers in the reader's text buffer
// from the group's destination start; the font and style readers end it with a 0, extract the
// name, find or add the record and rewind the buffer. Fonts and styles use number maps sorted for
// binary search, while colours use a plain array indexed by entry number. Later lookups go through
// the same maps, with Times New Roman standing in for unknown fonts and 0 for colours out of
// range.
constexpr uint32_t kStyleNamePairs = LIST_ID(15000);

// Low bytes of the entry's text, from the destination start to the first 0.
int EntryBytes(RtfReader* r, char* out, int capacity) {
    // No terminator is written: the count returned is the only length. The bytes are still in the
    // font's own code page, so the caller has to convert them.
    int n = 0;
    for (int i = r->groupState->destinationStart; i < r->textLength && n < capacity; ++i) {
        uint16_t u = r->textBuffer[i];
        if (u == 0) break;
        if (u == 1 && i + 3 < r->textLength) {  // a format instruction
            // A format instruction takes four units: these three and the one the loop itself steps
            // over.
            i += 3;
            continue;
        }
        out[n++] = char(u & 0xFF);
    }
    return n;
}

// Same walk as EntryBytes, but whole 16-bit units are kept. The closing 0 comes on top of
// capacity, so out must have room for capacity + 1.
int EntryText(RtfReader* r, wchar_t* out, int capacity) {
    int n = 0;
    for (int i = r->groupState->destinationStart; i < r->textLength && n < capacity; ++i) {
        uint16_t u = r->textBuffer[i];
        if (u == 0) break;
        if (u == 1 && i + 3 < r->textLength) {
            i += 3;
            continue;
        }
        out[n++] = wchar_t(u);
    }
    out[n] = 0;
    return n;
}

void TrimRight(wchar_t* s) {
    int n = int(std::wcslen(s));
    while (n > 0 && (s[n - 1] == L' ' || s[n - 1] == L'\t')) s[--n] = 0;
}

// count is the number of records allocated, not the number in use. Room starts at 8 and doubles:
// with 8 allocated and 20 needed it becomes 32. On failure the old block and count stay as they
// were and 1 is returned.
int GrowRecords(void** records, int32_t* count, int needed, int size) {
    if (needed <= *count) return 0;
    int capacity = *count ? *count : 8;
    while (capacity < needed) capacity *= 2;
    void* grown = ReallocMem(*records, uint32_t(capacity) * uint32_t(size), 0);
    if (!grown) return 1;
    *records = grown;
    *count = capacity;
    return 0;
}

}  // namespace

// Binary search, so entries must stay sorted by number. A miss returns -1 and gives the place
// where the number belongs: looking for 7 among 2, 5, 9 ends with position 2. An empty map gives
// position 0.
int FindRtfNumberMapEntry(const RtfNumberMap* map, int number, int* position) {
    int lo = 0, hi = map->count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (map->entries[mid].number == number) {
            if (position) *position = mid;
            return map->entries[mid].value;
        }
        if (map->entries[mid].number < number) lo = mid + 1;
        else hi = mid - 1;
    }
    if (position) *position = lo;
    return -1;
}

int SetRtfNumberMapEntry(RtfNumberMap* map, int number, int value, int* position) {
    int at = 0;
    int found = -1;
    if (map->count > 0 && map->entries[map->count - 1].number < number) {
        at = map->count;  // numbers usually rise: append without a search
    } else {
        found = FindRtfNumberMapEntry(map, number, &at);
        // A stored value may itself be -1, which looks like a miss, so the number at the position
        // is compared too. Without that the number would be entered twice.
        if (found >= 0 || (at < map->count && map->entries[at].number == number)) {
            map->entries[at].value = value;
            if (position) *position = at;
            return 0;
        }
    }
    // Capacity runs 64, 128, 256 and so on. The map takes the new pointer only once the allocation
    // has succeeded, so a failure leaves its entries usable.
    if (map->count == map->capacity) {
        int capacity = map->capacity ? map->capacity * 2 : 64;
        auto* grown = static_cast<RtfNumberMapEntry*>(
            ReallocMem(map->entries, uint32_t(capacity) * uint32_t(sizeof(RtfNumberMapEntry)), 0));
        if (!grown) return 1;
        map->entries = grown;
        map->capacity = capacity;
    }
    // Opens a gap to keep the order: adding 7 to 2, 5, 9 moves only the 9. Positions obtained
    // before an insertion may therefore be stale after it.
    if (at < map->count)
        std::memmove(map->entries + at + 1, map->entries + at, size_t(map->count - at) * sizeof(RtfNumberMapEntry));
    // The -1 marks an entry with no style record yet; the style map functions below test for it.
    map->entries[at] = {number, value, -1};
    ++map->count;
    if (position) *position = at;
    return 0;
}

void FreeRtfNumberMap(RtfNumberMap* map) {
    FreeMem(map->entries);
    *map = {};
}

uint16_t RtfColourAt(const RtfReader* r, int number) {
    if (number < 0 || number >= kRtfColourMapSize) return 0;
    return r->colourMap[number];
}

// Gives the document's font for a file number. A number that is absent, or whose index lies
// outside the font table, yields the fallback font.
int GetRtfFontIndex(RtfReader* r, int number) {
    int index = FindRtfNumberMapEntry(&r->fontMap, number, nullptr);
    if (index >= 0 && index < r->document->fonts.count) return index;
    // The field holds the index plus one, so that 0 can mean the fallback has not been looked up
    // yet.
    if (!r->timesFontIndex) r->timesFontIndex = FindOrAddFont(r->document, L"Times New Roman") + 1;
    return r->timesFontIndex - 1;
}

// Runs at the end of one font entry, whose buffered text is the font's name. Returns 1 if the
// buffer or the map cannot grow. A nameless entry is still mapped, to the fallback font.
int ReadRtfFontEntry(RtfReader* r) {
    auto* entry = static_cast<RtfFontEntryRecord*>(RtfDestinationRecord(r->groupState, kDestFontTable));
    if (AppendRtfTextUnit(r, 0)) return 1;
    Document* doc = r->document;
    if (doc->fonts.count >= kRtfMaxDocumentFonts) {
        // A table past the document's room maps its further entries to the
        // fallback font, their names unread.
        const int fallback = GetRtfFontIndex(r, -0x7FFFFFFF);
        if (entry && SetRtfNumberMapEntry(&r->fontMap, entry->number, fallback, nullptr)) return 1;
        if (entry) entry->number = entry->charset = entry->charsetGiven = 0;
        r->textLength = r->groupState->destinationStart;
        r->atParagraphStart = 1;
        return 0;
    }
    char bytes[65];
    int n = EntryBytes(r, bytes, 64);
    int charset = entry ? entry->charset : 0;
    wchar_t name[kFaceNameLength + 40];
    int got = 0;
    if (n > 0) {
        // Charset 2 is the Windows symbol set, so the name is converted as for charset 1, the
        // default. Only the conversion is affected: the entry's charset stays 2.
        uint32_t cp = CodePageForCharsetOrDefault(r, charset == 2 ? 1 : charset);
        got = MultiByteToWide(cp, bytes, n, name, 64);
        if (got <= 0) got = MultiByteToWide(0, bytes, n, name, 64);
    }
    if (got < 0) got = 0;
    if (got > kFaceNameLength + 39) got = kFaceNameLength + 39;
    name[got] = 0;
    TrimRight(name);
    // Cleared when the entry ends up sharing a font whose charset must not be overwritten by its
    // own.
    bool storeCharset = true;
    if (name[0] && doc->fonts.count < kRtfMaxDocumentFonts) {
        // Fonts of one name and different character sets stay apart.
        // Only names the table can hold whole can meet an entry of another
        // character set.
        for (int i = std::wcslen(name) <= size_t(kFaceNameLength) ? FindFontByName(doc, name, -1) : -1; i >= 0;
             i = FindFontByName(doc, name, i)) {
            const FontEntry& f = doc->fonts.items[i];
            // Free slots and fonts of the same charset are no conflict; the walk goes on to the
            // next font of this name.
            if ((f.flags & kFontEntryFree) || f.charset == charset) continue;
            wchar_t* spaceAt = nullptr;
            if (StripCharsetSuffix(&spaceAt, name)) {
                storeCharset = false;
                break;
            }
            // Tells the two fonts apart by script: if the script name is "Greek", "Arial" becomes
            // "Arial Greek". This needs room for the space and the script within the face name
            // length.
            const wchar_t* script = CharsetToScriptName(charset);
            if (script && std::wcslen(name) + 1 + std::wcslen(script) <= size_t(kFaceNameLength)) {
                std::wcscat(name, L" ");
                std::wcscat(name, script);
                // The loop's step then calls FindFontByName from -1, the same start as the first
                // search, since the longer name may have a conflict of its own.
                i = -1;  // walk again, for the longer name
                continue;
            }
            // With no script name, or no room for it, the entry shares the existing font, which
            // keeps its charset.
            storeCharset = false;
            break;
        }
    }
    int index;
    // The number here is one picked to miss the map, so that GetRtfFontIndex returns the fallback.
    if (!name[0]) index = GetRtfFontIndex(r, -0x7FFFFFFF);
    else if (doc->fonts.count >= kRtfMaxDocumentFonts) {
        // A table past the document's room maps its further names to the
        // fallback font.
        index = GetRtfFontIndex(r, -0x7FFFFFFF);
        storeCharset = false;
    } else {
        index = FindOrAddFont(doc, name);
    }
    if (entry && SetRtfNumberMapEntry(&r->fontMap, entry->number, index, nullptr)) return 1;
    // The name test keeps a nameless entry from putting its charset on the fallback font it was
    // mapped to.
    if (storeCharset && index >= 0 && index < doc->fonts.count && name[0]) {
        doc->fonts.items[index].charset = uint8_t(charset);
        if (index < kRtfMaxDocumentFonts) {
            // One bit per font: index 10 is bit 2 of byte 1. It is set only if the file stated
            // charset 0 itself; a charset that is 0 merely by default clears it.
            const uint8_t bit = uint8_t(1u << (index & 7));
            if (charset == 0 && entry && entry->charsetGiven) r->ansiFonts[index >> 3] |= bit;
            else r->ansiFonts[index >> 3] &= uint8_t(~bit);
        }
    }
    if (entry && entry->family && name[0] && index >= 0 && index < doc->fonts.count) {
        FontEntry& font = doc->fonts.items[index];
        // The family fills the low three bits and the other flags stay. A family of 0 never gets
        // here, so it does not erase one already known.
        font.flags = uint8_t((font.flags & ~7) | (entry->family & 7));
    }
    if (entry) {
        // The same record serves the next entry of the table, which would otherwise inherit these
        // values.
        entry->number = 0;
        entry->charset = 0;
        entry->charsetGiven = 0;
        entry->family = 0;
    }
    r->textLength = r->groupState->destinationStart;
    r->atParagraphStart = 1;
    return 0;
}

// Prefers a built-in colour and adds one to the document's table only when none matches exactly.
uint16_t RtfColourIndexOf(uint8_t red, uint8_t green, uint8_t blue) {
    uint8_t rgb[3] = {red, green, blue};
    const uint16_t builtIn = GetBuiltInColourCount();
    int found = -1;
    for (int pass = 0; pass < 2 && found < 0; ++pass) {
        for (uint16_t i = 0; i < builtIn && found < 0; ++i) {
            COLORREF c = GetColourRGB(i);
            if (GetRValue(c) == rgb[0] && GetGValue(c) == rgb[1] && GetBValue(c) == rgb[2]) found = i;
        }
        if (found >= 0 || pass == 1) break;
        // The second pass is for colours made only of 0, 128 and 255, with 127 in place of 128:
        // (128, 0, 0) is tried again as (127, 0, 0). A colour such as (128, 10, 0) skips it and is
        // added unchanged.
        bool standard = true;
        for (uint8_t& v : rgb) standard = standard && (v == 0 || v == 128 || v == 255);
        if (!standard) break;
        for (uint8_t& v : rgb)
            if (v == 128) v = 127;
    }
    if (found >= 0) return uint16_t(found);
    const uint8_t value[4] = {rgb[0], rgb[1], rgb[2], 0};
    return uint16_t(FindOrAddColour(1, value, nullptr) + 1);
}

// Stores the finished colour under its running entry number. Numbers beyond the map are counted
// but not stored, so the entries before them keep their places.
int ReadRtfColorEntry(RtfReader* r) {
    auto* entry = static_cast<RtfColourEntryRecord*>(RtfDestinationRecord(r->groupState, kDestColourTable));
    if (!entry) return 0;
    uint16_t index = 0;
    if (entry->given && entry->entryNumber < kRtfColourMapSize) index = RtfColourIndexOf(entry->red, entry->green, entry->blue);
    if (entry->entryNumber < kRtfColourMapSize) {
        r->colourMap[entry->entryNumber] = index;
        r->colourGiven[entry->entryNumber] = uint8_t(entry->given ? 1 : 0);
        // One more than the highest entry number stored, so empty entries count as well.
        if (entry->entryNumber + 1 > r->colourCount) r->colourCount = entry->entryNumber + 1;
    }
    if (entry->entryNumber < 0xFFFF) ++entry->entryNumber;
    entry->red = entry->green = entry->blue = 0;
    // Each entry says for itself whether it has a colour: an empty entry is
    // the automatic colour, not black.
    entry->given = 0;
    return 0;
}

// Returns the document's index, or -1 for an unknown number. out is written only if the number is
// known and has a record, so callers should set it beforehand.
int RtfParagraphStyleIndex(RtfReader* r, int number, RtfParaStyleRecord* out) {
    int position = 0;
    int index = FindRtfNumberMapEntry(&r->paraStyleMap, number, &position);
    if (index >= 0 && out && r->paraStyleMap.entries[position].record >= 0)
        *out = r->paraStyleRecords[r->paraStyleMap.entries[position].record];
    return index;
}

int RtfCharacterStyleIndex(RtfReader* r, int number, RtfCharStyleRecord* out) {
    int position = 0;
    int index = FindRtfNumberMapEntry(&r->charStyleMap, number, &position);
    if (index >= 0 && out && r->charStyleMap.entries[position].record >= 0)
        *out = r->charStyleRecords[r->charStyleMap.entries[position].record];
    return index;
}

namespace {

int SetParaStyleMapEntry(RtfReader* r, int number, int index, const RtfParaStyleRecord* record) {
    int position = 0;
    if (SetRtfNumberMapEntry(&r->paraStyleMap, number, index, &position)) return 1;
    RtfNumberMapEntry& e = r->paraStyleMap.entries[position];
    // Map entries shift as numbers are inserted, so each refers to its record by index. If 5 comes
    // first it gets record 0; adding 2 puts that entry ahead of it, with record 1. A number
    // defined again reuses its record.
    if (e.record < 0) {
        int used = r->paraStyleMap.count;
        if (GrowRecords(reinterpret_cast<void**>(&r->paraStyleRecords), &r->paraStyleRecordCount, used,
                        sizeof(RtfParaStyleRecord)))
            return 1;
        e.record = used - 1;
    }
    r->paraStyleRecords[e.record] = *record;
    return 0;
}

int SetCharStyleMapEntry(RtfReader* r, int number, int index, const RtfCharStyleRecord* record) {
    int position = 0;
    if (SetRtfNumberMapEntry(&r->charStyleMap, number, index, &position)) return 1;
    RtfNumberMapEntry& e = r->charStyleMap.entries[position];
    if (e.record < 0) {
        int used = r->charStyleMap.count;
        if (GrowRecords(reinterpret_cast<void**>(&r->charStyleRecords), &r->charStyleRecordCount, used,
                        sizeof(RtfCharStyleRecord)))
            return 1;
        e.record = used - 1;
    }
    r->charStyleRecords[e.record] = *record;
    return 0;
}

// Localises the base name of a style through list 15000 (pairs of the
// localised and the standard name).
void LocaliseStyleName(RtfReader* r, wchar_t* name, int baseLength) {
    // The list is loaded once for the stylesheet: tables of many entries
    // would load it for each.
    if (!r->styleNamePairsTried) {
        // Set before loading, so that a list that fails to load is not tried again for each style.
        r->styleNamePairsTried = 1;
        int count = 0;
        r->styleNamePairs = LoadLanguageStringList(kStyleNamePairs, &count);
        r->styleNamePairCount = r->styleNamePairs ? count : 0;
    }
    if (!r->styleNamePairs) return;
    const int count = r->styleNamePairCount;
    auto** items = static_cast<wchar_t**>(r->styleNamePairs);
    for (int i = 0; i + 1 < count; i += 2) {
        const wchar_t* standard = items[i + 1];
        if (!standard[0]) break;
        // Only the base is compared, so its length must match exactly: "heading 3" has a base
        // length of 7 and meets "heading", not a longer name starting the same way.
        if (int(std::wcslen(standard)) != baseLength) continue;
        wchar_t base[kStyleNameLength + 1];
        std::wcsncpy(base, name, size_t(baseLength));
        base[baseLength] = 0;
        if (CompareWideStrings(base, standard, 0) != 0) continue;
        wchar_t rest[kStyleNameLength + 1];
        // Set aside before name is overwritten. With "Titre" paired to "heading", "heading 3"
        // keeps " 3" and becomes "Titre 3". If the result would be too long, the name stays as it
        // was.
        std::wcscpy(rest, name + baseLength);
        size_t localised = std::wcslen(items[i]);
        if (localised + std::wcslen(rest) <= size_t(kStyleNameLength)) {
            std::wcscpy(name, items[i]);
            std::wcscat(name, rest);
        }
        break;
    }
}

// The entry's fields go for the next one, and its text.
int EndStyleEntry(RtfReader* r, RtfReaderGroupState* g, RtfStyleEntryRecord* entry) {
    entry->number = 0;
    entry->basedOn = 0;
    entry->next = 0;
    entry->keyCode = 0;
    entry->modifiers = 0;
    r->textLength = g->destinationStart;
    return 0;
}

}  // namespace

// Runs at the end of one stylesheet entry: its text is the style's name, and the group's current
// formats are the style's formatting. Returns 1 when the buffer, a map or a style cannot be
// extended.
int ReadRtfStyleEntry(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    auto* entry = static_cast<RtfStyleEntryRecord*>(RtfDestinationRecord(g, kDestStylesheet));
    if (AppendRtfTextUnit(r, 0)) return 1;
    if (!entry) {
        r->textLength = g->destinationStart;
        return 0;
    }
    Document* doc = r->document;
    // An entry without a style number counts as a paragraph style.
    const bool paragraphStyle = entry->paragraphStyle || !entry->numberGiven;
    // Past the document's room further entries are dropped unread.
    if ((paragraphStyle ? doc->paraStyles.count : doc->charStyles.count) >= kRtfMaxDocumentStyles)
        return EndStyleEntry(r, g, entry);
    wchar_t name[kStyleNameLength + 1];
    EntryText(r, name, kStyleNameLength);
    TrimRight(name);
    if (paragraphStyle && std::wcscmp(name, L"Default Paragraph Font") == 0) std::wcscpy(name, L"Normal");

    // A trailing number: "heading 3" has the base "heading" and the number 3.
    int len = int(std::wcslen(name));
    int digitsFrom = len;
    while (digitsFrom > 0 && name[digitsFrom - 1] >= L'0' && name[digitsFrom - 1] <= L'9') --digitsFrom;
    int number = 0;
    int baseLength = len;
    if (digitsFrom < len) {
        // The bound stops the sum after six significant digits, so a long run of digits cannot
        // overflow it.
        for (int i = digitsFrom; i < len && number < 100000; ++i) number = number * 10 + (name[i] - L'0');
        // A name of digits alone, such as "2024", keeps its full length as base, though number is
        // still set.
        if (digitsFrom > 0) {
            baseLength = digitsFrom;
            while (baseLength > 0 && name[baseLength - 1] == L' ') --baseLength;
        }
    }
    LocaliseStyleName(r, name, baseLength);
    // Must follow the localising, because the pattern is compared with the name in its final form.
    if (number != 0 && r->fullWordCount > kRtfStylePatternEntry) {
        wchar_t pattern[kStyleNameLength + 16];
        _snwprintf(pattern, kStyleNameLength + 15, r->controlWords[kRtfStylePatternEntry], number);
        // _snwprintf writes no terminator when the text fills the buffer.
        pattern[kStyleNameLength + 15] = 0;
        if (CompareWideStrings(pattern, name, 0) == 0) {
            CharUpperBuffW(name, 1);
            // Levels 0 and 255 count as unset here; a level the entry gave itself is kept.
            if (g->paraFormat.outlineLevel == 0 || g->paraFormat.outlineLevel == 255)
                g->paraFormat.outlineLevel = uint8_t(number);
        }
    }
    // Shortcut: a plain letter or digit needs Ctrl; Alt gives none.
    uint16_t shortcut = 0;
    if (entry->keyCode > 0) {
        const int key = entry->keyCode;
        const bool plainKey = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
        // Modifier 0x200 is Ctrl and 0x400 is Alt. Ctrl with A gives 0x241; A alone gives 0; a
        // function key needs no modifier.
        if (!(plainKey && !(entry->modifiers & 0x200)) && !(entry->modifiers & 0x400))
            shortcut = uint16_t(entry->modifiers | key);
    }
    if (std::wcscmp(name, L"---") == 0) {
        r->textLength = g->destinationStart;
        return 0;
    }
    const int styleCount = paragraphStyle ? doc->paraStyles.count : doc->charStyles.count;
    if (styleCount >= kRtfMaxDocumentStyles) {
        // Localised names can meet the room too.
    } else if (paragraphStyle) {
        ParagraphStyle style = {};
        std::wcsncpy(style.name, name, kStyleNameLength);
        style.shortcutKey = shortcut;
        // The style is added first with only its name and shortcut, because its paragraph format
        // has to carry the style's index. The format is committed next, and the completed style is
        // then passed in again.
        int index = AddParagraphStyle(doc, &style);
        if (index < 0) return 1;
        g->paraFormat.paraStyle = int16_t(index);
        // The based-on and next styles are kept as the file's numbers, which may belong to entries
        // not read yet. The style itself points to itself for both.
        RtfParaStyleRecord record = {g->paraFormat, entry->basedOn, entry->next, g->widowControlGiven};
        int pf = CommitRtfParagraphFormat(r, 1, nullptr);
        if (SetParaStyleMapEntry(r, entry->number, index, &record)) return 1;
        int self = RtfParagraphStyleIndex(r, entry->number, nullptr);
        if (self < 0) self = 0;
        style = doc->paraStyles.items[index];
        style.paraFormat = int16_t(pf < 0 ? 0 : pf);
        style.baseStyle = int16_t(self);
        style.nextStyle = int16_t(self);
        style.flags |= 0x4000;
        AddParagraphStyle(doc, &style);
        r->atParagraphStart = 1;
    } else {
        CharacterStyle style = {};
        std::wcsncpy(style.name, name, kStyleNameLength);
        style.shortcutKey = shortcut;
        int index = FindOrAddCharStyle(doc, &style);
        if (index < 0) return 1;
        RtfCharStyleRecord record = {g->charFormat, entry->basedOn};
        // The defaults go into this copy only. The record above keeps negative fonts, so it still
        // shows which ones the entry left unset.
        CharFormat f = g->charFormat;
        f.charStyle = int16_t(index);
        if (f.westernFont < 0) f.westernFont = int16_t(MappedDefaultFont(r));
        if (f.asianFont < 0) f.asianFont = int16_t(MappedDefaultFont(r));
        if (f.complexFont < 0) f.complexFont = int16_t(MappedDefaultFont(r));
        int cf = FindOrAddCharFormat(doc, &f, -1);
        if (SetCharStyleMapEntry(r, entry->number, index, &record)) return 1;
        int self = RtfCharacterStyleIndex(r, entry->number, nullptr);
        // Read back from the table, so the fields set below are added to the style as stored
        // there.
        style = doc->charStyles.items[index];
        style.charFormat = int16_t(cf < 0 ? 0 : cf);
        style.baseStyle = int16_t(self < 0 ? 0 : self);
        style.flags |= 0x1000;
        doc->charStyles.items[index] = style;
    }
    return EndStyleEntry(r, g, entry);
}
