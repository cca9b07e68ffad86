#include "nativefmt/native_sections.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "base/byte_order.h"
#include "docmodel/border_format.h"
#include "docmodel/section.h"
#include "drawing/text_host/drawing_host_context.h"
#include "docstruct/frame_chain.h"
#include "docstruct/inline_object.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "drawing/objects/drawing_page.h"
#include "nativefmt/byte_swap.h"
#include "nativefmt/native_body_text.h"
#include "nativefmt/native_borders.h"
#include "nativefmt/native_drawing_old.h"
#include "nativefmt/native_objects.h"
#include "nativefmt/native_reader.h"
#include "nativefmt/native_record_io.h"
#include "docstruct/header_footer_sets.h"

namespace {

constexpr int32_t kSectionSize = 54;
constexpr int32_t kPageEntrySize = 28;
constexpr uint16_t kFrameSetHeader = 0x01;
constexpr uint16_t kFrameSetFooter = 0x02;

// The guides that the old page table kept for each page (x list, y list),
// held from the page table to the end of the load.
struct OldPageGuides {
    Document* doc = nullptr;
    int16_t** lists = nullptr;  // two per page
    int32_t pages = 0;
};
OldPageGuides gOldGuides;

int32_t FrameSetHeadSize(int32_t version) { return version >= 200 ? 12 : 10; }

// Objects of old frame sets and page entries become drawing objects of the
// layers of their sections and pages (header and footer frames join their
// set). A record that fails ends the entry's objects with the repair
// option to drop failing objects, else the load.
bool SetAsideStoredObjects(Document* doc, int32_t count, int32_t anchorKind, int32_t section, int32_t part,
                           FileObject* file, const wchar_t* path) {
    for (int32_t i = 0; i < count; ++i) {
        InlineObject* object = ReadAnchoredObject(doc, anchorKind, section, part, file, path);
        if (!object || !ConvertStoredOldObject(doc, object, anchorKind, section, part))
            return (GetRepairOptions() & kRepairDropFailedObjects) != 0;
    }
    return true;
}

bool ReadFrameSet(Document* doc, HeaderFooterSet* set, FileObject* file, const wchar_t* path) {
    uint8_t head[12];
    if (!ReadBytesOrReport(file, head, 12)) return false;
    if (doc->byteSwapped) {
        ReverseDwordBytes(head, 1);
        SwapWordBytes(head + 4, 4);
    }
    uint16_t xCount = LoadU16(head + 6), yCount = LoadU16(head + 8), frames = LoadU16(head + 10);
    int16_t* x = xCount ? ReadGuideList(doc, xCount, file) : nullptr;
    if (xCount && !x) return false;
    int16_t* y = yCount ? ReadGuideList(doc, yCount, file) : nullptr;
    // The x and y guides are the set's first and second counted lists; the
    // set frees them with its frames when a frame fails.
    set->headerTabs = x;
    set->footerTabs = y;
    if (yCount && !y) return false;
    if (frames & kFrameSetHeader) {
        set->header = ReadAnchoredObject(doc, kAnchorHeader, 0, 0, file, path);
        if (!set->header) return false;
    }
    if (frames & kFrameSetFooter) {
        set->footer = ReadAnchoredObject(doc, kAnchorFooter, 0, 0, file, path);
        if (!set->footer) return false;
    }
    return true;
}

bool ReadOldFrameSet(Document* doc, HeaderFooterSet* set, int32_t section, int32_t index, FileObject* file,
                     const wchar_t* path) {
    int32_t size = FrameSetHeadSize(doc->fileVersion);
    uint8_t head[12] = {};
    if (!ReadBytesOrReport(file, head, size)) return false;
    if (doc->byteSwapped) SwapWordBytes(head + 4, 3);
    uint16_t objects = LoadU16(head + 4), xCount = LoadU16(head + 6), yCount = LoadU16(head + 8);
    if (objects && !SetAsideStoredObjects(doc, objects, 0, section, index, file, path)) return false;
    int16_t* x = xCount ? ReadGuideList(doc, xCount, file) : nullptr;
    if (xCount && !x) return false;
    int16_t* y = yCount ? ReadGuideList(doc, yCount, file) : nullptr;
    if (yCount && !y) {
        if (x) PoolFree(x);
        return false;
    }
    set->headerTabs = x;
    set->footerTabs = y;
    return true;
}

bool ReadSectionFrameSets(Document* doc, Section* section, int32_t sectionIndex, FileObject* file,
                          const wchar_t* path) {
    int32_t count = section->frameSetCount;
    auto* sets = static_cast<HeaderFooterSet*>(AllocDocumentNode(doc, uint32_t(count) * sizeof(HeaderFooterSet)));
    if (!sets) {
        section->frameSetCount = 0;
        return false;
    }
    memset(sets, 0, size_t(count) * sizeof(HeaderFooterSet));
    section->frameSets = sets;
    for (int32_t i = 0; i < count; ++i) {
        bool ok = doc->fileVersion >= 310 ? ReadFrameSet(doc, &sets[i], file, path)
                                          : ReadOldFrameSet(doc, &sets[i], sectionIndex, i, file, path);
        // Whatever the result, the objects an old set brought are placed again.
        if (!ok) {
            FreeSectionFrameSets(doc, sets, count);
            section->frameSets = nullptr;
            section->frameSetCount = 0;
            return false;
        }
    }
    return true;
}

// Inserts each value the list does not hold before the last value that is
// greater than it (at the front when none is). A new list without memory
// leaves the old one.
int16_t* MergeGuideList(Document* doc, int16_t* into, const int16_t* add) {
    if (!add) return into;
    if (!into) {
        auto* copy = static_cast<int16_t*>(AllocDocumentNode(doc, uint32_t(add[0] + 1) * 2));
        if (copy) memcpy(copy, add, size_t(add[0] + 1) * 2);
        return copy;
    }
    auto* merged = static_cast<int16_t*>(AllocDocumentNode(doc, uint32_t(into[0] + add[0] + 1) * 2));
    if (!merged) return into;
    memcpy(merged, into, size_t(into[0] + 1) * 2);
    for (int32_t i = 1; i <= add[0]; ++i) {
        int16_t v = add[i];
        int32_t n = merged[0];
        bool held = false;
        int32_t before = 0;  // 0: the front
        for (int32_t k = 1; k <= n; ++k) {
            if (merged[k] == v) held = true;
            if (merged[k] > v) before = k;
        }
        if (held) continue;
        int32_t at = before ? before : 1;
        memmove(merged + at + 1, merged + at, size_t(n - at + 1) * 2);
        merged[at] = v;
        merged[0] = int16_t(n + 1);
    }
    PoolFree(into);
    return merged;
}

}  // namespace

