/*
 * Duplicates paragraphs, chains and whole stories, and brings along what their indices point to
 * when the copy goes into a different document. CopyStory builds on CopyParagraphRange, which
 * calls CopyParagraph; that first gives the copy its own objects and notes, then has
 * RemapParagraphFormats rewrite its table indices. The style and format copiers call each other
 * recursively, since styles hold formats and formats name styles; entering a style under its name
 * before descending is what ends that recursion. A negative index reports failure there, and the
 * paragraph functions answer it by freeing the partial copy.
 */
#include "docmodel/copy_between_documents.h"
#include "docmodel/view_notifications.h"

#include <cstring>
#include <initializer_list>

#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "docmodel/text_frames.h"
#include "docstruct/revisions.h"
#include "docstruct/field_record.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "docmodel/document_heaps.h"
#include "docmodel/format_records.h"
#include "docmodel/page_formats.h"

namespace {



// A kNotSet16 colour stays as it is, and within one document the index is already right. With
// plusOne the stored value is the table index plus one, and zero or less is passed through: a
// stored 3 means entry 2, and if that lands at entry 5 in the target, 6 is returned.
int16_t MapColour(Document* source, Document* target, int16_t colour, bool plusOne) {
    if (colour == kNotSet16 || source == target) return colour;
    if (plusOne) {
        if (colour <= 0) return colour;
        return int16_t(CopyColourBetweenDocuments(&source->colours, &target->colours, uint16_t(colour - 1)) + 1);
    }
    return int16_t(CopyColourBetweenDocuments(&source->colours, &target->colours, uint16_t(colour)));
}

int MapFont(Document* source, Document* target, int font) {
    if (font == kNotSet16 || source == target) return font;
    return CopyFontToDocument(source, target, font);
}

// Same document: a section-start paragraph adds a use to its section, or
// the section is copied. The index, or -1.
int CopySectionReference(Document* target, Document* source, int index, uint32_t options) {
    // An index outside the table gives 0, not -1, so callers that test for a negative result carry
    // on with the target's section 0.
    if (index < 0 || index >= source->sections.count) return 0;
    if (target == source && (options & kCopyShareSections)) {
        ++source->sections.items[index].useCount;
        return index;
    }
    return CopySectionToDocument(source, target, index);
}

int CopyPageFormatReference(Document* target, Document* source, int index) {
    if (index < 0 || index >= source->pageFormats.count) return 0;
    PageFormat copy = source->pageFormats.items[index];
    return AddPageFormat(target, &copy);
}

}  // namespace

// Styles are matched by name: one that the target already has is used as it stands, and its
// definition is not compared with the source's.
int CopyCharStyleToDocument(Document* source, Document* target, int index) {
    if (source == target) return index;
    if (index < 0 || index >= source->charStyles.count) return 0;
    const CharacterStyle& s = source->charStyles.items[index];
    const int found = FindCharStyle(target, s.name);
    if (found >= 0) return found;
    CharacterStyle copy = s;
    // The style is entered first with its two indices at 0 and completed afterwards. Its format
    // may name this very style, and its base chain may lead back to it; the nested call then finds
    // the name and returns instead of recursing for ever.
    copy.baseStyle = 0;
    copy.charFormat = 0;
    if (FindOrAddCharStyle(target, &copy) < 0) return -1;
    const int format = CopyCharFormatToDocument(source, target, s.charFormat);
    // The value -2 stands for a style based on itself, whose target index is only looked up below;
    // -1 keeps meaning failure. If source style 4 has base 4 and lands at 7, the stored base
    // becomes 7.
    const int base = s.baseStyle == index ? -2 : CopyCharStyleToDocument(source, target, s.baseStyle);
    if (format < 0 || base == -1) return -1;
    // Looked up again by name, because the nested copies may have added styles since the entry was
    // made. The reference into the table is taken only now for the same reason.
    const int at = FindCharStyle(target, s.name);
    if (at < 0) return -1;
    CharacterStyle& stored = target->charStyles.items[at];
    stored.charFormat = int16_t(format);
    stored.baseStyle = int16_t(base == -2 ? at : base);
    return at;
}

