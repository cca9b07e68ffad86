// The document settings a Word file's document properties carry:
// compatibility switches, the decimal separator, footnote numbering,
// change tracking, the revision count and the drawing grid.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <set>
#include <string>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/object_name.h"
#include "docstruct/object_walk.h"
#include "docstruct/revisions.h"
#include "drawing/draw_object.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"

namespace {

uint16_t Word(const WordImporter* im, int at) { return uint16_t(im->dop.bytes[at] | im->dop.bytes[at + 1] << 8); }
uint32_t Long(const WordImporter* im, int at) { return uint32_t(Word(im, at)) | uint32_t(Word(im, at + 2)) << 16; }

// Word's note number formats as the document's.
bool NoteFormat(uint16_t nfc, int16_t* out) {
    switch (nfc) {
    case 0: *out = 0; return true;
    case 1: *out = 4; return true;
    case 2: *out = 3; return true;
    case 3: *out = 2; return true;
    case 4: *out = 1; return true;
    case 9: *out = 5; return true;
    default: return false;
    }
}

uint8_t NoteRestart(uint16_t rnc) { return rnc == 1 ? 2 : rnc == 2 ? 1 : 0; }

void SetBit(uint16_t* word, uint16_t bit, bool on) { *word = uint16_t(on ? *word | bit : *word & ~bit); }

// The display, protection and saved-view settings, read once the text is in.
void ApplyDisplaySettings(WordImporter* im) {
    Document* doc = im->document;
    SetBit(&doc->optionWord2, 0x1, !(im->dop.bytes[6] & 4));  // fPagHidden
    SetBit(&doc->optionWord1, 0x1, (Word(im, 54) >> 12) & 1);  // fShadeFormData
    if ((Word(im, 6) >> 9) & 1) {  // fProtEnabled
        doc->protectionFlags = 0;
        doc->protectionKey = 0;
        const uint32_t key = Long(im, 78);
        if (key) {
            wcscpy(doc->protectionPassword, L"*");
            doc->protectionKey = key;
            doc->protectionFlags |= 2;
            if (im->version < 8) doc->protectionFlags |= 4;
        }
    }
    const uint16_t view = Word(im, 82);
    const uint16_t kind = view & 7, percent = (view >> 3) & 0x1FF, zoomKind = (view >> 12) & 3;
    // The saved view goes to the stored fields the first view starts from;
    // the document's own view mode stays as it is until a view shows it.
    if (percent) {
        doc->storedViewMode = uint8_t(kind == 0 ? 2 : kind == 2 ? 3 : 0);  // normal, outline, else page
        doc->storedZoomMode = uint8_t(zoomKind == 1 || zoomKind == 2 ? zoomKind : 0);  // whole page, page width
        doc->storedZoom = int32_t(MulDivUnsigned(100, 1200, percent));
        doc->optionWord1 |= 0x4000;
    }
}

// The number an unnamed object of the label gets: one above the highest
// the file's own names used, else counting from 1.
int NextLabelNumber(WordImporter* im, const wchar_t* label) {
    int& count = ObjectLabelCount(im, label, 0);
    return ++count;
}

// An unnamed object gets its kind's label and the next number of that
// label; the copies its revisions keep take its name and anchor.
int NameUnnamedObject(Document* doc, InlineObject* object, void* user, void*) {
    auto* im = static_cast<WordImporter*>(user);
    if (!IsNameableObject(object)) return 1;
    if (!object->name[0]) {
        wchar_t label[kObjectNameUnits] = {};
        if (!GetObjectTypeLabel(label, kObjectNameUnits, object) || !label[0]) return 1;
        swprintf(object->name, kObjectNameUnits, L"%ls%d", label, NextLabelNumber(im, label));
    }
    // A chain that loops ends after as many steps as there are slots.
    const int limit = GetRevisionCapacity(doc);
    InlineObject* current = object;
    for (int step = 0; step < limit && current->revision > 0; ++step) {
        const Revision* r = GetRevision(doc, current->revision);
        if (!r || r->type != kRevisionObject || !r->keptValue) break;
        auto* kept = static_cast<InlineObject*>(r->keptValue);
        if (kept == object) break;
        std::memcpy(kept->name, object->name, sizeof kept->name);
        kept->anchorStory = object->anchorStory;
        kept->anchorParagraph = object->anchorParagraph;
        kept->anchorRun = object->anchorRun;
        kept->anchorOffset = object->anchorOffset;
        current = kept;
    }
    return 1;
}

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = wchar_t(towupper(c));
    return text;
}