int32_t SectionStoredSize(int32_t version) { return version >= 282 ? 54 : version >= 200 ? 38 : 26; }
int32_t PageEntryStoredSize(int32_t version) { return version >= 310 ? kPageEntrySize : version >= 200 ? 12 : 10; }

int16_t* ReadGuideList(Document* doc, int32_t count, FileObject* file) {
    if (count <= 0 || count > 0xFFFF || !NativeEntriesFit(file, count, 2)) {
        ReportNativeShortRead();
        return nullptr;
    }
    auto* list = static_cast<int16_t*>(AllocDocumentNode(doc, uint32_t(count + 1) * 2));
    if (!list) return nullptr;
    // A count above 32767 can't be held in the list's first word.
    if (count > 0x7FFF) {
        PoolFree(list);
        ReportNativeShortRead();
        return nullptr;
    }
    list[0] = int16_t(count);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t w[2];
        if (!ReadBytesOrReport(file, w, 2)) {
            PoolFree(list);
            return nullptr;
        }
        list[1 + i] = doc->byteSwapped ? int16_t(LoadU16BE(w)) : LoadI16(w);
    }
    return list;
}

int32_t ReadSectionRecord(FileObject* file, Document* doc, Section* section, int32_t index, const wchar_t* path) {
    int32_t version = doc->fileVersion;
    uint8_t raw[kSectionSize] = {};
    if (!ReadBytesOrReport(file, raw, SectionStoredSize(version))) return 0;
    if (doc->byteSwapped) {
        SwapWordBytes(raw, 19);
        for (int at : {38, 46}) {
            SwapWordBytes(raw + at, 2);
            ReverseDwordBytes(raw + at + 4, 1);
        }
    }
    if (version < 200) {
        StoreU16(raw + 26, 1);  // section number 1
        StoreU16(raw + 28, 2);  // starts on a new page
    }
    memset(section, 0, sizeof *section);
    int16_t* block = &section->pageLeft;  // the ten values of the page block, in order
    for (int k = 0; k < 10; ++k) block[k] = LoadI16(raw + 2 * k);
    MakeSectionPageSound(section);
    section->titlePage = LoadI16(raw + 20);
    section->pageNumberStart = LoadI16(raw + 22);
    int16_t sets = LoadI16(raw + 24);
    section->sectionNumber = LoadI16(raw + 26);
    section->flags = LoadU16(raw + 28);
    section->firstPage = LoadI16(raw + 34);
    // The index of the preceding section has no field of its own; it
    // travels in the section's free 32-bit value.
    section->extraValue = LoadI16(raw + 36);
    // The four 32-bit values are the two paper sources {bin, flags, value}.
    section->firstPageSource = PaperSource{LoadI16(raw + 38), LoadU16(raw + 40), LoadI32(raw + 42)};
    section->otherPagesSource = PaperSource{LoadI16(raw + 46), LoadU16(raw + 48), LoadI32(raw + 50)};
    // A section has one set for all pages, or two with distinct even pages.
    if (sets < 0 || sets > 2) return ReportNativeShortRead();
    section->frameSetCount = sets;
    if (sets && !ReadSectionFrameSets(doc, section, index, file, path)) return 0;
    if (!(section->flags & kSectionFree)) section->useCount = 1;
    return 1;
}

