/*
 * Keeps bookmarks as field records inside the paragraph text, with a table in the document that
 * remembers where each was last met. Layout hands a record to GetBookmarkFieldText, which
 * registers it through AddBookmarkEntry. Lookups go the other way, from table entry to record, and
 * take the name from the record, since the table holds none. Entries carry plain paragraph
 * pointers that may be out of date, so LiveText has to confirm a paragraph before it is read. A
 * BookmarkLookupPass lets many lookups share one such check.
 */
#include "docstruct/bookmark.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>
#include <cstdio>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/view_notifications.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/undo_kinds.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note_records.h"
#include "docstruct/story_walk.h"
#include "docstruct/note.h"
#include "docmodel/document_heaps.h"
#include "services/language_file.h"
#include "docmodel/field_kind_marks.h"
#include "docmodel/editing_view.h"

namespace {

constexpr int kBookmarkGrowth = 5;
constexpr uint32_t kTextInsertBookmark = TEXT_ID(16692);
constexpr uint32_t kTextRemoveBookmarks = TEXT_ID(16979);
// Second option word: lay the text out again once names were cleared.
constexpr uint16_t kDocRelayoutClearedNames = 0x0080;

wchar_t* NameArea(uint16_t* record) { return FieldTextAt(record, kBookmarkNameUnit); }
const wchar_t* NameArea(const uint16_t* record) { return FieldTextAt(record, kBookmarkNameUnit); }

// Length of the stored name, never past its area.
int StoredNameLength(const uint16_t* record) {
    const wchar_t* name = NameArea(record);
    int n = 0;
    while (n < kBookmarkNameUnits && name[n]) ++n;
    return n;
}

// Cut to 16 bits before widening, so that a word with its top bit set reads as 0x8000 and not
// 0xFFFF8000.
uint32_t RecordFlags(const uint16_t* record) { return uint16_t(FieldWord(record, kBookmarkFlagsByte)); }
uint32_t RecordNumber(const uint16_t* record) { return uint32_t(FieldLong(record, kBookmarkNumberByte)); }

// The name without brackets: start and length inside the name area.
int BareName(const uint16_t* record, const wchar_t** start) {
    const wchar_t* name = NameArea(record);
    int n = StoredNameLength(record);
    // The flag decides, not the characters: "<Intro>" with the display form set gives the 5
    // characters of Intro, while without the flag the brackets belong to the name.
    if ((RecordFlags(record) & kBookmarkDisplayForm) && n >= 2) {
        *start = name + 1;
        return n - 2;
    }
    *start = name;
    return n;
}

// Rewrites the name area with `length` characters of the bare name in the
// record's form.
void WriteName(uint16_t* record, const wchar_t* bare, int length, bool displayForm) {
    // The bare name may point into the very area cleared below, as it does when
    // GetBookmarkFieldText changes the form, so it is copied out first.
    wchar_t copy[kBookmarkNameUnits];
    if (length > kBookmarkNameMax) length = kBookmarkNameMax;
    wmemcpy(copy, bare, size_t(length));
    wchar_t* name = NameArea(record);
    // Clears the whole area, so nothing of a longer old name is left behind a shorter one.
    wmemset(name, 0, kBookmarkNameUnits);
    if (length == 0) return;
    if (displayForm) {
        name[0] = L'<';
        wmemcpy(name + 1, copy, size_t(length));
        // Relies on kBookmarkNameMax plus two brackets fitting into the name area.
        name[length + 1] = L'>';
    } else {
        wmemcpy(name, copy, size_t(length));
    }
}

bool ShowsBookmarks(const Document* doc) { return doc && (doc->layoutFlags & kDisplayBookmarks) != 0; }

// Lengths are compared first, because the comparison looks only at aLength characters and would
// find "Intro" in "Introduction". Empty names don't match each other, so unnamed bookmarks can't
// be found.
bool NamesEqual(const wchar_t* a, int aLength, const wchar_t* b) {
    const int bLength = int(wcslen(b));
    if (aLength != bLength || aLength == 0) return false;
    return CompareWideStringsN(a, b, uint32_t(aLength), 0) == 0;
}

// Steps back over the field head, since the offsets of number, flags and name count from the start
// of the record.
uint16_t* RecordOfPayload(uint16_t* payload) { return payload - kFieldHeadUnits; }

}  // namespace

Bookmark* BookmarkTable(const Document* doc) { return static_cast<Bookmark*>(doc->bookmarks); }

