/*
 * Captures a document's state in vectors and compares two such captures, so a test can take one
 * before an edit and one after undo. TakeDocumentImage evens out what may differ without a real
 * change, such as object handles and font cache slots. SameDocument then compares paragraphs
 * exactly but lets the format and section tables grow. EditingFixture supplies the document and
 * view for the edits.
 */
#include <gtest/gtest.h>

#include "tests/support/editing_fixtures.h"

#include <algorithm>
#include <cstring>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/list_style.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "docstruct/revisions.h"
#include "view/document_life.h"
#include "view/view_cursor.h"

namespace {
template <typename T>
std::vector<uint8_t> Bytes(const T* items, int count) {
    std::vector<uint8_t> out(size_t(count) * sizeof(T));
    if (count) std::memcpy(out.data(), items, out.size());
    return out;
}
}  // namespace

// A null story means the body. The story chooses only the paragraphs; the tables are those of the
// whole document either way.
DocumentImage TakeDocumentImage(Document* doc, const Story* story) {
    if (!story) story = &doc->body;
    DocumentImage image;
    for (const Paragraph* p = story->first; p; p = p->next) {
        // Handles are replaced in this copy only, while the walk below reads the paragraph's own
        // text, so the document is not changed.
        std::vector<uint16_t> units(p->text, p->text + p->length);
        // An object item holds a handle, the stand-in of a pointer: a copy
        // of the object has another one. Compare what it refers to.
        for (int pos = 0; pos + kObjectEscUnits <= p->length; pos += EscapeUnitsAt(p->text, pos)) {
            // The walk moves by whole items, so a unit inside another escape is not mistaken for
            // the start of an object.
            if (p->text[pos] != kEscObject) continue;
            const InlineObject* object =
                ObjectFromHandle(doc, uint32_t(p->text[pos + 2]) | (uint32_t(p->text[pos + 3]) << 16));
            // Type and flags take the two slots of the handle, which keeps the unit count the
            // same. A handle that finds no object gives 0xFFFF in both.
            units[size_t(pos) + 2] = object ? object->type : 0xFFFF;
            units[size_t(pos) + 3] = object ? object->flags : 0xFFFF;
        }
        // A marker and five property words follow the text, so a paragraph "ab" becomes eight
        // units: a, b, 0xFFFF, flags, flags2, paragraph format, page format, section.
        units.push_back(0xFFFF);
        for (uint16_t v : {uint16_t(p->flags & ~kParaChanged), p->flags2, p->paraFormat, p->pageFormat, p->section})
            units.push_back(v);
        image.paragraphs.push_back(units);
    }
    // A format's font cache slot is a hint that a layout sets as it goes,
    // not part of the format.
    std::vector<CharFormat> charFormats(doc->charFormats.items, doc->charFormats.items + doc->charFormats.count);
    for (CharFormat& f : charFormats) f.fontCacheSlot = 0;
    image.charFormats = Bytes(charFormats.data(), int(charFormats.size()));
    image.paraFormats = Bytes(doc->paraFormats.items, doc->paraFormats.count);
    image.notes = Bytes(&doc->notes, 1);
    // Strings, and the list styles further down, go into the same bytes as the settings block, so
    // one comparison covers them all.
    for (int i = 0; i < doc->strings.count; ++i)
        for (const wchar_t* c = doc->strings.strings[i]; *c; ++c) image.notes.push_back(uint8_t(*c));
    // Section values (the header/footer set pointers aside).
    for (int i = 0; i < doc->sections.count; ++i) {
        // Nine values go in low byte first, 18 bytes a section: a width of 0x1234 adds 0x34, then
        // 0x12.
        const Section& s = doc->sections.items[i];
        for (int16_t v : {s.pageWidth, s.pageHeight, s.marginLeft, s.marginTop, s.marginRight, s.marginBottom,
                          s.gutter, int16_t(s.orientation), int16_t(s.flags)})
            image.sections.push_back(uint8_t(v)), image.sections.push_back(uint8_t(uint16_t(v) >> 8));
    }
    // An empty slot still adds a zero byte, so the styles after it keep their positions.
    for (int i = 0; i < doc->listStyles.count; ++i) image.notes.push_back(doc->listStyles.items[i] ? uint8_t(doc->listStyles.items[i]->name[0]) : 0);
    image.charFormatCount = doc->charFormats.count;
    image.paraFormatCount = doc->paraFormats.count;
    return image;
}

::testing::AssertionResult SameDocument(const DocumentImage& before, const DocumentImage& after) {
    // The counts must agree before the loop below, which uses one index for both lists.
    if (before.paragraphs.size() != after.paragraphs.size())
        return ::testing::AssertionFailure() << before.paragraphs.size() << " paragraphs became "
                                             << after.paragraphs.size();
    for (size_t i = 0; i < before.paragraphs.size(); ++i)
        if (before.paragraphs[i] != after.paragraphs[i])
            return ::testing::AssertionFailure() << "paragraph " << i << " differs";
    // The later table may be longer but not shorter. With 3 formats before and 5 after, only the
    // first 3 are compared, so entries left behind by an undone edit are accepted. The size test
    // comes first to keep memcmp inside the later bytes.
    if (after.charFormats.size() < before.charFormats.size() ||
        std::memcmp(before.charFormats.data(), after.charFormats.data(), before.charFormats.size()) != 0)
        return ::testing::AssertionFailure() << "character formats differ";
    if (after.paraFormats.size() < before.paraFormats.size() ||
        std::memcmp(before.paraFormats.data(), after.paraFormats.data(), before.paraFormats.size()) != 0)
        return ::testing::AssertionFailure() << "paragraph formats differ";
    // Unlike the tables, these bytes must match in full, length included.
    if (before.notes != after.notes) return ::testing::AssertionFailure() << "settings block or list styles differ";
    // Sections, like formats, may stay behind as entries of the table.
    if (after.sections.size() < before.sections.size() ||
        !std::equal(before.sections.begin(), before.sections.end(), after.sections.begin()))
        return ::testing::AssertionFailure() << "sections differ";
    return ::testing::AssertionSuccess();
}

// Joins paragraphs with a bar, so "ab" and "cd" give "ab|cd". The loop stops at the paragraph with
// no next, the sentinel, and leaves its text out.
std::wstring StoryText(const Story* story) {
    std::wstring out;
    for (const Paragraph* p = story->first; p && p->next; p = p->next) {
        if (p != story->first) out += L'|';
        std::wstring buffer(size_t(p->length) + 2, L'\0');
        const int n = ExtractPlainText(p, buffer.data(), int(buffer.size()));
        out += buffer.substr(0, size_t(n));
    }
    return out;
}

// Members are initialised in the order they are declared, so doc must stay declared before view,
// which is built from it.
EditingFixture::EditingFixture() : doc(NewDocument(nullptr, 0)), view(doc ? NewView(doc) : nullptr) {}

// The history and the view both depend on the document, so it is freed last.
EditingFixture::~EditingFixture() {
    ClearUndoHistory(doc);
    FreeView(view);
    FreeDocument(doc);
}

void EditingFixture::Place(int paragraph, int offset) {
    TextPosition pos{ParagraphAtIndex(&doc->body, paragraph), uint16_t(offset), 0, 0};
    SetViewCursorSimple(view, &doc->body, &pos, nullptr);
}
