#include "tests/support/marks_fixtures.h"

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_records.h"
#include "docstruct/bookmark.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_record.h"
#include "docstruct/note.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "view/view_cursor.h"

namespace {
std::vector<uint32_t> gBoxes;
int RecordBox(uint32_t textId) {
    gBoxes.push_back(textId);
    return IDOK;
}
}  // namespace

MarksDocument::MarksDocument() : doc(NewDocument(nullptr, 0)), view(doc ? NewView(doc) : nullptr) {}

MarksDocument::~MarksDocument() {
    ClearUndoHistory(doc);
    FreeView(view);
    ForgetDocumentNotes(doc);
    FreeDocumentFieldData(doc);
    FreeDocument(doc);
}

Paragraph* MarksDocument::Add(const std::vector<uint16_t>& units) {
    Paragraph* para = AppendTestParagraph(doc, &doc->body, units);
    // As every writer of escapes does: the paragraph owns what they hold.
    for (size_t i = 0; para && i < units.size(); i += size_t(EscapeUnitsAt(units.data(), int(i))))
        if (units[i] == kEscField || units[i] == kEscObject) para->flags |= kParaOwnsEscapes;
    return para;
}

std::vector<uint16_t> MarksDocument::Bookmark(const wchar_t* name) {
    std::vector<uint16_t> record(kBookmarkFieldUnits);
    int length = kBookmarkFieldUnits;
    MakeBookmarkField(record.data(), &length, uint32_t(doc->bookmarkSequence++), name);
    return record;
}

FrameObject* MarksDocument::NewNote(const wchar_t* text, bool ownMark) {
    FrameObject* note = CreateFrameObject(doc, nullptr, kObjectNote, 0);
    if (!note) return nullptr;
    std::vector<uint16_t> units;
    if (ownMark) {
        std::vector<uint16_t> mark(kNoteMarkTextLength);
        BuildNoteMarkText(doc, mark.data(), nullptr, L"", 0);
        units = mark;
    }
    for (const wchar_t* c = text; *c; ++c) units.push_back(uint16_t(*c));
    // The frame's story starts with one empty paragraph: it takes the text.
    Paragraph* first = note->story->first;
    ResizeParagraphText(first, int(units.size()));
    for (size_t i = 0; i < units.size(); ++i) first->text[i] = units[i];
    first->text[units.size()] = 0;
    if (ownMark) first->flags |= kParaOwnsEscapes;
    return note;
}

std::vector<uint16_t> MarksDocument::NoteMark(FrameObject* note, const wchar_t* mark) {
    std::vector<uint16_t> units(kNoteMarkTextLength);
    const int n = BuildNoteMarkText(doc, units.data(), note, mark, 1);
    units.resize(size_t(n));
    return units;
}

std::vector<uint16_t> MarksDocument::Reference(int kind, int show, const wchar_t* name) {
    std::vector<uint16_t> record(kReferenceFieldUnits);
    int size = kReferenceFieldUnits;
    MakeReferenceField(record.data(), &size, kind, show, name);
    return record;
}

void MarksDocument::Place(Paragraph* para, int offset) {
    TextPosition pos{para, uint16_t(offset), 0, 0};
    SetViewCursorSimple(view, &doc->body, &pos, nullptr);
}

std::wstring MarksDocument::Text() const {
    std::wstring out;
    for (const Paragraph* p = doc->body.first; p && p->next; p = p->next) {
        if (!out.empty() || p != doc->body.first) out += L'|';
        for (int pos = 0; pos < p->length;) {
            const uint16_t u = p->text[pos];
            const int units = u == kEscField ? SoundFieldRecordAt(p->text, pos, p->length) : 0;
            if (units) {
                const uint16_t* r = p->text + pos;
                switch (FieldType(r)) {
                    case kFieldBookmark: {
                        wchar_t name[kBookmarkNameUnits];
                        GetBookmarkFieldName(r, name);
                        out += L"[B " + std::wstring(name) + L"]";
                        break;
                    }
                    case kFieldNoteMark: out += L"[N " + std::wstring(FieldTextAt(r, kNoteMarkTextUnit)) + L"]"; break;
                    case kFieldReference:
                        out += L"[R " + std::wstring(FieldTextAt(r, kReferenceResultUnit)) + L"]";
                        break;
                    default: out += L"[F]"; break;
                }
                pos += units;
                continue;
            }
            const int step = EscapeUnitsAt(p->text, pos);
            if (u > 4) out += wchar_t(u);
            pos += step < 1 ? 1 : step;
        }
    }
    return out;
}

int FieldOffset(const Paragraph* para, int type, int nth) {
    for (int pos = 0; pos < para->length;) {
        const int units = para->text[pos] == kEscField ? SoundFieldRecordAt(para->text, pos, para->length) : 0;
        if (units) {
            if (FieldType(para->text + pos) == type && nth-- == 0) return pos;
            pos += units;
        } else {
            const int step = EscapeUnitsAt(para->text, pos);
            pos += step < 1 ? 1 : step;
        }
    }
    return -1;
}

uint16_t* FieldAt(Paragraph* para, int type, int nth) {
    const int at = FieldOffset(para, type, nth);
    return at < 0 ? nullptr : para->text + at;
}

MessageBoxRecorder::MessageBoxRecorder() {
    gBoxes.clear();
    SetMessageHook(RecordBox);
}
MessageBoxRecorder::~MessageBoxRecorder() { SetMessageHook(nullptr); }
const std::vector<uint32_t>& MessageBoxRecorder::ids() const { return gBoxes; }
