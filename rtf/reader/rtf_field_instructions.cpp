// Field instructions: the first word of a field's instruction group names
// its kind (list 15016); the kind either builds a document field in place
// of the instruction (the result group is then skipped), records a
// hyperlink, a contents depth or a data source, or leaves the visible text
// to the result group. Also the fields of the special-character words.
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/int_math.h"
#include "base/memory.h"
#include "base/paths.h"
#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docstruct/cross_reference.h"
#include "docstruct/equation_field_text.h"
#include "docstruct/document_data_source.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "graphics/colours.h"
#include "rtf/reader/rtf_reader.h"
#include "docmodel/document_heaps.h"
#include "services/language_file.h"
#include "docmodel/page_formats.h"
#include "docstruct/hyperlink_table.h"

namespace {

constexpr uint32_t kFieldWordList = LIST_ID(15016);
constexpr uint32_t kDateFormatList = LIST_ID(15813);
constexpr uint32_t kTimeFormatList = LIST_ID(15814);
constexpr uint32_t kInstructionWordList = LIST_ID(15017);
constexpr int kLastFieldKind = 23;
constexpr int kValueUnits = 261;

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t'; }

const wchar_t* SkipSpaces(const wchar_t* s) {
    while (IsSpace(*s)) ++s;
    return s;
}

// Appends a built field record; 1 when it could not be appended (memory).
// A record that could not be built inserts nothing.
int AppendBuilt(RtfReader* r, const uint16_t* record, int built) {
    if (!built) return 0;
    return AppendRtfText(r, record, FieldRecordUnits(record)) ? 1 : 0;
}

// An element of list 15017, empty when the list lacks it.
const wchar_t* InstructionWord(const RtfReader* r, int i) {
    return i < r->instructionWordCount && r->instructionWords[i] ? r->instructionWords[i] : L"";
}

bool StartsWithNoCase(const wchar_t* text, const wchar_t* word, size_t n) {
    if (!*word) return false;
    for (size_t i = 0; i < n && word[i]; ++i) {
        wchar_t a = text[i], b = word[i];
        if (!a) return false;
        if (a >= L'A' && a <= L'Z') a = wchar_t(a + 32);
        if (b >= L'A' && b <= L'Z') b = wchar_t(b + 32);
        if (a != b) return false;
    }
    return true;
}

int LoadFieldWords(RtfReader* r) {
    if (!r->fieldWordsTried) {
        r->fieldWordsTried = 1;
        int count = 0;
        r->fieldWordBlock = LoadLanguageStringList(kFieldWordList, &count);
        r->fieldWords = static_cast<wchar_t**>(r->fieldWordBlock);
        r->fieldWordCount = r->fieldWords ? count : 0;
    }
    return r->fieldWordCount;
}

int InsertPageNumberFromSwitch(RtfReader* r, int section, const wchar_t* args) {
    int format = section ? 0 : r->pageNumberFormat;
    if (FindWideStringNoCase(args, L"Arabic")) {
        format = 0;
    } else if (const wchar_t* roman = FindWideStringNoCase(args, L"roman")) {
        format = *roman == L'r' ? 2 : 1;
    } else if (FindWideStringNoCase(args, L"alphabetic")) {
        format = 0;
    }
    return InsertRtfPageNumberField(r, section, format);
}

// The decimal number after the first of the two switch spellings.
// The decimal number at the start of the text, 0 when none.
int LeadingNumber(const wchar_t* s) {
    int value = 0;
    while (*s >= L'0' && *s <= L'9' && value < 1000000) value = value * 10 + (*s++ - L'0');
    return value;
}

int SwitchNumber(const wchar_t* args, const wchar_t* a, const wchar_t* b, int* value) {
    const wchar_t* at = wcsstr(args, a);
    if (!at) at = wcsstr(args, b);
    if (!at) return 0;
    at = SkipSpaces(at + wcslen(a));
    if (*at < L'0' || *at > L'9') return 0;
    *value = LeadingNumber(at);
    return 1;
}

// 1 when an append failed.
int InsertSymbol(RtfReader* r, const wchar_t* args) {
    const int character = LeadingNumber(args);
    int points = 0;
    int failed = 0;
    if (SwitchNumber(args, L"\\S ", L"\\s ", &points))
        failed |= AppendRtfFormatInstruction(r, 2, MulDivRound(points, 1200, 72));
    const wchar_t* font = wcsstr(args, L"\\f ");
    if (!font) font = wcsstr(args, L"\\F ");
    if (font && font[3] == L'"') {
        const wchar_t* end = wcschr(font + 4, L'"');
        if (end && end - (font + 4) < 64) {
            wchar_t name[64];
            const size_t n = size_t(end - (font + 4));
            std::memcpy(name, font + 4, n * sizeof(wchar_t));
            name[n] = 0;
            const int index = FindOrAddFont(r->document, name);
            if (index >= 0) failed |= AppendRtfFormatInstruction(r, 1, index);
        }
    }
    // The text stream's own codes never come from an instruction.
    if (character > kEscMarker && character <= 0xFFFF) failed |= AppendRtfTextUnit(r, uint16_t(character));
    const int lastFont = r->lastEmitted.westernFont;
    failed |= AppendRtfFormatInstruction(r, 1, lastFont == -1 ? 0x8000 : lastFont);
    failed |= AppendRtfFormatInstruction(r, 2, r->lastEmitted.westernSize);
    return failed;
}

// 0 when a field was inserted, 1 when none was, -1 when the append failed.
int InsertReferenceField(RtfReader* r, int kind, const wchar_t* args) {
    if (kind == 19 && !FindWideStringNoCase(args, L"\\n") && !FindWideStringNoCase(args, L"\\r") &&
        !FindWideStringNoCase(args, L"\\w"))
        return 1;
    wchar_t name[kRtfInstructionUnits];
    const wchar_t* s = SkipSpaces(args);
    while (*s == L'\\') {
        while (*s && *s != L' ') ++s;
        s = SkipSpaces(s);
    }
    int n = 0;
    while (s[n] && s[n] != L' ' && s[n] != L'\t' && n < 99) {
        name[n] = s[n];
        ++n;
    }
    name[n] = 0;
    uint16_t record[99];
    int size = 99;
    if (!MakeReferenceField(record, &size, 0, kind == 19 ? 1 : 0, name)) return 1;
    return AppendBuilt(r, record, 1) ? -1 : 0;
}

// The document's hyperlink with this address and location, added when
// missing; its index (entry 0 stands for none), 0 without memory.
int FindOrAddRtfHyperlink(Document* doc, const wchar_t* address, const wchar_t* location) {
    HyperlinkTableEntry entry{};
    SetLinkField(entry.address, kLinkAddressUnits, address);
    SetLinkField(entry.location, kLinkLocationUnits, location);
    if (doc->hyperlinks.count == 0) {
        HyperlinkTableEntry none{};
        if (FindOrAddHyperlink(doc, &none) < 0) return 0;
    }
    const int index = FindOrAddHyperlink(doc, &entry);
    return index > 0 ? index : 0;
}

int ReadHyperlinkField(RtfReader* r, const wchar_t* args) {
    const wchar_t* open = wcschr(args, L'"');
    const wchar_t* close = open ? wcschr(open + 1, L'"') : nullptr;
    if (!close) return 1;
    // A doubled backslash inside the quotes stands for one.
    wchar_t target[kLinkAddressUnits + 1];
    size_t n = 0;
    for (const wchar_t* p = open + 1; p < close && n < kLinkAddressUnits; ++p) {
        if (*p == L'\\' && p + 1 < close && p[1] == L'\\') ++p;
        target[n++] = *p;
    }
    target[n] = 0;
    const bool location = FindWideStringNoCase(args, L"\\l") != nullptr;
    const int index = FindOrAddRtfHyperlink(r->document, location ? L"" : target, location ? target : L"");
    r->hyperlinkIndex = index;
    r->hyperlinkActive = index > 0;
    return index > 0 ? 0 : 1;
}

// The contents depth of a contents instruction's levels switch: "a-b"
// gives b, "a" gives a, none (or 0) all fifteen levels.
void ReadContentsDepth(RtfReader* r, RtfReaderGroupState* inst, const wchar_t* args) {
    if (r->fullWordCount <= kRtfTocSwitchEntry) return;
    const wchar_t* word = r->controlWords[kRtfTocSwitchEntry];
    const size_t n = wcslen(word);
    if (!n || wcsncmp(args, word, n) != 0) return;
    const wchar_t* s = wcschr(args + n, L'"');
    int a = 0, b = 0;
    if (s) {
        s = SkipSpaces(s + 1);
        a = LeadingNumber(s);
        while (*s >= L'0' && *s <= L'9') ++s;
        if (*s == L'-') b = LeadingNumber(s + 1);
    }
    int depth = a == 0 ? 15 : (b ? b : a);
    if (depth > 15) depth = 15;
    r->document->contentsDepth = depth;
    inst->destination = kDestFieldResult15;
    if (inst->outer) {
        inst->outer->destination = kDestFieldResult15;
        inst->outer->destinationState = 0;
    }
}

// A file name of an attribute field: a "file:" address becomes a path, a
// name without a drive is taken beside the document.
void AttributeFilePath(RtfReader* r, const wchar_t* value, wchar_t* out, int capacity) {
    const wchar_t* name = value;
    wchar_t local[kValueUnits];
    if (StartsWithNoCase(name, L"file:", 5)) {
        name += 5;
        while (*name == L'/') ++name;
        std::wcsncpy(local, name, kValueUnits - 1);
        local[kValueUnits - 1] = 0;
        if (local[0] && local[1]) local[1] = L':';
        name = local;
    }
    out[0] = 0;
    if (wcschr(name, L':') || !r->document->sourcePath[0]) {
        std::wcsncpy(out, name, size_t(capacity - 1));
        out[capacity - 1] = 0;
    } else {
        wchar_t made[kValueUnits + 1];
        if (MakeSiblingPath(r->document->sourcePath, made, name)) {
            std::wcsncpy(out, made, size_t(capacity - 1));
            out[capacity - 1] = 0;
        }
    }
}

// A colour written as six hexadecimal digits (red, green, blue; other
// characters count as 0) as a document colour index, -1 when none.
int AttributeColour(const wchar_t* value) {
    uint8_t rgb[4] = {0, 0, 0, 0};
    for (int i = 0; i < 6 && value[i]; ++i) {
        wchar_t c = value[i];
        if (c >= L'a' && c <= L'f') c = wchar_t(c - 32);
        const int digit = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'A' && c <= L'F' ? c - L'A' + 10 : 0;
        rgb[i / 2] = uint8_t(rgb[i / 2] * 16 + digit);
    }
    return FindOrAddColour(1, rgb, nullptr);
}

// The page colours and the background picture of an attribute list.
void ReadAttributeColours(RtfReader* r, const wchar_t* args) {
    Document* doc = r->document;
    int16_t* display[4] = {&doc->textColour, &doc->linkColour, &doc->visitedLinkColour, &doc->activeLinkColour};
    wchar_t value[kValueUnits];
    for (int k = 0; k < 4; ++k) {
        if (!FindFieldSwitch(args, InstructionWord(r, 2 + k), value, kValueUnits)) continue;
        const int colour = AttributeColour(value);
        if (colour >= 0) *display[k] = int16_t(colour + 2);
    }
    if (FindFieldSwitch(args, InstructionWord(r, 6), value, kValueUnits)) {
        const int colour = AttributeColour(value);
        if (colour >= 0) r->defaultTextColour = colour + 1;
    }
    if (FindFieldSwitch(args, InstructionWord(r, 7), value, kValueUnits)) {
        if (doc) {
            wchar_t* path = doc->background.names[0];
            AttributeFilePath(r, value, path, kBackgroundNameUnits);
            for (wchar_t* c = path; *c; ++c)
                if (*c == L'/') *c = L'\\';
        }
    }
}

// The HTML converter's attribute list: the first of file name, alignment
// and link target that it holds.
void ReadAttributeList(RtfReader* r, const wchar_t* args) {
    wchar_t value[kValueUnits];
    if (FindFieldSwitch(args, InstructionWord(r, 0), value, kValueUnits) && InstructionWord(r, 0)[0]) {
        AttributeFilePath(r, value, r->includePath, kRtfPathUnits);
        r->includePathSet = 1;
    } else if (InstructionWord(r, 15)[0] && FindFieldSwitch(args, InstructionWord(r, 15), value, kValueUnits)) {
        r->pendingAlignment = 1 + (StartsWithNoCase(value, L"left", 4) ? 0 : StartsWithNoCase(value, L"right", 4) ? 1 : 2);
    } else if (InstructionWord(r, 1)[0] && FindFieldSwitch(args, InstructionWord(r, 1), value, kValueUnits)) {
        wchar_t* hash = wcschr(value, L'#');
        const wchar_t* location = L"";
        if (hash) {
            *hash = 0;
            location = hash + 1;
        }
        r->attributeHyperlink = FindOrAddRtfHyperlink(r->document, value, location);
    } else {
        ReadAttributeColours(r, args);
    }
}

// The HTML converter's attribute element: its text, marked with the
// attribute list's hyperlink when it is a link; 1 when an append failed.
// 1 when the item could not be appended.
int InsertAttributeRule(RtfReader* r, const wchar_t* args) {
    Document* doc = r->document;
    HorizontalRuleObject* rule = NewCheckBoxField(doc, 0);
    if (!rule) return 0;  // the element is left out
    rule->flags |= kObjectInText;
    wchar_t value[kValueUnits];
    if (FindFieldSwitch(args, InstructionWord(r, 14), value, kValueUnits)) {
        rule->ruleWidth = int16_t(LeadingNumber(value));
        if (!wcschr(value, L'%')) rule->ruleFlags = uint8_t(rule->ruleFlags & ~4);
    }
    if (FindFieldSwitch(args, InstructionWord(r, 13), value, kValueUnits)) {
        const int height = rule->ruleHeight * LeadingNumber(value);
        rule->ruleHeight = uint16_t(height > 0xFFFF ? 0xFFFF : height);
    }
    if (FindFieldSwitch(args, InstructionWord(r, 12), value, kValueUnits)) rule->ruleFlags = uint8_t(rule->ruleFlags & ~2);
    if (FindFieldSwitch(args, InstructionWord(r, 15), value, kValueUnits))
        rule->alignment = StartsWithNoCase(value, L"left", 4) ? 0 : StartsWithNoCase(value, L"right", 4) ? 1 : 2;
    const uint32_t handle = RegisterObjectHandle(doc, rule);
    if (!handle) {
        FreeInlineObject(doc, rule);
        return 0;
    }
    const uint16_t item[kObjectEscUnits] = {kEscObject, 0, uint16_t(handle), uint16_t(handle >> 16), kEscObject};
    return AppendRtfText(r, item, kObjectEscUnits);
}

int ReadAttributeElement(RtfReader* r, const wchar_t* args) {
    const wchar_t* s = SkipSpaces(args);
    const bool link = StartsWithNoCase(s, InstructionWord(r, 8), 13);
    if (!link && !StartsWithNoCase(s, InstructionWord(r, 9), 10)) {
        const wchar_t* word = InstructionWord(r, 10);
        wchar_t value[kValueUnits];
        if (StartsWithNoCase(s, word, wcslen(word)) && FindFieldSwitch(args, InstructionWord(r, 11), value, kValueUnits))
            return InsertAttributeRule(r, args);
        return 0;
    }
    while (*s && !IsSpace(*s)) ++s;
    s = SkipSpaces(s);
    int failed = 0;
    if (link) failed |= AppendRtfFormatInstruction(r, 19, r->attributeHyperlink);
    if (*s == kEscObject) {
        if (wcslen(s) >= size_t(kObjectEscUnits))
            failed |= AppendRtfText(r, reinterpret_cast<const uint16_t*>(s), kObjectEscUnits);
    } else {
        for (; *s && !failed; ++s)
            if (*s > kEscMarker) failed |= AppendRtfTextUnit(r, uint16_t(*s));
    }
    if (link) failed |= AppendRtfFormatInstruction(r, 19, 0);
    return failed;
}

}  // namespace