// A name as its stem and trailing number (0 without one).
std::wstring NameStem(const std::wstring& name, int* number) {
    size_t end = name.size();
    while (end > 0 && iswdigit(name[end - 1]) && name.size() - end < 9) --end;
    *number = end < name.size() ? int(wcstol(name.c_str() + end, nullptr, 10)) : 0;
    return name.substr(0, end);
}

// The names the document's objects hold (compared without regard to
// case), and the highest number each stem was used with.
struct ObjectNames {
    WordImporter* im = nullptr;
    std::set<std::wstring> taken;
    std::set<std::wstring> used;  // by the drawing objects
    std::map<std::wstring, int> highest;
    void Count(const std::wstring& name) {
        used.insert(Upper(name));
        int number = 0;
        int& top = highest[Upper(NameStem(name, &number))];
        if (number > top) top = number;
    }
};

int CountInlineName(Document*, InlineObject* object, void* user, void*) {
    auto* names = static_cast<ObjectNames*>(user);
    if (object->name[0]) {
        names->taken.insert(Upper(object->name));
        names->Count(object->name);
    }
    return 1;
}

int CountShapeName(DrawObject* object, void* user) {
    wchar_t name[kDrawObjectNameUnits] = {};
    object->CopyName(name, kDrawObjectNameUnits);
    if (name[0]) static_cast<ObjectNames*>(user)->Count(name);
    return 1;
}

// A name an object before it took: its stem with the stem's next free
// number.
std::wstring FixDuplicateObjectName(ObjectNames* names, const std::wstring& name) {
    int number = 0;
    const std::wstring stem = NameStem(name, &number);
    int& top = names->highest[Upper(stem)];
    std::wstring fixed;
    do {
        top = std::max(top, 1) + 1;
        fixed = stem.substr(0, size_t(kDrawObjectNameUnits - 11)) + std::to_wstring(top);
    } while (names->taken.count(Upper(fixed)));
    return fixed;
}

// A drawing object (and each member of a group) gets a name no object
// before it took: an unnamed one its kind's label and the label's next
// number that no object uses, a repeated one a fixed name.
int NameUnnamedShapes(DrawObject* object, void* user) {
    auto* names = static_cast<ObjectNames*>(user);
    wchar_t own[kDrawObjectNameUnits] = {};
    object->CopyName(own, kDrawObjectNameUnits);
    std::wstring name = own;
    if (name.empty()) {
        wchar_t label[kDrawObjectNameUnits] = {};
        if (!GetDrawingTypeLabel(label, kDrawObjectNameUnits, object) || !label[0]) return 1;
        do name = label + std::to_wstring(NextLabelNumber(names->im, label));
        while (names->taken.count(Upper(name)) || names->used.count(Upper(name)));
    } else if (names->taken.count(Upper(name))) {
        name = FixDuplicateObjectName(names, name);
    }
    names->taken.insert(Upper(name));
    if (name != own) object->SetName(name.c_str());
    return 1;
}

template <typename Visit>
void ForEachDrawingPage(Document* doc, Visit visit) {
    for (DrawingPage* page : {doc->objectLayer, doc->inlineDrawingPage}) visit(page);
    for (int i = 0; i < doc->sections.count; ++i) visit(doc->sections.items[i].objectLayer);
}

// Names an unnamed object, then counts its name: one walk over a long
// body in place of two.
int NameAndCountInline(Document* doc, InlineObject* object, void* user, void*) {
    auto* names = static_cast<ObjectNames*>(user);
    NameUnnamedObject(doc, object, names->im, nullptr);
    return CountInlineName(doc, object, names, nullptr);
}

}  // namespace

int EnsureUniqueObjectNames(WordImporter* im) {
    Document* doc = im->document;
    ObjectNames names;
    names.im = im;
    ForEachInlineObject(NameAndCountInline, doc, true, &names, nullptr);
    ForEachDrawingPage(doc, [&](DrawingPage* page) {
        for (int32_t i = 0; page && i < page->count; ++i)
            if (page->objects[i]) page->objects[i]->Visit(CountShapeName, &names);
    });
    ForEachDrawingPage(doc, [&](DrawingPage* page) {
        for (int32_t i = 0; page && i < page->count; ++i)
            if (page->objects[i]) page->objects[i]->Visit(NameUnnamedShapes, &names);
    });
    return 1;
}

bool UsesFixedAutoSpacing(const WordImporter* im) { return im->dopLength > 512 && (im->dop.bytes[512] & 4); }