// With too small a buffer it answers 0, writes the needed size to length and leaves the buffer
// alone, so a caller can ask for the size first. A longer name is cut at kBookmarkNameMax. The
// name goes in without brackets; layout adds them when the document shows bookmarks.
int MakeBookmarkField(uint16_t* buffer, int* length, uint32_t number, const wchar_t* name) {
    if (*length < kBookmarkFieldUnits) {
        *length = kBookmarkFieldUnits;
        return 0;
    }
    *length = kBookmarkFieldUnits;
    BuildFieldRecord(buffer, kBookmarkPayloadBytes, kFieldBookmark);
    SetFieldLong(buffer, kBookmarkNumberByte, int32_t(number));
    if (name) {
        int n = 0;
        while (n < kBookmarkNameMax && name[n]) ++n;
        wmemcpy(NameArea(buffer), name, size_t(n));
    }
    return 1;
}

int InsertBookmark(View* view, const wchar_t* name) {
    if (!view || !view->document || !view->story) return 0;
    Document* doc = view->document;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    // Collapses the selection to its end, so the record goes in behind the selected text and
    // doesn't replace it.
    GetViewNotifications().setViewCursorSimple(view, view->story, &end, nullptr);
    // Has to come before the insertion, as it records the text as it was; without an undo record
    // nothing is inserted.
    if (!RecordTextChangeUndo(view, kTextInsertBookmark, 0)) return 0;
    // The number is spent even when the insertion fails. Numbers need to be distinct, not free of
    // gaps.
    const uint32_t number = uint32_t(doc->bookmarkSequence++);
    uint16_t record[kBookmarkFieldUnits];
    int length = kBookmarkFieldUnits;
    MakeBookmarkField(record, &length, number, name);
    const CharFormat* format = view->pendingFormatChosen ? &view->charFormat : nullptr;
    const int inserted = InsertTextAtCursor(view->story, view, record, length, format, 1);
    if (inserted) view->updateFlags |= kViewRelayout | kViewFastUpdateDone;
    GetViewNotifications().setCaretVisible(view, 1);
    return inserted ? 1 : 0;
}

// Answers the text layout should show for the record, or null when it shows none. The pointer
// leads into the record itself, so it is good only while the paragraph's text stays put. With
// registerEntry set, the record is also brought up to date and entered in the table.
wchar_t* GetBookmarkFieldText(Story* story, Paragraph* para, uint16_t* record, bool registerEntry, bool hidden) {
    if (!story || !para || !IsMarkRecord(para, record, kFieldBookmark, kBookmarkFieldUnits)) return nullptr;
    Document* doc = story->doc;
    para->flags |= kParaLayoutField;
    const bool show = ShowsBookmarks(doc);
    const bool named = StoredNameLength(record) > 0;
    if (registerEntry) {
        uint32_t flags = RecordFlags(record);
        if (hidden) flags |= kBookmarkHidden;
        else flags &= ~kBookmarkHidden;
        if (named) {
            // Rewrites the name only when its form differs from the document's setting: with
            // bookmarks shown, "Intro" becomes "<Intro>". Flag and name must change together, or
            // BareName would strip the wrong characters.
            if (((flags & kBookmarkDisplayForm) != 0) != show) {
                const wchar_t* bare;
                const int n = BareName(record, &bare);
                WriteName(record, bare, n, show);
                if (show) flags |= kBookmarkDisplayForm;
                else flags &= ~kBookmarkDisplayForm;
            }
            // Laid out again, the record names its entry already. It keeps
            // the entry's index in 16 bits: in a table of more than 65,535
            // entries the entry is one of every 65,536th from there (a
            // page of 77,000 anchors searched the table for each).
            const uint32_t number = RecordNumber(record);
            // Entry 70,000 is kept as 4,464, so the loop tries 4,464 and then 70,000. The number
            // decides, which also catches an index gone stale because DropBookmarksFrom moved the
            // entries up.
            const int low = uint16_t(FieldWord(record, kBookmarkIndexByte));
            int index = -1;
            for (int i = low; low != kBookmarkNoEntry && i < doc->bookmarkCount && index < 0; i += 0x10000)
                if (BookmarkTable(doc)[i].number == number) index = i;
            // Not found from the stored index, so the table is searched or extended.
            if (index < 0) index = AddBookmarkEntry(doc, number, story, para, int(record - para->text), flags);
            SetFieldWord(record, kBookmarkIndexByte, index < 0 ? kBookmarkNoEntry : index);
        } else {
            // An unnamed record gets no table entry. Its first unit is zero already; this clears
            // whatever may stand behind it.
            wmemset(NameArea(record), 0, kBookmarkNameUnits);
        }
        SetFieldWord(record, kBookmarkFlagsByte, int(flags));
    }
    MarkObjectFlags(doc, story, kFieldKindBookmark);
    if (show && StoredNameLength(record) > 0) return NameArea(record);
    return nullptr;
}