int FindFieldSwitch(const wchar_t* text, const wchar_t* word, wchar_t* value, int capacity) {
    if (!*word) return 0;
    const wchar_t* at = wcsstr(text, word);
    if (!at) {
        wchar_t upper[64];
        if (wcslen(word) >= 64) return 0;
        std::wcscpy(upper, word);
        UpperWide(upper);
        at = wcsstr(text, upper);
    }
    if (!at) return 0;
    at = SkipSpaces(at + wcslen(word));
    const bool quoted = *at == L'"';
    if (quoted) at = SkipSpaces(at + 1);
    int n = 0;
    while (at[n] && n < capacity - 1 && n < 260 && (quoted ? at[n] != L'"' : at[n] != L' ')) {
        value[n] = at[n];
        ++n;
    }
    value[n] = 0;
    return 1;
}

void ExtractIncludePath(const wchar_t* instruction, wchar_t* path, int capacity, int picture) {
    path[0] = 0;
    const wchar_t* quote = wcschr(instruction, L'"');
    const wchar_t* name = instruction;
    if (quote) {
        name = SkipSpaces(quote + 1);
    } else {
        wchar_t head[11];
        int n = 0;
        for (; n < 10 && instruction[n]; ++n) head[n] = instruction[n];
        head[n] = 0;
        UpperWide(head);
        const wchar_t* word = picture ? L"INCLUDE" : L"IMPORT";
        const wchar_t* at = wcsstr(head, word);
        if (!at) {
            // The word may lie beyond the first ten characters: look in
            // the instruction as written too.
            at = FindWideStringNoCase(instruction, word);
            if (at) name = at + (picture ? 14 : 6);
        } else {
            name = instruction + (at - head) + (picture ? 14 : 6);
        }
        if (size_t(name - instruction) > wcslen(instruction)) name = instruction + wcslen(instruction);
        name = SkipSpaces(name);
    }
    // A quoted name ends at its closing quote and keeps its spaces; an
    // unquoted one ends at the first space.
    int n = 0;
    for (int i = 0; name[i] && n < capacity - 1 && n < 260; ++i) {
        const wchar_t c = name[i];
        if (c == L'"' || (!quote && c == L' ')) break;
        // A doubled backslash is one, except a lone pair that opens the name
        // (a network path written undoubled).
        if (c == L'\\' && name[i + 1] == L'\\') {
            if (i == 0 && name[2] != L'\\' && n + 2 < capacity) path[n++] = c;
            ++i;
        }
        path[n++] = c;
    }
    path[n] = 0;
}

