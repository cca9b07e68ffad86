/*
 * Two depth-first walks over the objects of a document share one paragraph scanner,
 * ForEachObjectInParagraph, which turns the handles in the text into objects. The visiting walk
 * goes from ForEachInlineObject through VisitInlineObject, which reaches itself again through
 * stories, tables and drawings and hands a 0 answer back up level by level. The marking walk goes
 * from VisitAllStories through MarkStoryReferences and MarkObject, has no way to stop early, and
 * changes the document's shared character formats and fonts as it goes. Both keep pointers to
 * paragraphs and objects across the callbacks, so a visitor must not free or move them.
 */
#include "docstruct/object_walk.h"

#include <utility>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docmodel/drawing_model_hooks.h"

namespace {

// Compared with the low byte of a field record's third unit only; the high byte is masked off
// first.
constexpr uint16_t kFieldNoteMark = 10;
constexpr uint16_t kParaObjectAmongText = 0x0002;


// Calls `each` for the object of every part-0 object item and of every
// note-mark field record that holds its note; stops at a 0 answer.
template <typename Each>
int ForEachObjectInParagraph(Document* doc, const Paragraph* p, Each each) {
    const uint16_t* t = p->text;
    // Plain text between the escapes is passed a word at a time.
    const auto next = [&](int pos) {
        // An escape is stepped over whole, so that units of its payload are not taken for the
        // start of another escape.
        const int units = EscapeUnitsAt(t, pos);
        return units == 1 ? SkipPlainUnits(t, pos + 1, p->length) : pos + units;
    };
    for (int pos = 0; pos < p->length; pos = next(pos)) {
        if (t[pos] == kEscObject && pos + kObjectEscUnits <= p->length) {
            // The continue still runs next(pos), so an item with another part number is passed
            // over whole.
            if (t[pos + 1] != 0) continue;
            if (InlineObject* o = ObjectFromHandle(doc, HandleAt(t + pos + 2)))
                if (!each(o)) return 0;
        } else if (t[pos] == kEscField) {
            // The second unit holds the payload length n, and the record takes n +
            // kFieldEscOverhead units. An escape in the last unit has no length to read and counts
            // as n = 0.
            const int n = pos + 1 < p->length ? t[pos + 1] : 0;
            if (pos + n + kFieldEscOverhead > p->length) break;  // a cut record ends the scan
            const uint16_t* payload = t + pos + 3;
            // The handle follows the first payload unit, so n must be at least 3: with n = 3 it is
            // read from payload[1] on. A zero low byte in payload[0] means that the record holds
            // no note.
            if ((t[pos + 2] & 0xFF) == kFieldNoteMark && n > 2 && (payload[0] & 0xFF))
                if (InlineObject* o = ObjectFromHandle(doc, HandleAt(payload + 1)))
                    if (!each(o)) return 0;
        }
    }
    return 1;
}

struct Walk {
    InlineObjectVisitor visitor;
    void* user1;
    void* user2;
};

int VisitStory(Walk& w, Document* doc, Story* story) {
    if (!story) return 1;
    for (Paragraph* p = story->first; p; p = p->next) {
        // The flags spare a scan of plain paragraphs. An object in a paragraph that carries
        // neither flag is not reached by this walk, so code that puts one into the text has to
        // keep the flags right; the marking walk does not look at them.
        if (!(p->flags & (kParaObject | kParaObjectAmongText))) continue;
        if (!ForEachObjectInParagraph(doc, p, [&](InlineObject* o) {
                return VisitInlineObject(w.visitor, doc, o, w.user1, w.user2);
            }))
            return 0;
    }
    return 1;
}

int VisitTableStories(Walk& w, Document* doc, Table* table) {
    // A null table counts as walked through, and so the answer is 1. Nested tables recurse here,
    // and a 0 from any depth leaves both loops at once.
    for (int r = 0; table && r < table->rowCount; ++r)
        for (int c = 0; c < table->rows[r].cellCount; ++c) {
            TableCell& cell = table->rows[r].cells[c];
            const int kind = cell.flags & kCellKindMask;
            if (kind == kCellHoldsStory && !VisitStory(w, doc, cell.story)) return 0;
            if (kind == kCellHoldsTable && !VisitTableStories(w, doc, cell.nested)) return 0;
        }
    return 1;
}

struct HostWalk {
    Walk* walk;
    Document* doc;
    // Carries the visitor's last answer out of the hook calls, whose own results are not used. It
    // starts at 1, so a layer or drawing without host items lets the walk go on.
    int go;
};

int VisitHostItem(DrawObject*, InlineObject* host, void* user) {
    auto* h = static_cast<HostWalk*>(user);
    h->go = VisitInlineObject(h->walk->visitor, h->doc, host, h->walk->user1, h->walk->user2);
    return h->go;
}

int VisitLayer(Walk& w, Document* doc, DrawingPage* page) {
    HostWalk h{&w, doc, 1};
    GetDrawingModelHooks().forEachHostItem(page, VisitHostItem, &h);
    return h.go;
}

void MarkObject(DrawingObjectVisitor visitor, Document* doc, InlineObject* object);

void MarkTable(DrawingObjectVisitor visitor, Document* doc, Table* table) {
    for (int r = 0; table && r < table->rowCount; ++r)
        for (int c = 0; c < table->rows[r].cellCount; ++c) {
            TableCell& cell = table->rows[r].cells[c];
            const int kind = cell.flags & kCellKindMask;
            if (kind == kCellHoldsStory) MarkStoryReferences(visitor, doc, cell.story);
            if (kind == kCellHoldsTable) MarkTable(visitor, doc, cell.nested);
        }
}

int MarkHostItem(DrawObject*, InlineObject* host, void* user) {
    auto* pair = static_cast<std::pair<DrawingObjectVisitor, Document*>*>(user);
    MarkObject(pair->first, pair->second, host);
    return 1;
}

void MarkObject(DrawingObjectVisitor visitor, Document* doc, InlineObject* object) {
    switch (object->type) {
        case kObjectFrame: MarkStoryReferences(visitor, doc, static_cast<FrameObject*>(object)->story); break;
        case kObjectTable: MarkTable(visitor, doc, static_cast<TableObject*>(object)->table); break;
        case kObjectDrawing: {
            // The visitor may be null for a walk that only marks; the contents of the drawing are
            // followed either way.
            if (visitor) visitor(doc, object);
            DrawObject* d = static_cast<DrawingInlineObject*>(object)->drawObject;
            if (!d) break;
            std::pair<DrawingObjectVisitor, Document*> pair{visitor, doc};
            // The drawing's own host items, other than the object itself.
            GetDrawingModelHooks().visit(
                d,
                [](DrawObject* member, void* user) {
                    auto* pr = static_cast<std::pair<DrawingObjectVisitor, Document*>*>(user);
                    InlineObject* host = GetDrawingModelHooks().hostItem(member);
                    // The drawing object is itself a host item of its members' tree; without the
                    // type test MarkObject would enter it again and recurse without end.
                    if (host && host->type != kObjectDrawing) MarkObject(pr->first, pr->second, host);
                    return 1;
                },
                &pair);
            break;
        }
        default: break;
    }
}

void MarkLayer(DrawingObjectVisitor visitor, Document* doc, DrawingPage* page) {
    std::pair<DrawingObjectVisitor, Document*> pair{visitor, doc};
    GetDrawingModelHooks().forEachHostItem(page, MarkHostItem, &pair);
}

}  // namespace

