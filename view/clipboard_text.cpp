#include "view/clipboard_text.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "base/code_pages.h"
#include "base/memory_stream.h"
#include "dialogs/message_box.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "drawing/objects/drawing_page.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/para_format.h"
#include "docmodel/char_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_kinds.h"
#include "docstruct/revision_review.h"
#include "view/table_view_commands.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "view/clip_drawing_layer.h"
#include "view/clipboard_state.h"
#include "view/object_clip.h"
#include "view/paste_text.h"
#include "services/language_file.h"
#include "view/view_cursor.h"
#include "view/view_record.h"

namespace {

// A story record around a detached chain, so that the paragraph
// operations can work on it; it is no body, so no comment moves.
Story ScratchStory(Document* doc, Paragraph* first) {
    Story s{};
    s.first = first;
    s.doc = doc;
    s.kindFlags = kStoryFrame;
    return s;
}

Paragraph* NewTextParagraph(Document* doc, const std::vector<uint16_t>& units) {
    Paragraph* p = NewParagraph(doc, int(units.size()), 1);
    if (!p) return nullptr;
    if (!units.empty()) std::memcpy(p->text, units.data(), units.size() * 2);
    p->text[units.size()] = 0;
    p->next = p->prev = nullptr;
    return p;
}


// Finds `needle` in data[from, to); the offset or -1.
int64_t FindBytes(const uint8_t* data, uint32_t from, uint32_t to, const char* needle) {
    const uint32_t n = uint32_t(std::strlen(needle));
    for (uint32_t i = from; n && i + n <= to; ++i)
        if (std::memcmp(data + i, needle, n) == 0) return i;
    return -1;
}

// The decimal number after `key` in data[0, limit), read up to the line end.
bool HeaderNumber(const uint8_t* data, uint32_t size, uint32_t limit, const char* key, uint32_t from,
                  uint32_t* value) {
    const int64_t at = FindBytes(data, from, limit, key);
    if (at < 0) return false;
    MemoryReader reader(data, int32_t(size));
    reader.Seek(int32_t(at + int64_t(std::strlen(key))));
    uint64_t v = 0;
    uint8_t c = 0;
    while (reader.ReadU8(&c) && c == ' ') {
    }
    bool digits = false;
    do {
        if (c < '0' || c > '9') break;
        digits = true;
        if (v < 0xFFFFFFFFull) v = v * 10 + (c - '0');
    } while (reader.ReadU8(&c));
    if (!digits) return false;
    *value = v > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(v);
    return true;
}

// The floating drawings anchored in the body paragraphs a copy of the
// selection holds (`count` paragraphs from the start's); a selection that
// reaches the body's last paragraph takes those anchored after it too.
DrawingPage* DrawingsOfCopiedText(View* view, const TextPosition& start, const TextPosition& end, int count) {
    Document* doc = view->document;
    if (view->story != &doc->body || !doc->objectLayer || doc->objectLayer->count <= 0) return nullptr;
    const int first = IndexOfParagraph(&doc->body, start.paragraph);
    const bool toEnd = !end.paragraph->next || !end.paragraph->next->next;
    return CopyDrawingsAnchoredInParagraphs(doc, first, count, toEnd ? 1 : 0);
}

}  // namespace

bool HoldsRevisionMarks(Document* doc, const Paragraph* chain) {
    for (const Paragraph* p = chain; p; p = p->next) {
        const ParaFormat* f = GetParagraphFormat(doc, p);
        if (f->breakInsertionRevision > 0 || f->breakDeletionRevision > 0 || f->formatRevision > 0) return true;
        const CharFormat& mark = doc->charFormats.items[f->markFormat >= 0 && f->markFormat < doc->charFormats.count ? f->markFormat : 0];
        if (mark.insertionRevision > 0 || mark.deletionRevision > 0 || mark.formatRevision > 0) return true;
        for (int i = 0; i + kFormatEscUnits <= p->length;) {
            const uint16_t id = p->text[i + 1];
            if (p->text[i] == kEscFormat && id >= 23 && id <= 25 && p->text[i + 2] != 0) return true;
            const int n = EscapeUnitsAt(p->text, i);
            i += n > 0 ? n : 1;
        }
    }
    return false;
}