// On 0 the buffer holds an empty string, so a caller may read it without checking the answer. The
// name comes without its brackets.
int GetBookmarkFieldName(const uint16_t* record, wchar_t* name) {
    name[0] = 0;
    if (!record || FieldType(record) != kFieldBookmark || FieldRecordUnits(record) < kBookmarkFieldUnits) return 0;
    const wchar_t* bare;
    const int n = BareName(record, &bare);
    if (n <= 0) return 0;
    wmemcpy(name, bare, size_t(n));
    name[n] = 0;
    return 1;
}

// Gives the record a fresh number from the target document. Table entries are matched to records
// by number, so a copy that kept its old one could be taken for another bookmark.
int NumberBookmarkField(Document*, Document* target, uint16_t* payload) {
    SetFieldLong(RecordOfPayload(payload), kBookmarkNumberByte, target->bookmarkSequence++);
    return 1;
}

// Only the name goes; the record stays in the text with its number and flags.
int ClearBookmarkFieldName(Document*, uint16_t* payload) {
    wmemset(NameArea(RecordOfPayload(payload)), 0, kBookmarkNameUnits);
    return 1;
}

// Sets the bound to one above the highest number in the table, or 0 for an empty table. It is held
// in 64 bits so that number 0xFFFFFFFF gives 0x100000000 and doesn't wrap to 0.
void RecountBookmarkNumbers(Document* doc) {
    const Bookmark* table = BookmarkTable(doc);
    doc->bookmarkNumberBound = 0;
    for (int i = 0; i < doc->bookmarkCount; ++i)
        doc->bookmarkNumberBound = std::max<uint64_t>(doc->bookmarkNumberBound, uint64_t(table[i].number) + 1);
}

// Answers the index of the entry with this number, adding one if needed, or -1 without memory. If
// the highest number so far is 9, the bound is 10: number 10 is appended without a search, while
// number 4 is looked for first. The bound must stay above every number in the table, or duplicates
// would get in.
int AddBookmarkEntry(Document* doc, uint32_t number, Story* story, Paragraph* para, int unitOffset, uint32_t flags) {
    Bookmark* table = BookmarkTable(doc);
    // Layout meets the bookmarks mostly in the order of their numbers: only
    // a number below the bound may stand in the table already.
    if (number < doc->bookmarkNumberBound)
        for (int i = 0; i < doc->bookmarkCount; ++i)
            if (table[i].number == number) return i;
    if (doc->bookmarkCount >= doc->bookmarkCapacity) {
        // Grows by half, but by no fewer than 5 entries: 0, 5, 10, 15, then 22.
        const int capacity = doc->bookmarkCapacity + std::max(kBookmarkGrowth, doc->bookmarkCapacity / 2);
        const uint32_t bytes = uint32_t(capacity) * sizeof(Bookmark);
        void* grown = table ? ReallocDocumentBlock(table, bytes) : AllocDocumentBlock(doc, bytes);
        // The document's pointer and capacity change only after success, so a failure leaves the
        // old table in use.
        if (!grown) return -1;
        doc->bookmarks = grown;
        doc->bookmarkCapacity = capacity;
        table = BookmarkTable(doc);
    }
    Bookmark& entry = table[doc->bookmarkCount];
    entry.number = number;
    entry.paragraphIndex = GetViewNotifications().anchorParagraphIndex(doc, story, para, nullptr);
    entry.story = story;
    entry.paragraph = para;
    // Kept as a character index, not a unit offset; readers turn it back with UnitsFromCharIndex.
    entry.position = CharIndexFromUnits(para, unitOffset);
    entry.flags = flags;
    doc->bookmarkNumberBound = std::max<uint64_t>(doc->bookmarkNumberBound, uint64_t(number) + 1);
    return doc->bookmarkCount++;
}

