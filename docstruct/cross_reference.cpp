/*
 * Builds, refreshes and follows field records that show a page number, a number label or a note
 * mark for a named target. A record holds the target by name, not by address, together with its
 * kind, the value wanted, state bits, a number and the last text, so a refresh with lookup
 * searches for the target afresh. RefreshRecord works out state and text for the insert, update
 * and refresh calls alike. For the dialog, ListReferenceTargets supplies the choices,
 * MakeReferenceChoice turns a selection into a name, and InsertChosenReference records the undo
 * step before it inserts.
 */
#include "docstruct/cross_reference.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/view_notifications.h"
#include "docmodel/document.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/undo_kinds.h"
#include "docstruct/bookmark.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_record.h"
#include "docstruct/field_walk.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/note_records.h"
#include "docstruct/object_name.h"
#include "docmodel/drawing_model_hooks.h"
#include "services/language_file.h"
#include "services/shell_text.h"
#include "docmodel/field_kind_marks.h"
#include "docmodel/editing_view.h"

namespace {

constexpr uint32_t kTextPageWord = TEXT_ID(17106);
constexpr uint32_t kTextNumberWord = TEXT_ID(17107);
constexpr uint32_t kTextNotFound = TEXT_ID(17108);
constexpr uint32_t kTextReferenceHint = TEXT_ID(17092);
constexpr int kBookmarkCodeEntry = 31;
constexpr int kNoteCodeEntry = 32;
constexpr int kObjectCodeEntry = 33;
// Counts the terminator. GetReferenceCodeText writes no more than this, so a code text always fits
// the 50-unit result area.
constexpr int kCodeCapacity = 50;
// Wider than the result area, so that a longer language text can be loaded first and cut to the
// area only when it is stored.
constexpr int kWorkUnits = 101;

wchar_t* NameOf(uint16_t* record) { return FieldTextAt(record, kReferenceNameUnit); }
const wchar_t* NameOf(const uint16_t* record) { return FieldTextAt(record, kReferenceNameUnit); }
wchar_t* ResultOf(uint16_t* record) { return FieldTextAt(record, kReferenceResultUnit); }

// The target name, terminated within its area whatever the record holds.
void CopyName(const uint16_t* record, wchar_t* out) {
    // Reading stops after 39 characters, so out needs room for 40 units and is terminated even
    // when the name area holds no zero.
    const wchar_t* name = NameOf(record);
    int n = 0;
    while (n < kReferenceNameUnits - 1 && name[n]) ++n;
    wmemcpy(out, name, size_t(n));
    out[n] = 0;
}

// The format with each "%s" replaced by the next argument (any other "%"
// stays as it is), cut to capacity - 1 characters. Language texts are
// never used as printf formats.
void FillFormat(const wchar_t* format, const wchar_t* first, const wchar_t* second, wchar_t* out, int capacity) {
    int n = 0;
    const wchar_t* args[2] = {first, second};
    int used = 0;
    // Characters past the limit are dropped, which keeps n at capacity - 1 or less and leaves a
    // place for the final zero.
    auto put = [&](wchar_t c) {
        if (n < capacity - 1) out[n++] = c;
    };
    for (const wchar_t* f = format; f && *f; ++f) {
        if (f[0] == L'%' && f[1] == L's') {
            // A third "%s" finds no argument and adds nothing; a null argument does the same. For
            // example "%s of %s" with "page" and "Intro" gives "page of Intro".
            const wchar_t* arg = used < 2 ? args[used] : nullptr;
            ++used;
            for (; arg && *arg; ++arg) put(*arg);
            // Steps over the "%"; the loop's own increment then steps over the "s".
            ++f;
            continue;
        }
        put(*f);
    }
    out[n] = 0;
}

int PageNumberOf(Document* doc, Story* story, Paragraph* para, int offset) {
    return GetViewNotifications().positionPageNumber(doc, story, para, offset);
}

// The mark text of the referring mark of a note.
bool NoteMarkTextOf(Document* doc, const InlineObject* note, wchar_t* out, int capacity) {
    Story* story;
    TextPosition pos;
    // Cleared before the search, so a note whose mark is not found leaves an empty text along with
    // the false result.
    out[0] = 0;
    if (!FindNoteMark(doc, note, &story, &pos)) return false;
    // The mark is itself a record inside the paragraph text; its text is read from there, so it is
    // as current as that record.
    const uint16_t* record = pos.paragraph->text + pos.offset;
    const wchar_t* text = FieldTextAt(record, kNoteMarkTextUnit);
    int n = 0;
    while (n < kNoteMarkTextMax && n < capacity - 1 && text[n]) ++n;
    wmemcpy(out, text, size_t(n));
    out[n] = 0;
    return true;
}

// Where a named object lies, as a page number.
int ObjectPageNumber(Document* doc, const NamedObjectPlace& place) {
    // An inline object with an anchor takes the page of its anchor position. One without an anchor
    // paragraph falls through and is treated as lying on page 0.
    if (!place.isDrawing && place.object) {
        const auto* object = static_cast<const InlineObject*>(place.object);
        if (object->anchorParagraph)
            return PageNumberOf(doc, object->anchorStory, object->anchorParagraph, object->anchorOffset);
    }
    int page = 0;
    // For a drawing the layer index selects a section, and that section's first page stands for
    // the object. An index outside the table leaves page 0.
    if (place.isDrawing && place.layerIndex >= 0 && place.layerIndex < doc->sections.count)
        page = doc->sections.items[place.layerIndex].firstPage;
    if (page < 0) page = 0;
    // The page index is turned into the number to show by way of the section that the page belongs
    // to.
    return ComputePageNumber(doc, GetViewNotifications().pageSection(doc, page), page);
}

// Works the record out; 1 when its state or text changed.
int RefreshRecord(Document* doc, uint16_t* record, bool lookUp) {
    const int state = FieldByte(record, kReferenceStateByte);
    int newState;
    wchar_t work[kWorkUnits] = {};
    // While codes are shown the target is not looked up and the not-found bit stays as it was, so
    // switching back can still tell a missing target.
    if (doc->layoutFlags & kDisplayFieldCodes) {
        GetReferenceCodeText(record, work);
        newState = state | kReferenceCodeShown;
    } else {
        // The present text may stand as the result only if it is neither a code nor the not-found
        // message. Without a lookup it is then simply kept; otherwise work stays empty and a later
        // branch fills it.
        if (!(state & (kReferenceCodeShown | kReferenceNotFound)))
            CopyWideText(work, ResultOf(record), kReferenceResultUnits);
        // A copy of the text read from the file, taken before the lookup empties work. It is not
        // taken while a code stands in the result area, because the code is not a result.
        wchar_t kept[kReferenceResultUnits + 1] = {};
        if ((state & kReferenceKeepsResult) && !(state & kReferenceCodeShown))
            CopyWideText(kept, ResultOf(record), kReferenceResultUnits);
        newState = state & ~kReferenceCodeShown;
        if (lookUp) {
            wchar_t name[kReferenceNameUnits];
            CopyName(record, name);
            const int show = FieldByte(record, kReferenceShowByte);
            switch (FieldByte(record, kReferenceKindByte)) {
                case kReferenceBookmark: {
                    TextPosition pos;
                    Story* story = GetBookmarkPosition(doc, name, &pos);
                    if (!story) {
                        newState |= kReferenceNotFound;
                        break;
                    }
                    // The target is there again, so the mark left by an earlier failed lookup
                    // goes.
                    newState &= ~kReferenceNotFound;
                    work[0] = 0;
                    // Reset first, so a paragraph without a number leaves 0 here and not the value
                    // of an earlier refresh.
                    SetFieldWord(record, kReferenceNumberByte, 0);
                    if (show == kReferenceShowPage) {
                        const int16_t number = int16_t(PageNumberOf(doc, story, pos.paragraph, pos.offset));
                        SetFieldWord(record, kReferenceNumberByte, number);
                        swprintf(work, kWorkUnits, L"%d", int(number));
                    } else {
                        GetParagraphNumberText(doc, story, pos.paragraph, work, kReferenceResultUnits);
                        const int n = int(wcslen(work));
                        // One closing full stop is dropped, so the label "3.2." is shown as "3.2".
                        if (n > 0 && work[n - 1] == L'.') work[n - 1] = 0;
                        if (work[0]) SetFieldWord(record, kReferenceNumberByte, ParseDecimalInt(work));
                    }
                    break;
                }
                case kReferenceNote: {
                    const InlineObject* note = FindNoteByName(doc, name);
                    if (!note) {
                        // Replaces all the state bits; the keeps-result bit comes back from the
                        // old state after the switch.
                        newState = kReferenceNotFound;
                        break;
                    }
                    newState &= ~kReferenceNotFound;
                    work[0] = 0;
                    SetFieldWord(record, kReferenceNumberByte, 0);
                    if (show == kReferenceShowPage) {
                        // The page shown is that of the note's own text, taken at the first
                        // paragraph of its story, not that of the mark referring to it.
                        const auto* frame = static_cast<const FrameObject*>(note);
                        Story* story = frame->story;
                        const int16_t number =
                            int16_t(story ? PageNumberOf(doc, story, story->first, 0) : PageNumberOf(doc, nullptr, nullptr, 0));
                        SetFieldWord(record, kReferenceNumberByte, number);
                        swprintf(work, kWorkUnits, L"%d", int(number));
                    } else {
                        NoteMarkTextOf(doc, note, work, kReferenceResultUnits);
                        SetFieldWord(record, kReferenceNumberByte, ParseDecimalInt(work));
                    }
                    break;
                }
                case kReferenceObject: {
                    NamedObjectPlace place;
                    if (!FindNamedObject(doc, name, &place)) {
                        newState |= kReferenceNotFound;
                        break;
                    }
                    newState &= ~kReferenceNotFound;
                    // The text stays empty for an object; its page number is stored in the record
                    // and turned into digits by the last branch below.
                    work[0] = 0;
                    SetFieldWord(record, kReferenceNumberByte, int16_t(ObjectPageNumber(doc, place)));
                    break;
                }
                default: break;
            }
        }
        newState |= state & kReferenceKeepsResult;
        // The text from the file wins in two cases: the target is missing, or the lookup gave no
        // text. This test must come before the other two, which would put the message or a number
        // in its place.
        if ((newState & kReferenceKeepsResult) && kept[0] && (newState & kReferenceNotFound || !work[0])) {
            CopyWideText(work, kept, kReferenceResultUnits);
        } else if (newState & kReferenceNotFound) {
            // With no language text for the message, the result becomes empty.
            if (GetLanguageString(kTextNotFound, work, kWorkUnits - 1) <= 0) work[0] = 0;
        } else if (!work[0]) {
            // Reached with a target but no text. An object on page 12 gives "12"; a bookmarked
            // paragraph without a number gives "0". The same branch rebuilds a number from the
            // record when codes are switched off without a lookup.
            swprintf(work, kWorkUnits, L"%d", int(FieldWord(record, kReferenceNumberByte)));
        }
    }
    // The state is compared as well as the text, since a bit can change while the text stays the
    // same.
    if (newState == state && CompareWideStrings(work, ResultOf(record), 1) == 0) return 0;
    SetFieldByte(record, kReferenceStateByte, newState);
    // The whole area is cleared first, so no part of a longer old text remains behind a shorter
    // new one.
    wmemset(ResultOf(record), 0, kReferenceResultUnits);
    CopyWideText(ResultOf(record), work, kReferenceResultUnits);
    return 1;
}

}  // namespace

