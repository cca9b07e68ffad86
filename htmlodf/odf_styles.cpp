// The OpenDocument import's style table: one record for every style-like
// element of the style parts (styles, page layouts, master pages, font
// declarations, gradients, fill images), found again by family and name,
// and the colour parser that every reader shares.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <cwchar>
#include <cwctype>
#include <new>
#include <string>
#include <unordered_map>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/list_style.h"
#include "docmodel/styles.h"
#include "graphics/colours.h"
#include "drawing/objects/drawing_page.h"
#include "htmlodf/odf_parse.h"
#include "htmlodf/odf_vocabulary.h"

namespace {

// The smallest step of growth. The capacity goes 0, 16, 32, 48, 72: from 48 on, half the size is
// the larger step.
constexpr int kStyleGrowth = 16;
OpenDocumentParse gState;

// The styles read so far by family and case-folded name: the first record
// of each (what a lookup answers) and the record of each name, family,
// reserved word and default mark (what a new record of the same replaces).
// A package may hold tens of thousands of styles, each looked up as it is
// read.
struct StyleIndex {
    // Both maps hold positions, not pointers, because the table may move when it grows.
    std::unordered_map<std::wstring, int> first;
    std::unordered_map<std::wstring, int> exact;
};
StyleIndex gStyleIndex;

// The family number leads the key, so the same name in two families stays two entries. The name is
// appended as it is and must not be null.
std::wstring StyleKey(int family, const wchar_t* name) {
    std::wstring key = std::to_wstring(family) + L"|" + name;
    CharLowerBuffW(key.data(), DWORD(key.size()));
    return key;
}

// Room for one more record; false without memory.
bool ReserveStyle(OpenDocumentParse& s) {
    // Growing may move the table, so an OdfStyle pointer taken earlier must not be used after this
    // call; positions stay good.
    if (s.styleCount < s.styleCapacity) return true;
    // The table grows by half its size: a package with tens of thousands of
    // styles is not copied once for every few of them.
    const int capacity = s.styleCapacity + std::max(kStyleGrowth, s.styleCapacity / 2);
    // The product is taken in 64 bits so that it cannot wrap before the comparison; above 1 GiB
    // the growth is refused.
    if (uint64_t(capacity) * sizeof(OdfStyle) > (1u << 30)) return false;
    auto* grown = static_cast<OdfStyle*>(ReallocMem(s.styles, uint32_t(capacity) * sizeof(OdfStyle), 0));
    if (!grown) return false;
    // Pointer and capacity change only after success, so a failed growth leaves the table usable
    // as it was.
    s.styles = grown;
    s.styleCapacity = capacity;
    return true;
}

// A master page record owns its four stories and its drawing page. The pointers are cleared after
// deletion, so a second call on the same record does nothing.
void FreeMasterStories(OdfStyle* record) {
    if (record->family != kOdfFamilyMasterPage) return;
    for (Story** story : {&record->header, &record->headerLeft, &record->footer, &record->footerLeft}) {
        if (*story) DeleteStory(*story);
        *story = nullptr;
    }
    if (record->drawingPage) DeleteDrawingPage(record->drawingPage);
    record->drawingPage = nullptr;
}

// The document style made from the file's style of that name; style 0 when
// none.
int FindModelStyleOr0(const wchar_t* name, int family) {
    // A negative answer becomes 0, so the callers can compare the result with a style count and
    // use it as an index.
    const int i = FindOdfModelStyle(name, family);
    return i >= 0 ? i : 0;
}

// A missing family counts as a paragraph style, while an unknown word gives kOdfFamilyOther.
int FamilyFromName(const char* value) {
    if (!value || OdfValueIs(value, "paragraph")) return kOdfFamilyParagraph;
    if (OdfValueIs(value, "text")) return kOdfFamilyText;
    if (OdfValueIs(value, "section")) return kOdfFamilySection;
    if (OdfValueIs(value, "table")) return kOdfFamilyTable;
    if (OdfValueIs(value, "table-column")) return kOdfFamilyTableColumn;
    if (OdfValueIs(value, "table-cell")) return kOdfFamilyTableCell;
    if (OdfValueIs(value, "table-row")) return kOdfFamilyTableRow;
    if (OdfValueIs(value, "graphics") || OdfValueIs(value, "graphic")) return kOdfFamilyGraphics;
    return kOdfFamilyOther;
}

void ReadFontFamily(const char** attributes, OdfStyle* record) {
    wchar_t text[256];
    // The second attribute is read only when the first is absent. With neither, the font family
    // stays empty from the clearing of the record.
    if (!GetOdfStringAttribute(attributes, kOdfAFoFontFamily, L"", text, 256) &&
        !GetOdfStringAttribute(attributes, kOdfASvgFontFamily, L"", text, 256))
        return;
    FirstOdfFontFamily(text);
    std::wcsncpy(record->fontFamily, text, kOdfFontFamilyUnits - 1);
    // wcsncpy writes no terminator when the name fills the space, so the last unit is set by hand.
    record->fontFamily[kOdfFontFamilyUnits - 1] = 0;
}

}  // namespace