// Keeps the entries whose paragraph index is below n and closes the gaps in place, in the same
// order: with indexes 2, 7, 4 and n = 5, the entries for 2 and 4 remain. An index of -1 compares
// as 0xFFFFFFFF and is dropped. Entries move, so indexes held from before the call may now mean
// another bookmark.
void DropBookmarksFrom(Document* doc, uint32_t n) {
    Bookmark* table = BookmarkTable(doc);
    int kept = 0;
    for (int i = 0; i < doc->bookmarkCount; ++i)
        if (uint32_t(table[i].paragraphIndex) < n) table[kept++] = table[i];
    doc->bookmarkCount = kept;
    // The highest number may have been among those dropped; a lower bound saves searches when
    // layout registers the bookmarks again.
    RecountBookmarkNumbers(doc);
}

namespace {

// Every paragraph of every story of the document with the story that holds
// it, sorted by address. Table entries are a cache that keeps paragraph
// pointers from the last layout pass; an entry is followed only when its
// paragraph is still part of the document, so that text deleted since then
// is never read.
class LiveText {
public:
    // Walks the whole document and sorts, so an operation that checks several entries should build
    // one list and share it. The list is a snapshot and must not outlive a change to the
    // paragraphs.
    explicit LiveText(Document* doc) {
        ForEachStory(
            [](Document*, Story* story, void* a, void*, View*) {
                auto* self = static_cast<LiveText*>(a);
                for (Paragraph* p = story->first; p; p = p->next) self->items_.push_back({p, story});
                return 1;
            },
            doc, this, nullptr, nullptr);
        // std::less orders unrelated pointers reliably, which plain < doesn't promise. The search
        // in StoryOf must use the same order.
        std::sort(items_.begin(), items_.end(),
                  [](const Item& a, const Item& b) { return std::less<const Paragraph*>()(a.para, b.para); });
    }
    // The story holding the paragraph, or null when it is not in the text.
    Story* StoryOf(const Paragraph* para) const {
        auto it = std::lower_bound(items_.begin(), items_.end(), para, [](const Item& item, const Paragraph* p) {
            return std::less<const Paragraph*>()(item.para, p);
        });
        // The search stops at the first address not below the one sought, so a match still has to
        // be confirmed.
        return it != items_.end() && it->para == para ? it->story : nullptr;
    }

private:
    struct Item {
        const Paragraph* para;
        Story* story;
    };
    std::vector<Item> items_;
};

uint16_t* EntryRecord(const Document* doc, int index, const LiveText& live) {
    if (index < 0 || index >= doc->bookmarkCount) return nullptr;
    const Bookmark& entry = BookmarkTable(doc)[index];
    Paragraph* para = entry.paragraph;
    // StoryOf only compares addresses, so it has to come before para->text: a deleted paragraph
    // must not be read, even to test it.
    if (!para || !live.StoryOf(para) || !para->text) return nullptr;
    const int offset = UnitsFromCharIndex(para, entry.position);
    uint16_t* record = para->text + offset;
    if (!IsMarkRecord(para, record, kFieldBookmark, kBookmarkFieldUnits)) return nullptr;
    // Catches an entry whose place now holds a different bookmark, for instance after text was
    // edited or a new paragraph took the old address.
    return RecordNumber(record) == entry.number ? record : nullptr;
}

// Offers each live entry's bare name to visit(index, bare, length) in table
// order; answers the first index visit accepts, or -1.
template <class Visit>
int FirstLiveEntry(Document* doc, const LiveText& live, Visit visit) {
    for (int i = 0; i < doc->bookmarkCount; ++i) {
        if (BookmarkTable(doc)[i].flags & kBookmarkDeleted) continue;
        // An entry whose record can't be found is passed over, not reported, as stale entries are
        // normal between layouts.
        const uint16_t* record = EntryRecord(doc, i, live);
        if (!record) continue;
        const wchar_t* bare;
        const int n = BareName(record, &bare);
        if (visit(i, bare, n)) return i;
    }
    return -1;
}

int FindLiveBookmark(Document* doc, const wchar_t* name, const LiveText& live) {
    if (!doc || !name || !name[0]) return -1;
    return FirstLiveEntry(doc, live, [name](int, const wchar_t* bare, int n) { return NamesEqual(bare, n, name); });
}

// A name as the folded comparison of names sees it.
std::wstring FoldedName(const wchar_t* name, int length) {
    std::wstring folded(size_t(length) + 1, L'\0');
    FoldWideCopy(&folded[0], name, uint32_t(length));
    folded.resize(size_t(length));
    return folded;
}

// The live entries of a document, listed once for a lookup pass: the text
// walked once, each entry's record checked once, and each folded name kept
// with the first entry of the table that bears it, as a walk of the table
// finds it (a contents list of a thousand references to a thousand headings
// compared every name with every other).
struct LivePassEntries {
    explicit LivePassEntries(Document* d) : doc(d), live(d) {
        // The visitor answers false each time, so the walk runs through the whole table. It needs
        // doc and live ready, which holds because members are initialised in the order they are
        // declared.
        FirstLiveEntry(doc, live, [this](int i, const wchar_t* bare, int n) {
            // emplace leaves a name that is already there alone, so the first entry wins, as in
            // FindLiveBookmark.
            if (n > 0) firstOfName.emplace(FoldedName(bare, n), i);
            return false;
        });
    }
    int Find(const wchar_t* name) const {
        const auto found = firstOfName.find(FoldedName(name, int(wcslen(name))));
        return found == firstOfName.end() ? -1 : found->second;
    }
    Document* doc;
    LiveText live;
    std::unordered_map<std::wstring, int> firstOfName;
};

// The pass under way (the program has one user-interface thread) and its
// list, made at the first lookup.
Document* gPassDocument = nullptr;
LivePassEntries* gPassEntries = nullptr;

// Null means no pass is open for this document, and the caller then makes its own list. Once made,
// the list isn't refreshed, so paragraphs, names and table must stay unchanged for the rest of the
// pass.
const LivePassEntries* PassEntries(Document* doc) {
    if (!doc || doc != gPassDocument) return nullptr;
    if (!gPassEntries) gPassEntries = new LivePassEntries(doc);
    return gPassEntries;
}

// Leaves an empty name for an index out of range, a deleted entry or one without a live record.
int EntryName(Document* doc, int index, wchar_t* name, const LiveText& live) {
    name[0] = 0;
    if (index < 0 || index >= doc->bookmarkCount || (BookmarkTable(doc)[index].flags & kBookmarkDeleted)) return 0;
    const uint16_t* record = EntryRecord(doc, index, live);
    return record ? GetBookmarkFieldName(record, name) : 0;
}

}  // namespace