int MakeReferenceField(uint16_t* buffer, int* size, int kind, int show, const wchar_t* name) {
    // A buffer that is too small is not touched; the caller reads the needed size from *size and
    // can call again.
    if (*size < kReferenceFieldUnits) {
        *size = kReferenceFieldUnits;
        return 0;
    }
    *size = kReferenceFieldUnits;
    BuildFieldRecord(buffer, kReferencePayloadBytes, kFieldReference);
    SetFieldByte(buffer, kReferenceKindByte, kind);
    SetFieldByte(buffer, kReferenceShowByte, show);
    if (name) {
        int n = 0;
        while (n < kReferenceNameUnits - 1 && name[n]) ++n;
        wmemcpy(NameOf(buffer), name, size_t(n));
    }
    // A placeholder that stands until the first refresh works out the real text.
    ResultOf(buffer)[0] = L'1';
    return 1;
}

int InsertReferenceField(View* view, int kind, int show, const wchar_t* name) {
    if (!view || !view->document) return 0;
    uint16_t record[kReferenceFieldUnits];
    int size = kReferenceFieldUnits;
    // The result needs no test, because the buffer has exactly the size asked for.
    MakeReferenceField(record, &size, kind, show, name);
    // Worked out before insertion, so the field enters the text with its result already in place.
    RefreshRecord(view->document, record, true);
    // Null unless the user has chosen a format for the next typed text.
    const CharFormat* format = view->pendingFormatChosen ? &view->charFormat : nullptr;
    return InsertTextAtCursor(view->story, view, record, size, format, 1) ? 1 : 0;
}

