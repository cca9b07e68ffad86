// Tracked changes and annotations of an OpenDocument body. The changed
// regions are listed before the text: each becomes a revision when its
// element ends, and the marks in the text say where an insertion or a
// format change starts and ends. A deletion keeps its text inside its
// region; it is read into a story of its own and its paragraphs are put
// back where the text's mark stands. An annotation becomes a comment
// whose text is read into its comment frame.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/time_values.h"
#include "docmodel/document.h"
#include "docmodel/char_format.h"
#include "docmodel/document_heaps.h"
#include "docmodel/format_state.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/authors.h"
#include "docstruct/comments.h"
#include "docstruct/imported_comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/revisions.h"
#include "docstruct/comment_frame_objects.h"
#include "htmlodf/odf_parse.h"
#include "htmlodf/odf_vocabulary.h"

namespace {

constexpr int kRevisionEnds = -32768;
constexpr int kInsertionInstruction = 23;
constexpr int kDeletionInstruction = 24;

OpenDocumentParse& S() { return OdfState(); }

OdfChangedRegion* CurrentRegion() {
    OpenDocumentParse& s = S();
    return s.inChangedRegion && s.changedRegionCount > 0 ? &s.changedRegions[s.changedRegionCount - 1] : nullptr;
}

OdfChangedRegion* FindRegion(const char** attributes) {
    OpenDocumentParse& s = S();
    wchar_t id[kOdfChangeIdUnits];
    if (!GetOdfStringAttribute(attributes, kOdfATextChangeId, L"", id, kOdfChangeIdUnits)) return nullptr;
    for (int i = 0; i < s.changedRegionCount; ++i)
        if (OdfNamesEqual(s.changedRegions[i].id, id)) return &s.changedRegions[i];
    return nullptr;
}

int ReadOdfChangedRegion(const char** attributes) {
    OpenDocumentParse& s = S();
    wchar_t id[kOdfChangeIdUnits];
    if (!GetOdfStringAttribute(attributes, kOdfATextId, L"", id, kOdfChangeIdUnits)) return 0;
    if (s.changedRegionCount >= s.changedRegionCapacity) {
        const int capacity = s.changedRegionCapacity ? s.changedRegionCapacity * 2 : 16;
        auto* grown = static_cast<OdfChangedRegion*>(
            ReallocMem(s.changedRegions, uint32_t(capacity) * sizeof(OdfChangedRegion), 0));
        if (!grown) return 0;
        s.changedRegions = grown;
        s.changedRegionCapacity = capacity;
    }
    OdfChangedRegion& r = s.changedRegions[s.changedRegionCount++];
    std::memset(&r, 0, sizeof r);
    std::wcscpy(r.id, id);
    r.revision = -1;
    return 1;
}

bool SameLocalDay(int32_t a, int32_t b) {
    const CalendarTime* ta = ToLocalTime(&a);
    if (!ta) return false;
    const CalendarTime da = *ta;
    const CalendarTime* tb = ToLocalTime(&b);
    return tb && da.year == tb->year && da.yearDay == tb->yearDay;
}

// A revision of the type with the region's author and date, shared with an
// equal one; its index, or -1.
int AddRegionRevision(int type, const OdfChangedRegion& region, int cycle) {
    Document* doc = S().document;
    Revision* rev = NewRevision(doc, type, 0);
    if (!rev) return -1;
    rev->cycle = cycle;
    rev->time = region.date;
    rev->author = AddAuthor(doc, region.author);
    const int index = AddRevision(doc, rev, -1, 0, 1);
    if (index < 0) {
        ClearRevision(doc, rev);
        PoolFree(rev);
    }
    return index;
}

// Changes of one author on another day belong to a later editing cycle.
int RegionRevision(int type, const OdfChangedRegion& region) {
    const Document* doc = S().document;
    int cycle = 0;
    int index = AddRegionRevision(type, region, cycle);
    while (index >= 0 && cycle < doc->tracking.editCycle - 1) {
        const Revision* stored = GetRevision(doc, index);
        if (!stored || SameLocalDay(stored->time, region.date)) break;
        index = AddRegionRevision(type, region, ++cycle);
    }
    return index;
}

void EndChangedRegion() {
    OpenDocumentParse& s = S();
    OdfChangedRegion* r = CurrentRegion();
    s.inChangedRegion = 0;
    if (!r || r->kind < 1 || r->kind > 3) return;
    r->revision = RegionRevision(r->kind * 3 - 2, *r);
}

// "text:p" inside a deletion: the deleted text gets a story of its own.
void EnterDeletionStory() {
    OpenDocumentParse& s = S();
    OdfChangedRegion* r = CurrentRegion();
    if (!r || r->kind != 2 || r->storyEntered) return;
    Story* story = NewStory(s.document, kStoryFrame, nullptr, GetNormalStyleFormat(s.document));
    if (!story) return;
    r->story = story;
    r->storyEntered = 1;
    EnterOdfStory(story);
}

bool StoryHasContent(const Story* story, int includeFirst) {
    if (!story || !story->first) return false;
    for (const Paragraph* p = includeFirst ? story->first : story->first->next; p && p->next; p = p->next)
        for (int i = 0; i < p->length && p->text[i]; i += EscapeUnitsAt(p->text, i))
            if (p->text[i] != kEscFormat) return true;
    return false;
}

void EndDeletion() {
    OdfChangedRegion* r = CurrentRegion();
    if (!r || !r->storyEntered || !r->story) return;
    EnterOdfStory(nullptr);
    Story* story = r->story;
    r->story = nullptr;
    if (StoryHasContent(story, 1)) {
        // The paragraphs before the sentinel leave the story.
        Paragraph* first = story->first;
        Paragraph* last = first;
        while (last->next && last->next->next) last = last->next;
        if (last->next) {
            story->first = last->next;
            story->first->prev = nullptr;
            last->next = nullptr;
            first->prev = nullptr;
            r->deleted = first;
        }
    }
    DeleteStory(story);
}

// A deletion mark behind every instruction that sets the character style
// or ends a deletion, so that the whole text stays deleted.
void MarkDeletedRuns(Paragraph* p, int revision) {
    std::vector<uint16_t> out;
    out.reserve(size_t(p->length) + 8);
    uint16_t mark[kFormatEscUnits];
    WriteFormatInstruction(kDeletionInstruction, revision, mark);
    for (int i = 0; i < p->length && p->text[i];) {
        const int n = EscapeUnitsAt(p->text, i) > 0 ? EscapeUnitsAt(p->text, i) : 1;
        for (int k = 0; k < n && i + k < p->length; ++k) out.push_back(p->text[i + k]);
        if (p->text[i] == kEscFormat && n == kFormatEscUnits) {
            const int id = p->text[i + 1];
            const int16_t value = int16_t(p->text[i + 2]);
            if (id == 0 || (id == kDeletionInstruction && (value == 0 || value == kRevisionEnds)))
                out.insert(out.end(), mark, mark + kFormatEscUnits);
        }
        i += n;
    }
    if (int(out.size()) == p->length) return;
    if (!ResizeParagraphText(p, int(out.size()))) return;
    std::memcpy(p->text, out.data(), out.size() * 2);
    p->text[out.size()] = 0;
}

// The paragraph's text without its terminator, appended as it stands.
void AppendParagraphText(const Paragraph* p) {
    int n = 0;
    while (n < p->length && p->text[n]) ++n;
    AppendOdfText(&S().paragraphText, p->text, n, 0);
}

// The paragraph format with a deleted paragraph mark.
int DeletedMarkFormat(int format, int markRevision) {
    Document* doc = S().document;
    if (format < 0 || format >= doc->paraFormats.count) format = 0;
    ParaFormat f = doc->paraFormats.items[format];
    f.breakDeletionRevision = int16_t(markRevision);
    const int index = FindOrAddParaFormat(doc, &f, format);
    return index >= 0 ? index : format;
}

int CurrentOdfCharFormat(CharFormat* out);

// Before a deleted paragraph's text: the instructions that turn the format
// in effect into the deleted paragraph's starting format with the deletion
// set, or the deletion alone when the format in effect is not known.
void EnterDeletedText(Paragraph* deleted, int revision) {
    OpenDocumentParse& s = S();
    CharFormat current, target;
    if (CurrentOdfCharFormat(&current) >= 0 && GetCharFormatAt(s.document, deleted, 0, &target) >= 0) {
        target.deletionRevision = int16_t(revision);
        uint16_t units[kCharAttributeCount * 4 + 8];
        const int n = BuildCharFormatInstructions(s.document, s.currentTarget->paraFormat, &current, &target, units);
        if (n > 0) {
            AppendOdfText(&s.paragraphText, units, n, 0);
            return;
        }
    }
    AppendOdfFormatInstruction(&s.paragraphText, kDeletionInstruction, revision);
}

int InsertOdfDeletion(OdfChangedRegion* region) {
    OpenDocumentParse& s = S();
    if (!region || region->kind != 2 || !region->deleted || region->revision <= 0) return 0;
    std::vector<Paragraph*> kept;
    for (Paragraph* p = region->deleted; p; p = p->next) kept.push_back(p);
    for (Paragraph* p : kept) MarkDeletedRuns(p, region->revision);
    const int markRevision = kept.size() > 1 ? RegionRevision(kRevisionDeletedBreak, *region) : -1;
    EnterDeletedText(kept[0], region->revision);
    for (size_t i = 0; i < kept.size(); ++i) {
        AppendParagraphText(kept[i]);
        if (i + 1 == kept.size()) break;
        // Every deleted paragraph but the last ends a paragraph of the text,
        // whose mark is deleted too.
        OdfTextTarget* t = s.currentTarget;
        if (t) {
            const int saved = t->paraFormat;
            if (markRevision > 0) t->paraFormat = DeletedMarkFormat(kept[i]->paraFormat, markRevision);
            EndOdfParagraph();
            t->paraFormat = saved;
        } else {
            s.paragraphText.length = 0;
        }
        EnterDeletedText(kept[i + 1], region->revision);
    }
    AppendOdfFormatInstruction(&s.paragraphText, kDeletionInstruction, kRevisionEnds);
    return 1;
}

int CurrentOdfCharFormat(CharFormat* out) {
    OpenDocumentParse& s = S();
    if (!s.document || !s.currentTarget) return -1;
    // The text read so far as a paragraph of the target's format.
    Paragraph p{};
    p.text = s.paragraphText.text;
    p.length = uint16_t(s.paragraphText.length < 0xFFFF ? s.paragraphText.length : 0xFFFF);
    const int format = s.currentTarget->paraFormat;
    p.paraFormat = uint16_t(format >= 0 && format < s.document->paraFormats.count ? format : 0);
    if (!p.text) p.length = 0;
    return GetCharFormatAt(s.document, &p, p.length, out);
}

void ReadOdfChangeMark(int id, const char** attributes) {
    OpenDocumentParse& s = S();
    OdfChangedRegion* r = FindRegion(attributes);
    if (!r || r->revision <= 0) return;
    if (id == kOdfETextChange) {
        InsertOdfDeletion(r);
    } else if (r->kind == 1) {
        s.pendingInsertion = id == kOdfETextChangeStart ? r->revision : kRevisionEnds;
        AppendOdfText(&s.paragraphText, nullptr, 0, 1);
    } else if (r->kind == 3) {
        // The revision keeps the format the text had before the change.
        Revision* revision = id == kOdfETextChangeStart ? GetRevision(s.document, r->revision) : nullptr;
        if (revision && !revision->keptValue) {
            const int format = CurrentOdfCharFormat(nullptr);
            auto* kept = format >= 0 ? static_cast<int32_t*>(AllocDocumentBlock(s.document, sizeof(int32_t))) : nullptr;
            if (kept) {
                *kept = format;
                revision->keptValue = kept;
            }
        }
        s.pendingFormatChange = id == kOdfETextChangeStart ? r->revision : kRevisionEnds;
    }
}

void FreeRegionParagraphs(OdfChangedRegion& r) {
    if (!r.deleted) return;
    Paragraph* p = r.deleted;
    r.deleted = nullptr;
    while (p) {
        Paragraph* next = p->next;
        FreeParagraph(S().document, p);
        p = next;
    }
}

// Annotations.
int StartOdfAnnotation() {
    OpenDocumentParse& s = S();
    Document* doc = s.document;
    // Only the body and its tables take comments.
    if (s.currentAnnotation || (s.targetLevel > 0 && s.tableDepth == 0) || s.targetOverflow > 0) return 0;
    int row = 0, cell = 0;
    s.annotationInCell = s.tableDepth > 0 && GetOdfOuterTablePosition(&row, &cell);
    if (s.annotationInCell) {
        s.annotationAnchor = MakeCellAnchor(s.paragraphCount[0], row, cell);
        s.annotationRow = row;
        s.annotationCell = cell;
    } else {
        int characters = 0;
        const OdfTextBuffer& b = s.paragraphText;
        for (int i = 0; i < b.length;) {
            const int n = EscapeUnitsAt(b.text, i);
            if (b.text[i] != kEscFormat && b.text[i] != kEscMarker) ++characters;
            i += n > 0 ? n : 1;
        }
        s.annotationAnchor = MakeTextAnchor(s.paragraphCount[0], characters);
    }
    if (!GetCommentLayer(doc)) return 0;
    FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectCommentFrame, 0);
    if (!frame || !frame->story) {
        if (frame) FreeInlineObject(doc, frame);
        return 0;
    }
    const int level = s.targetLevel;
    EnterOdfStory(frame->story);
    if (s.targetLevel == level && s.targets[level].story != frame->story) {
        // No room for its story: the annotation is left out.
        EnterOdfStory(nullptr);
        FreeInlineObject(doc, frame);
        return 0;
    }
    s.annotationFrame = frame;
    s.annotationTime = 0;
    s.annotationAuthor[0] = 0;
    s.annotationCharProperties = s.paragraphCharProperties;
    s.currentAnnotation = 1;
    return 1;
}

