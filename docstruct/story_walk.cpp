/*
 * Walks the stories of a document in a fixed order and builds on that walk the ordered revision
 * lists used for stepping to the next or previous change. WalkDocument drives WalkStory, which
 * goes through paragraphs and hands their objects to WalkObject, which in turn comes back to
 * WalkStory for frames and table cells. The Walk record travels through the recursion with the
 * callbacks and the current main-story paragraph. BuildRevisionEntries runs the same walk with
 * EntryCallback, then sorts what it gathered by four-part keys. FindNeighbourRevision puts a caret
 * entry into such a list and reads the target off beside it.
 */
#include "docstruct/field_record.h"
#include "docstruct/revisions.h"
#include "docstruct/story_walk.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/view_notifications.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/revision_objects.h"
#include "docstruct/table.h"
#include "docmodel/drawing_model_hooks.h"
#include "docstruct/header_footer_sets.h"

namespace {

// Order value for text reached outside the main story's walk: 32767 sorts behind the lower
// paragraph indexes of the main story.
constexpr int kNoMainOrder = 0x7fff;

// State shared by the whole recursion. A walk sets either storyCallback or revisionCallback, and
// WalkStory picks the way it reads paragraphs by which one is there.
struct Walk {
    Document* doc;
    StoryCallback storyCallback;
    RevisionCallback revisionCallback;
    void* a;
    void* b;
    void* c;
    View* view;
    int mainOrder;  // main-story paragraph that holds or anchors the current text
    bool failed;    // a stop inside a drawing page's frames
    const InlineObject* drawingHost;  // the drawing whose host items are being walked
};

bool WalkStory(Walk& w, Story* story);

bool WalkObject(Walk& w, InlineObject* object);

int HostedFrameCallback(DrawObject*, InlineObject* frame, void* user) {
    Walk& w = *static_cast<Walk*>(user);
    // A drawing in the text is its own objects' host item: it is being
    // walked already.
    if (frame == w.drawingHost) return 1;
    // A stop inside a page does not end the page's iteration; it is kept as
    // the walk's result.
    if (!WalkObject(w, frame)) w.failed = true;
    return 1;
}

// False means that a callback asked to stop; a null object or a type without stories counts as
// done and lets the walk go on.
bool WalkObject(Walk& w, InlineObject* object) {
    if (!object) return true;
    switch (object->type) {
        case kObjectFrame: {
            const FrameObject* frame = AsFrame(object);
            if (frame->previousFrame) return true;  // shares the story of the frame it continues
            return WalkStory(w, frame->story);
        }
        case kObjectTable: {
            const Table* table = reinterpret_cast<TableObject*>(object)->table;
            if (!table) return true;
            for (int r = 0; r < table->rowCount; ++r) {
                const TableRow& row = table->rows[r];
                for (int c = 0; c < row.cellCount; ++c) {
                    const TableCell& cell = row.cells[c];
                    if ((cell.flags & kCellKindMask) == kCellHoldsStory && !WalkStory(w, cell.story)) return false;
                }
            }
            return true;
        }
        case kObjectDrawing: {
            // Saved and restored because a hosted frame's story may itself hold a drawing, which
            // sets drawingHost again further down.
            const InlineObject* outer = w.drawingHost;
            w.drawingHost = object;
            GetDrawingModelHooks().forEachHostItemOf(static_cast<DrawingInlineObject*>(object)->drawObject, HostedFrameCallback, &w);
            w.drawingHost = outer;
            // A stop among the hosted frames shows up in w.failed and not here, so the text after
            // the drawing is still walked.
            return true;
        }
        default: return true;
    }
}

InlineObject* ObjectAtItem(const Document* doc, const uint16_t* item) {
    return ObjectFromHandle(doc, HandleAt(item + 2));
}

// Gives null unless the field is a note mark with a length of at least 3 and a nonzero low byte in
// field[3]; WalkObject takes that null as nothing to walk.
InlineObject* NoteMarkObject(const Document* doc, const uint16_t* field) {
    const int n = field[1];
    if ((field[2] & 0xFF) != kFieldNoteMark || n < 3 || !(field[3] & 0xFF)) return nullptr;
    return ObjectFromHandle(doc, HandleAt(field + 4));
}

bool Report(Walk& w, Story* story, Paragraph* para, int run, int revision) {
    return w.revisionCallback(w.doc, story, para, run, revision, w.a, w.b, w.c) != 0;
}

// Reports up to three revisions of a run, insertion first, then deletion, then format. Zero or
// less means no revision, and a run or format index past its table is passed over without stopping
// the walk.
bool ReportRun(Walk& w, Story* story, Paragraph* para, int run) {
    if (run < 0 || run >= para->runCount) return true;
    const int index = para->runs[run].charFormat;
    if (index >= w.doc->charFormats.count) return true;
    const CharFormat& f = w.doc->charFormats.items[index];
    const int16_t fields[3] = {f.insertionRevision, f.deletionRevision, f.formatRevision};
    for (int16_t r : fields)
        if (r > 0 && !Report(w, story, para, run, r)) return false;
    return true;
}

// Reports the paragraph's own format revision first, under run 0, then goes through the text once
// and reports runs and objects in the order they stand.
bool WalkParagraphRevisions(Walk& w, Story* story, Paragraph* para) {
    const ParaFormat* pf = GetParagraphFormat(w.doc, para);
    if (pf->formatRevision > 0 && !Report(w, story, para, 0, pf->formatRevision)) return false;
    const uint16_t* t = para->text;
    const int length = para->length;
    // Highest run reported so far by the text scan. Text units look up their run one by one, and
    // comparing with this keeps a run of 20 letters from being reported 20 times.
    int last = -1;
    for (int pos = 0; pos < length;) {
        const uint16_t u = t[pos];
        const int step = EscapeUnitsAt(t, pos);
        // An item that would reach past the paragraph's end stops the scan before its units are
        // read.
        if (pos + step > length) break;
        if (u == kEscFormat) {
        } else if (u == kEscObject) {
            // A table split into fragments has one item per fragment, numbered from 0 and naming
            // the same object. Entering at part 0 alone walks its cells once.
            if (t[pos + 1] == 0) {
                const int run = GetViewNotifications().findRunAtOffset(para, pos);
                if (!ReportRun(w, story, para, run)) return false;
                last = run;
                InlineObject* object = ObjectAtItem(w.doc, t + pos);
                // The object's own revision is reported apart from those of the run's character
                // format, and before the stories inside the object.
                const int own = GetObjectRevision(object);
                if (own > 0 && !Report(w, story, para, run, own)) return false;
                if (!WalkObject(w, object)) return false;
            }
        } else if (u == kEscField) {
            const int run = GetViewNotifications().findRunAtOffset(para, pos);
            if (run > last) {
                if (!ReportRun(w, story, para, run)) return false;
                last = run;
            }
            if (!WalkObject(w, NoteMarkObject(w.doc, t + pos))) return false;
        } else {
            const int run = GetViewNotifications().findRunAtOffset(para, pos);
            if (run > last) {
                if (!ReportRun(w, story, para, run)) return false;
                last = run;
            }
        }
        pos += step;
    }
    // An empty paragraph gives the loop nothing to look at, yet its run 0 can still carry a
    // revision.
    if (length == 0) return ReportRun(w, story, para, 0);
    // The loop passes format escapes without reporting a run. When the text ends in them, the last
    // run is reported here, even if the scan had already met it; AddEntry drops such repeats.
    int end = length;
    while (end >= kFormatEscUnits && t[end - 1] == kEscFormat) end -= kFormatEscUnits;
    if (end < length && para->runCount > 0) return ReportRun(w, story, para, para->runCount - 1);
    return true;
}

// The walk without revisions. It meets objects and note marks in the same text order as
// WalkParagraphRevisions, so story lists and revision entries agree on the order.
bool WalkParagraphObjects(Walk& w, Paragraph* para) {
    const uint16_t* t = para->text;
    for (int pos = 0; pos < para->length;) {
        const int step = EscapeUnitsAt(t, pos);
        if (pos + step > para->length) break;
        if (t[pos] == kEscObject && t[pos + 1] == 0) {
            if (!WalkObject(w, ObjectAtItem(w.doc, t + pos))) return false;
        } else if (t[pos] == kEscField) {
            if (!WalkObject(w, NoteMarkObject(w.doc, t + pos))) return false;
        }
        pos += step;
    }
    return true;
}

// The story is announced before its paragraphs are read, so a containing story comes ahead of the
// stories inside it. A story without paragraphs is not announced at all.
bool WalkStory(Walk& w, Story* story) {
    if (!story || !story->first) return true;
    const bool body = story == &w.doc->body;
    if (w.storyCallback && !w.storyCallback(w.doc, story, w.a, w.b, w.view)) return false;
    // Comes before the loop, where the revision walk looks up runs by offset; the plain story walk
    // reads no runs and does without it.
    if (w.revisionCallback) GetViewNotifications().relayoutStoryItems(story, 0x7fff);
    int index = 0;
    for (Paragraph* p = story->first; p; p = GetNextParagraph(story, p), ++index) {
        // Set by the main story alone, so that nested stories keep the index of the paragraph they
        // hang on: text in a frame anchored in the fifth body paragraph has order 4.
        if (body) w.mainOrder = index;
        const bool go = w.revisionCallback ? WalkParagraphRevisions(w, story, p) : WalkParagraphObjects(w, p);
        if (!go) return false;
    }
    return true;
}

bool WalkDocument(Walk& w) {
    w.mainOrder = 0;
    if (!WalkStory(w, &w.doc->body)) return false;
    // From here on nothing belongs to a main-story paragraph, and revisions in these frames sort
    // behind those of the main text.
    w.mainOrder = kNoMainOrder;
    GetDrawingModelHooks().forEachHostItem(w.doc->objectLayer, HostedFrameCallback, &w);
    for (Paragraph* p = w.doc->body.first; p; p = p->next) {
        // Visits a section once, at the document's first paragraph or at one flagged as a section
        // start, in the order the sections appear in the text.
        if (p != w.doc->body.first && !(p->flags & kParaSectionStart)) continue;
        const int section = p->section;
        if (section < w.doc->sections.count) {
            const Section& sec = w.doc->sections.items[section];
            for (int s = 0; sec.frameSets && s < sec.frameSetCount; ++s) {
                if (!WalkObject(w, sec.frameSets[s].header)) return false;
                if (!WalkObject(w, sec.frameSets[s].footer)) return false;
            }
            GetDrawingModelHooks().forEachHostItem(sec.objectLayer, HostedFrameCallback, &w);
        }
    }
    // A stop inside the main story or a header returned earlier; one inside a page's frames comes
    // to light here, after the remaining pages were walked.
    return !w.failed;
}

struct StoryList {
    Story** stories;
    int* orders;
    int count;
};

// Without an array it just counts, which lets CollectStories serve both for sizing and for
// filling.
int CollectCallback(Document*, Story* story, void* a, void*, View*) {
    auto* list = static_cast<StoryList*>(a);
    if (list->stories) list->stories[list->count] = story;
    ++list->count;
    return 1;
}

}  // namespace