// Walks the whole document on each call. The pointer leads into the paragraph's text, so it
// outlasts the temporary list but not an edit of that paragraph.
uint16_t* GetBookmarkEntryRecord(Document* doc, int index) {
    if (!doc || index < 0 || index >= doc->bookmarkCount) return nullptr;
    return EntryRecord(doc, index, LiveText(doc));
}

int FindBookmark(Document* doc, const wchar_t* name) {
    if (!doc || !name || !name[0]) return -1;
    if (const LivePassEntries* pass = PassEntries(doc)) return pass->Find(name);
    return FindLiveBookmark(doc, name, LiveText(doc));
}

// Only the outermost pass owns the shared state. One opened inside it, for the same or another
// document, changes nothing, and its end leaves the outer pass running.
BookmarkLookupPass::BookmarkLookupPass(Document* doc) : owner_(doc && !gPassDocument) {
    if (owner_) gPassDocument = doc;
}

// The list goes with the pass, so the next one starts from the text as it is then.
BookmarkLookupPass::~BookmarkLookupPass() {
    if (!owner_) return;
    delete gPassEntries;
    gPassEntries = nullptr;
    gPassDocument = nullptr;
}

// Answers the story holding the bookmark and fills in its position; out is left untouched when the
// name isn't found.
Story* GetBookmarkPosition(Document* doc, const wchar_t* name, TextPosition* out) {
    if (!doc || !name || !name[0]) return nullptr;
    auto place = [&](int index, const LiveText& live) -> Story* {
        if (index < 0) return nullptr;
        const Bookmark& entry = BookmarkTable(doc)[index];
        *out = TextPosition{};
        out->paragraph = entry.paragraph;
        // The paragraph may be read here because the lookup that gave the index has already found
        // it in the live text.
        out->offset = uint16_t(UnitsFromCharIndex(entry.paragraph, entry.position));
        return live.StoryOf(entry.paragraph);
    };
    if (const LivePassEntries* pass = PassEntries(doc)) return place(pass->Find(name), pass->live);
    const LiveText live(doc);
    return place(FindLiveBookmark(doc, name, live), live);
}

int GetBookmarkEntryName(Document* doc, int index, wchar_t* name) {
    name[0] = 0;
    if (!doc || index < 0 || index >= doc->bookmarkCount) return 0;
    return EntryName(doc, index, name, LiveText(doc));
}

