/*
 * Turns the body of a document into a stream of characters by walking its paragraphs in list
 * order. ExportPlainText opens the file and starts WriteTextParagraphs, which hands each visible
 * paragraph to WriteTextParagraph; that one writes the label, then the text units with their
 * escapes resolved. Frames and table cells lead through WriteObject back into WriteTextParagraphs,
 * so nested stories are written in place, at the point where their object stands. The functions
 * share one TextFile, and its error state, not the nested return values, decides in the end
 * whether the export succeeded.
 */
#include "rtf/text/plain_text_export.h"

#include <windows.h>

#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/text_file.h"
#include "base/base_hooks.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/form_field.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "graphics/fonts_symbols.h"
#include "layout/field_text_dispatch.h"
#include "services/language_file.h"
#include "services/busy_state.h"

namespace {

constexpr uint32_t kTextCannotCreate = TEXT_ID(16017);
constexpr uint32_t kTextWriteFailed = TEXT_ID(16019);
constexpr uint32_t kTextWriting = TEXT_ID(16008);

uint32_t ModeForType(int32_t type) {
    switch (type) {
    case 8: return kTextWrite | kTextDos;
    case 9: return kTextWrite | kTextUtf16Le;
    case 10: return kTextWrite | kTextUtf8;
    case 14: return kTextWrite | kTextLfOnly;
    default: return kTextWrite;
    }
}

// Stops at the NUL or after max characters, whichever comes first; a null text writes nothing.
void WriteText(const wchar_t* text, int max, TextFile* file) {
    for (int i = 0; text && text[i] && i < max; ++i) WriteTextChar(text[i], file);
}

// The label of a numbered paragraph and its tab.
void WriteLabel(Document* doc, const Paragraph* para, TextFile* file) {
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    // Index 0 counts as no numbering, just like an index outside the table, so such a paragraph
    // gets neither label nor tab.
    if (pf->numberingDef <= 0 || pf->numberingDef >= doc->numberingDefs.count) return;
    const NumberingDef* def = &doc->numberingDefs.items[pf->numberingDef];
    if (def->type >= 2 && def->type <= 9) {
        WriteTextChar(L'*', file);
        WriteTextChar(L'\t', file);
    } else if (def->type == kNumberingNumbered) {
        wchar_t label[451];
        // An empty label writes no tab either, so the text then starts at the beginning of its
        // line.
        if (FormatNumberingText(def, para->listNumber, label, 451) > 0 && label[0]) {
            WriteText(label, 450, file);
            WriteTextChar(L'\t', file);
        }
    }
}

// Tabs part the cells and line ends part the rows, with none after the last of either: two rows of
// two cells holding a to d give a, tab, b, line end, c, tab, d. The line end after the table is
// left to the paragraph that contains it. A cell with several paragraphs puts their line ends
// inside the row.
void WriteTable(Document* doc, Table* table, TextFile* file, int32_t noLabels) {
    for (int r = 0; r < table->rowCount; ++r) {
        const TableRow& row = table->rows[r];
        for (int c = 0; c < row.cellCount; ++c) {
            const TableCell& cell = row.cells[c];
            if ((cell.flags & kCellKindMask) == kCellHoldsStory && cell.story)
                WriteTextParagraphs(doc, cell.story, cell.story->first, file, noLabels);
            else if ((cell.flags & kCellKindMask) == kCellHoldsTable && cell.nested)
                WriteTable(doc, cell.nested, file, noLabels);
            if (c + 1 < row.cellCount) WriteTextChar(L'\t', file);
        }
        if (r + 1 < table->rowCount) WriteLineEnd(file);
    }
}

void WriteObject(Document* doc, const uint16_t* item, TextFile* file, int32_t noLabels) {
    // The handle stands two units into the item. If it finds no object nothing is written, and the
    // caller still steps over the item.
    InlineObject* object = ObjectFromHandle(doc, HandleAt(item + 2));
    if (!object) return;
    switch (object->type) {
    case kObjectFrame: {
        auto* frame = static_cast<FrameObject*>(object);
        if (frame->story) WriteTextParagraphs(doc, frame->story, frame->story->first, file, noLabels);
        break;
    }
    case kObjectTable:
        // A table's items stand for its fragments: it is written once.
        if (item[1] == 0) {
            auto* t = static_cast<TableObject*>(object);
            if (t->table) WriteTable(doc, t->table, file, noLabels);
        }
        break;
    case kObjectCheckBox: {
        auto* box = static_cast<CheckBoxObject*>(object);
        // A ticked box labelled Yes gives [X] Yes. The space after the bracket is written even
        // when there is no label.
        WriteTextChar(L'[', file);
        WriteTextChar((box->state & kCheckBoxChecked) ? L'X' : L' ', file);
        WriteTextChar(L']', file);
        WriteTextChar(L' ', file);
        if (box->label) WriteText(box->label, 95, file);
        break;
    }
    case 11: {
        const wchar_t* entry = GetDropDownEntry(static_cast<DropDownObject*>(object), -1);
        if (entry) WriteText(entry, 0x7FFFFFFF, file);
        break;
    }
    default: break;
    }
}

// Text in a symbol face stands for the signs and Greek letters the face
// draws; other programs get those characters, not the face's codes.
SymbolFaceKind SymbolFaceOf(const Document* doc, const CharFormat& f) {
    // Only the western font decides; an index outside the font table counts as an ordinary face.
    if (f.westernFont < 0 || f.westernFont >= doc->fonts.count) return kNoSymbolFace;
    return SymbolFaceKindOf(doc->fonts.items[f.westernFont].name);
}

}  // namespace