wchar_t* UpdateReferenceField(Document* doc, Story* story, uint16_t* record, bool refresh, bool lookUp) {
    // The smallest length is checked because the name and result are read at fixed places; a
    // shorter record would be read past its end.
    if (!record || FieldType(record) != kFieldReference || FieldRecordUnits(record) < kReferenceFieldUnits)
        return nullptr;
    if (refresh) RefreshRecord(doc, record, lookUp);
    if (!lookUp && story) MarkObjectFlags(doc, story, kFieldKindReference);
    // The result always ends inside its area.
    ResultOf(record)[kReferenceResultUnits - 1] = 0;
    // The pointer leads into the record itself, so it lasts only as long as the paragraph text
    // stays where it is.
    return ResultOf(record);
}

int RefreshReferenceField(Document* doc, Story*, Paragraph* para, uint16_t* record) {
    if (!IsMarkRecord(para, record, kFieldReference, kReferenceFieldUnits)) return 0;
    return RefreshRecord(doc, record, true);
}

// The output must hold 50 units, and it stays empty for an unknown kind. A bookmark's code is made
// from the page or number word and the name, an object's from the name alone.
void GetReferenceCodeText(const uint16_t* record, wchar_t* output) {
    output[0] = 0;
    const int kind = FieldByte(record, kReferenceKindByte);
    wchar_t name[kReferenceNameUnits];
    CopyName(record, name);
    wchar_t word[kCodeCapacity + 1] = {};
    const uint32_t wordId = FieldByte(record, kReferenceShowByte) == kReferenceShowPage ? kTextPageWord
                                                                                       : kTextNumberWord;
    if (kind != kReferenceObject && GetLanguageString(wordId, word, kCodeCapacity + 1) <= 0) word[0] = 0;
    switch (kind) {
        case kReferenceBookmark:
            FillFormat(GetFieldPlaceholderFormat(kBookmarkCodeEntry), word, name, output, kCodeCapacity);
            break;
        case kReferenceNote: {
            wchar_t number[12];
            // A note's code shows the number stored by the last lookup, not the note's name, so
            // this text depends on an earlier refresh.
            swprintf(number, 12, L"%d", int(FieldWord(record, kReferenceNumberByte)));
            FillFormat(GetFieldPlaceholderFormat(kNoteCodeEntry), word, number, output, kCodeCapacity);
            break;
        }
        case kReferenceObject:
            FillFormat(GetFieldPlaceholderFormat(kObjectCodeEntry), name, nullptr, output, kCodeCapacity);
            break;
        default: break;
    }
}