// Starts beside index, not at it: -1 with forward set begins at entry 0, and bookmarkCount without
// it begins at the last. Doesn't wrap round; -1 means the end was reached.
int NextVisibleBookmark(Document* doc, int index, int forward) {
    const int step = forward ? 1 : -1;
    for (int i = index + step; i >= 0 && i < doc->bookmarkCount; i += step)
        if (!(BookmarkTable(doc)[i].flags & kBookmarkHidden)) return i;
    return -1;
}

// Makes one block holding the pointers first and the texts behind them, so a single FreeMem
// releases it all. For "A" and "Intro" that is 2 pointers and 2 + 6 units. Null with a count of 0
// stands for an empty list as well as for no memory.
wchar_t** ListBookmarkNames(Document* doc, int includeHidden, int* count) {
    *count = 0;
    int listed = 0;
    int units = 0;
    wchar_t name[kBookmarkNameUnits];
    const LiveText live(doc);
    // Both loops must choose by this same test, as the first measures the block the second fills.
    auto wanted = [&](int i) {
        const uint32_t flags = BookmarkTable(doc)[i].flags;
        return !(flags & kBookmarkDeleted) && (includeHidden || !(flags & kBookmarkHidden));
    };
    for (int i = 0; i < doc->bookmarkCount; ++i) {
        if (!wanted(i)) continue;
        // An entry without a live record still counts, with an empty name of one unit.
        EntryName(doc, i, name, live);
        ++listed;
        units += int(wcslen(name)) + 1;
    }
    if (listed == 0) return nullptr;
    const uint32_t bytes = uint32_t(listed) * sizeof(wchar_t*) + uint32_t(units) * sizeof(wchar_t);
    auto** block = static_cast<wchar_t**>(AllocMem(bytes, 0));
    if (!block) return nullptr;
    auto* text = reinterpret_cast<wchar_t*>(block + listed);
    int n = 0;
    for (int i = 0; i < doc->bookmarkCount && n < listed; ++i) {
        if (!wanted(i)) continue;
        EntryName(doc, i, name, live);
        block[n++] = text;
        const size_t length = wcslen(name) + 1;
        wmemcpy(text, name, length);
        text += length;
    }
    *count = listed;
    return block;
}

void FreeBookmarkNameList(wchar_t** block) { FreeMem(block); }

// Answers 0 for an empty new name, an unknown bookmark or a name another bookmark bears. No undo
// record is made here.
int RenameBookmark(Document* doc, const wchar_t* name, const wchar_t* newName) {
    if (!newName || !newName[0]) return 0;
    const int index = FindBookmark(doc, name);
    if (index < 0) return 0;
    const int other = FindBookmark(doc, newName);
    // Finding the bookmark itself is no clash. As names are compared folded, this is what lets
    // "intro" become "Intro".
    if (other >= 0 && other != index) return 0;
    uint16_t* record = GetBookmarkEntryRecord(doc, index);
    // Keeps the record's present form, so brackets and flag still agree.
    WriteName(record, newName, int(wcslen(newName)), (RecordFlags(record) & kBookmarkDisplayForm) != 0);
    return 1;
}

// Clears the names inside the text of entries marked deleted; records and table entries stay.
// Answers 1 only when it also asked for a new layout, so 0 doesn't mean that nothing was cleared.
int RemoveDeletedBookmarks(Document* doc, View* view) {
    uint32_t smallest = 0xFFFFFFFFu;
    const LiveText live(doc);
    for (int i = 0; i < doc->bookmarkCount; ++i) {
        const Bookmark& entry = BookmarkTable(doc)[i];
        if (!(entry.flags & kBookmarkDeleted)) continue;
        uint16_t* record = EntryRecord(doc, i, live);
        if (!record) continue;
        // Recorded before the name is wiped, so that undo can bring it back.
        if (view) RecordParagraphRangeUndo(view, live.StoryOf(entry.paragraph), entry.paragraph, entry.paragraph,
                                           int(kTextRemoveBookmarks));
        wmemset(NameArea(record), 0, kBookmarkNameUnits);
        if (uint32_t(entry.paragraphIndex) < smallest) smallest = uint32_t(entry.paragraphIndex);
    }
    // With nothing cleared, smallest is still 0xFFFFFFFF and the test fails.
    if (smallest <= 32766 && (doc->optionsB & kDocRelayoutClearedNames)) {
        GetViewNotifications().invalidateParagraphLayout(doc, &doc->body, ParagraphAtIndex(&doc->body, int(smallest)));
        return 1;
    }
    return 0;
}