// Returns 1 when the walk ran to its end, 0 when a callback stopped it or when the callback or
// document is null.
int ForEachStory(StoryCallback callback, Document* doc, void* a, void* b, View* view) {
    if (!callback || !doc) return 0;
    // Members left out of the braces, drawingHost among them, are zero-initialised, so the walk
    // starts outside any drawing.
    Walk w{doc, callback, nullptr, a, b, nullptr, view, 0, false};
    return WalkDocument(w) ? 1 : 0;
}

void ForEachRevision(RevisionCallback callback, Document* doc, void* a, void* b, void* c) {
    if (!callback || !doc) return;
    Walk w{doc, nullptr, callback, a, b, c, nullptr, 0, false};
    WalkDocument(w);
}

// Call it first with null for the count, then with an array of at least that many pointers; the
// document's stories must not change in between.
int CollectStories(Document* doc, Story** stories) {
    StoryList list{stories, nullptr, 0};
    ForEachStory(CollectCallback, doc, &list, nullptr, nullptr);
    return list.count;
}

namespace {

const CharFormat* RunFormat(const Document* doc, const Paragraph* para, int run) {
    if (run < 0 || run >= para->runCount) return nullptr;
    const int index = para->runs[run].charFormat;
    return index < doc->charFormats.count ? &doc->charFormats.items[index] : nullptr;
}

// Inserted and deleted text matches by revision number. Any other type matches by the character
// format index of the starting run, so a format change extends over neighbours with the very same
// format.
bool RunMatches(const Document* doc, const Paragraph* para, int run, int type, int revision, int formatIndex) {
    const CharFormat* f = RunFormat(doc, para, run);
    if (!f) return false;
    if (type == kRevisionInsertedText) return f->insertionRevision == revision;
    if (type == kRevisionDeletedText) return f->deletionRevision == revision;
    return para->runs[run].charFormat == formatIndex;
}

}  // namespace