int ExtractRange(Story* story, TextPosition* start, TextPosition* end, int) {
    Document* doc = story->doc;
    Paragraph* last = nullptr;
    Paragraph* copy = CopyParagraphRange(doc, doc, start->paragraph, end->paragraph, &last, kCopyClearOutlineMark);
    if (!copy || !last) return 0;
    Story scratch = ScratchStory(doc, copy);
    TextPosition s{copy, start->offset, 0, 0};
    TextPosition e{last, end->offset, 0, 0};
    if (s.offset > s.paragraph->length) s.offset = s.paragraph->length;
    if (e.offset > e.paragraph->length) e.offset = e.paragraph->length;
    // The clipboard holds plain accepted text: the copy's tracked changes
    // are accepted (the story keeps its own). The ends are held as
    // characters meanwhile, since accepting removes units: instructions
    // anywhere, and deleted characters only inside the range.
    const int sChars = CharIndexFromUnits(s.paragraph, s.offset);
    const int eChars = CharIndexFromUnits(e.paragraph, e.offset);
    Paragraph* sPara = s.paragraph;
    Paragraph* ePara = e.paragraph;
    const int eTotal = CharIndexFromUnits(ePara, ePara->length);
    if (HoldsRevisionMarks(doc, copy) && AcceptRevisionsInRange(nullptr, &scratch, &s, &e, 0) &&
        s.paragraph == sPara && e.paragraph == ePara) {
        const int removed = eTotal - CharIndexFromUnits(ePara, ePara->length);
        s.offset = uint16_t(UnitsFromCharIndex(sPara, sChars));
        e.offset = uint16_t(UnitsFromCharIndex(ePara, eChars - (removed > 0 ? removed : 0)));
    }
    if (s.paragraph == e.paragraph && e.offset < s.offset) e.offset = s.offset;
    SkipFormatCodesForward(&s);
    SkipFormatCodesForward(&e);
    // Nothing is left of a range whose text was all deleted.
    if (s.paragraph == e.paragraph && s.offset == e.offset) {
        FreeParagraphChain(doc, scratch.first);
        start->paragraph = nullptr;
        start->offset = 0;
        return 1;
    }
    // Splitting the end first keeps the start's offset valid when both lie
    // in one paragraph.
    const bool same = s.paragraph == e.paragraph;
    if (!SplitParagraph(doc, &scratch, &e, 0)) {
        FreeParagraphChain(doc, scratch.first);
        return 0;
    }
    if (same) s.paragraph = e.paragraph->prev;
    if (!SplitParagraph(doc, &scratch, &s, 0)) {
        FreeParagraphChain(doc, scratch.first);
        return 0;
    }
    // The copied part of the first paragraph keeps its list number: the
    // writers label it as the page does.
    if (s.paragraph->prev) s.paragraph->listNumber = s.paragraph->prev->listNumber;
    Paragraph* chain = nullptr;
    if (s.paragraph != e.paragraph && UnlinkNodeChain(&scratch, s.paragraph, e.paragraph)) chain = s.paragraph;
    FreeParagraphChain(doc, scratch.first);
    // A single empty paragraph is nothing copied.
    if (chain && !chain->next && chain->length == 0) {
        FreeParagraphChain(doc, chain);
        chain = nullptr;
    }
    start->paragraph = chain;
    start->offset = 0;
    return 1;
}

int CopyOrCutTextSelection(View* view, int mode) {
    SetBusyCursor(view->window, mode == kClipCopy ? kTextCopying : kTextCutting);
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    int result = 1;
    if (start.paragraph != end.paragraph || start.offset != end.offset) {
        if (mode != kClipDelete) {
            // What was copied before stays until there is something to put
            // in its place.
            TextPosition from = start;
            TextPosition to = end;
            if (!ExtractRange(view->story, &from, &to, 0)) {
                ShowErrorMessage(view->window, kTextCopyFailed);
                result = 0;
            } else if (!from.paragraph) {
                ShowErrorMessage(view->window, kTextNothingCopied);
                result = 0;
            } else {
                ReleaseClipboardData();
                ClipboardState* c = GetClipboardState();
                c->kind = kClipboardParagraphs;
                c->data = from.paragraph;
                c->document = view->document;
                c->ownsDocument = 0;
                SetClipboardAnchoredDrawings(DrawingsOfCopiedText(view, start, end, CountParagraphs(from.paragraph)));
                AnnounceClipboardFormats(App().frameWindow ? App().frameWindow : view->window, CF_TEXT);
            }
        }
        // The text goes as a deletion does; a cut has its own undo name.
        if (result && mode != kClipCopy) {
            UndoRecord* record = nullptr;
            if (mode == kClipCut) {
                TextChangeUndo* r = RecordTextChangeUndo(view, TEXT_ID(kUndoNameCut), 1);
                if (!r) result = 0;
                else record = &r->header;
            }
            if (result) result = DeleteCharacter(view, record);
        }
    }
    SetBusyCursor(nullptr, 0);
    return result;
}