namespace {

struct PasteWalk {
    Document* doc;
    int changed;
};

void ResolveNamesInChain(PasteWalk* walk, Paragraph* first, int depth);

void ResolveNamesInStory(PasteWalk* walk, Story* story, int depth) {
    if (story) ResolveNamesInChain(walk, story->first, depth + 1);
}

void ResolveNamesInChain(PasteWalk* walk, Paragraph* first, int depth) {
    // Cells and objects hold stories that may hold further ones, each a level deeper. Beyond
    // kMarkWalkDepth the walk stops and names are left as they are.
    if (depth > kMarkWalkDepth) return;
    Document* doc = walk->doc;
    for (Paragraph* para = first; para; para = para->next) {
        if (para->flags & kParaObject) {
            // A table paragraph: the stories of its cells.
            ForEachCellStory(doc, para, [&](Story* cell) { ResolveNamesInStory(walk, cell, depth); });
            continue;
        }
        uint16_t* t = para->text;
        // Moves by whole escapes, so the units inside a record, which may have any value, aren't
        // mistaken for the start of another.
        for (int pos = 0; pos < para->length; pos += EscapeUnitsAt(t, pos)) {
            // The object escape must lie wholly within the paragraph before its handle is read.
            if (t[pos] == kEscObject && pos + kObjectEscUnits <= para->length) {
                ForEachObjectStory(doc, ObjectFromHandle(doc, HandleAt(t + pos + 2)),
                                   [&](Story* inner) { ResolveNamesInStory(walk, inner, depth); });
                continue;
            }
            if (t[pos] != kEscField) continue;
            uint16_t* record = t + pos;
            if (IsMarkRecord(para, record, kFieldNoteMark, kNoteMarkFieldUnits)) {
                InlineObject* note = NoteOfMark(doc, record);
                if (note && FieldByte(record, kNoteReferenceByte)) {
                    InlineObject* other = note->name[0] ? FindNoteByName(doc, note->name) : nullptr;
                    // The lookup may find the note itself, which is no clash. A note that does
                    // clash gets a new unique name, while a clashing bookmark further down loses
                    // its name.
                    if (other && other != note) {
                        MakeUniqueObjectName(note);
                        walk->changed = 1;
                    }
                }
            } else if (IsMarkRecord(para, record, kFieldBookmark, kBookmarkFieldUnits)) {
                const wchar_t* bare;
                const int n = BareName(record, &bare);
                if (n <= 0) continue;
                wchar_t name[kBookmarkNameUnits];
                wmemcpy(name, bare, size_t(n));
                name[n] = 0;
                const int found = FindBookmark(doc, name);
                // The record itself, registered already, is no clash.
                if (found >= 0 && GetBookmarkEntryRecord(doc, found) != record) {
                    // The bookmark already in the table keeps its name; the one met here becomes
                    // unnamed.
                    wmemset(NameArea(record), 0, kBookmarkNameUnits);
                    walk->changed = 1;
                }
            }
        }
    }
}

}  // namespace

// Walks from first to the end of its chain, not just over the new paragraphs. Answers 1 when a
// name was changed or cleared.
int ResolvePastedNames(Document* doc, Paragraph* first) {
    if (!doc || !first) return 0;
    PasteWalk walk{doc, 0};
    ResolveNamesInChain(&walk, first, 0);
    return walk.changed;
}

int ResolveObjectNames(Document* doc, InlineObject* object) {
    if (!doc || !object) return 0;
    PasteWalk walk{doc, 0};
    // Covers the stories inside the object; the object's own name isn't looked at.
    ForEachObjectStory(doc, object, [&](Story* inner) { ResolveNamesInStory(&walk, inner, 0); });
    return walk.changed;
}