int VisitInlineObject(InlineObjectVisitor visitor, Document* doc, InlineObject* object, void* user1, void* user2) {
    if (!object) return 1;
    // The visitor sees the object before its contents, and its type is read afterwards, so the
    // object must outlive the call. A 0 here also keeps the walk out of the contents.
    if (!visitor(doc, object, user1, user2)) return 0;
    Walk w{visitor, user1, user2};
    switch (object->type) {
        case kObjectFrame: return VisitStory(w, doc, static_cast<FrameObject*>(object)->story);
        case kObjectTable: return VisitTableStories(w, doc, static_cast<TableObject*>(object)->table);
        case kObjectDrawing: {
            DrawObject* d = static_cast<DrawingInlineObject*>(object)->drawObject;
            if (!d) return 1;
            HostWalk h{&w, doc, 1};
            // The lambda has to be without captures to pass as a plain function pointer, so the
            // walk's state travels through the user pointer.
            GetDrawingModelHooks().visit(
                d,
                [](DrawObject* member, void* user) {
                    auto* hw = static_cast<HostWalk*>(user);
                    // The object itself was visited above.
                    InlineObject* host = GetDrawingModelHooks().hostItem(member);
                    // Answering 1 skips this member but keeps the others coming; h.go stays as it
                    // was.
                    if (!host || host->type == kObjectDrawing) return 1;
                    return VisitHostItem(member, host, hw);
                },
                &h);
            return h.go;
        }
        default: return 1;
    }
}

void ForEachInlineObject(InlineObjectVisitor visitor, Document* doc, bool withBody, void* user1, void* user2) {
    if (!doc || !visitor) return;
    Walk w{visitor, user1, user2};
    // The body's items name their objects by handle: without any handle
    // there is nothing in it to visit, and a long body is not walked.
    if (withBody && doc->objectHandles.count > 0 && !VisitStory(w, doc, &doc->body)) return;
    if (!VisitLayer(w, doc, doc->objectLayer)) return;
    // Sections keep no header/footer frames or layers of their own in this
    // model yet; they join the walk here, after the object layer.
}

void MarkStoryReferences(DrawingObjectVisitor visitor, Document* doc, Story* story) {
    if (!story) return;
    for (Paragraph* p = story->first; p; p = p->next) {
        uint16_t* t = p->text;
        // Format escapes are handled in a pass of their own before the objects. The bound
        // guarantees that t[pos + 2] lies inside the paragraph.
        for (int pos = 0; pos + kFormatEscUnits <= p->length; pos += EscapeUnitsAt(t, pos)) {
            // The value 0x8000 names no table entry and is passed over.
            if (t[pos] != kEscFormat || t[pos + 2] == 0x8000) continue;
            const int value = t[pos + 2];
            if (t[pos + 1] == 0 && value < doc->charFormats.count) {
                // A negative size marks an entry not yet found in use, and turning the sign marks
                // it as used: -24 becomes 24. A second reference finds 24 and leaves it, so
                // entries shared by many stories are not flipped back. kNotSet16 is kept as it is.
                int16_t& size = doc->charFormats.items[value].westernSize;
                if (size < 0 && size != kNotSet16) size = int16_t(-size);
            } else if (t[pos + 1] == 1 && value < doc->fonts.count) {
                // Clearing the bit is harmless when repeated, and the entry's other flags stay.
                doc->fonts.items[value].flags &= uint8_t(~kFontEntryFree);
            }
        }
        ForEachObjectInParagraph(doc, p, [&](InlineObject* o) {
            MarkObject(visitor, doc, o);
            return 1;
        });
    }
}

void VisitAllStories(DrawingObjectVisitor visitor, Document* doc, bool withBody) {
    if (!doc) return;
    if (withBody) MarkStoryReferences(visitor, doc, &doc->body);
    MarkLayer(visitor, doc, doc->objectLayer);
    // The comment layer is marked too, although ForEachInlineObject does not visit it; formats
    // used only in comments would otherwise stay unmarked.
    MarkLayer(visitor, doc, doc->commentLayer);
}
