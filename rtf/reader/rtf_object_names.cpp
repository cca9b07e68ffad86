// Names of the objects an import made: the names the file gives are noted
// by their base and trailing number, so that at the end every nameable
// object without a name gets its type label and the next number of that
// label, counted once for the whole document.
#include <cwchar>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docstruct/inline_object.h"
#include "docstruct/object_name.h"
#include "docstruct/object_walk.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "drawing/objects/object_traversal.h"
#include "rtf/reader/rtf_reader.h"

// Base names and, at the same positions, the highest number seen with each.
struct RtfNameTable {
    std::vector<std::wstring> bases;
    std::vector<int32_t> counters;
};

namespace {

constexpr int kInlineNameUnits = 34;
constexpr int kDrawingNameUnits = 1024;

RtfNameTable* NameTable(RtfReader* r) {
    if (!r->nameTable) r->nameTable = new (std::nothrow) RtfNameTable;
    return r->nameTable;
}

int32_t Find(const RtfNameTable* t, const std::wstring& base) {
    for (size_t i = 0; i < t->bases.size(); ++i)
        if (t->bases[i] == base) return int32_t(i);
    return -1;
}

// The label's next number, the label added with 1 when it is new.
int32_t NextNumber(RtfNameTable* t, const wchar_t* label) {
    const std::wstring base(label);
    const int32_t at = Find(t, base);
    if (at >= 0) return ++t->counters[size_t(at)];
    t->bases.push_back(base);
    t->counters.push_back(1);
    return 1;
}

int NameDrawingVisit(VisitorRecord* record) {
    DrawObject* o = record->visited;
    auto* t = reinterpret_cast<RtfNameTable*>(record->values[0]);
    return o && t ? NameRtfDrawingObject(o, t) : 1;
}

}  // namespace

void NoteRtfObjectName(RtfReader* r, const wchar_t* name) {
    if (!name || !name[0]) return;
    size_t end = std::wcslen(name);
    size_t digits = end;
    while (digits > 0 && name[digits - 1] >= L'0' && name[digits - 1] <= L'9') --digits;
    if (digits == 0) return;  // no base
    int64_t number = 0;
    for (size_t i = digits; i < end; ++i) {
        number = number * 10 + (name[i] - L'0');
        if (number > 0x7FFFFFFF) number = 0x7FFFFFFF;
    }
    RtfNameTable* t = NameTable(r);
    if (!t) return;
    const std::wstring base(name, digits);
    const int32_t at = Find(t, base);
    if (at >= 0) {
        if (number > t->counters[size_t(at)]) t->counters[size_t(at)] = int32_t(number);
        return;
    }
    t->bases.push_back(base);
    t->counters.push_back(int32_t(number));
}

int NameRtfInlineObject(Document*, InlineObject* object, void* table, void*) {
    auto* t = static_cast<RtfNameTable*>(table);
    if (!t || !IsNameableObject(object) || object->name[0]) return 1;
    wchar_t label[kInlineNameUnits + 1];
    // A type without a label would be named by a number alone.
    if (!GetObjectTypeLabel(label, kInlineNameUnits + 1, object) || !label[0]) return 1;
    const int32_t n = NextNumber(t, label);
    swprintf(object->name, kObjectNameUnits, L"%ls%d", label, int(n));
    return 1;
}

int NameRtfDrawingObject(DrawObject* object, RtfNameTable* t) {
    if (object->name.GetLength()) return 1;
    wchar_t label[kDrawingNameUnits + 1];
    if (!GetDrawingTypeLabel(label, kDrawingNameUnits + 1, object) || !label[0]) return 1;
    if (label[0] >= L'0' && label[0] <= L'9') return 1;
    const int32_t n = NextNumber(t, label);
    wchar_t name[kDrawingNameUnits + 16];
    swprintf(name, kDrawingNameUnits + 16, L"%ls%d", label, int(n));
    object->SetName(name);
    return 1;
}

void NameRtfObjects(RtfReader* r) {
    RtfNameTable* t = NameTable(r);
    if (!t) return;
    Document* doc = r->document;
    ForEachInlineObject(NameRtfInlineObject, doc, true, t, nullptr);
    const intptr_t table = reinterpret_cast<intptr_t>(t);
    if (doc->inlineDrawingPage) VisitObjects(doc->inlineDrawingPage, NameDrawingVisit, 1, table);
    if (doc->objectLayer) VisitObjects(doc->objectLayer, NameDrawingVisit, 1, table);
    for (int i = 0; i < doc->sections.count; ++i)
        if (DrawingPage* page = doc->sections.items[i].objectLayer) VisitObjects(page, NameDrawingVisit, 1, table);
}

void FreeRtfNameTable(RtfReader* r) {
    delete r->nameTable;
    r->nameTable = nullptr;
}