// Works like the character style copier, with the next style as a second link to resolve. Two
// styles that name each other as next style end the recursion at the first one, which is in the
// target by then.
int CopyParagraphStyleToDocument(Document* source, Document* target, int index) {
    if (source == target) return index;
    if (index < 0 || index >= source->paraStyles.count) return 0;
    const ParagraphStyle& s = source->paraStyles.items[index];
    const int found = FindParagraphStyle(target, s.name);
    if (found >= 0) return found;
    ParagraphStyle copy = s;
    copy.baseStyle = copy.nextStyle = 0;
    copy.paraFormat = 0;
    if (AddParagraphStyle(target, &copy) < 0) return -1;
    const int format = CopyParaFormatToDocument(source, target, s.paraFormat);
    const int base = s.baseStyle == index ? -2 : CopyParagraphStyleToDocument(source, target, s.baseStyle);
    const int next = s.nextStyle == index ? -2 : CopyParagraphStyleToDocument(source, target, s.nextStyle);
    if (format < 0 || base == -1 || next == -1) return -1;
    const int at = FindParagraphStyle(target, s.name);
    if (at < 0) return -1;
    ParagraphStyle finished = target->paraStyles.items[at];
    finished.paraFormat = int16_t(format);
    finished.baseStyle = int16_t(base == -2 ? at : base);
    finished.nextStyle = int16_t(next == -2 ? at : next);
    // Stored again under its name so that its masks are computed.
    return AddParagraphStyle(target, &finished);
}

int CopyCharFormatToDocument(Document* source, Document* target, int index) {
    if (index < 0 || index >= source->charFormats.count) index = 0;
    CharFormat f = source->charFormats.items[index];
    if (source != target) {
        for (int16_t* font : {&f.westernFont, &f.complexFont, &f.asianFont}) {
            const int mapped = MapFont(source, target, *font);
            if (mapped < 0) return -1;
            *font = int16_t(mapped);
        }
        if (f.charStyle != kNotSet16) {
            const int style = CopyCharStyleToDocument(source, target, f.charStyle);
            if (style < 0) return -1;
            f.charStyle = int16_t(style);
        }
        const int link = GetViewNotifications().copyHyperlinkToDocument(source, target, f.hyperlink);
        if (link < 0 && f.hyperlink != kNotSet16) return -1;
        f.hyperlink = int16_t(link);
        f.textColour = MapColour(source, target, f.textColour, false);
        // The background uses the index-plus-one form, so 0 passes through unmapped, whereas a
        // text colour of 0 is entry 0 and is mapped.
        f.backgroundColour = MapColour(source, target, f.backgroundColour, true);
        // Revision numbers are handed out per document, so the source's would name unrelated
        // entries in the target; 0 leaves the text without revisions.
        f.insertionRevision = f.deletionRevision = f.formatRevision = 0;
    }
    const int result = FindOrAddCharFormat(target, &f, 0);
    return result < 0 ? -1 : result;
}

// Within one document the index comes back unchanged, or as 0 if it was out of range. Otherwise
// the indices inside the format are mapped first and the result is then looked up in the target,
// where an equal format can be recognised only by target indices.
int CopyParaFormatToDocument(Document* source, Document* target, int index) {
    if (index < 0 || index >= source->paraFormats.count) index = 0;
    ParaFormat f = source->paraFormats.items[index];
    if (source == target) return index;
    int mapped;
    if (f.paraStyle != kNotSet16) {
        if ((mapped = CopyParagraphStyleToDocument(source, target, f.paraStyle)) < 0) return -1;
        f.paraStyle = int16_t(mapped);
    }
    if (f.markFormat != kNotSet16) {
        if ((mapped = CopyCharFormatToDocument(source, target, f.markFormat)) < 0) return -1;
        f.markFormat = int16_t(mapped);
    }
    if (f.tabList != kNotSet16) {
        if ((mapped = CopyTabListToDocument(source, target, f.tabList)) < 0) return -1;
        f.tabList = int16_t(mapped);
    }
    if (f.numberingDef != kNotSet16) {
        if ((mapped = CopyNumberingDefToDocument(source, target, f.numberingDef)) < 0) return -1;
        f.numberingDef = int16_t(mapped);
    }
    if (f.borderFormat != kNotSet16) {
        if ((mapped = CopyBorderFormatToDocument(source, target, f.borderFormat)) < 0) return -1;
        f.borderFormat = int16_t(mapped);
    }
    if (f.formatRecord != kNotSet16 && f.formatRecord != 0) {
        if ((mapped = CopyFormatRecordToDocument(source, target, f.formatRecord)) < 0) return -1;
        f.formatRecord = int16_t(mapped);
    }
    if (f.listStyle != kNotSet16 && f.listStyle != 0)
        f.listStyle = int16_t(CopyListStyleToDocument(source, target, f.listStyle));
    f.breakInsertionRevision = f.breakDeletionRevision = f.formatRevision = 0;
    const int result = FindOrAddParaFormat(target, &f, 0);
    return result < 0 ? -1 : result;
}