bool GetParagraphNumberText(Document* doc, Story* story, Paragraph* para, wchar_t* output, int capacity) {
    if (capacity <= 0) return false;
    output[0] = 0;
    if (!para) return false;
    const ParaFormat* f = GetParagraphFormat(doc, para);
    const NumberingDef* def = nullptr;
    // A list style above 0 takes precedence over the paragraph's own numbering definition.
    const bool listed = f->listStyle != kNotSet16 && f->listStyle > 0;
    if (listed) {
        const ListStyle* style = GetUsableListStyle(doc, f->listStyle);
        int index = 0;
        if (style) {
            const int level = ListLevelOf(style, f);
            // Levels count from 1 and the array from 0. A level outside the style, or a style that
            // can't be used, leaves index 0, and definition 0 then decides.
            if (level >= 1 && level <= GetListStyleLevelCount(doc, f->listStyle))
                index = style->levels[level - 1].definition;
        }
        def = GetNumberingDef(doc, index);
    } else {
        def = GetNumberingDef(doc, f->numberingDef == kNotSet16 ? 0 : f->numberingDef);
    }
    if (!def || def->type != kNumberingNumbered) return false;
    // List numbers are worked out from the story for this paragraph, while plain numbering formats
    // the number already stored in it.
    if (listed) ComputeListNumbers(doc, story, para, output, capacity);
    else FormatNumberingText(def, para->listNumber, output, capacity);
    return output[0] != 0;
}