// Grows the extent run by run in both directions from the given run while the neighbours match.
// Returns 0 for object revisions, whose extent EntryCallback takes from the object's item instead.
int FindRevisionExtent(Document* doc, Story* story, Paragraph* para, int run, int revision, TextPosition* start,
                       TextPosition* end) {
    const Revision* r = GetRevision(doc, revision);
    if (!r || !para) return 0;
    const int type = r->type;
    if (type == kRevisionParaFormat) {
        if (start) *start = TextPosition{para, 0, 0, 0};
        // The extent takes in the paragraph's end, so it closes at the start of the next
        // paragraph, or at the text length in the last one.
        if (end) *end = TextPosition{para->next ? para->next : para, uint16_t(para->next ? 0 : para->length), 0, 0};
        return 1;
    }
    if (type != kRevisionInsertedText && type != kRevisionDeletedText && type != kRevisionCharFormat) return 0;
    GetViewNotifications().relayoutStoryItems(story, 0x7fff);
    if (run < 0 || run >= para->runCount) return 0;
    const int formatIndex = para->runs[run].charFormat;
    // Backwards, across paragraph starts.
    Paragraph* sp = para;
    int sr = run;
    while (true) {
        // p and q are the candidate, sp and sr the last run accepted. From run 0 after a paragraph
        // of 3 runs the candidate is run 2 of that paragraph; a previous paragraph without runs
        // ends the search.
        Paragraph* p = sp;
        int q = sr - 1;
        if (q < 0) {
            p = sp->prev;
            if (!p || p->runCount == 0) break;
            q = p->runCount - 1;
        }
        if (!RunMatches(doc, p, q, type, revision, formatIndex)) break;
        sp = p;
        sr = q;
    }
    // Forwards, across paragraph ends.
    Paragraph* ep = para;
    int er = run;
    while (true) {
        Paragraph* p = ep;
        int q = er + 1;
        if (q >= ep->runCount) {
            p = GetNextParagraph(story, ep);
            if (!p) break;
            // A paragraph ahead may have no runs yet; they are built so that the extent can cross
            // into it. If it still has none, RunMatches fails and the search ends.
            if (p->runCount == 0) GetViewNotifications().buildParagraphRuns(doc, p);
            q = 0;
        }
        if (!RunMatches(doc, p, q, type, revision, formatIndex)) break;
        ep = p;
        er = q;
    }
    if (start) *start = TextPosition{sp, sp->runs[sr].offset, uint16_t(sr), 0};
    if (end) {
        // An extent that reaches the last run closes at the next paragraph's start. Otherwise it
        // closes behind the run: offset 5 and length 3 give offset 8.
        if (er == ep->runCount - 1 && ep->next) {
            *end = TextPosition{ep->next, 0, 0, 0};
        } else {
            const TextRun& last = ep->runs[er];
            *end = TextPosition{ep, uint16_t(last.offset + last.length), uint16_t(er + 1), 0};
        }
    }
    return 1;
}