void ApplyDocumentProperties(WordImporter* im) {
    Document* doc = im->document;
    uint32_t& compat = doc->compatibilityFlags;
    compat = (compat | 0x100) & ~uint32_t(0x200 | 0x8000);
    compat |= 0x10;  // objects' own wrap distances
    const uint32_t copts = im->version < 7 ? Word(im, 8) : Long(im, 84);
    if (copts & 1) compat |= 0x200;
    if (copts & 4) compat |= 0x8000;
    // Files of Word 2002 and later lay two paragraphs apart by the larger of
    // the space after and the space before, unless their switch "don't use
    // HTML paragraph auto spacing" (bit 2 of the byte at 512) asks for the
    // sum, as earlier versions, whose shorter record lacks the byte, add them.
    if (im->dopLength > 512 && !UsesFixedAutoSpacing(im)) compat |= 0x800;
    else compat &= ~uint32_t(0x800);
    // The settings block this program's writer adds to a full-length record.
    const bool ownBlock = im->dopLength == kDopSize && Long(im, 792) == kDopMarker;
    if (ownBlock) {
        const uint8_t* b = im->dop.bytes;
        if (b[791] == 1) compat |= 0x4000;
        SetBit(&doc->optionWord2, 0x400, !b[790]);
        SetBit(&doc->optionWord2, 0x8000, b[789] == 1);
        SetBit(&doc->optionWord2, 0x40, !b[788]);
        SetBit(&doc->optionWord2, 0x8, b[787]);
        SetBit(&doc->optionWord2, 0x1000, b[786]);
        static const struct { int at; uint16_t bit; } kWord1[] = {{785, 0x2}, {784, 0x4}, {783, 0x8},
                                                                 {782, 0x20}, {781, 0x80}, {780, 0x200}};
        for (const auto& row : kWord1) SetBit(&doc->optionWord1, row.bit, b[row.at]);
        static const struct { int at; uint16_t bit; } kWord2[] = {{779, 0x4},   {778, 0x10},   {777, 0x20},
                                                                 {776, 0x80},  {775, 0x100},  {774, 0x200},
                                                                 {772, 0x2000}, {771, 0x4000}, {770, 0x800}};
        for (const auto& row : kWord2) SetBit(&doc->optionWord2, row.bit, b[row.at]);
        doc->decimalSeparator = int32_t(Word(im, 767));
    } else {
        compat |= 0x4000;
        const uint16_t lid = im->fib ? im->fib->GetLanguage() : 0x0409;
        doc->decimalSeparator = (lid & 0xFF) == 9 ? L'.' : L',';
    }
    // Footnotes.
    const uint16_t fpc = uint16_t((Word(im, 0) >> 5) & 3), epc = uint16_t(Word(im, 54) & 3);
    doc->notes.placement = uint8_t(fpc == 1 || fpc == 2 ? 0 : epc == 3 ? 2 : 1);
    const uint16_t nfc = im->dopLength > 105 ? Word(im, 492) : uint16_t((Word(im, 54) >> 2) & 15);
    NoteFormat(nfc, &doc->notes.numberFormat);
    doc->notes.firstNumber = int16_t(Word(im, 2) >> 2);
    doc->notes.restart = NoteRestart(Word(im, 2) & 3);
    // Change tracking, revisions and the grid.
    doc->tracking.trackChanges = (Word(im, 4) >> 15) & 1;
    doc->tracking.showMarksOnScreen = (Word(im, 6) >> 11) & 1;
    doc->tracking.showMarksInPrint = (Word(im, 6) >> 12) & 1;
    doc->revisionNumber = Word(im, 32);
    doc->gridHorizontal = uint32_t(MulDivRound(Word(im, 404), 1200, 1440));
    doc->gridVertical = uint32_t(MulDivRound(Word(im, 406), 1200, 1440));
}

void ApplyEndnoteSettings(WordImporter* im) {
    NoteSettings notes{};
    const uint16_t epc = uint16_t(Word(im, 54) & 3);
    notes.placement = uint8_t(epc == 3 ? 2 : 1);
    const uint16_t nfc = im->dopLength > 105 ? Word(im, 494) : uint16_t((Word(im, 54) >> 6) & 15);
    NoteFormat(nfc, &notes.numberFormat);
    notes.firstNumber = int16_t(Word(im, 52) >> 2);
    notes.restart = NoteRestart(Word(im, 52) & 3);
    SetEndnoteSettings(im->document, notes);
}

void ApplySettingsAfterText(WordImporter* im) {
    NameFormFieldsFromBookmarks(im);
    ApplyDisplaySettings(im);
    if (im->version < 8) ReorderAnchoredObjects(im);
    UseShortNoteSeparator(im->document);
    // Endnotes keep settings of their own.
    if (im->endnoteCount > 0) ApplyEndnoteSettings(im);
}
