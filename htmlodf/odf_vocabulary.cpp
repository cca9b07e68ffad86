/*
 * Translates the element and attribute names of OpenDocument XML into integer ids and turns
 * attribute values into integers, lengths and strings. Each name table gets its hash index on
 * first look-up, and an id is a position in the table. ResolveOdfAttributes can cache the ids for
 * one element's attributes; FindOdfAttributeValue uses that cache when handed the same array and
 * otherwise looks the names up one by one. The typed getters build on it, and lengths continue
 * into ParseOdfLength. The cache is one shared record matched by address, so resolve again or
 * forget it before that array holds other attributes.
 */
#include "htmlodf/odf_vocabulary.h"

#include <windows.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/code_pages.h"
#include "base/string_functions.h"
#include "base/time_values.h"

namespace {

// A name's position is its id, so inserting or moving an entry shifts the id of those after it and
// the id constants have to follow. The last entry is no name but the end mark at which the
// NameIndex constructor stops.
const char* const kOdfElementNames[] = {
    "office:document-content", "office:body", "office:text", "office:font-decls", "office:styles",
    "office:automatic-styles", "office:master-styles", "office:document-styles", "style:default-style",
    "style:tab-stops", "style:style", "style:font-decl", "style:properties", "style:paragraph-properties",
    "style:text-properties", "style:page-layout-properties", "style:table-properties",
    "style:table-column-properties", "style:table-cell-properties", "style:tab-stop", "style:background-image",
    "style:page-master", "style:page-layout", "style:master-page", "text:h", "text:p", "text:s", "text:a",
    "text:span", "text:tab-stop", "text:line-break", "text:section", "text:list-style",
    "text:list-level-style-bullet", "text:list-level-style-image", "text:list-level-style-number",
    "text:ordered-list", "text:unordered-list", "text:list-item", "text:outline-style", "text:outline-level-style",
    "text:alphabetical-index", "text:index-body", "text:index-title", "text:alphabetical-index-mark-start",
    "text:alphabetical-index-mark-end", "text:alphabetical-index-mark", "text:toc-mark-start", "text:toc-mark-end",
    "text:toc-mark", "text:bibliography-mark", "text:reference-mark-start", "text:reference-mark-end",
    "text:reference-mark", "text:reference-ref", "text:bookmark-start", "text:bookmark-end", "text:bookmark",
    "text:user-field-get", "text:date", "text:time", "style:columns", "style:column", "style:column-sep",
    "table:table", "table:sub-table", "table:table-column", "table:table-header-rows", "table:table-row",
    "table:table-cell", "table:covered-table-cell", "draw:text-box", "draw:image", "draw:object-ole",
    "style:header-style", "style:footer-style", "style:header", "style:footer", "style:header-left",
    "style:footer-left", "draw:rect", "draw:ellipse", "draw:line", "draw:path", "draw:polyline", "draw:polygon",
    "draw:circle", "draw:connector", "draw:g", "draw:page-thumbnail", "draw:control", "draw:measure", "draw:caption",
    "number:date-style", "number:time-style", "number:text", "number:year", "number:month", "number:day",
    "number:day-of-week", "number:hours", "number:minutes", "number:seconds", "draw:frame",
    "style:graphic-properties", "style:header-footer-properties", "text:sender-firstname", "text:sender-lastname",
    "text:sender-initials", "text:sender-title", "text:sender-position", "text:sender-email",
    "text:sender-phone-private", "text:sender-fax", "text:sender-company", "text:sender-phone-work",
    "text:sender-street", "text:sender-city", "text:sender-postal-code", "text:sender-country",
    "text:sender-state-or-province", "text:author-name", "text:author-initials", "text:page-number",
    "text:page-count", "text:chapter", "text:file-name", "text:template-name", "text:footnote",
    "text:footnote-citation", "text:footnote-body", "text:note", "text:note-citation", "text:note-body",
    "text:endnote", "text:endnote-citation", "text:endnote-body", "text:list", "draw:custom-shape",
    "draw:enhanced-geometry", "draw:handle", "style:font-face", "office:font-face-decls", "draw:gradient",
    "draw:fill-image", "text:tab", "dc:title", "dc:description", "dc:subject", "dc:creator", "dc:date", "dc:language",
    "meta:initial-creator", "meta:creation-date", "meta:keyword", "meta:editing-cycles", "meta:editing-duration",
    "office:meta", "office:document-meta", "text:subject", "text:title", "text:initial-creator", "text:creation-date",
    "text:creation-time", "text:keywords", "text:description", "text:bookmark-ref", "text:table-of-content",
    "text:table-of-content-source", "text:table-of-content-entry-template", "text:index-title-template",
    "text:index-entry-chapter", "text:index-entry-tab-stop", "text:index-entry-text", "text:index-entry-page-number",
    "style:list-level-properties", "text:notes-configuration", "text:footnotes-configuration",
    "text:endnotes-configuration", "text:linenumbering-configuration", "text:list-header", "text:tracked-changes",
    "text:changed-region", "text:insertion", "text:deletion", "text:format-change", "office:change-info",
    "text:change", "text:change-start", "text:change-end", "office:annotation", "style:drop-cap",
    "style:table-row-properties", "text:drop-down", "text:label", "text:text-input", "office:forms", "form:form",
    "form:properties", "form:property", "form:combobox", "form:textarea", "form:checkbox", "form:item",
    "text:print-date", "text:print-time", "text:modification-date", "text:modification-time", "number:am-pm",
    "text:creator", "text:note-ref", "meta:generator", "meta:print-date", "manifest:manifest", "manifest:file-entry",
    "style:list-level-label-alignment", "style:section-properties", "draw:a", "text:bibliography", "office:document",
    "text:ruby", "text:ruby-base", "text:ruby-text", "style:footnote-sep", "office:binary-data", "",
};

// Numbered by position like the elements. Constants such as kOdfAFoMargin are compared with these
// positions directly, so order matters more than grouping: "style:name" is 0, "style:family" 1,
// and so on.
const char* const kOdfAttributeNames[] = {
    "style:name", "style:family", "style:parent-style-name", "style:next-style-name", "style:font-name",
    "style:font-name-asian", "style:font-name-complex", "style:type", "style:data-style-name", "fo:font-weight",
    "style:font-weight-asian", "style:font-weight-complex", "style:text-underline", "style:position", "text:c",
    "text:style-name", "text:date-value", "text:time-value", "text:fixed", "text:space-before", "fo:text-indent",
    "fo:space-before", "fo:space-after", "fo:font-family", "style:font-family-asian", "style:font-family-complex",
    "fo:font-size", "style:font-size-asian", "style:font-size-complex", "fo:text-align", "fo:font-style",
    "style:font-style-asian", "style:font-style-complex", "fo:margin-left", "fo:margin-right", "fo:margin-top",
    "fo:margin-bottom", "fo:color", "fo:hyphenate", "fo:padding", "fo:padding-left", "fo:padding-right",
    "fo:padding-top", "fo:padding-bottom", "fo:border", "fo:border-left", "fo:border-right", "fo:border-top",
    "fo:border-bottom", "fo:background-color", "fo:vertical-align", "style:border-line-width",
    "style:border-line-width-left", "style:border-line-width-right", "style:border-line-width-top",
    "style:border-line-width-bottom", "style:list-style-name", "text:level", "text:bullet-char",
    "text:min-label-width", "text:outline-level", "style:num-prefix", "style:num-suffix", "style:num-format",
    "text:dont-balance-text-columns", "fo:column-count", "fo:column-gap", "style:width", "style:column-width",
    "style:rel-column-width", "style:rel-width", "text:display-levels", "text:start-value", "text:string-value",
    "table:style-name", "table:value-type", "table:value", "table:name", "table:number-columns-repeated",
    "table:number-columns-spanned", "table:align", "table:is-sub-table", "xlink:href", "office:name", "fo:country",
    "style:country-asian", "style:country-complex", "fo:language", "style:language-asian", "style:language-complex",
    "text:id", "text:name", "style:page-usage", "style:page-master-name", "style:page-layout-name",
    "style:master-page-name", "fo:page-width", "fo:page-height", "style:print-orientation", "style:first-page-number",
    "style:paper-tray-name", "fo:break-before", "style:text-background-color", "fo:min-height", "svg:height",
    "svg:width", "svg:x", "svg:y", "draw:style-name", "draw:name", "style:vertical-pos", "style:vertical-rel",
    "style:horizontal-pos", "style:horizontal-rel", "text:anchor-type", "text:anchor-page-number", "style:wrap",
    "style:wrap-contour", "style:run-through", "draw:fill", "draw:fill-color", "draw:stroke", "svg:stroke-width",
    "svg:stroke-color", "svg:x1", "svg:y1", "svg:x2", "svg:y2", "svg:viewbox", "draw:start-angle", "draw:end-angle",
    "draw:corner-radius", "draw:points", "number:style", "style:background-transparency", "text:display",
    "text:label", "draw:type", "draw:id", "draw:start-shape", "draw:end-shape", "draw:start-glue-point",
    "draw:end-glue-point", "draw:marker-start", "draw:marker-start-width", "draw:marker-start-center",
    "draw:marker-end", "draw:marker-end-width", "draw:marker-end-center", "draw:modifiers", "fo:line-height",
    "style:line-height-at-least", "draw:handle-mirror-vertical", "draw:handle-mirror-horizontal",
    "draw:handle-switched", "draw:handle-position", "draw:handle-range-x-minimum", "draw:handle-range-x-maximum",
    "draw:handle-range-y-minimum", "draw:handle-range-y-maximum", "draw:handle-polar",
    "draw:handle-radius-range-minimum", "draw:handle-radius-range-maximum", "svg:font-family", "draw:style",
    "draw:start-color", "draw:end-color", "draw:start-intensity", "draw:end-intensity", "draw:angle", "draw:cx",
    "draw:cy", "draw:fill-gradient-name", "draw:fill-image-name", "draw:shadow", "draw:shadow-offset-x",
    "draw:shadow-offset-y", "draw:shadow-color", "draw:shadow-opacity", "draw:extrusion", "draw:extrusion-depth",
    "draw:extrusion-rotation-angle", "draw:extrusion-brightness", "draw:extrusion-diffusion",
    "draw:extrusion-number-of-line-segments", "draw:extrusion-light-face", "draw:extrusion-first-light-harsh",
    "draw:extrusion-second-light-harsh", "draw:extrusion-first-light-level", "draw:extrusion-second-light-level",
    "draw:extrusion-first-light-direction", "draw:extrusion-second-light-direction", "draw:extrusion-metal",
    "dr3d:shade-mode", "draw:extrusion-rotation-center", "draw:extrusion-shininess", "draw:extrusion-skew",
    "draw:extrusion-specularity", "dr3d:projection", "draw:extrusion-viewpoint", "draw:extrusion-origin",
    "draw:extrusion-color", "draw:secondary-fill-color", "draw:predefined-type", "svg:transform", "draw:transform",
    "draw:transparency", "draw:kind", "draw:caption-point-x", "draw:caption-point-y", "draw:z-index",
    "draw:chain-next-name", "number:textual", "text:reference-format", "text:ref-name", "fo:text-transform",
    "fo:font-variant", "style:text-position", "fo:letter-spacing", "style:text-scale", "style:leader-style",
    "text:min-label-distance", "fo:min-width", "fo:max-height", "fo:max-width", "text:start-numbering-at",
    "text:footnotes-position", "text:note-class", "text:change-id", "office:chg-author", "office:chg-date-time",
    "text:track-changes", "style:font-family-generic", "style:font-pitch", "style:font-charset", "style:class",
    "fo:keep-together", "style:tab-stop-distance", "style:length", "style:lines", "style:distance",
    "style:auto-text-indent", "fo:keep-with-next", "fo:hyphenation-ladder-count", "style:text-underline-style",
    "style:text-underline-type", "style:text-underline-width", "style:text-underline-color",
    "style:text-underline-mode", "style:text-line-through-type", "style:text-line-through-style",
    "style:text-line-through-width", "style:text-line-through-color", "style:text-line-through-mode",
    "style:display-name", "table:border-model", "text:value", "text:current-selected", "form:apply-design-mode",
    "form:name", "form:id", "form:label", "form:dropdown", "form:readonly", "form:value", "form:current-value",
    "form:state", "form:current-state", "form:list-source-type", "form:property-name", "form:image-position",
    "office:value-type", "office:string-value", "office:boolean-value", "draw:control", "text:select-page",
    "number:automatic-order", "office:version", "manifest:media-type", "manifest:full-path",
    "table:number-rows-spanned", "draw:textarea-vertical-align", "fo:break-after",
    "style:row-height", "style:min-row-height", "style:writing-mode", "style:dynamic-spacing", "style:text-autospace",
    "loext:contextual-spacing", "style:contextual-spacing", "style:distance-before-sep", "style:distance-after-sep",
    "style:line-style", "style:adjustment", "style:color", "fo:start-indent", "fo:end-indent",
    "fo:margin", "style:vertical-align", "style:text-crossing-out",
    "",
};

// The extra one is the end mark. A forgotten comma, which would silently join two neighbouring
// literals into one name, also changes the size and stops the build here. Two names that trade
// places keep the size and are not noticed.
static_assert(sizeof(kOdfElementNames) / sizeof(kOdfElementNames[0]) == kOdfElementCount + 1);
static_assert(sizeof(kOdfAttributeNames) / sizeof(kOdfAttributeNames[0]) == kOdfAttributeCount + 1);

// Names are looked up for every attribute of every element: each table
// gets an index by its names without regard to case on first use, open
// addressing over the hash of the lower-case name, so that a look-up
// neither copies nor allocates.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// FNV-1a over the lower-cased bytes; the multiplication is meant to wrap at 32 bits. Folding case
// before hashing makes "Text:P" and "text:p" start probing at the same slot, without which
// SameNameNoCase would never get to compare them. The cast to uint8_t keeps bytes above 127 from
// being sign-extended.
uint32_t HashLowerName(const char* name) {
    uint32_t h = 2166136261u;
    for (; *name; ++name) h = (h ^ uint8_t(LowerAscii(*name))) * 16777619u;
    return h;
}

// Walks both names while they agree and the first has not ended. A loop that ends on a difference
// leaves two unequal characters for the last line to compare.
bool SameNameNoCase(const char* a, const char* b) {
    for (; *a && LowerAscii(*a) == LowerAscii(*b); ++a, ++b) {
    }
    // True only when both names ended together: with "text:s" against "text:span" the terminator
    // meets 'p', so a prefix does not pass for the whole name.
    return LowerAscii(*a) == LowerAscii(*b);
}

// Being a power of two lets a mask with kIndexSlots - 1 replace the remainder, both for the first
// slot and for wrapping from slot 1023 back to 0.
constexpr uint32_t kIndexSlots = 1024;  // a power of two, well above both tables

// Open-addressing hash index over one name table. It stores ids only and keeps the pointer to the
// table, so the table has to outlive the index; both tables here are static. Nothing is changed
// after construction.
struct NameIndex {
    const char* const* table;
    int16_t slots[kIndexSlots];  // -1 empty, else the name's id