namespace {

constexpr int kViewNormal = 0;
constexpr int kViewPage = 1;

// The frame whose text the story is, when it is a header or footer frame
// or the text of a drawing shape.
bool IsHeaderFooterStory(const Story* story) {
    // The kind is tested first because owner is an untyped pointer, read as an inline object only
    // for frame stories.
    if (!story || (story->kindFlags & kStoryKindMask) != kStoryFrame || !story->owner) return false;
    const auto* frame = static_cast<const InlineObject*>(story->owner);
    return (frame->flags & (kObjectHeaderFrame | kObjectFooterFrame)) != 0;
}

bool IsShapeTextStory(const Story* story) {
    if (!story || (story->kindFlags & kStoryKindMask) != kStoryFrame || !story->owner) return false;
    return (static_cast<const InlineObject*>(story->owner)->flags & kObjectHostItem) != 0;
}

// Whether the view must go to view mode 0 to show the story. Until the
// shell can ask the user, a needed switch counts as refused.
bool ViewShowsStory(const Document* doc, const Story* story) {
    const bool headerFooter = IsHeaderFooterStory(story);
    if ((doc->viewMode == 2 || doc->viewMode == 3) && (headerFooter || IsShapeTextStory(story))) return false;
    if (doc->viewMode == kViewPage && !headerFooter) return false;
    (void)kViewNormal;
    return true;
}

// The position lies in a laid-out run (runs are built when missing).
bool PositionInRun(Document* doc, TextPosition* pos) {
    if (!pos->paragraph) return false;
    // A paragraph not laid out yet has no runs, so they are built on demand; if that yields none,
    // the position can't be shown.
    if (!pos->paragraph->runCount && !GetViewNotifications().buildParagraphRuns(doc, pos->paragraph)) return false;
    return ResolvePositionRun(pos) != 0 || pos->paragraph->runCount > 0;
}

}  // namespace

// Tries text as a bookmark name first, so a bookmark called "3" wins over page 3. With a null view
// nothing moves, and the answer only tells whether the target could be resolved.
int GoToBookmark(Document* doc, View* view, const wchar_t* text) {
    if (!doc || !text || !text[0]) return 0;
    TextPosition pos;
    if (Story* story = GetBookmarkPosition(doc, text, &pos)) {
        if (!view) return 1;
        // A bookmark that exists but can't be shown ends the search here; its name isn't then
        // tried as a page number.
        if (!ViewShowsStory(doc, story) || !PositionInRun(doc, &pos)) return 0;
        GetViewNotifications().setViewCursorSimple(view, story, &pos, nullptr);
        return 1;
    }
    // "%d-%d" section and page, "%d" page, else the last page. Every place
    // lies on the first page until pagination exists, so the page found is
    // held within the pages there are.
    const int pages = doc->pageCount > 0 ? doc->pageCount : 1;
    int target = pages - 1;
    int first = 0, second = 0;
    // The count of numbers read picks the case: "2-3" gives 2, "7" gives 1 and so page index 6,
    // and a word gives 0, which leaves the last page. "3-" also reads one number.
    const int read = swscanf(text, L"%d-%d", &first, &second);
    if (read == 2) {
        const Section* section = nullptr;
        for (int i = 0; i < doc->sections.count && !section; ++i)
            if (doc->sections.items[i].sectionNumber == first) section = &doc->sections.items[i];
        if (!section) return 0;
        // The section is found by its number, not its place in the table. With firstPage 4, "2-3"
        // gives 4 + 3 - 1 = 6.
        target = section->firstPage + second - 1;
    } else if (read == 1) {
        target = first - 1;
    }
    // Held within the pages there are: with 5 pages, index 6 becomes 4, and the -1 from "0"
    // becomes 0.
    if (target >= pages) target = pages - 1;
    if (target < 0) target = 0;
    if (!view) return 1;
    pos = TextPosition{};
    pos.paragraph = doc->body.first;
    if (!pos.paragraph) return 0;
    GetViewNotifications().setViewCursorSimple(view, &doc->body, &pos, nullptr);
    return 1;
}

int GoToBookmarkEntry(View* view, int index) {
    if (!view || !view->document || index < 0 || index >= view->document->bookmarkCount) return 0;
    Document* doc = view->document;
    // A copy, not a reference, so it stays good even if the table is moved while runs are built.
    const Bookmark entry = BookmarkTable(doc)[index];
    // An entry without a paragraph counts as done, with the cursor left where it is.
    if (!entry.paragraph) return 1;
    const LiveText live(doc);
    Story* story = live.StoryOf(entry.paragraph);
    // The entry is checked in full before its position is worked out, since that reads the
    // paragraph.
    if (!story || !EntryRecord(doc, index, live) || !ViewShowsStory(doc, story)) return 0;
    TextPosition pos{};
    pos.paragraph = entry.paragraph;
    pos.offset = uint16_t(UnitsFromCharIndex(entry.paragraph, entry.position));
    if (!PositionInRun(doc, &pos)) return 0;
    GetViewNotifications().setViewCursorSimple(view, story, &pos, nullptr);
    return 1;
}