int ParseRtfFieldInstruction(RtfReader* r, RtfReaderGroupState* inst) {
    auto* record = static_cast<RtfFieldRecord*>(RtfDestinationRecord(inst, kDestField));
    if (!record) return 0;
    // The instruction as text: format instructions left out; an embedded
    // item ends it unless the file came from the HTML converter.
    wchar_t* text = record->instruction;
    int n = 0;
    for (int i = inst->destinationStart; i < r->textLength && n < kRtfInstructionUnits - 1; ++i) {
        const uint16_t u = r->textBuffer[i];
        if (u == 1) {
            i += 3;
            continue;
        }
        if (u < 5 && !r->fromHtmlConverter) break;
        text[n++] = wchar_t(u);
    }
    text[n] = 0;

    const wchar_t* s = SkipSpaces(text);
    wchar_t word[kRtfInstructionUnits];
    int w = 0;
    while (s[w] && !IsSpace(s[w]) && w < kRtfInstructionUnits - 1) {
        word[w] = s[w];
        ++w;
    }
    word[w] = 0;
    UpperWide(word);
    const wchar_t* args = SkipSpaces(s + w);

    const int count = LoadFieldWords(r);
    int kind = -1;
    for (int i = 0; i < count && i <= kLastFieldKind; ++i) {
        if (std::wcscmp(r->fieldWords[i], word) == 0) {
            kind = i;
            break;
        }
    }
    if (kind < 0) {
        // Word's field language is not translated: its equation word is EQ.
        if (std::wcscmp(word, L"EQ") == 0) record->equationResultStart = inst->destinationStart + 1;
        return 0;
    }
    record->fieldKind = kind;
    if (kind != 20) r->textLength = inst->destinationStart;

    int built = 1;
    int failed = 0;  // an append ran out of memory: the import ends
    switch (kind) {
    case 0: failed = InsertPageNumberFromSwitch(r, 0, args); break;
    case 1:
        // The result is plain document text.
        built = 0;
        if (inst->outer) {
            inst->outer->destination = kDestFieldResult13;
            inst->outer->destinationState = 0;
        }
        break;
    case 2:
        built = 0;
        ReadContentsDepth(r, inst, args);
        break;
    case 3: failed = InsertPageNumberFromSwitch(r, 1, args); break;
    case 4:
    case 13:
        // The included file waits for the pictures; its result text shows.
        built = 0;
        if (!r->includePathSet) {
            ExtractIncludePath(s, r->includePath, kRtfPathUnits, kind == 4);
            r->includePathSet = 1;
        }
        std::wcscpy(record->includePath, r->includePath);
        r->includeSuppressed = 0;
        break;
    case 5: failed = InsertSymbol(r, args); break;
    case 6:
        built = 0;
        failed = ReadAttributeElement(r, args);
        r->includeSuppressed = 0;
        break;
    case 7:
        built = 0;
        ReadAttributeList(r, args);
        r->includeSuppressed = 1;
        break;
    case 21:
    case 22: {
        // The page count of the document or of the section, counted by the
        // layout, in the style its switch asks for.
        int style = 0;
        if (const wchar_t* roman = FindWideStringNoCase(args, L"roman")) style = *roman == L'r' ? 2 : 1;
        uint16_t item[kPageNumberFieldUnits];
        int size = kPageNumberFieldUnits;
        failed = AppendBuilt(r, item, MakeNumberStyleField(item, &size, -1, kind == 22 ? 1 : 0, style));
        break;
    }
    case 8: {
        uint16_t item[kNumberedItemFieldUnits];
        int size = kNumberedItemFieldUnits;
        failed = AppendBuilt(r, item, MakeNumberStyleField(item, &size, 1, 0, 0));
        break;
    }
    case 9:
    case 10:
    case 11: {
        uint16_t item[kTextFieldUnits];
        int size = kTextFieldUnits;
        const int selector = kind == 9 ? 2 : kind == 10 ? 3 : 1;
        failed = AppendBuilt(r, item, MakeMergeInfoField(item, &size, selector));
        break;
    }
    case 12:
        if (r->document) {
            std::wcsncpy(r->document->merge.dataSourcePath, args, 260);
            r->document->merge.dataSourcePath[260] = 0;
        }
        break;
    case 14:
    case 15:
    case 16: failed = CreateRtfFormFieldObject(r, kind - 14); break;
    case 17:
    case 18:
    case 19: {
        const int at = r->textLength;
        const int inserted = InsertReferenceField(r, kind, args);
        failed = inserted < 0;
        // What was inserted stays. The result group of a field that was
        // made is read as text and becomes the field's stored result when
        // the field ends (MoveReferenceResult).
        inst->destinationStart = r->textLength;
        built = 0;
        if (inserted == 0) record->referenceStart = at + 1;
        break;
    }
    case 20:
        built = 0;
        ReadHyperlinkField(r, args);
        break;
    case 23: {
        // A merge field: the data source's field it names, not the text
        // its result held when the file was written.
        if (!r->mergeFieldNames) r->mergeFieldNames = new std::vector<std::wstring>;
        const std::vector<uint16_t> item = MakeMergeFieldRecord(r->document, s, r->mergeFieldNames);
        failed = AppendBuilt(r, item.data(), 1);
        break;
    }
    default: built = 0; break;
    }
    if (built || kind == 6) inst->destinationStart = r->textLength;
    record->skipResult = built ? 1 : 0;
    return failed ? 1 : 0;
}