// The first part that differs decides: {2, 1, 9, 0} comes before {2, 3, 0, 0}, whatever the later
// parts hold.
int CompareRevisionKeys(const int32_t* a, const int32_t* b) {
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

namespace {

// Orders two positions of one story by searching forward from a's paragraph. For positions in
// different stories the result is 1 both ways round, so there it tells just that they differ.
int ComparePositions(const TextPosition& a, const TextPosition& b) {
    if (a.paragraph != b.paragraph) {
        for (const Paragraph* p = a.paragraph; p; p = p->next)
            if (p == b.paragraph) return -1;
        return 1;
    }
    return a.offset == b.offset ? 0 : (a.offset < b.offset ? -1 : 1);
}

// The list is held through the caller's pointer because growing it can move the block. mainOrder
// points into the running Walk and is read at the moment a revision is reported.
struct EntryBuilder {
    RevisionEntry** list;
    int count;
    Story** stories;
    int storyCount;
    int sortByEnd;
    bool outOfMemory;
    int* mainOrder;  // of the walk in progress
};

// A story missing from the list gets the index storyCount and sorts behind the listed ones of the
// same main paragraph.
void MakeKey(Story* story, const TextPosition& pos, int mainOrder, Story** stories, int storyCount, int32_t* key) {
    int index = storyCount;
    for (int i = 0; i < storyCount; ++i)
        if (stories[i] == story) {
            index = i;
            break;
        }
    key[0] = mainOrder;
    key[1] = index;
    key[2] = IndexOfParagraph(story, pos.paragraph);
    key[3] = pos.offset;
}

bool AddEntry(EntryBuilder& b, const RevisionEntry& e) {
    // A revision spread over several runs is reported for each of them, with the same extent every
    // time; the first report makes the entry and the rest end here.
    for (int i = 0; i < b.count; ++i)
        if (RevisionEntriesEqual(&(*b.list)[i], &e)) return true;
    void* grown = *b.list ? ReallocMem(*b.list, uint32_t(b.count + 1) * sizeof(RevisionEntry))
                          : AllocMem(uint32_t(b.count + 1) * sizeof(RevisionEntry));
    if (!grown) {
        b.outOfMemory = true;
        // False makes EntryCallback return 0 and so ends the walk; the entries gathered until then
        // stay in the list.
        return false;
    }
    *b.list = static_cast<RevisionEntry*>(grown);
    (*b.list)[b.count] = e;
    (*b.list)[b.count].sequence = b.count;
    ++b.count;
    return true;
}

int EntryCallback(Document* doc, Story* story, Paragraph* para, int run, int revision, void* a, void*, void*) {
    EntryBuilder& b = *static_cast<EntryBuilder*>(a);
    const Revision* r = GetRevision(doc, revision);
    if (!r) return 1;
    RevisionEntry e{};
    e.revision = revision;
    e.story = story;
    if (r->type == kRevisionObject) {
        if (run < 0 || run >= para->runCount) return 1;
        const TextRun& item = para->runs[run];
        e.object = ObjectFromHandle(doc, uint32_t(para->text[item.offset + 2]) |
                                             (uint32_t(para->text[item.offset + 3]) << 16));
        e.start = TextPosition{para, item.offset, uint16_t(run), 0};
        e.end = TextPosition{para, uint16_t(item.offset + kObjectEscUnits), uint16_t(run + 1), 0};
    } else if (!FindRevisionExtent(doc, story, para, run, revision, &e.start, &e.end)) {
        return 1;
    }
    MakeKey(story, b.sortByEnd ? e.end : e.start, *b.mainOrder, b.stories, b.storyCount, e.key);
    InlineObject* object = e.object;
    // No chain can be longer than the number of revisions, so this bound ends the loop even if the
    // older links form a circle.
    int steps = GetRevisionCapacity(doc);
    // Older revisions share the place and key of the newest and differ in depth. Being added one
    // after another, they keep newest first through the sort by way of their sequence.
    for (int depth = 0; r && steps-- > 0; ++depth) {
        e.revision = revision;
        e.depth = depth;
        e.object = object;
        if (!AddEntry(b, e)) return 0;
        // The value kept by an object revision is the object that the next older entry stands for,
        // so it is taken over after the current entry is stored.
        if (r->type == kRevisionObject) object = static_cast<InlineObject*>(r->keptValue);
        revision = r->olderRevision;
        r = revision > 0 ? GetRevision(doc, revision) : nullptr;
    }
    return 1;
}

}  // namespace

// With an object on either side the object alone decides and positions are not compared; otherwise
// story, start and end must all agree.
int RevisionEntriesEqual(const RevisionEntry* a, const RevisionEntry* b) {
    if (a->revision != b->revision) return 0;
    if (a->object || b->object) return a->object == b->object ? 1 : 0;
    return a->story == b->story && ComparePositions(a->start, b->start) == 0 && ComparePositions(a->end, b->end) == 0
               ? 1
               : 0;
}

int BuildRevisionEntries(Document* doc, RevisionEntry** list, Story** stories, int storyCount, Story*,
                         int sortByEnd) {
    // A list that is not null must hold exactly one filled entry, the caret; the gathered entries
    // follow it.
    EntryBuilder b{list, *list ? 1 : 0, stories, storyCount, sortByEnd, false, nullptr};
    Walk w{doc, nullptr, EntryCallback, &b, nullptr, nullptr, nullptr, 0, false};
    // The entry callback reads the walk's main-story paragraph.
    b.mainOrder = &w.mainOrder;
    WalkDocument(w);
    const int count = b.count;
    RevisionEntry* e = *list;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            const int c = CompareRevisionKeys(e[j].key, e[i].key);
            // Equal keys fall back to sequence. That keeps revision chains in order and lets the
            // caret choose its side among entries at its own position.
            if (c < 0 || (c == 0 && e[j].sequence < e[i].sequence)) {
                const RevisionEntry t = e[i];
                e[i] = e[j];
                e[j] = t;
            }
        }
    return count;
}