    explicit NameIndex(const char* const* names) : table(names) {
        for (int16_t& slot : slots) slot = -1;
        // The first of two equal names keeps the slot.
        for (int id = 0; names[id][0]; ++id) {
            // A taken slot with a different name moves the probe one slot on, wrapping at the end.
            // The loop stops at an empty slot, which is then filled, or at an equal name, which is
            // left as it is.
            uint32_t at = HashLowerName(names[id]) & (kIndexSlots - 1);
            while (slots[at] >= 0 && !SameNameNoCase(names[slots[at]], names[id])) at = (at + 1) & (kIndexSlots - 1);
            if (slots[at] < 0) slots[at] = int16_t(id);
        }
    }

    // Follows the same probe path as the constructor, so a name that was entered is met before the
    // first empty slot. Reaching an empty slot proves the name is unknown, and the -1 stored there
    // is itself the answer.
    int Find(const char* name) const {
        for (uint32_t at = HashLowerName(name) & (kIndexSlots - 1);; at = (at + 1) & (kIndexSlots - 1)) {
            const int id = slots[at];
            if (id < 0 || SameNameNoCase(table[id], name)) return id;
        }
    }
};

// Keeping the index less than half full guarantees an empty slot, which is the only thing that
// ends Find for an unknown name. It also keeps the probe runs short and each id well inside
// int16_t.
static_assert(kOdfElementCount < int(kIndexSlots) / 2 && kOdfAttributeCount < int(kIndexSlots) / 2);

wchar_t FoldCase(wchar_t c) { return c >= 'A' && c <= 'Z' ? wchar_t(c - 'A' + 'a') : c; }

// The text ends in the suffix (lower case), without regard to case.
bool EndsWith(const wchar_t* text, int length, const char* suffix) {
    const int n = int(std::strlen(suffix));
    if (length < n) return false;
    // Lines the suffix up with the end of the text: for "2.5cm" and "cm" the length is 5 and n is
    // 2, so text[3] and text[4] are compared. Only the text is folded, hence the demand for a
    // lower-case suffix.
    for (int i = 0; i < n; ++i)
        if (FoldCase(text[length - n + i]) != wchar_t(suffix[i])) return false;
    return true;
}

// The limits are tested while the value is still a double, because converting a double outside the
// range of int32_t is undefined. Values inside the range lose their fraction towards zero.
int32_t Clamp32(double v) {
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int32_t(v);
}

// Adding a half before the truncation rounds values from zero upwards to the nearest integer:
// 1198.88 becomes 1199.
int32_t Rounded(double v) { return Clamp32(v + 0.5); }

// The product of two 32-bit values always fits 64 bits, so the overflow can be seen and clamped to
// the nearest limit instead of wrapping.
int32_t Scaled(int32_t v, int32_t factor) {
    const int64_t r = int64_t(v) * factor;
    return r > INT_MAX ? INT_MAX : r < INT_MIN ? INT_MIN : int32_t(r);
}

}  // namespace