namespace {

// The text read from a reference field's result group, after the record at
// `at`, becomes the record's stored result, shown where the target is
// missing; format instructions and other escapes stay in the text.
void MoveReferenceResult(RtfReader* r, int at) {
    uint16_t* t = r->textBuffer;
    if (!t || at < 0 || at >= r->textLength || t[at] != kEscField || FieldType(t + at) != kFieldReference) return;
    const int end = at + FieldRecordUnits(t + at);
    if (end > r->textLength) return;
    wchar_t result[kReferenceResultUnits] = {};
    int n = 0, kept = end;
    for (int i = end; i < r->textLength;) {
        int units = EscapeUnitsAt(t, i);
        if (units < 1) units = 1;
        if (i + units > r->textLength) units = r->textLength - i;
        if (units > 1 || t[i] == kEscFormat || t[i] == kEscField || t[i] == kEscObject) {
            std::memmove(t + kept, t + i, size_t(units) * 2);
            kept += units;
        } else if (t[i] >= 0x20 && n < kReferenceResultUnits - 1) {
            result[n++] = wchar_t(t[i]);
        }
        i += units;
    }
    while (n > 0 && result[n - 1] == L' ') --n;
    result[n] = 0;
    r->textLength = kept;
    if (r->snapshotLength > kept) r->snapshotLength = kept;
    if (n == 0) return;
    wchar_t* stored = FieldTextAt(t + at, kReferenceResultUnit);
    std::wmemset(stored, 0, kReferenceResultUnits);
    std::wmemcpy(stored, result, size_t(n));
    SetFieldByte(t + at, kReferenceStateByte, kReferenceKeepsResult);
}

}  // namespace