void FinishOdfAnnotation() {
    OpenDocumentParse& s = S();
    Document* doc = s.document;
    s.currentAnnotation = 0;
    FrameObject* frame = s.annotationFrame;
    s.annotationFrame = nullptr;
    if (!frame) return;
    EnterOdfStory(nullptr);
    // The comment's paragraph and span formats end with it.
    s.paragraphCharProperties = s.annotationCharProperties;
    ClearOdfCharProperties(&s.runCharProperties);
    Comment c;
    std::memset(&c, 0, sizeof c);
    c.start = c.end = s.annotationAnchor;
    CommentCell cell{s.annotationCell, s.annotationRow};
    if (s.annotationInCell) {
        c.cells = &cell;
        c.cellCount = 1;
    }
    c.author = AddAuthor(doc, s.annotationAuthor);
    // The initials are the first letters of the author's words.
    int n = 0;
    for (const wchar_t* a = s.annotationAuthor; *a && n < kCommentInitialsUnits - 1; ++a)
        if (*a != L' ' && (a == s.annotationAuthor || a[-1] == L' ')) c.initials[n++] = *a;
    c.time = s.annotationTime;
    DrawingPage* layer = GetCommentLayer(doc);
    c.frame = layer ? PlaceImportedCommentFrame(doc, layer, frame, c.end) : kDeletedCommentFrame;
    if (c.frame == kDeletedCommentFrame) {
        FreeInlineObject(doc, frame);
        return;
    }
    if (AddComment(doc, &c) < 0) {
        InlineObject* placed = GetCommentFrame(doc, c.frame);
        RemoveObjectOfHostItem(layer, placed);
        FreeInlineObject(doc, placed);
        ShiftCommentFrameIndices(doc, c.frame + 1, -1);
    }
}