// The index is a function-local static: it is built by the first call and kept for the rest of the
// run. Null and unknown names both give -1, which is no valid position in the table.
int FindOdfElement(const char* name) {
    static const NameIndex index(kOdfElementNames);
    return name ? index.Find(name) : -1;
}

int FindOdfAttribute(const char* name) {
    static const NameIndex index(kOdfAttributeNames);
    return name ? index.Find(name) : -1;
}

// The reverse of FindOdfElement. An id outside the table, including the -1 of an unknown name,
// gives an empty string and not null, so the result can be used as a string unchecked.
const char* OdfElementName(int id) { return id >= 0 && id < kOdfElementCount ? kOdfElementNames[id] : ""; }

namespace {

// The attributes of the element being handed to the handlers, each name
// looked up once: a handler asks for many ids of the same attributes.
constexpr int kResolvedAttributes = 64;
// Caches ids only. The array and its strings stay the caller's, and values are read from them at
// each look-up, so the array has to stay alive while it is resolved. Only ids below count are
// meaningful, and only while array is not null.
struct ResolvedAttributes {
    const char** array;
    int count;
    int16_t ids[kResolvedAttributes];
};
// Holds one element at a time: resolving another element's attributes replaces it, after which
// look-ups in the earlier array still work but take the slow path.
ResolvedAttributes gResolved;

}  // namespace