namespace {

// True when the text from `from` on holds more than format instructions.
bool ShowsSomething(const RtfReader* r, int from) {
    for (int i = from; i < r->textLength;) {
        if (r->textBuffer[i] != kEscFormat) return true;
        i += kFormatEscUnits;
    }
    return false;
}

// The text of an equation field that keeps no result, as the Word reader
// shows it: a phonetic guide as its base with the reading above, other
// equations as their arguments in a row, each raised where it says.
int AppendEquationText(RtfReader* r, const wchar_t* instruction) {
    const EquationText shown = ReadEquationFieldText(instruction);
    if (IsPhoneticGuide(shown, instruction)) {
        int size = 0;
        const wchar_t* base = shown.pieces[1].text.c_str();
        const wchar_t* reading = shown.pieces[0].text.c_str();
        MakeRubyField(nullptr, &size, base, reading, shown.raisedHalfPoints, shown.pieces[0].raisePoints);
        std::vector<uint16_t> record(size_t(size > 0 ? size : 0), 0);
        if (size > 0 &&
            MakeRubyField(record.data(), &size, base, reading, shown.raisedHalfPoints, shown.pieces[0].raisePoints))
            return AppendRtfText(r, record.data(), size);
    }
    const CharFormat& run = r->lastEmitted;
    for (const EquationTextPiece& piece : shown.pieces) {
        const bool raised = piece.raisePoints && run.westernSize > 0;
        if (raised) {
            int size = 0, shift = 0;
            EquationPieceLook(shown, piece.raisePoints, run.westernSize, &size, &shift);
            if (AppendRtfFormatInstruction(r, 7, size) || AppendRtfFormatInstruction(r, 6, shift)) return 1;
        }
        for (const wchar_t c : piece.text)
            if (c >= 32 && AppendRtfTextUnit(r, uint16_t(c))) return 1;
        if (raised && (AppendRtfFormatInstruction(r, 7, run.raisedSize) ||
                       AppendRtfFormatInstruction(r, 6, run.baselineShift)))
            return 1;
    }
    return 0;
}

}  // namespace