void ShowReferenceHint(View*, const void* target) {
    if (!target) return;
    wchar_t text[256];
    // The text lives on the stack, so the address passed on is good only during this call.
    if (GetLanguageString(kTextReferenceHint, text, 256) > 0) GetViewNotifications().setItemTextOnStrips(1, intptr_t(text), 0);
}

int FollowReference(View* view, const uint16_t* payload) {
    if (!view || !payload) return 0;
    // The caller passes the payload, but the name and kind offsets count from the record's first
    // unit, so the head is stepped back over.
    const uint16_t* record = payload - kFieldHeadUnits;
    wchar_t name[kReferenceNameUnits];
    CopyName(record, name);
    Document* doc = view->document;
    switch (FieldByte(record, kReferenceKindByte)) {
        case kReferenceBookmark: return GoToBookmark(doc, view, name);
        case kReferenceNote: {
            InlineObject* note = FindNoteByName(doc, name);
            if (!note) return 0;
            // The note is found by name, but the jump needs its position among the placed notes; a
            // note that isn't placed gives 0.
            const int index = IndexOfPlacedNote(doc, note);
            return index >= 0 ? GoToNote(view, index, 1) : 0;
        }
        case kReferenceObject: return GoToNamedObject(view, name);
        default: return 0;
    }
}

namespace {

constexpr uint32_t kTextInsertReference = TEXT_ID(17002);
constexpr uint32_t kNamedNotListed = 0x8;

// One block of pointers and texts from a list of texts.
wchar_t** PackTexts(const std::vector<std::wstring>& texts, int* count) {
    *count = 0;
    if (texts.empty()) return nullptr;
    // Each text counts one unit more for its zero. "A" and "BC" need 2 + 3 = 5 units behind two
    // pointers.
    size_t units = 0;
    for (const auto& t : texts) units += t.size() + 1;
    auto** block = static_cast<wchar_t**>(
        AllocMem(uint32_t(texts.size() * sizeof(wchar_t*) + units * sizeof(wchar_t)), 0));
    if (!block) return nullptr;
    // The texts start right behind the pointers, so one FreeMem of the block releases everything.
    auto* at = reinterpret_cast<wchar_t*>(block + texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        block[i] = at;
        wmemcpy(at, texts[i].c_str(), texts[i].size() + 1);
        at += texts[i].size() + 1;
    }
    *count = int(texts.size());
    return block;
}

// The sort goes by CompareWideStrings, not by plain character codes.
void SortTexts(std::vector<std::wstring>* texts) {
    std::sort(texts->begin(), texts->end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareWideStrings(a.c_str(), b.c_str(), 0) < 0;
    });
}

}  // namespace