// Takes a flat array of name, value, name, value, ended by a null where the next name would be.
// Calling it is optional and changes only the cost of FindOdfAttributeValue, not its result.
void ResolveOdfAttributes(const char** attributes) {
    // Cleared first, so that each early return leaves the cache off and does not leave the ids of
    // an earlier element under an address that may have been reused.
    gResolved.array = nullptr;
    if (!attributes) return;
    int count = 0;
    // The loop only counts. Exactly 64 attributes still fit; on meeting a 65th name the function
    // gives up, and such an element is served by the slow path.
    for (; attributes[2 * count]; ++count)
        if (count == kResolvedAttributes) return;
    // Unknown names are stored as -1 and keep their place, so that ids[i] always belongs to the
    // pair at 2 * i.
    for (int i = 0; i < count; ++i) gResolved.ids[i] = int16_t(FindOdfAttribute(attributes[2 * i]));
    gResolved.count = count;
    // Set last, since a matching address is what declares ids and count valid.
    gResolved.array = attributes;
}

// To be called when the array is about to go away or be refilled. The match is by address alone,
// so a new array at the old address would otherwise be read with the old ids.
void ForgetOdfAttributes() { gResolved.array = nullptr; }

// Null means the attribute is absent, while one present without a value gives an empty string; the
// getters choose their fallback by that difference. If a name occurs twice, the first one wins.
// The id has to be a real one: -1 would match the first unknown name.
const char* FindOdfAttributeValue(const char** attributes, int attribute) {
    if (!attributes) return nullptr;
    // Compares the addresses, not the contents.
    if (attributes == gResolved.array) {
        for (int i = 0; i < gResolved.count; ++i)
            if (gResolved.ids[i] == attribute) return attributes[2 * i + 1] ? attributes[2 * i + 1] : "";
        // The cache covers the whole array, so a miss is final and the slow walk is not needed.
        return nullptr;
    }
    // Same answer without the cache, at the price of hashing each name again for each id that is
    // asked for.
    for (int i = 0; attributes[i]; i += 2)
        if (FindOdfAttribute(attributes[i]) == attribute) return attributes[i + 1] ? attributes[i + 1] : "";
    return nullptr;
}