std::wstring ElementText() {
    const OdfTextBuffer& b = S().elementText;
    return std::wstring(reinterpret_cast<const wchar_t*>(b.text), size_t(b.length));
}

}  // namespace

bool StartOdfChangeElement(int id, const char** attributes) {
    OpenDocumentParse& s = S();
    OdfChangedRegion* region = CurrentRegion();
    switch (id) {
    case kOdfETextTrackedChanges:
        s.document->tracking.trackChanges =
            OdfValueIs(FindOdfAttributeValue(attributes, kOdfATextTrackChanges), "false") ? 0 : 1;
        // The package keeps no choice of showing its changes in the parts
        // read; they are shown, whether or not recording goes on.
        s.document->tracking.showMarksOnScreen = 1;
        s.document->tracking.showMarksInPrint = 1;
        return true;
    case kOdfETextChangedRegion:
        // A region that cannot be kept is left out, its deleted text too.
        s.inChangedRegion = ReadOdfChangedRegion(attributes);
        if (!s.inChangedRegion) ++s.skipDepth;
        return true;
    case kOdfETextInsertion:
    case kOdfETextDeletion:
    case kOdfETextFormatChange:
        if (region) region->kind = id == kOdfETextInsertion ? 1 : id == kOdfETextDeletion ? 2 : 3;
        return true;
    case kOdfEOfficeChangeInfo:
        if (region) {
            GetOdfStringAttribute(attributes, kOdfAOfficeChgAuthor, region->author, region->author, 128);
            if (const char* date = FindOdfAttributeValue(attributes, kOdfAOfficeChgDateTime)) {
                wchar_t wide[100];
                int n = 0;
                for (; date[n] && n < 99; ++n) wide[n] = wchar_t(uint8_t(date[n]));
                region->date = ParseOdfIsoDate(wide, n);
            }
        }
        return true;
    case kOdfETextChange:
    case kOdfETextChangeStart:
    case kOdfETextChangeEnd: ReadOdfChangeMark(id, attributes); return true;
    case kOdfETextP:
    case kOdfETextH:
        if (!region) return false;
        // Only a deletion's text is read, into a story of its own.
        EnterDeletionStory();
        if (region->kind == 2 && region->story) return false;
        ++s.skipDepth;
        return true;
    case kOdfEOfficeAnnotation:
        if (!StartOdfAnnotation()) s.skipAnnotation = 1;  // left out whole, with its text
        return true;
    default: return false;
    }
}