int32_t ReadSections(Document* doc, int32_t count, FileObject* file, const wchar_t* path) {
    // A document always has its section 0: an empty table keeps the one
    // there is.
    if (count <= 0) return 1;
    if (!NativeEntriesFit(file, count, SectionStoredSize(doc->fileVersion))) return ReportNativeShortRead();
    auto* table = static_cast<Section*>(AllocDocumentSmallBlock(doc, uint32_t(count) * sizeof(Section)));
    if (!table) return 0;
    memset(table, 0, size_t(count) * sizeof(Section));
    DocTable<Section> old = doc->sections;
    doc->sections.items = table;
    doc->sections.count = count;
    for (int32_t i = 0; i < count; ++i) {
        if (ReadSectionRecord(file, doc, &table[i], i, path)) continue;
        doc->sections = old;
        for (int32_t k = count; k-- > 0;) FreeSectionRecord(doc, &table[k]);
        PoolFree(table);
        return 0;
    }
    for (int32_t k = old.count; k-- > 0;) FreeSectionRecord(doc, &old.items[k]);
    if (old.items) PoolFree(old.items);
    return 1;
}

PageTableEntry* ReadPageTable(Document* doc, int32_t count, FileObject* file, const wchar_t* path) {
    int32_t version = doc->fileVersion;
    if (!NativeEntriesFit(file, count, PageEntryStoredSize(version))) {
        ReportNativeShortRead();
        return nullptr;
    }
    auto* pages =
        static_cast<PageTableEntry*>(AllocDocumentNode(doc, uint32_t(count > 0 ? count : 1) * sizeof(PageTableEntry)));
    if (!pages) return nullptr;
    memset(pages, 0, size_t(count > 0 ? count : 1) * sizeof(PageTableEntry));
    if (version < 310) {
        ForgetOldPageGuides(doc);
        if (count > 0) {
            gOldGuides.lists =
                static_cast<int16_t**>(AllocDocumentBlock(doc, uint32_t(count) * 2 * sizeof(int16_t*)));
            if (gOldGuides.lists) {
                memset(gOldGuides.lists, 0, size_t(count) * 2 * sizeof(int16_t*));
                gOldGuides.doc = doc;
                gOldGuides.pages = count;
            }
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        const bool ok = version >= 310 ? ReadPageEntry(doc, &pages[i], file) != 0
                                       : ReadOldPageEntry(doc, i, &pages[i], file, path) != 0;
        if (!ok) {
            PoolFree(pages);
            ForgetOldPageGuides(doc);
            return nullptr;
        }
    }
    if (version < 310 && NativeFrameChainMarked()) LinkOldFrameChains(doc);
    return pages;
}

int32_t LinkOldFrameChains(Document* doc) {
    DrawingPage* layer = doc->objectLayer;
    if (!layer) return 1;
    std::vector<FrameObject*> frames;
    ForEachHostItem(
        layer,
        [](DrawObject*, InlineObject* host, void* user) {
            if (host && host->type == kObjectFrame)
                static_cast<std::vector<FrameObject*>*>(user)->push_back(static_cast<FrameObject*>(host));
            return 1;
        },
        &frames);
    auto numbered = [&](int32_t number) -> FrameObject* {
        for (FrameObject* f : frames)
            if (f->number == number) return f;
        return nullptr;
    };
    // The numbers each frame named become the frames that carry them; a
    // continuing frame's own empty story goes when it is linked.
    for (FrameObject* f : frames) {
        int32_t next = 0, previous = 0;
        if (!OldFrameLinksOf(f, &next, &previous) || !next) continue;
        FrameObject* following = numbered(next);
        if (following && following != f) LinkTextFrames(doc, f, following, nullptr, 0);
    }
    for (FrameObject* f : frames) {
        if (!f->story && !f->previousFrame) f->story = NewStory(doc, kStoryFrame, f, 0);
        if (f->nextFrame && !f->previousFrame) RenumberFrameChain(f);
    }
    return 1;
}

int32_t ReadPageEntry(Document* doc, PageTableEntry* entry, FileObject* file) {
    uint8_t raw[kPageEntrySize];
    if (!ReadBytesOrReport(file, raw, kPageEntrySize)) return 0;
    if (doc->byteSwapped) {
        ReverseDwordBytes(raw, 2);
        SwapWordBytes(raw + 8, 6);
        ReverseDwordBytes(raw + 20, 2);
    }
    *entry = PageTableEntry{};
    entry->y = LoadI32(raw);
    entry->flags = LoadU32(raw + 4);
    entry->section = LoadI16(raw + 10);
    entry->hyphenationCounter = LoadI16(raw + 12);
    entry->notesPlaced = LoadU16(raw + 16);
    entry->notesWaiting = LoadU16(raw + 18);
    entry->lineNumberState = LoadI32(raw + 20);
    return 1;
}

int32_t ReadOldPageEntry(Document* doc, int32_t page, PageTableEntry* entry, FileObject* file, const wchar_t* path) {
    uint8_t raw[12] = {};
    if (!ReadBytesOrReport(file, raw, PageEntryStoredSize(doc->fileVersion))) return 0;
    if (doc->byteSwapped) {
        ReverseDwordBytes(raw, 1);
        SwapWordBytes(raw + 4, 3);
    }
    *entry = PageTableEntry{};
    entry->y = LoadI32(raw);
    uint16_t objects = LoadU16(raw + 4), xCount = LoadU16(raw + 6), yCount = LoadU16(raw + 8);
    if (objects && !SetAsideStoredObjects(doc, objects, 8, -1, page, file, path)) return 0;
    // The guides wait for the merge at the end of the load, or are passed
    // over when there is no table for them.
    for (int k = 0; k < 2; ++k) {
        uint16_t n = k == 0 ? xCount : yCount;
        if (!n) continue;
        if (gOldGuides.lists) {
            int16_t* list = ReadGuideList(doc, n, file);
            if (!list) return 0;
            gOldGuides.lists[2 * page + k] = list;
        } else if (!NativeSkip(file, 2 * int64_t(n))) {
            return 0;
        }
    }
    return 1;
}

void ForgetOldPageGuides(Document* doc) {
    if (gOldGuides.doc == doc && gOldGuides.lists) {
        for (int32_t i = 0; i < 2 * gOldGuides.pages; ++i)
            if (gOldGuides.lists[i]) PoolFree(gOldGuides.lists[i]);
        PoolFree(gOldGuides.lists);
    }
    gOldGuides = OldPageGuides{};
}

void MergeOldPageGuides(Document* doc) {
    if (gOldGuides.doc != doc || !gOldGuides.lists) return;
    for (int32_t page = 0; page < gOldGuides.pages; ++page) {
        int16_t* x = gOldGuides.lists[2 * page];
        int16_t* y = gOldGuides.lists[2 * page + 1];
        if (!x && !y) continue;
        // The section in force: the last one in table order, not a free
        // slot, whose first page is at or before the page.
        int32_t found = -1;
        for (int32_t s = 0; s < doc->sections.count; ++s) {
            const Section& section = doc->sections.items[s];
            if (s == 0 || (!(section.flags & kSectionFree) && section.firstPage <= page)) found = s;
        }
        if (found < 0) continue;
        Section& section = doc->sections.items[found];
        if (!section.frameSets || section.frameSetCount <= 0) continue;
        int32_t setIndex = (section.flags & kSectionFacingPages) && (page & 1) && section.frameSetCount > 1 ? 1 : 0;
        HeaderFooterSet* set = &section.frameSets[setIndex];
        set->headerTabs = MergeGuideList(doc, set->headerTabs, x);
        set->footerTabs = MergeGuideList(doc, set->footerTabs, y);
    }
    ForgetOldPageGuides(doc);
}

int32_t ReadNoteSettings(Document* doc, int32_t noteCount, FileObject* file) {
    int32_t version = doc->fileVersion;
    int32_t size = version >= 310 ? 24 : version >= 300 ? 22 : 20;
    uint8_t raw[24] = {};
    if (!ReadBytesOrReport(file, raw, size)) return 0;
    if (doc->byteSwapped) {
        SwapWordBytes(raw + 2, 5);
        if (version >= 300) SwapLineWidths(raw + 12, 1);
        else SwapWordBytes(raw + 14, 3);
        if (version >= 310) SwapWordBytes(raw + 22, 1);
    }
    NoteSettings& n = doc->notes;
    n.placement = raw[0];
    n.restart = raw[1];
    n.firstNumber = LoadI16(raw + 2);
    for (int k = 0; k < 4; ++k) n.distances[k] = LoadI16(raw + 4 + 2 * k);
    n.separator = version >= 300 ? NativeBorderLineAt(raw + 12) : NativeOldBorderLineAt(raw + 12);
    n.numberFormat = version >= 310 ? LoadI16(raw + 22) : 0;
    if (version < 317 && n.restart != 0 && n.placement == 1) n.restart = 2;
    // Files before 3.10 keep 6 bytes per note behind the settings; from
    // 3.10 the count is the length of the placed-note list.
    if (version < 310) return NativeSkip(file, 6 * int64_t(noteCount)) ? 1 : 0;
    SetPlacedNoteSlots(noteCount);
    return 1;
}