// The fallback stands in only for an absent attribute. A value that is present but does not start
// with a number reads as 0, and "12pt" reads as 12.
int32_t GetOdfIntAttribute(const char** attributes, int attribute, int32_t fallback) {
    const char* value = FindOdfAttributeValue(attributes, attribute);
    if (!value) return fallback;
    // As atoi, without its overflow.
    const long long v = std::strtoll(value, nullptr, 10);
    // strtoll itself stops at the limits of long long, so a number of any length ends up clamped
    // here and does not wrap.
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int32_t(v);
}

// Leaves *unit untouched when the attribute is absent, and so does ParseOdfLength for an empty
// value, so callers set it beforehand. An empty value gives 0 and not the fallback.
int32_t GetOdfLengthAttribute(const char** attributes, int attribute, int32_t fallback, int32_t* unit) {
    const char* value = FindOdfAttributeValue(attributes, attribute);
    if (!value) return fallback;
    wchar_t text[256];
    int n = 0;
    // Widens byte by byte without decoding UTF-8, which is enough for digits, signs and unit
    // letters. At most 255 characters are taken, leaving room for the terminator; in a longer
    // value the unit at the end is cut off.
    while (n < 255 && value[n]) {
        text[n] = wchar_t(uint8_t(value[n]));
        ++n;
    }
    text[n] = 0;
    return ParseOdfLength(text, unit);
}