bool EndOdfChangeElement(int id) {
    OpenDocumentParse& s = S();
    OdfChangedRegion* region = CurrentRegion();
    switch (id) {
    case kOdfEDcCreator: {
        const std::wstring text = ElementText();
        if (region) {
            std::wcsncpy(region->author, text.c_str(), 127);
            region->author[127] = 0;
        } else if (s.currentAnnotation) {
            std::wcsncpy(s.annotationAuthor, text.c_str(), 255);
            s.annotationAuthor[255] = 0;
        }
        break;
    }
    case kOdfEDcDate: {
        const std::wstring text = ElementText();
        const int32_t time = ParseOdfIsoDate(text.c_str(), int(text.size()));
        if (region) region->date = time;
        else if (s.currentAnnotation) s.annotationTime = time;
        break;
    }
    case kOdfETextDeletion: EndDeletion(); break;
    case kOdfETextChangedRegion: EndChangedRegion(); break;
    case kOdfEOfficeAnnotation:
        if (s.currentAnnotation) FinishOdfAnnotation();
        break;
    case kOdfETextTrackedChanges:
    case kOdfETextInsertion:
    case kOdfETextFormatChange:
    case kOdfEOfficeChangeInfo:
    case kOdfETextChange:
    case kOdfETextChangeStart:
    case kOdfETextChangeEnd: break;
    default: return false;
    }
    s.elementText.length = 0;
    return true;
}

void FreeOdfChangedRegions() {
    OpenDocumentParse& s = S();
    for (int i = 0; i < s.changedRegionCount; ++i) {
        FreeRegionParagraphs(s.changedRegions[i]);
        if (s.changedRegions[i].story) DeleteStory(s.changedRegions[i].story);
    }
    FreeMem(s.changedRegions);
    s.changedRegions = nullptr;
    s.changedRegionCount = s.changedRegionCapacity = 0;
    if (s.annotationFrame) FreeInlineObject(s.document, s.annotationFrame);
    s.annotationFrame = nullptr;
    s.currentAnnotation = 0;
}