wchar_t** ListReferenceTargets(Document* doc, int kind, int* count) {
    *count = 0;
    std::vector<std::wstring> texts;
    switch (kind) {
        case kReferenceBookmark: {
            int n = 0;
            wchar_t** names = ListBookmarkNames(doc, 0, &n);
            for (int i = 0; i < n; ++i) texts.emplace_back(names[i]);
            // The names have been copied into the strings by now, so the list can go before
            // sorting.
            FreeBookmarkNameList(names);
            SortTexts(&texts);
            break;
        }
        case kReferenceNote: {
            int n = 0;
            // Left unsorted on purpose of the index: MakeReferenceChoice uses the selected
            // position to find the placed note.
            wchar_t** previews = ListNotePreviews(doc, &n);
            for (int i = 0; i < n; ++i) texts.emplace_back(previews[i]);
            FreeMem(previews);
            break;
        }
        case kReferenceObject: {
            for (int i = 0; doc && i < doc->namedCount; ++i) {
                const NamedObjectEntry& entry = doc->namedObjects[i];
                // Entries marked as not listed and entries without an object are passed over, and
                // so are objects without a name further down.
                if ((entry.flags & kNamedNotListed) || !entry.object) continue;
                wchar_t name[kDrawObjectNameUnits] = {};
                if (entry.isDrawing)
                    GetDrawingModelHooks().copyName(static_cast<const DrawObject*>(entry.object), name, kDrawObjectNameUnits);
                else CopyWideText(name, static_cast<const InlineObject*>(entry.object)->name, kObjectNameUnits);
                if (name[0]) texts.emplace_back(name);
            }
            SortTexts(&texts);
            break;
        }
        case kReferenceListStyles:
            // Starts at 1, in line with GetParagraphNumberText, where a paragraph's style 0 means
            // no list.
            for (int i = 1; i < doc->listStyles.count; ++i) {
                const ListStyle* style = doc->listStyles.items[i];
                if (!style || (style->flags & (kListStyleFree | kListStyleHidden))) continue;
                // One unit longer than the name and filled with zeros, so a name that uses its
                // full length still ends.
                wchar_t name[kListStyleNameLength + 1] = {};
                wmemcpy(name, style->name, kListStyleNameLength);
                if (name[0]) texts.emplace_back(name);
            }
            SortTexts(&texts);
            break;
        default: break;
    }
    return PackTexts(texts, count);
}

int ReferenceShowChoices(int kind) { return kind == kReferenceBookmark || kind == kReferenceNote ? 2 : 1; }

int MakeReferenceChoice(Document* doc, int kind, int show, int targetIndex, const wchar_t* targetText,
                        CrossReferenceChoice* choice) {
    *choice = CrossReferenceChoice{};
    choice->kind = kind;
    // A value the kind doesn't allow becomes 0, the page number. Show 1 for an object fails 1 < 1
    // and turns into 0.
    choice->show = show >= 0 && show < ReferenceShowChoices(kind) ? show : 0;
    switch (kind) {
        case kReferenceBookmark:
        case kReferenceObject:
            if (targetText) CopyWideText(choice->name, targetText, kReferenceNameUnits);
            break;
        case kReferenceNote:
            // The list showed a preview of the note, which is not its name, so the text passed in
            // is ignored and the name is read from the note.
            if (const InlineObject* note = PlacedNoteAt(doc, targetIndex))
                CopyWideText(choice->name, note->name, kReferenceNameUnits);
            break;
        default: break;
    }
    return choice->name[0] ? 1 : 0;
}

int InsertChosenReference(View* view, const CrossReferenceChoice* choice) {
    if (!view || !choice || !choice->name[0]) return 0;
    // The undo step must record the text before it changes; when that fails, nothing is inserted.
    if (!RecordTextChangeUndo(view, int(kTextInsertReference), 0)) return 0;
    return InsertReferenceField(view, choice->kind, choice->show, choice->name);
}