int EndRtfField(RtfReader* r, RtfReaderGroupState* g) {
    auto* field = static_cast<RtfFieldRecord*>(RtfDestinationRecord(g, kDestField));
    if (field && field->referenceStart > 0) {
        MoveReferenceResult(r, field->referenceStart - 1);
        field->referenceStart = 0;
    }
    if (field && field->equationResultStart > 0) {
        const int from = field->equationResultStart - 1;
        field->equationResultStart = 0;
        if (from <= r->textLength && !ShowsSomething(r, from) && AppendEquationText(r, field->instruction)) return 1;
    }
    // What the field left in the text stays; its hyperlink ends.
    g->destinationStart = r->textLength;
    if (r->hyperlinkActive) {
        r->hyperlinkIndex = 0;
        r->hyperlinkActive = 0;
        if (CommitRtfCharacterFormat(r)) return 1;
    }
    // The file an include named is placed now; the name is consumed so
    // that the next include takes its own.
    const int failed = PlaceRtfIncludedPicture(r);
    r->includePath[0] = 0;
    r->includePathSet = 0;
    return failed;
}

void FreeRtfInstructionWords(RtfReader* r) {
    if (r->instructionWordBlock) FreeLanguageStringList(r->instructionWordBlock);
    r->instructionWordBlock = nullptr;
    r->instructionWords = nullptr;
    r->instructionWordCount = 0;
}