void FirstOdfFontFamily(wchar_t* text) {
    // A family list ("'Courier New', monospace", "Arial;serif"): the first
    // family names the face, without its quotes and surrounding blanks.
    wchar_t* start = text;
    while (*start == L' ' || *start == L'\t') ++start;
    // A quote counts only when its partner follows. Without one, close stays null and the quote is
    // kept as part of the name.
    wchar_t* close = *start == L'\'' || *start == L'"' ? std::wcschr(start + 1, *start) : nullptr;
    if (close) ++start;
    // Inside quotes a comma belongs to the name: "'A, B', serif" gives "A, B", while "A, B"
    // without quotes gives "A".
    wchar_t* end = close ? close : start + std::wcscspn(start, L",;");
    while (end > start && (end[-1] == L' ' || end[-1] == L'\t')) --end;
    *end = 0;
    // The result moves to the front of the same buffer. The ranges may overlap, hence memmove, and
    // the extra unit carries the terminator.
    std::memmove(text, start, (size_t(end - start) + 1) * sizeof(wchar_t));
}

namespace {

// Registers the record behind the last one: over the first record of the
// same name, family and reserved word, else appended.
int RegisterStyle(OpenDocumentParse& s, OdfStyle* record) {
    // With an empty table, positions left in the maps would point at nothing, so they go before
    // the first record is entered.
    if (s.styleCount == 0) {
        gStyleIndex.first.clear();
        gStyleIndex.exact.clear();
    }
    // The keys are taken from the record as it stands now; a later change of its name, family,
    // reserved word or default mark does not reach the maps.
    const std::wstring key = StyleKey(record->family, record->name);
    const std::wstring exact =
        key + L"|" + std::to_wstring(record->reserved) + L"|" + std::to_wstring(record->isDefault ? 1 : 0);
    const auto found = gStyleIndex.exact.find(exact);
    if (found != gStyleIndex.exact.end()) {
        OdfStyle& old = s.styles[found->second];
        // The old stories must go before the assignment overwrites the only pointers to them. The
        // position stays the same, so indexes that other records hold still lead to this style.
        FreeMasterStories(&old);
        old = *record;
        return found->second;
    }
    gStyleIndex.exact.emplace(exact, s.styleCount);
    gStyleIndex.first.emplace(key, s.styleCount);  // keeps an earlier record of the name
    // The record already lies in this slot; raising the count is what makes it part of the table.
    return s.styleCount++;
}

// A negative index, as ParseOdfColor gives for a missing colour, becomes black.
uint32_t RgbOfColourIndex(int index) { return index >= 0 ? uint32_t(GetColourRGB(uint16_t(index))) : 0; }

}  // namespace

