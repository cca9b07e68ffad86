#include "layout/field_text_page_refs.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <unordered_map>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/bookmark.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_record.h"
#include "layout/field_text_position.h"
#include "layout/layout_measure.h"
#include "layout/page_store.h"
#include "layout/relayout.h"
#include "docmodel/document_heaps.h"

namespace {

constexpr int kPageRefGrowth = 10;
// A body paragraph's place is worked out when it is first needed, for all
// such entries in one walk: looked up one by one, a document of many
// references walked its body once for each.
constexpr int32_t kOrdinalNotYetKnown = INT32_MIN;
constexpr int kTextRoom = kPageNumberTextUnits + 1;
constexpr uint16_t kRunTab = 0x0008;

int TextLength(const wchar_t* text) {
    int n = 0;
    while (text && text[n]) ++n;
    return n;
}

// Which way a run moves when its text changes width: its place in the line
// (0 first run of the paragraph, 1 ends its line, 2 other runs follow)
// and the paragraph's alignment decide.
int RunLineAlignment(const Paragraph* para, int run, int alignment) {
    const TextRun& r = para->runs[run];
    const int place = run == 0 ? 0 : (r.flags & 0x0004) ? 1 : 2;
    return place == 2 || alignment == 2 || alignment == 3 ? place : alignment;
}

bool LineHasTab(const Paragraph* para, int run) {
    int first = run, last = run;
    while (first > 0 && !(para->runs[first].flags & 0x0001)) --first;
    while (last + 1 < para->runCount && !(para->runs[last].flags & 0x0004)) ++last;
    for (int i = first; i <= last; ++i)
        if (para->runs[i].flags & kRunTab) return true;
    return false;
}

// The run takes the new text in place when its width hardly changes; else
// the page of the run must be laid out again (its index, or -1 when the
// run was adjusted).
int AdjustRun(Document* doc, Story* story, Paragraph* para, int offset, const wchar_t* text) {
    if (para->runCount == 0) return -1;
    const int run = FindRunAtOffset(para, offset);
    TextRun& r = para->runs[run];
    const int length = TextLength(text);
    const int width = MeasureTextWidth(doc, r.charFormat, reinterpret_cast<const uint16_t*>(text), length);
    if (width == r.width) return -1;
    const uint16_t space = 32;
    const int spaceWidth = MeasureTextWidth(doc, r.charFormat, &space, 1);
    const int change = width - r.width;
    if ((change < 0 ? -change : change) < spaceWidth / 2 && !LineHasTab(para, run)) {
        const ParaFormat* pf = GetParagraphFormat(doc, para);
        switch (RunLineAlignment(para, run, pf ? (pf->flags & 0x3) : 0)) {
            case 1: r.x = r.x - change; break;
            case 2: r.x = r.x - change / 2; break;
            default: break;
        }
        r.width = int16_t(width);
        return -1;
    }
    const int page = GetPositionPage(doc, story, para, offset);
    return page < 0 ? 0 : page;
}

}  // namespace

int AddPageRefField(Document* doc, Story* story, Paragraph* para, int unitOffset) {
    if (!doc || !story || !para) return -1;
    for (int i = 0; i < doc->pageRefCount; ++i) {
        const PageRefEntry& e = doc->pageRefs[i];
        if (e.story == story && e.paragraph == para && e.unitOffset == unitOffset) return i;
    }
    if (doc->pageRefCount >= doc->pageRefCapacity) {
        const int capacity = doc->pageRefCapacity + kPageRefGrowth;
        const uint32_t size = uint32_t(capacity) * sizeof(PageRefEntry);
        void* grown = doc->pageRefs ? ReallocDocumentBlock(doc->pageRefs, size) : AllocDocumentBlock(doc, size);
        if (!grown) return -1;
        doc->pageRefs = static_cast<PageRefEntry*>(grown);
        doc->pageRefCapacity = capacity;
    }
    PageRefEntry& e = doc->pageRefs[doc->pageRefCount];
    e.story = story;
    e.paragraph = para;
    e.unitOffset = unitOffset;
    // Its body paragraph now, while the frames that hold it are known; its
    // place in the body when the list is next trimmed.
    e.anchorParagraph = BodyParagraphOf(doc, story, para);
    e.anchorOrdinal = e.anchorParagraph ? kOrdinalNotYetKnown : kBookmarkNoParagraph;
    return doc->pageRefCount++;
}