// Reads one side's margin, with the fo:margin shorthand standing in when that side is not given.
// The side wins merely by being present, whatever its value is.
int32_t GetOdfMarginAttribute(const char** attributes, int side, int32_t fallback) {
    const int attribute = FindOdfAttributeValue(attributes, side) ? side : kOdfAFoMargin;
    // Initialised because the length getter does not write it when neither attribute exists; the
    // comparison below would otherwise read an unset value.
    int32_t unit = kOdfUnitNone;
    const int32_t v = GetOdfLengthAttribute(attributes, attribute, fallback, &unit);
    // A percentage has no absolute length here, so the caller's fallback is used instead of the
    // bare number: "50%" does not become 50.
    return unit == kOdfUnitPercent ? fallback : v;
}

// Returns 1 when the attribute is present and 0 when out holds the fallback or, without one, an
// empty string. A capacity counts the terminator; zero or less means that out is taken to be large
// enough.
int GetOdfStringAttribute(const char** attributes, int attribute, const wchar_t* fallback, wchar_t* out,
                          int capacity) {
    const size_t limit = capacity > 0 ? size_t(capacity - 1) : SIZE_MAX;
    size_t n = 0;
    if (fallback)
        while (n < limit && fallback[n]) {
            out[n] = fallback[n];
            ++n;
        }
    // The fallback is complete and terminated before the attribute is looked for, so the early
    // return below needs no further work. A value that is found overwrites it from the start.
    out[n] = 0;
    const char* value = FindOdfAttributeValue(attributes, attribute);
    if (!value) return 0;
    // The parser hands attribute values over as UTF-8.
    const int written = limit == SIZE_MAX ? Utf8ToWide(value, out, -1, 0) : Utf8ToWide(value, out, int(limit), 0);
    out[written] = 0;
    return 1;
}