// Rewrites the copy in place, one value unit for one value unit, so the length and the offsets of
// the walk stay valid. A failure returns 0 with some indices already changed; CopyParagraph then
// frees the copy.
int RemapParagraphFormats(Document* source, Document* target, Paragraph* copy) {
    const int format = CopyParaFormatToDocument(source, target, copy->paraFormat);
    if (format < 0) return 0;
    copy->paraFormat = uint16_t(format);
    uint16_t* t = copy->text;
    for (int pos = 0; pos < copy->length; pos += EscapeUnitsAt(t, pos)) {
        // An instruction holds its attribute number in the second unit and the value in the third.
        // One cut off by the end of the text is left alone.
        if (t[pos] != kEscFormat || pos + kFormatEscUnits > copy->length) continue;
        const int id = t[pos + 1];
        const int16_t value = int16_t(t[pos + 2]);
        if (value == kNotSet16) continue;
        int mapped = value;
        // Only indices into the document's tables are mapped; other
        // instructions carry values of their own (a lowered shift is negative).
        bool index = true;
        switch (id) {
            case 0: mapped = CopyCharFormatToDocument(source, target, value); break;
            case 1:
            case 28:
            case 31: mapped = MapFont(source, target, value); break;
            case 3: mapped = MapColour(source, target, value, false); break;
            case 17: mapped = MapColour(source, target, value, true); break;
            case 19: mapped = GetViewNotifications().copyHyperlinkToDocument(source, target, value); break;
            case 23:
            case 24:
            case 25: mapped = 0; break;
            default: index = false; break;
        }
        if (index && mapped < 0) return 0;
        t[pos + 2] = uint16_t(mapped);
    }
    return 1;
}

// Replaces the handles in the copied text, which still name the source's objects, by the target's
// own. The walk goes on to the end even after a failure, because a handle left over would let
// freeing the failed copy release an object of the source.
int CopyParagraphEscapes(Document* source, Document* target, Paragraph* copy, uint32_t options) {
    int result = 1;
    uint16_t* t = copy->text;
    for (int pos = 0; pos < copy->length; pos += EscapeUnitsAt(t, pos)) {
        if (t[pos] == kEscObject && pos + kObjectEscUnits <= copy->length) {
            InlineObject* object = ObjectFromHandle(source, HandleAt(t + pos + 2));
            InlineObject* made = nullptr;
            // After the first failure nothing more is copied. A table inside text counts as a
            // failure too; tables belong in object paragraphs, which go through
            // CopyObjectParagraph.
            if (result == 1 && object && object->type != kObjectTable)
                made = CopyInlineObject(target, source, object, options);
            uint32_t handle = made ? RegisterObjectHandle(target, made) : 0;
            if (made && !handle) FreeInlineObject(target, made);
            if (!handle) result = 0;
            SetHandleAt(t + pos + 2, handle);
        } else if (t[pos] == kEscField && pos + t[pos + 1] + kFieldEscOverhead <= copy->length) {
            // A field carries its payload size in the second unit and its kind in the low byte of
            // the third; the payload follows. The tests on n below keep writes inside short
            // payloads.
            const int n = t[pos + 1];
            uint16_t* payload = t + pos + 3;
            switch (t[pos + 2] & 0xFF) {
                case kFieldNamedItem:
                    if ((result == 0 || (options & kCopyClearNamedItems)) && n > 2) payload[2] = 0;
                    break;
                case kFieldNoteMark:
                    if (n > 2 && (payload[0] & 0xFF)) {
                        // The copy never shares the source's note: two
                        // paragraphs would otherwise free it twice. With the
                        // share option the copy simply holds no note.
                        if (result != 1 || (options & kCopyShareNoteObjects) ||
                            !CopyNoteMarkObject(source, target, payload, options)) {
                            SetHandleAt(payload + 1, 0);
                            // The low byte tells whether a note is held, and the high byte is
                            // kept: 0x1203 becomes 0x1200.
                            payload[0] &= 0xFF00;
                        }
                    }
                    break;
                case kFieldBookmark:
                    if (result == 1 && !(options & kCopyDropBookmarks)) {
                        if (n > 2) {
                            // A copied bookmark gets a number of its own from the target's
                            // counter. With the counter at 12 the copy gets 12 and the next one
                            // 13.
                            const uint32_t number = uint32_t(target->bookmarkSequence++);
                            SetHandleAt(payload + 1, number);
                        }
                    } else if (n > 4) {
                        payload[4] = 0;
                    }
                    break;
            }
        }
    }
    return result;
}