void DropPageRefFieldsFrom(Document* doc, int ordinal) {
    std::unordered_map<const Paragraph*, int32_t> places;
    for (int i = 0; i < doc->pageRefCount; ++i)
        if (doc->pageRefs[i].anchorOrdinal == kOrdinalNotYetKnown) places.emplace(doc->pageRefs[i].anchorParagraph, -1);
    if (!places.empty()) {
        size_t found = 0;
        int32_t index = 0;
        for (const Paragraph* p = doc->body.first; p && found < places.size(); p = p->next, ++index) {
            auto at = places.find(p);
            if (at != places.end() && at->second < 0) {
                at->second = index;
                ++found;
            }
        }
    }
    int kept = 0;
    for (int i = 0; i < doc->pageRefCount; ++i) {
        PageRefEntry e = doc->pageRefs[i];
        // A paragraph no longer in the body takes its entry with it.
        if (e.anchorOrdinal == kOrdinalNotYetKnown) {
            e.anchorOrdinal = places[e.anchorParagraph];
            if (e.anchorOrdinal < 0) continue;
        }
        if (e.anchorOrdinal < ordinal) doc->pageRefs[kept++] = e;
    }
    doc->pageRefCount = kept;
}

int RefreshPageRefFields(Document* doc, int* count) {
    int changed = 0, firstPage = -1;
    for (int i = 0; i < doc->pageRefCount; ++i) {
        const PageRefEntry e = doc->pageRefs[i];
        Paragraph* para = e.paragraph;
        if (!para || SoundFieldRecordAt(para->text, e.unitOffset, para->length) <= 0) continue;
        uint16_t* record = para->text + e.unitOffset;
        const wchar_t* text = nullptr;
        if (FieldType(record) == kFieldTotalPages) {
            // A section's count in the body text: the paragraph's section.
            const bool ofSection = FieldByte(record, kPageNumberKindByte) == 1;
            const int total = ofSection && e.story == &doc->body ? CountSectionPages(doc, para->section)
                                                                 : GetTotalPageCount(doc);
            if (FieldWord(record, kPageNumberValueByte) == total) continue;
            wchar_t before[kTextRoom] = {};
            if (const wchar_t* old = GetNumberFieldText(e.story, record, para, false))
                for (int k = 0; k + 1 < kTextRoom && old[k]; ++k) before[k] = old[k];
            SetFieldWord(record, kPageNumberValueByte, total);
            // The count is worked out for the section being laid out.
            int savedPage = 0, savedSection = 0;
            GetLayoutPosition(doc, &savedPage, &savedSection);
            if (ofSection && e.story == &doc->body) SetLayoutPosition(doc, savedPage, para->section);
            text = GetNumberFieldText(e.story, record, para, true);
            SetLayoutPosition(doc, savedPage, savedSection);
            if (text && std::wcscmp(before, text) == 0) continue;
        } else if (FieldType(record) == kFieldReference) {
            if (!RefreshReferenceField(doc, e.story, para, record)) continue;
            text = UpdateReferenceField(doc, e.story, record, false, false);
        } else {
            continue;
        }
        ++changed;
        const int page = AdjustRun(doc, e.story, para, e.unitOffset, text ? text : L"");
        if (page >= 0 && (firstPage < 0 || page < firstPage)) firstPage = page;
    }
    if (count) *count = changed;
    return firstPage;
}