// Tries first to step on from a revision whose extent is exactly the current selection, and
// otherwise takes the entry next to the caret in the sorted list.
int FindNeighbourRevision(Document* doc, Story* story, const TextPosition* start, const TextPosition* end,
                          int forward, RevisionEntry* out) {
    const int storyCount = CollectStories(doc, nullptr);
    if (storyCount == 0) return 0;
    auto** stories = static_cast<Story**>(AllocMem(uint32_t(storyCount) * sizeof(Story*)));
    if (!stories) return 0;
    CollectStories(doc, stories);
    auto* list = static_cast<RevisionEntry*>(AllocMem(sizeof(RevisionEntry)));
    if (!list) {
        FreeMem(stories);
        return 0;
    }
    // The caret entry: keyed by the current end (forward) or start (backward).
    RevisionEntry& caret = list[0];
    std::memset(&caret, 0, sizeof caret);
    caret.revision = -1;
    caret.story = story;
    caret.start = *start;
    caret.end = *end;
    // At equal keys 0 puts the caret ahead of the entries and 0x7fff behind them. So a revision
    // starting right at the selection's end is still the next one, and one ending at its start the
    // previous one.
    caret.sequence = forward ? 0 : 0x7fff;
    int mainOrder = kNoMainOrder;
    if (story == &doc->body) mainOrder = IndexOfParagraph(story, (forward ? end : start)->paragraph);
    else {
        // The main-story paragraph whose walk reaches the story.
        struct Finder {
            Story* wanted;
            int found;
            int* walkOrder;
            static int Note(Document*, Story* s, void* a, void*, View*) {
                auto* f = static_cast<Finder*>(a);
                if (s == f->wanted && f->found == kNoMainOrder) f->found = *f->walkOrder;
                return 1;
            }
        } finder{story, kNoMainOrder, nullptr};
        Walk w{doc, Finder::Note, nullptr, &finder, nullptr, nullptr, nullptr, 0, false};
        // Set after the Walk exists and before it runs, since Note reads the order through this
        // pointer.
        finder.walkOrder = &w.mainOrder;
        WalkDocument(w);
        mainOrder = finder.found;
    }
    MakeKey(story, forward ? *end : *start, mainOrder, stories, storyCount, caret.key);
    // The call may move the block, so the caret reference must not be used any more; the caret is
    // found again by its revision of -1. Forward entries are keyed by their starts, backward ones
    // by their ends.
    const int count = BuildRevisionEntries(doc, &list, stories, storyCount, story, forward ? 0 : 1);
    int target = -1;
    if (forward) {
        for (int i = 0; i + 1 < count && target < 0; ++i) {
            if (list[i].revision <= 0) continue;
            if (ComparePositions(list[i].start, *start) == 0 && ComparePositions(list[i].end, *end) == 0 &&
                list[i].story == story) {
                // Skips the entries with the same extent, such as the older revisions of a chain,
                // so that one step leaves the selected text.
                int j = i + 1;
                while (j < count - 1 && ComparePositions(list[j].start, *start) == 0 &&
                       ComparePositions(list[j].end, *end) == 0)
                    ++j;
                if (list[j].revision > 0 && !(ComparePositions(list[j].start, *start) == 0 &&
                                               ComparePositions(list[j].end, *end) == 0))
                    target = j;
                break;
            }
        }
        // The selection matched no revision, or nothing usable followed it: the entry after the
        // caret is the target.
        if (target < 0)
            for (int i = 0; i + 1 < count; ++i)
                if (list[i].revision == -1) {
                    target = i + 1;
                    break;
                }
    } else {
        // The mirror of the forward search: it runs from the list's end, and neighbours are taken
        // from below.
        for (int i = count - 1; i >= 1 && target < 0; --i) {
            if (list[i].revision <= 0) continue;
            if (ComparePositions(list[i].start, *start) == 0 && ComparePositions(list[i].end, *end) == 0 &&
                list[i].story == story) {
                int j = i - 1;
                while (j > 0 && ComparePositions(list[j].start, *start) == 0 &&
                       ComparePositions(list[j].end, *end) == 0)
                    --j;
                if (list[j].revision > 0 && !(ComparePositions(list[j].start, *start) == 0 &&
                                               ComparePositions(list[j].end, *end) == 0))
                    target = j;
                break;
            }
        }
        if (target < 0)
            for (int i = 1; i < count; ++i)
                if (list[i].revision == -1) {
                    target = i - 1;
                    break;
                }
    }
    const bool found = target >= 0 && target < count && list[target].revision > 0;
    // Copied before the list is freed; the pointers inside the entry refer to the document and not
    // to the list.
    if (found && out) *out = list[target];
    FreeMem(list);
    FreeMem(stories);
    return found ? 1 : 0;
}