Paragraph* CopyParagraph(Document* target, Document* source, const Paragraph* para, uint32_t options) {
    const bool same = target == source;
    Paragraph* copy = NewParagraph(target, para->length, same ? para->runCount : 1);
    if (!copy) return nullptr;
    if (same && para->runCount) {
        std::memcpy(copy->runs, para->runs, size_t(para->runCount) * sizeof(TextRun));
        copy->runCount = para->runCount;
    }
    uint16_t flags = para->flags;
    copy->section = para->section;
    if (options & kCopyNoSectionStart) {
        flags &= uint16_t(~kParaSectionStart);
    } else if (flags & kParaSectionStart) {
        const int section = CopySectionReference(target, source, para->section, options);
        if (section < 0) {
            FreeParagraph(target, copy);
            return nullptr;
        }
        copy->section = uint16_t(section);
    }
    copy->pageFormat = para->pageFormat;
    if (options & kCopyNoPageFormat) {
        copy->pageFormat = 0;
        flags &= uint16_t(~kParaOwnPageFormat);
    } else if ((flags & (kParaOwnPageFormat | kParaSectionStart)) && !same) {
        const int page = CopyPageFormatReference(target, source, para->pageFormat);
        if (page < 0) {
            copy->flags = flags;
            FreeParagraph(target, copy);
            return nullptr;
        }
        copy->pageFormat = uint16_t(page);
    }
    if (options & kCopyClearOutlineMark) flags &= uint16_t(~0x1000);
    copy->order = para->order;
    copy->flags2 = para->flags2;
    copy->paraFormat = para->paraFormat;
    copy->storedIndex = para->storedIndex;
    copy->listNumber = para->listNumber;
    std::memcpy(copy->text, para->text, size_t(para->length) * 2);
    copy->text[para->length] = 0;
    // Until its escapes are its own, the copy must not free the source's.
    copy->flags = uint16_t(flags & ~(kParaObject | kParaOwnsEscapes | kParaOwnsEscapes2));
    // These two options concern this paragraph only; paragraphs nested in its objects keep their
    // page formats and section starts.
    const uint32_t passOn = options & ~(kCopyNoPageFormat | kCopyNoSectionStart);
    int ok = 1;
    if (flags & kParaObject) {
        copy->flags = flags;
        ok = CopyObjectParagraph(target, source, copy, passOn);
    } else if (flags & (kParaOwnsEscapes | kParaOwnsEscapes2)) {
        ok = CopyParagraphEscapes(source, target, copy, passOn);
        // Items that hold no object any more are harmless to free.
        copy->flags = flags;
    }
    // Runs after the escapes are done and the flags are set, so that a failure frees the objects
    // just copied together with the paragraph.
    if (ok && !same) ok = RemapParagraphFormats(source, target, copy);
    if (!ok) {
        FreeParagraph(target, copy);
        return nullptr;
    }
    // The copied objects sit in the copy, which is in no story yet.
    AnchorParagraphObjects(target, nullptr, copy);
    return copy;
}