// Each branch of the walk must advance i by the full length of what it read, or the operands of an
// escape would be written as characters.
int WriteTextParagraph(Document* doc, Story* story, Paragraph* para, TextFile* file, int32_t noLabels) {
    if (!noLabels) WriteLabel(doc, para, file);
    uint16_t* t = para->text;
    CharFormat format;
    // Sets the face for the text that stands before the first format instruction.
    GetCharFormatAt(doc, para, 0, &format);
    SymbolFaceKind face = SymbolFaceOf(doc, format);
    for (int i = 0; i < para->length;) {
        const uint16_t u = t[i];
        if (u == 0) break;
        if (u == kEscFormat) {
            // An instruction cut off by the paragraph's end stops the walk, since applying it
            // would read units past the text.
            if (i + kFormatEscUnits > para->length) break;
            ApplyFormatInstruction(doc, para, t + i, &format);
            face = SymbolFaceOf(doc, format);
            i += kFormatEscUnits;
        } else if (u == kEscMarker) {
            ++i;
        } else if (u == kEscObject) {
            // A cut-off item is not written; i then passes the length and the loop ends.
            if (i + kObjectEscUnits <= para->length) WriteObject(doc, t + i, file, noLabels);
            i += kObjectEscUnits;
        } else if (u == kEscField) {
            // A field writes the text it shows (a contents entry's page
            // number, a date); stored results are text of their own.
            const int n = EscapeUnitsAt(t, i);
            if (n <= 0 || i + n > para->length) break;
            // The field's own format, looked up at its position; the running format that follows
            // the instructions is left alone.
            CharFormat format;
            const bool formatted = GetCharFormatAt(doc, para, i, &format) >= 0;
            int removal = 0;
            const wchar_t* text =
                GetFieldText(story, para, para->text + i, formatted ? &format : nullptr, kFieldModeCurrent, &removal);
            if (text) WriteText(text, 0x7FFFFFFF, file);
            i += n;
        } else {
            // A look-alike from the symbol face comes first; failing that, a no-break space
            // becomes a plain one and other units pass unchanged.
            const wchar_t alike = SymbolCodeLookAlike(face, u);
            WriteTextChar(alike ? alike : u == 0xA0 ? L' ' : wchar_t(u), file);
            ++i;
        }
    }
    return GetTextFileError(file) == 0 ? 1 : 0;
}

// The paragraph without a successor closes the list and is not written. A null first writes
// nothing and returns the state of the file.
int WriteTextParagraphs(Document* doc, Story* story, Paragraph* first, TextFile* file, int32_t noLabels) {
    for (Paragraph* p = first; p && p->next; p = p->next) {
        if (p->flags2 & kParaHidden) continue;
        if (!WriteTextParagraph(doc, story, p, file, noLabels)) return 0;
        // A line end after every paragraph but the story's last.
        Paragraph* next = p->next;
        while (next && next->next && (next->flags2 & kParaHidden)) next = next->next;
        // Hidden paragraphs were skipped in the search, so A followed by a hidden paragraph and
        // the closing one gets no line end, while A, hidden, B gives one between A and B.
        if (next && next->next) WriteLineEnd(file);
    }
    return GetTextFileError(file) == 0 ? 1 : 0;
}

int ExportPlainText(Document* doc, const wchar_t* path, int32_t type, int32_t noLabels) {
    TextFile* file = OpenTextFile(path, ModeForType(type));
    if (!file) {
        BaseErrorMessage(GetFocus(), kTextCannotCreate);
        return 0;
    }
    HWND frame = GetActiveWindow();
    SetBusyCursor(frame ? frame : GetDesktopWindow(), int(kTextWriting));
    WriteTextParagraphs(doc, &doc->body, doc->body.first, file, noLabels);
    // The flush comes first so that an error in writing out the remaining characters is seen by
    // the check.
    const bool written = FlushTextFile(file) >= 0 && GetTextFileError(file) == 0;
    SetBusyCursor(nullptr, 0);
    if (written) {
        CloseTextFile(file);
        return 1;
    }
    BaseErrorMessage(GetFocus(), kTextWriteFailed);
    // Closed before it is removed, because Windows normally refuses to delete a file that is still
    // open.
    CloseTextFile(file);
    RemoveFile(path);
    return 0;
}