void LoadRtfInstructionWords(RtfReader* r) {
    int count = 0;
    r->instructionWordBlock = LoadLanguageStringList(kInstructionWordList, &count);
    r->instructionWords = static_cast<wchar_t**>(r->instructionWordBlock);
    r->instructionWordCount = r->instructionWords ? count : 0;
}

int InsertRtfDateTimeField(RtfReader* r) {
    int list = kDateFormatList, element = 1, kind = 2;
    switch (r->keywordIndex) {
    case 86: element = 3; break;
    case 87: element = 0; break;
    case 90:
        list = kTimeFormatList;
        element = 0;
        kind = 3;
        break;
    default: break;
    }
    int count = 0;
    void* block = LoadLanguageStringList(uint32_t(list), &count);
    if (!block) return 0;  // no formats: nothing is inserted
    int result = 0;
    if (element < count) {
        const wchar_t* format = static_cast<wchar_t**>(block)[element];
        uint16_t record[300];
        int size = 300;
        if (MakeDateTimeField(record, &size, format, kind, 0)) result = AppendRtfText(r, record, size) ? 1 : 0;
    }
    FreeLanguageStringList(block);
    return result;
}

int InsertRtfPageNumberField(RtfReader* r, int which, int format) {
    if (format < 0 || format > 2) format = r->pageNumberFormat;
    uint16_t record[kPageNumberFieldUnits];
    int size = kPageNumberFieldUnits;
    return AppendBuilt(r, record, MakePageNumberField(record, &size, which, format));
}

int InsertRtfFileNameField(RtfReader* r) {
    uint16_t record[kTextFieldUnits];
    int size = kTextFieldUnits;
    return AppendBuilt(r, record, MakeFileNameField(record, &size, r->keywordIndex == 351 ? 1 : 0));
}

int InsertRtfDocumentCountField(RtfReader* r) {
    static const int kSelectors[8] = {16, 12, 13, 18, 10, 17, 14, 15};
    const int i = r->keywordIndex - 658;
    if (i < 0 || i > 7) return 0;
    uint16_t record[kTextFieldUnits];
    int size = kTextFieldUnits;
    return AppendBuilt(r, record, MakePageCountField(record, &size, kSelectors[i]));
}

void FreeRtfFieldWords(RtfReader* r) {
    if (r->fieldWordBlock) FreeLanguageStringList(r->fieldWordBlock);
    r->fieldWordBlock = nullptr;
}