// Copies first to last inclusive, or to the end of the chain if last is null or not met. It is all
// or nothing: a failed copy frees the ones before it. Null is returned on failure and also when no
// paragraph was copied.
Paragraph* CopyParagraphRange(Document* target, Document* source, const Paragraph* first, const Paragraph* last,
                              Paragraph** lastCopy, uint32_t options) {
    Paragraph* head = nullptr;
    Paragraph* tail = nullptr;
    for (const Paragraph* p = first; p; p = p->next) {
        if ((options & kCopyNoSentinel) && !p->next && p->length == 0) break;
        if (!((options & kCopySkipObjectParagraphs) && (p->flags & kParaObject))) {
            Paragraph* copy = CopyParagraph(target, source, p, options & ~kCopyNoSentinel);
            if (!copy) {
                FreeParagraphChain(target, head);
                if (lastCopy) *lastCopy = nullptr;
                return nullptr;
            }
            // Linked at once, so that head reaches all the copies if a later one fails.
            copy->prev = tail;
            copy->next = nullptr;
            if (tail) tail->next = copy;
            else head = copy;
            tail = copy;
        }
        if (p == last) break;
    }
    if (lastCopy) *lastCopy = tail;
    return head;
}

Story* CopyStory(Document* target, int kind, void* owner, Document* source, const Story* story, int copyParagraphs,
                 uint32_t options) {
    auto* copy = static_cast<Story*>(AllocDocumentBlock(target, sizeof(Story)));
    if (!copy) return nullptr;
    *copy = *story;
    // The struct copy above brought the source's pointers along. The fields that tie the story to
    // its document, owner, areas and paragraphs are replaced, or both stories would refer to the
    // same data.
    copy->doc = target;
    copy->kindFlags = uint16_t((story->kindFlags & ~kStoryKindMask) | (kind & kStoryKindMask));
    copy->owner = owner;
    copy->areas = nullptr;
    copy->areaCount = copy->areaCapacity = 0;
    copy->first = nullptr;
    if (copyParagraphs && story->first) {
        Paragraph* chain = CopyParagraphRange(target, source, story->first, nullptr, nullptr, options);
        if (!chain) {
            PoolFree(copy);
            return nullptr;
        }
        // CopyParagraph keeps the source's page format and section numbers for a paragraph that
        // starts neither. The story's first paragraph has none before it that could set them, so
        // they are resolved here.
        if (!(chain->flags & (kParaOwnPageFormat | kParaSectionStart))) {
            if (chain->pageFormat != 0 && source != target) {
                const int page = CopyPageFormatReference(target, source, chain->pageFormat);
                if (page < 0) {
                    FreeParagraphChain(target, chain);
                    PoolFree(copy);
                    return nullptr;
                }
                chain->pageFormat = uint16_t(page);
            }
            if (chain->section != 0) {
                if (kind != kStoryBody) {
                    chain->section = 0;
                } else if (source != target) {
                    const int section = CopySectionReference(target, source, chain->section, 0);
                    if (section < 0) {
                        FreeParagraphChain(target, chain);
                        PoolFree(copy);
                        return nullptr;
                    }
                    chain->section = uint16_t(section);
                }
            }
        }
        copy->first = chain;
        // CopyParagraph anchored the objects with no story; now that the story exists they are
        // anchored again.
        for (Paragraph* p = chain; p; p = p->next) AnchorParagraphObjects(target, copy, p);
        return copy;
    }
    // Without paragraphs to copy, the story gets one empty paragraph and the sentinel behind it,
    // linked both ways.
    Paragraph* first = NewParagraph(target, 0, 1);
    Paragraph* sentinel = first ? NewParagraph(target, 0, 1) : nullptr;
    if (!sentinel) {
        FreeParagraph(target, first);
        PoolFree(copy);
        return nullptr;
    }
    first->next = sentinel;
    sentinel->prev = first;
    copy->first = first;
    return copy;
}