// Converts a length to units of 1/1200 inch and reports the kind of unit. Null or empty text
// returns 0 before *unit is written. Without a known unit the plain number is returned, and the
// kind tells a percentage or a relative width from a bare number.
int32_t ParseOdfLength(const wchar_t* text, int32_t* unit) {
    if (!text || !text[0]) return 0;
    const int length = int(std::wcslen(text));
    int numberEnd = length;
    // Scans back over the letters, '*' and '%' at the end to find where the number stops: "2.5cm"
    // leaves "2.5", and a word such as "auto" leaves nothing, which counts as 0.
    while (numberEnd > 0) {
        const wchar_t c = text[numberEnd - 1];
        if (c != '*' && c != '%' && !IsCharAlphaW(c)) break;
        --numberEnd;
    }
    wchar_t number[64];
    // At most 63 characters go into the number buffer, the last place being kept for the
    // terminator.
    const int n = numberEnd < 63 ? numberEnd : 63;
    std::wmemcpy(number, text, size_t(n));
    number[n] = 0;
    const double v = n ? ParseWideDouble(number) : 0.0;
    int32_t kind = kOdfUnitNone;
    int32_t result;
    // The two-letter units come before the bare "m", because "cm", "mm" and "km" also end in "m"
    // and would be scaled as metres. For points, 12pt gives 14400 / 72 = 200, and 10pt gives 12000
    // / 72 = 166, as the division drops the fraction.
    if (EndsWith(text, length, "pt")) {
        result = Clamp32(v * 1200) / 72;
        kind = kOdfUnitPoints;
    } else if (EndsWith(text, length, "cm")) {
        // 472 is 1200 / 2.54 without its fraction, so 2.54cm gives 1198.88 and is rounded to 1199,
        // one unit short of the 1200 that 1in gives.
        result = Rounded(v * 472);
        kind = kOdfUnitMetric;
    } else if (EndsWith(text, length, "mm")) {
        // Rounded as if centimetres and then divided by ten in integers: 5mm gives 2360 / 10 =
        // 236.
        result = Rounded(v * 472) / 10;
        kind = kOdfUnitMetric;
    } else if (EndsWith(text, length, "km")) {
        // Scaled saturates, which large values reach: 45km gives 2124000000, while 46km would
        // exceed an int32_t and stays at INT_MAX.
        result = Scaled(Rounded(v * 472), 100000);
        kind = kOdfUnitMetric;
    } else if (EndsWith(text, length, "m")) {
        result = Scaled(Rounded(v * 472), 100);
        kind = kOdfUnitMetric;
    } else if (EndsWith(text, length, "ft") || EndsWith(text, length, "mi") || EndsWith(text, length, "pc")) {
        // Recognised as inch-based; read with the inch factor.
        result = Clamp32(v * 1200);
        kind = kOdfUnitInch;
    } else if (EndsWith(text, length, "in") || EndsWith(text, length, "inch")) {
        result = Rounded(v * 1200);
        kind = kOdfUnitInch;
    } else {
        // For percentages and relative widths the number is kept without its fraction: "33.3%"
        // gives 33 with kOdfUnitPercent, and "5*" gives 5 with kOdfUnitRelative.
        result = Clamp32(v);
        const wchar_t last = text[length - 1];
        kind = last == '%' ? kOdfUnitPercent : last == '*' ? kOdfUnitRelative : kOdfUnitNone;
    }
    if (unit) *unit = kind;
    return result;
}