int CopyOrCutSelection(View* view, int mode) {
    if (!view) return 0;
    if (view->objectMode) {
        if (mode == kClipCopy && CopyDrawingLayerSelection(view)) return 1;
        if (mode != kClipCopy && CutOrDeleteLayerSelection(view, mode)) return 1;
    }
    switch (view->cursorKind) {
        case kCursorSelection: return CopyOrCutTextSelection(view, mode);
        case kCursorCells: return CopyTableSelection(view, mode);
        case kCursorFrame: return CopyOrCutSelectedObject(view, mode);
        default: return 0;
    }
}

HtmlFragment FindHtmlFragment(const uint8_t* data, uint32_t size) {
    HtmlFragment f{0, size, 0, 0};
    const int64_t html = FindBytes(data, 0, size, "<html");
    if (html < 0) return f;
    const uint32_t header = uint32_t(html);
    uint32_t start = 0;
    uint32_t end = size;
    if (!HeaderNumber(data, size, header, "StartFragment:", 0, &start)) return f;
    f.wrapped = 1;
    const int64_t startKey = FindBytes(data, 0, header, "StartFragment:");
    if (HeaderNumber(data, size, header, "EndFragment:", uint32_t(startKey), &end)) f.closed = 1;
    if (start > size) start = size;
    if (end > size) end = size;
    if (start > end) {
        start = 0;
        end = size;
    }
    // The fragment begins at a tag: back to the nearest "<", or to just
    // after the nearest ">", whichever comes first.
    if (start < size && data[start] != '<') {
        uint32_t i = start;
        while (i > 0) {
            --i;
            if (data[i] == '<') {
                start = i;
                break;
            }
            if (data[i] == '>') {
                start = i + 1;
                break;
            }
        }
    }
    f.start = start;
    f.end = end;
    return f;
}

Paragraph* ChainFromTextBytes(Document* doc, const uint8_t* data, uint32_t size, int unicode) {
    MemoryReader reader(data, int32_t(size > 0x7FFFFFFF ? 0x7FFFFFFF : size));
    Paragraph* head = nullptr;
    Paragraph* tail = nullptr;
    std::vector<uint16_t> line;
    bool failed = false;
    auto flush = [&]() {
        Paragraph* p = NewTextParagraph(doc, line);
        line.clear();
        if (!p) {
            failed = true;
            return;
        }
        p->prev = tail;
        if (tail) tail->next = p;
        else head = p;
        tail = p;
    };
    auto next = [&](uint16_t* u) -> bool {
        if (unicode) return reader.ReadU16(u) == 1;  // an odd last byte is no unit
        uint8_t b = 0;
        if (!reader.ReadU8(&b)) return false;
        if (b < 0x80) {
            *u = b;
        } else {
            const char c = char(b);
            wchar_t w = 0;
            *u = MultiByteToWide(uint32_t(CurrentCodePage), &c, 1, &w, 1) == 1 ? uint16_t(w) : uint16_t('?');
        }
        return true;
    };
    uint16_t u = 0;
    bool pending = false;  // a unit read after CR to be taken again
    while (!failed && (pending || next(&u))) {
        pending = false;
        if (u == 0) break;
        if (u == '\r') {
            flush();
            if (next(&u)) pending = u != '\n';
            continue;
        }
        if (u >= 1 && u <= 4) continue;  // they would be escapes
        // A line longer than a paragraph holds goes on in a new one.
        if (line.size() >= size_t(kMaxParagraphUnits)) flush();
        line.push_back(u);
    }
    if (!failed) flush();
    if (failed) {
        FreeParagraphChain(doc, head);
        return nullptr;
    }
    return head;
}