OpenDocumentParse& OdfState() { return gState; }

bool OdfNamesEqual(const wchar_t* a, const wchar_t* b) { return CompareWideStrings(a, b, 0) == 0; }

// A null value equals no keyword, so the result of an attribute lookup can be passed without a
// check.
bool OdfValueIs(const char* value, const char* keyword) { return value && CompareAnsiNoCase(value, keyword) == 0; }

// A character that is no hex digit counts as 0: "b8" gives 11 * 16 + 8 = 184, "1g" gives 16.
int ParseHexByte(int high, int low) {
    auto digit = [](int c) {
        if (c >= 'a' && c <= 'f') c -= 32;
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    return digit(high) * 16 + digit(low);
}

// The result is an index into the colour list, not an RGB value; -1 means no text or no leading
// '#'.
int ParseOdfColor(const char* text) {
    if (!text || text[0] != '#') return -1;
    int digits[6] = {};
    for (int i = 0, ended = 0; i < 6; ++i) {
        // Once the terminator is met nothing beyond it is read, and the missing digits count as
        // '0': "#12" gives 12 00 00. Characters after the sixth are ignored.
        if (!ended && !text[1 + i]) ended = 1;
        digits[i] = ended ? '0' : uint8_t(text[1 + i]);
    }
    const uint8_t rgb[4] = {uint8_t(ParseHexByte(digits[0], digits[1])), uint8_t(ParseHexByte(digits[2], digits[3])),
                            uint8_t(ParseHexByte(digits[4], digits[5])), 0};
    // The colour list answers with the index less one.
    return FindOrAddColour(1, rgb, nullptr) + 1;
}

int FindOdfStyleIndex(const wchar_t* name, int family) {
    OpenDocumentParse& s = OdfState();
    if (!name || s.styleCount == 0) return -1;
    const auto found = gStyleIndex.first.find(StyleKey(family, name));
    // The first record of a name answers, even if a later one differs in its default mark. A
    // position at or past the count is treated as not found.
    return found != gStyleIndex.first.end() && found->second < s.styleCount ? found->second : -1;
}

OdfStyle* FindOdfStyle(const wchar_t* name, int family) {
    const int i = FindOdfStyleIndex(name, family);
    // The pointer leads into the table and lasts only until the table next grows or is freed.
    return i >= 0 ? &OdfState().styles[i] : nullptr;
}

int FindOdfModelStyle(const wchar_t* name, int family) {
    if (!name || !name[0]) return -1;
    const OdfStyle* style = FindOdfStyle(name, family);
    // -1 covers two cases: no such style, or a style that has not become a document style yet.
    return style ? style->modelStyleIndex : -1;
}

// The capacity includes the terminator, and a longer result is cut. "Heading_20_1" becomes
// "Heading 1", since hex 20 is the blank.
void DecodeOdfStyleName(const wchar_t* name, wchar_t* out, int capacity) {
    if (capacity <= 0) return;
    int n = 0;
    for (const wchar_t* c = name; *c && n < capacity - 1;) {
        // "_" hex digits "_": the character of that code.
        const wchar_t* end = c + 1;
        uint32_t code = 0;
        if (*c == '_') {
            // At most six digits are taken, so the code cannot overflow 32 bits.
            while (std::iswxdigit(*end) && end - c <= 6) {
                code = code * 16 + uint32_t(*end <= '9' ? *end - '0' : (*end | 0x20) - 'a' + 10);
                ++end;
            }
        }
        // Without a closing "_", a digit between, or a code that fits one unit, the underscore is
        // copied as it is: "my_style" stays unchanged. Code 0 is refused because it would end the
        // string.
        if (*c == '_' && *end == '_' && end - c > 1 && code > 0 && code <= 0xFFFF) {
            out[n++] = wchar_t(code);
            c = end + 1;
        } else {
            out[n++] = *c++;
        }
    }
    out[n] = 0;
}

OdfStyle* FindOdfDefaultStyle(int family) {
    OpenDocumentParse& s = OdfState();
    // The search goes by the default mark and not by name, and passes over records with a reserved
    // word.
    for (int i = 0; i < s.styleCount; ++i)
        if (s.styles[i].isDefault && s.styles[i].family == family && !s.styles[i].reserved) return &s.styles[i];
    return nullptr;
}

void InitOdfGraphicStyle(OdfStyle* record, const wchar_t* parentName) {
    // The parent must have been read already. Its properties are copied, so later changes to it do
    // not reach this record.
    const OdfStyle* parent = FindOdfStyle(parentName, kOdfFamilyGraphics);
    // Without a parent of its own a style starts from the default style of
    // graphics (read under the name "Normal").
    if (!parent || parent == record) parent = FindOdfStyle(L"Normal", kOdfFamilyGraphics);
    if (parent && parent != record) {
        record->drawing = parent->drawing;
        return;
    }
    // With neither parent nor default style, these built-in values apply: a line of width 1 and a
    // fill in one colour.
    std::memset(&record->drawing, 0, sizeof record->drawing);
    OdfDrawingProperties& d = record->drawing;
    d.linePresent = 1;
    d.lineStyle = 1;
    d.lineWidth = 1;
    d.fill.present = 1;
    d.fill.kind = 1;
    d.fill.colour1 = 0xFFB800;  // RGB 00 B8 FF as a COLORREF
    d.fill.percent1 = 100;
    d.fill.scale = 100;
}

void ReadOdfGradient(const char** attributes, OdfStyle* record) {
    OdfFill& f = record->fill;
    f.scale = 100;
    // A fill image has none of the gradient attributes below, so it is read by its own function
    // and leaves here.
    if (record->family == kOdfFamilyFillImage) {
        f.kind = 2;
        f.pictureWord = 0;
        ReadOdfFillImage(attributes, record);
        return;
    }
    // Linear, axial and unknown styles stay kind 3; only the round and the square shapes change
    // it.
    f.kind = 3;
    f.flag = 1;
    const char* style = FindOdfAttributeValue(attributes, kOdfADrawStyle);
    if (OdfValueIs(style, "linear")) {
        f.centreX = f.centreY = -100;
        f.angle = 90;
    } else if (OdfValueIs(style, "axial")) {
        f.angle = 90;
    } else if (OdfValueIs(style, "radial") || OdfValueIs(style, "ellipsoid")) {
        f.kind = 6;
    } else if (OdfValueIs(style, "square") || OdfValueIs(style, "rectangular")) {
        f.kind = 4;
    }
    f.colour1 = RgbOfColourIndex(ParseOdfColor(FindOdfAttributeValue(attributes, kOdfADrawStartColor)));
    f.colour2 = RgbOfColourIndex(ParseOdfColor(FindOdfAttributeValue(attributes, kOdfADrawEndColor)));
    // The attribute counts tenths of a degree and is rounded: 450 gives 45, 455 gives 46. When
    // present, it replaces the angle preset by the style.
    if (FindOdfAttributeValue(attributes, kOdfADrawAngle))
        f.angle = (GetOdfIntAttribute(attributes, kOdfADrawAngle, 0) % 36000 + 5) / 10;
    // Kind 3 runs the other way round: the colours change places and the angle turns by 90 degrees
    // within the circle, so 90 becomes 180 and 300 becomes 30. This has to follow the reading of
    // both colours and the angle.
    if (f.kind == 3) {
        const uint32_t c = f.colour1;
        f.colour1 = f.colour2;
        f.colour2 = c;
        f.angle = f.angle + 90 >= 360 ? f.angle - 270 : f.angle + 90;
    }
    // The unit is reset before each read, so that a percent from the attribute before cannot count
    // for the next one. An intensity of 80% is stored as 20.
    int32_t unit = kOdfUnitNone;
    int32_t v = GetOdfLengthAttribute(attributes, kOdfADrawStartIntensity, 0, &unit);
    if (unit == kOdfUnitPercent) f.percent1 = 100 - v;
    unit = kOdfUnitNone;
    v = GetOdfLengthAttribute(attributes, kOdfADrawEndIntensity, 0, &unit);
    if (unit == kOdfUnitPercent) f.percent2 = 100 - v;
    unit = kOdfUnitNone;
    v = GetOdfLengthAttribute(attributes, kOdfADrawCx, 0, &unit);
    // The centre is stored from -100 to 100 with 0 in the middle: 0% gives -100, 50% gives 0, 100%
    // gives 100.
    if (unit == kOdfUnitPercent) f.centreX = 2 * v - 100;
    unit = kOdfUnitNone;
    v = GetOdfLengthAttribute(attributes, kOdfADrawCy, 0, &unit);
    if (unit == kOdfUnitPercent) f.centreY = 2 * v - 100;
}

// Returns the position of the style in the table, or -1 without memory. References to other styles
// are resolved at once, so parents, page layouts and master pages have to be read before the
// styles that name them.
int ReadOdfStyle(const char** attributes, int isDefault, int /*isCommon*/, int family) {
    OpenDocumentParse& s = OdfState();
    Document* doc = s.document;
    if (!ReserveStyle(s)) return -1;
    // The record is filled in the slot behind the last one, where lookups cannot find it yet. The
    // pointer holds only while nothing below grows the table.
    OdfStyle* record = &s.styles[s.styleCount];
    // The slot may still hold a copy of a record that replaced an older one; clearing it keeps its
    // pointers from having two owners.
    std::memset(static_cast<void*>(record), 0, sizeof *record);
    ClearOdfCharProperties(&record->charProperties);
    record->modelStyleIndex = -1;  // set when a common style becomes a document style
    // 0 is a real position in the table, so "none" has to be set apart from the cleared value.
    record->masterPage = record->pageLayout = record->nextMasterPage = -1;
    record->isDefault = isDefault;
    if (isDefault) {
        std::wcscpy(record->name, L"Normal");
        std::wcscpy(record->parentStyleName, L"Normal");
    } else {
        GetOdfStringAttribute(attributes, kOdfAStyleName, L"", record->name, kOdfNameUnits);
        GetOdfStringAttribute(attributes, kOdfAStyleParentStyleName, L"", record->parentStyleName, kOdfNameUnits);
    }
    // The fallback decodes the internal name, so that name must be read first.
    if (!GetOdfStringAttribute(attributes, kOdfAStyleDisplayName, L"", record->displayName, kOdfNameUnits) ||
        !record->displayName[0])
        DecodeOdfStyleName(record->name, record->displayName, kOdfNameUnits);
    // A style that names no successor is followed by itself.
    GetOdfStringAttribute(attributes, kOdfAStyleNextStyleName, record->name, record->nextStyleName, kOdfNameUnits);
    // A family of 0 leaves the choice to the family attribute.
    record->family = family ? family : FamilyFromName(FindOdfAttributeValue(attributes, kOdfAStyleFamily));
    record->relativeSize = 100;
    switch (record->family) {
    case kOdfFamilyParagraph: {
        const int style = FindModelStyleOr0(record->parentStyleName, kOdfFamilyParagraph);
        int format = style < doc->paraStyles.count ? doc->paraStyles.items[style].paraFormat : 0;
        // An index outside the list falls back to format 0, so the document must hold at least one
        // paragraph format.
        if (format < 0 || format >= doc->paraFormats.count) format = 0;
        record->paraFormat = doc->paraFormats.items[format];
        if (const OdfStyle* parent = FindOdfStyle(record->parentStyleName, kOdfFamilyParagraph))
            record->paragraphBreakAfter = parent->paragraphBreakAfter;
        wchar_t list[kOdfListStyleNameUnits];
        if (GetOdfStringAttribute(attributes, kOdfAStyleListStyleName, L"", list, kOdfListStyleNameUnits)) {
            const int index = FindOrAddOdfListStyle(list);
            // The list inherited from the parent is replaced only when the named list style could
            // be found or added.
            if (index >= 0) {
                record->paraFormat.listStyle = int16_t(index);
                record->paraFormat.listLevel = 1;
            }
        }
        // The name is kept beside the index, which is -1 when that master page has not been read
        // yet.
        if (GetOdfStringAttribute(attributes, kOdfAStyleMasterPageName, L"", record->masterPageName, kOdfNameUnits))
            record->masterPage = FindOdfStyleIndex(record->masterPageName, kOdfFamilyMasterPage);
        break;
    }
    case kOdfFamilyText: {
        const int style = record->parentStyleName[0] ? FindModelStyleOr0(record->parentStyleName, kOdfFamilyText) : 0;
        int format = style < doc->charStyles.count ? doc->charStyles.items[style].charFormat : 0;
        // The same rule as for paragraphs: character format 0 must exist as the fallback.
        if (format < 0 || format >= doc->charFormats.count) format = 0;
        record->charFormat = doc->charFormats.items[format];
        break;
    }
    case kOdfFamilyPageLayout: {
        const char* usage = FindOdfAttributeValue(attributes, kOdfAStylePageUsage);
        // A missing or different page usage leaves no flag set.
        record->pageFlags = OdfValueIs(usage, "mirrored") ? kOdfPageMirrored
                            : OdfValueIs(usage, "left")   ? kOdfPageLeft
                            : OdfValueIs(usage, "right")  ? kOdfPageRight
                                                          : 0;
        break;
    }
    case kOdfFamilyMasterPage: {
        wchar_t name[kOdfNameUnits];
        // Either attribute can name the page layout; the second is asked only when the first is
        // absent.
        if (GetOdfStringAttribute(attributes, kOdfAStylePageMasterName, L"", name, kOdfNameUnits) ||
            GetOdfStringAttribute(attributes, kOdfAStylePageLayoutName, L"", name, kOdfNameUnits))
            record->pageLayout = FindOdfStyleIndex(name, kOdfFamilyPageLayout);
        if (GetOdfStringAttribute(attributes, kOdfAStyleNextStyleName, L"", name, kOdfNameUnits))
            record->nextMasterPage = FindOdfStyleIndex(name, kOdfFamilyMasterPage);
        break;
    }
    case kOdfFamilyGraphics: InitOdfGraphicStyle(record, record->parentStyleName); break;
    case kOdfFamilyFontDecl: ReadFontFamily(attributes, record); break;
    case kOdfFamilyGradient:
    case kOdfFamilyFillImage:
        record->fill.present = 1;
        // These elements are named by the draw attribute, and the name read before is kept without
        // it. This must come before the registration, which builds its keys from the name.
        GetOdfStringAttribute(attributes, kOdfADrawName, record->name, record->name, kOdfNameUnits);
        ReadOdfGradient(attributes, record);
        break;
    default: break;
    }
    s.headerFooterStyleKind = -1;
    // When an earlier record is replaced, the position returned is that of the old record and not
    // of the slot filled here, so callers must use the result.
    return RegisterStyle(s, record);
}

void FreeOdfStyles() {
    OpenDocumentParse& s = OdfState();
    // The stories go first, because the only pointers to them lie in the table.
    for (int i = 0; i < s.styleCount; ++i) FreeMasterStories(&s.styles[i]);
    FreeMem(s.styles);
    s.styles = nullptr;
    // Count and capacity return to zero together with the pointer, so the next style read starts a
    // new table.
    s.styleCount = s.styleCapacity = 0;
    gStyleIndex.first.clear();
    gStyleIndex.exact.clear();
}
