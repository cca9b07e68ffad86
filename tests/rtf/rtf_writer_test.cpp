// The RTF writer: documents from RTF fixtures, the native reader and the
// corpus are written with ExportRtf and read back with the project's RTF
// reader; text, paragraphs, character and paragraph formats, styles, lists
// and tables must come back as they were. Also the output's form (7-bit,
// line breaks, escapes, Unicode fallbacks) and the failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/editing_view.h"
#include "docmodel/char_format.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/format_records.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "docstruct/comments.h"
#include "docstruct/index_entries.h"
#include "docstruct/inline_object.h"
#include "shapes/frame_object_shapes.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/picture_frame.h"
#include "drawing/render/line_paint.h"
#include "shapes/shape.h"
#include "base/byte_order.h"
#include "shapes/shape_factory.h"
#include "pictures/picture_record.h"
#include "docstruct/field_record.h"
#include "docstruct/note.h"
#include "docstruct/header_footer_sets.h"
#include "docmodel/section.h"
#include "docstruct/hyperlink_table.h"
#include "docstruct/table.h"
#include "graphics/colours.h"
#include "layout/field_text_dispatch.h"
#include "layout/positioned_object_anchors.h"
#include "layout/pagination.h"
#include "rtf/pocketink/pocket_ink_import.h"
#include "rtf/writer/rtf_first_page_boxes.h"
#include "layout/drawing_object_picture.h"
#include "rtf/writer/rtf_writer.h"
#include "shapes/text_box_shape.h"
#include "services/busy_state.h"
#include "test_locations.h"
#include "tests/rtf/rtf_test_support.h"
#include "tests/support/test_paths.h"

namespace {

// Bytes as lower-case hex digits, the way the writer puts picture data.
std::string HexOf(const unsigned char* bytes, size_t count) {
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        // Two digits and the terminating zero. The width in %02x keeps a leading zero, so byte 5
        // becomes "05" and each byte takes exactly two digits; picture data can then be compared
        // character by character.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        hex += pair;
    }
    return hex;
}

// What differs between a document and its round trip, by aspect; each
// holds the first difference found ("" when none).
struct RoundTrip {
    // CompareStories, CompareStyles, CompareSections and CompareComments fill these through Note.
    // A changed hyperlink is reported in charFormats, because the link is a property of the
    // characters that carry it.
    std::string text, paragraphs, charFormats, paraFormats, styles, lists, tables;
    std::string notes, sections, links, comments, bookmarks;
    // For the table the corpus test prints; Equal leaves them out. The paragraphs are those of the
    // body alone, while the tables include those found in the stories of cells. A table that a
    // cell holds directly, without a story, is compared but not counted.
    int paragraphCount = 0, tableCount = 0;
    bool Equal() const {
        return text.empty() && paragraphs.empty() && charFormats.empty() && paraFormats.empty() && styles.empty() &&
               lists.empty() && tables.empty() && notes.empty() && sections.empty() && links.empty() &&
               comments.empty() && bookmarks.empty();
    }
};

std::string Narrow(const std::wstring& s) {
    // For messages: different characters outside ASCII become the same '?', so two texts that
    // differ can look alike here. The comparisons work on the wide strings and call this when they
    // build the report.
    std::string out;
    for (wchar_t c : s) out += c < 128 ? char(c) : '?';
    return out;
}

void Note(std::string* slot, const std::string& what) {
    // The first difference stays and later ones are dropped, since one early shift in a document
    // tends to make much of what follows differ as well.
    if (slot->empty()) *slot = what;
}

// The visible characters of a paragraph with the format of each: field
// results as their text, objects as U+FFFC (tables are compared apart).
struct Unit {
    wchar_t c;
    CharFormat format;
};

// Walks the stored units once, carrying the current format in f. Format instructions change f and
// add nothing; fields are expanded to their text; characters and objects are added with the f of
// that moment. Tables met on the way go into *tables, and note stories into *notes when the caller
// passes a list. Two documents can store their instructions differently and still give equal
// results here, which is why the comparison works on these units and not on the raw text.
std::vector<Unit> VisibleUnits(Document* doc, Story* story, Paragraph* p, std::vector<Table*>* tables,
                               std::vector<Story*>* notes = nullptr) {
    std::vector<Unit> out;
    const ParaFormat* pf = GetParagraphFormat(doc, p);
    // The walk begins with the format of the paragraph's mark. An index outside the document's
    // list falls back to entry 0, so the array is not read out of its bounds.
    CharFormat f = doc->charFormats.items[pf->markFormat >= 0 && pf->markFormat < doc->charFormats.count ? pf->markFormat : 0];
    for (int i = 0; i < p->length;) {
        const uint16_t u = p->text[i];
        // A zero unit ends the text even when length has not been reached.
        if (u == 0) break;
        if (u == kEscFormat) {
            ApplyFormatInstruction(doc, p, p->text + i, &f);
        } else if (u == kEscField) {
            int removal = 0;
            // The type of the field is the low byte of its third unit, so the high byte is masked
            // off before the comparison. A note's story is listed here in the order of the marks,
            // which lets CompareStories pair the notes of both documents by position.
            if ((p->text[i + 2] & 0xFF) == kFieldNoteMark && notes && (p->text[i + 3] & 0xFF) == 1) {
                InlineObject* note = NoteOfMark(doc, p->text + i);
                if (note && note->type == kObjectFrame) notes->push_back(static_cast<FrameObject*>(note)->story);
            }
            const wchar_t* t = GetFieldText(story, p, p->text + i, &f, kFieldModeCurrent, &removal);
            // The field's text is compared as it shows, with one format for all its characters.
            // Unit 11 inside such a text becomes a newline. A null result adds nothing, so a field
            // without text leaves no unit.
            for (int k = 0; t && t[k]; ++k) out.push_back({t[k] == 11 ? L'\n' : t[k], f});
        } else if (u == kEscObject) {
            InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + i + 2));
            if (o && o->type == kObjectTable) {
                // A table counts once: the item whose second unit is 0 lists the table and stands
                // for it as one U+FFFC. Items of the same kind with another value there add
                // nothing, or the table would be compared several times.
                if (p->text[i + 1] == 0) tables->push_back(static_cast<TableObject*>(o)->table);
                if (p->text[i + 1] == 0) out.push_back({0xFFFC, f});
            } else {
                out.push_back({0xFFFC, f});
            }
        } else if (u != kEscMarker) {
            out.push_back({wchar_t(u), f});
        }
        // Plain characters, instructions, fields and objects are all stepped over by this one
        // line. i has to stay on the first unit of an item, because the branches above read the
        // units behind it at fixed distances.
        i += EscapeUnitsAt(p->text, i);
    }
    return out;
}

std::wstring FaceOf(Document* doc, int font) {
    // An index without an entry gives an empty name, so two formats that both lack a font compare
    // equal instead of reading outside the list.
    if (font < 0 || font >= doc->fonts.count) return L"";
    return doc->fonts.items[font].name;
}

// The source array may be filled to its last unit without a terminator, so the length is searched
// within n units and not beyond.
std::wstring Narrowed(const wchar_t* t, int n) { return std::wstring(t, wcsnlen(t, size_t(n))); }

std::wstring LinkOf(Document* doc, int h) {
    if (h <= 0 || h >= doc->hyperlinks.count) return L"";
    const HyperlinkTableEntry& e = doc->hyperlinks.items[h];
    return Narrowed(e.address, kLinkAddressUnits) + L"#" + Narrowed(e.location, kLinkLocationUnits);
}

int CompareStringsNoCase(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()); }

// The value for "not set" cannot be mistaken for a colour, since RGB leaves the high byte 0 and
// COLORREF(-1) has it full. Other indices are looked up among the colours last given to
// SelectDocumentColours, so the caller must select the right document first.
COLORREF Rgb(int colour) { return colour == kNotSet16 ? COLORREF(-1) : GetColourRGB(uint16_t(colour)); }

// The character properties a reader of the file sees.
std::string CharDifference(Document* a, const CharFormat& x, Document* b, const CharFormat& y) {
    std::ostringstream o;
    // The low four bits hold a weight, and anything above 6 counts as bold. Weights 7 and 9
    // therefore agree, while 6 and 7 differ. The file says only bold or not bold, so the exact
    // weight cannot be asked for.
    if (((x.attrFlags & 0xF) > 6) != ((y.attrFlags & 0xF) > 6)) o << "bold " << (x.attrFlags & 0xF) << "," << x.extraFlags << "/" << (y.attrFlags & 0xF) << "," << y.extraFlags << " ";
    if ((x.attrFlags & 0x80) != (y.attrFlags & 0x80)) o << "italic ";
    if ((x.attrFlags & 0x70) != (y.attrFlags & 0x70)) o << "underline " << (x.attrFlags & 0x70) << "/" << (y.attrFlags & 0x70) << " ";
    // Three separate bits, 0x2000, 0x0800 and 0x0200, are tested at once. The message names them
    // together and does not tell which one changed.
    if ((x.attrFlags & 0x2A00) != (y.attrFlags & 0x2A00)) o << "caps/strike/hidden ";
    if ((x.widthScaling != 0) != (y.widthScaling != 0)) o << "small caps ";
    if (x.westernSize != y.westernSize) o << "size " << x.westernSize << "/" << y.westernSize << " ";
    // Fonts are compared by name without regard to case. The index of a font depends on the order
    // in which each document met its fonts, so equal faces may well have different numbers.
    if (CompareStringsNoCase(FaceOf(a, x.westernFont), FaceOf(b, y.westernFont))) o << "font " << Narrow(FaceOf(a, x.westernFont)) << "/" << Narrow(FaceOf(b, y.westernFont)) << " ";
    // Colour indices belong to one document's table, so they are turned into RGB before they are
    // compared. Both colours of x must be resolved before the selection moves to b; afterwards the
    // same index could mean another colour. The selection stays on b when the function returns.
    SelectDocumentColours(&a->colours);
    const COLORREF cx = Rgb(x.textColour), bx = x.backgroundColour > 0 && x.backgroundColour != kNotSet16 ? Rgb(x.backgroundColour) : 0;
    SelectDocumentColours(&b->colours);
    const COLORREF cy = Rgb(y.textColour), by = y.backgroundColour > 0 && y.backgroundColour != kNotSet16 ? Rgb(y.backgroundColour) : 0;
    if (cx != cy) o << "colour " << std::hex << cx << "/" << cy << std::dec << " ";
    if (bx != by) o << "highlight ";
    if (LinkOf(a, x.hyperlink) != LinkOf(b, y.hyperlink)) o << "link " << Narrow(LinkOf(a, x.hyperlink)) << "/" << Narrow(LinkOf(b, y.hyperlink)) << " ";
    // Raised, lowered or level is what counts, not the distance. Shifts of 30 and 50 agree, 30 and
    // -10 do not, and a shift that is not set is the same as 0.
    const int sx = x.baselineShift == kShiftNotSet ? 0 : x.baselineShift, sy = y.baselineShift == kShiftNotSet ? 0 : y.baselineShift;
    if ((sx > 0) != (sy > 0) || (sx < 0) != (sy < 0)) o << "shift " << sx << "/" << sy << " ";
    return o.str();
}

std::wstring StyleName(Document* doc, int index) {
    // Out of range gives an empty name, which equals the empty name of another missing style.
    if (index < 0 || index >= doc->paraStyles.count) return L"";
    return doc->paraStyles.items[index].name;
}

std::string ParaDifference(Document* a, const ParaFormat& x, Document* b, const ParaFormat& y) {
    // Collects every difference of the two formats in one line, with both values where they help.
    // The result is empty when they agree, and that is what the callers test. Indices into styles,
    // tabs and borders are resolved in the document they come from, since the numbers differ
    // between the two documents.
    std::ostringstream o;
    if ((x.flags & 0x3) != (y.flags & 0x3)) o << "alignment ";
    // Four bits at once, among them 0x40, the page break before the paragraph. The flags are
    // printed in hexadecimal so that the changed bit can be seen.
    if ((x.flags & 0x3C0) != (y.flags & 0x3C0)) o << "keep/break " << std::hex << x.flags << "/" << y.flags << std::dec << " ";
    if ((x.flags & 0xC) != (y.flags & 0xC)) o << "hyphenation " << (x.flags & 0xC) << "/" << (y.flags & 0xC) << " ";
    if ((x.flags & 0x400) != (y.flags & 0x400)) o << "direction ";
    if ((x.flags & kParaContextualSpacing) != (y.flags & kParaContextualSpacing)) o << "contextual spacing ";
    if (x.leftIndent != y.leftIndent) o << "left " << x.leftIndent << "/" << y.leftIndent << " ";
    if (x.rightIndent != y.rightIndent) o << "right ";
    if (x.firstLineIndent != y.firstLineIndent) o << "first " << x.firstLineIndent << "/" << y.firstLineIndent << " ";
    if (x.spaceBefore != y.spaceBefore) o << "before " << x.spaceBefore << "/" << y.spaceBefore << " ";
    if (x.spaceAfter != y.spaceAfter) o << "after " << x.spaceAfter << "/" << y.spaceAfter << " ";
    if (x.lineSpacing != y.lineSpacing) o << "spacing " << x.lineSpacing << "/" << y.lineSpacing << " ";
    if (CompareStringsNoCase(StyleName(a, x.paraStyle), StyleName(b, y.paraStyle)))
        o << "style " << Narrow(StyleName(a, x.paraStyle)) << "/" << Narrow(StyleName(b, y.paraStyle)) << " ";
    // An index of 0 or one outside the list means no tabs. Through the counts below, a missing
    // list and an empty one are the same, so a document may store either.
    const TabList* tx = x.tabList > 0 && x.tabList < a->tabLists.count ? &a->tabLists.items[x.tabList] : nullptr;
    const TabList* ty = y.tabList > 0 && y.tabList < b->tabLists.count ? &b->tabLists.items[y.tabList] : nullptr;
    const int nx = tx ? tx->count : 0, ny = ty ? ty->count : 0;
    if (nx != ny) {
        o << "tabs ";
    } else {
        // Stops are compared by place in the list, with their position, the low two bits of their
        // kind and their leader. Since the counts were found equal, i is a valid index in both
        // lists.
        for (int i = 0; i < nx; ++i)
            if (tx->stops[i].position != ty->stops[i].position || (tx->stops[i].kind & 3) != (ty->stops[i].kind & 3) ||
                tx->stops[i].leader != ty->stops[i].leader)
                o << "tab " << i << " ";
    }
    const BorderFormat* bx = x.borderFormat > 0 && x.borderFormat < a->borderFormats.count ? &a->borderFormats.items[x.borderFormat] : nullptr;
    const BorderFormat* by = y.borderFormat > 0 && y.borderFormat < b->borderFormats.count ? &b->borderFormats.items[y.borderFormat] : nullptr;
    // Packs the four line types into one number, two bits apart: a top line of type 1 and a bottom
    // line of type 2 give 1 | 2 << 2 = 9. A paragraph without a border format gives 0, the same as
    // one whose four types are 0. Widths and colours of the lines are left out of the comparison.
    auto lineTypes = [](const BorderFormat* f) {
        return f ? (f->borders.top.type | f->borders.bottom.type << 2 | f->borders.left.type << 4 | f->borders.right.type << 6) : 0;
    };
    if (lineTypes(bx) != lineTypes(by)) o << "borders ";
    return o.str();
}

// The label a numbered paragraph shows: "bullet" or the number's text,
// whether a list style or a numbering of its own gives it.
// A bullet by its kind, and by its character where the kind is its own.
std::wstring BulletOf(const NumberingDef* def) {
    // The kind goes into the label, so two different built-in bullets differ although neither
    // names a character. For kind 4, character 0xF0B7 is reduced to 0xB7 and the label reads
    // "bullet 4 183"; a document that stores plain 0xB7 gives the same.
    std::wstring s = L"bullet " + std::to_wstring(def->type);
    // A symbol font's private-use form is its byte.
    const int c = def->character >= 0xF020 && def->character <= 0xF0FF ? def->character & 0xFF : def->character;
    if (def->type == 4) s += L" " + std::to_wstring(c);
    return s;
}

std::wstring LabelOf(Document* doc, Story* story, Paragraph* p) {
    // A usable list style decides first, and the paragraph's own numbering counts when there is
    // none. Both ways end in an empty string for "no label", so a paragraph that is numbered
    // through a list on one side and by itself on the other still compares equal if it shows the
    // same text.
    const ParaFormat* f = GetParagraphFormat(doc, p);
    wchar_t label[kListLabelCapacity] = L"";
    if (const ListStyle* style = f->listStyle > 0 ? GetUsableListStyle(doc, f->listStyle) : nullptr) {
        // Levels count from 1, while the array of levels starts at 0. A level outside 1 to
        // kListLevelCount has no entry to look up and so shows no label.
        const int level = ListLevelOf(style, f);
        if (level < 1 || level > kListLevelCount) return L"";
        const NumberingDef* def = GetNumberingDef(doc, style->levels[level - 1].definition);
        if (def->type <= 1) return L"";
        if (def->type != kNumberingNumbered) return BulletOf(def);
        ComputeListNumbers(doc, story, p, label, kListLabelCapacity);
        return label;
    }
    const NumberingDef* def = GetNumberingDef(doc, f->numberingDef);
    if (f->numberingDef <= 0 || def->type <= 1 || def->type == kNumberingSwitchedOff) return L"";
    if (def->type != kNumberingNumbered) return BulletOf(def);
    FormatNumberingText(def, p->listNumber, label, 64);
    return label;
}

// Declared ahead because the two comparisons call each other: a story holds tables, and the cells
// of a table hold stories.
void CompareStories(Document* a, Story* sa, Document* b, Story* sb, RoundTrip* r, const std::string& where);

// A row stands at its table paragraph's indent (given for an outermost
// table) plus its leftmost cell's place.
void CompareTables(Document* a, Table* ta, Document* b, Table* tb, RoundTrip* r, const std::string& where, int indentA = 0,
                   int indentB = 0) {
    // Rows are paired by index, so with different counts the pairs would no longer belong together
    // and each would report a false difference. The one message about the count replaces them. The
    // same holds for the cells of a row, where the loop goes on with the next row.
    if (ta->rowCount != tb->rowCount) {
        Note(&r->tables, where + ": rows " + std::to_string(ta->rowCount) + "/" + std::to_string(tb->rowCount));
        return;
    }
    for (int i = 0; i < ta->rowCount; ++i) {
        const TableRow& x = ta->rows[i];
        const TableRow& y = tb->rows[i];
        const std::string row = where + " row " + std::to_string(i);
        if (x.cellCount != y.cellCount) {
            Note(&r->tables, row + ": cells " + std::to_string(x.cellCount) + "/" + std::to_string(y.cellCount));
            continue;
        }
        if ((x.flags & kRowRightToLeft) != (y.flags & kRowRightToLeft)) Note(&r->tables, row + ": direction");
        // The smallest x and not that of cell 0, because the cells of a row running from right to
        // left need not begin with the leftmost one. A row without cells stands at 0.
        auto rowLeft = [](const TableRow& row) {
            int left = row.cellCount > 0 ? row.cells[0].x : 0;
            for (int c = 1; c < row.cellCount; ++c) left = std::min(left, int(row.cells[c].x));
            return left;
        };
        // Indent and cell position are added before the comparison, as the same edge can be split
        // between them in two ways: an indent of 90 with a cell at -90 stands where an indent of 0
        // with a cell at 0 does.
        const int leftX = indentA + rowLeft(x), leftY = indentB + rowLeft(y);
        // RTF measures in twips, 1440 to the inch, and the document in 1200 to the inch, as the
        // 900 twips that become 750 in a test below show. One unit is 1.2 twips, so a value may
        // move by one when it is rounded on the way out and back. Widths and paddings get the same
        // allowance.
        if (std::abs(leftX - leftY) > 1)
            Note(&r->tables, row + ": left " + std::to_string(leftX) + "/" + std::to_string(leftY));
        for (int c = 0; c < x.cellCount; ++c) {
            const TableCell& cx = x.cells[c];
            const TableCell& cy = y.cells[c];
            const std::string cell = row + " cell " + std::to_string(c);
            if (std::abs(cx.width - cy.width) > 1) Note(&r->tables, cell + ": width " + std::to_string(cx.width) + "/" + std::to_string(cy.width));
            for (int side = 0; side < 4; ++side)
                if (std::abs(cx.margins[side] - cy.margins[side]) > 1)
                    Note(&r->tables, cell + ": padding " + std::to_string(side) + " " + std::to_string(cx.margins[side]) + "/" +
                                         std::to_string(cy.margins[side]));
            if ((cx.flags & kCellMergeBits) != (cy.flags & kCellMergeBits)) Note(&r->tables, cell + ": merge");
            if ((cx.options & kCellVerticalAlignMask) != (cy.options & kCellVerticalAlignMask))
                Note(&r->tables, cell + ": vertical alignment");
            // Stories are compared with stories and nested tables with nested tables. A different
            // kind of content is a difference, except in a cell that is merged into another one:
            // it shows nothing of its own, so what it holds may change.
            const int kx = cx.flags & kCellKindMask, ky = cy.flags & kCellKindMask;
            if (kx == kCellHoldsStory && ky == kCellHoldsStory && cx.story && cy.story)
                CompareStories(a, cx.story, b, cy.story, r, cell);
            else if (kx == kCellHoldsTable && ky == kCellHoldsTable)
                CompareTables(a, cx.nested, b, cy.nested, r, cell + " nested");
            else if (kx != ky && !(cx.flags & kCellMerged))
                Note(&r->tables, cell + ": content kind " + std::to_string(kx) + "/" + std::to_string(ky));
        }
    }
}

void CompareStories(Document* a, Story* sa, Document* b, Story* sb, RoundTrip* r, const std::string& where) {
    // Compares two stories paragraph by paragraph and files each kind of difference under its own
    // aspect. It serves the body, cells, notes, headers, footers and comments; where names the
    // place in the messages. Inside a paragraph the text comes first, then what depends on equal
    // text.
    std::vector<Paragraph*> pa = StoryParagraphs(sa), pb = StoryParagraphs(sb);
    if (where == "body") r->paragraphCount = int(pa.size());
    // With different counts the paragraphs cannot be paired. The text of the whole story is
    // compared instead, so that a report can tell a split or joined paragraph, where the text is
    // still the same, from lost text.
    if (pa.size() != pb.size()) {
        Note(&r->paragraphs, where + ": " + std::to_string(pa.size()) + "/" + std::to_string(pb.size()) + " paragraphs");
        std::wstring ta, tb;
        // VisibleUnits needs a list for the tables it meets. Here they are collected and left
        // alone, since without paired paragraphs there is no telling which table belongs to which.
        std::vector<Table*> ignored;
        for (Paragraph* p : pa) for (const Unit& u : VisibleUnits(a, sa, p, &ignored)) ta += u.c;
        for (Paragraph* p : pb) for (const Unit& u : VisibleUnits(b, sb, p, &ignored)) tb += u.c;
        if (ta != tb) Note(&r->text, where + ": text differs");
        return;
    }
    for (size_t i = 0; i < pa.size(); ++i) {
        const std::string at = where + " paragraph " + std::to_string(i);
        std::vector<Table*> tablesA, tablesB;
        std::vector<Story*> notesA, notesB;
        std::vector<Unit> ua = VisibleUnits(a, sa, pa[i], &tablesA, &notesA), ub = VisibleUnits(b, sb, pb[i], &tablesB, &notesB);
        if (notesA.size() != notesB.size()) {
            Note(&r->notes, at + ": notes " + std::to_string(notesA.size()) + "/" + std::to_string(notesB.size()));
        } else {
            for (size_t k = 0; k < notesA.size(); ++k) {
                // A note gets a result of its own, from which its text and its paragraph count are
                // carried over to the notes aspect. Formats inside the note are compared by the
                // call but do not count as a difference.
                RoundTrip inner;
                CompareStories(a, notesA[k], b, notesB[k], &inner, at + " note");
                if (!inner.text.empty() || !inner.paragraphs.empty()) Note(&r->notes, inner.text + inner.paragraphs);
            }
        }
        std::wstring ta, tb;
        for (const Unit& u : ua) ta += u.c;
        for (const Unit& u : ub) tb += u.c;
        // The formats are paired by the index of the character, which makes sense only while both
        // texts are the same. Otherwise one lost letter would report every format behind it as
        // changed.
        if (ta != tb) {
            Note(&r->text, at + ": \"" + Narrow(ta.substr(0, 60)) + "\" / \"" + Narrow(tb.substr(0, 60)) + "\"");
        } else {
            for (size_t k = 0; k < ua.size(); ++k) {
                if (ua[k].c == 0xFFFC) continue;  // an object's own look is its own
                const std::string d = CharDifference(a, ua[k].format, b, ub[k].format);
                if (!d.empty()) {
                    // The first character that differs stands for the whole run, and its index k
                    // counts visible characters, not stored units.
                    Note(&r->charFormats, at + " char " + std::to_string(k) + ": " + d);
                    break;
                }
            }
        }
        // A paragraph that stands for an object, such as a table, is judged by the object. Its own
        // format and label are passed over; its indent still counts, through the call of
        // CompareTables below.
        const bool objectA = (pa[i]->flags & kParaObject) != 0;
        if (!objectA) {
            const std::string d = ParaDifference(a, *GetParagraphFormat(a, pa[i]), b, *GetParagraphFormat(b, pb[i]));
            if (!d.empty()) Note(&r->paraFormats, at + ": " + d);
            const std::wstring la = LabelOf(a, sa, pa[i]), lb = LabelOf(b, sb, pb[i]);
            if (la != lb) Note(&r->lists, at + ": \"" + Narrow(la) + "\" / \"" + Narrow(lb) + "\"");
        }
        if (tablesA.size() != tablesB.size()) {
            Note(&r->tables, at + ": tables " + std::to_string(tablesA.size()) + "/" + std::to_string(tablesB.size()));
        } else {
            for (size_t t = 0; t < tablesA.size(); ++t) {
                // Counts tables that were really paired, so a paragraph with a different number of
                // tables adds none to the printed total.
                ++r->tableCount;
                CompareTables(a, tablesA[t], b, tablesB[t], r, at + " table", GetParagraphFormat(a, pa[i])->leftIndent,
                              GetParagraphFormat(b, pb[i])->leftIndent);
            }
        }
    }
}

void CompareStyles(Document* a, Document* b, RoundTrip* r) {
    // Goes through the styles of the source alone: each must be found again, while styles that the
    // written file adds, for example ones the reader creates by itself, are no difference. Entries
    // marked free hold no style and are skipped on both sides.
    for (int i = 0; i < a->paraStyles.count; ++i) {
        const ParagraphStyle& s = a->paraStyles.items[i];
        if (s.flags & kStyleFree) continue;
        // Styles of one name (a template's and the document's own) are
        // matched in their order.
        int occurrence = 0;
        for (int k = 0; k < i; ++k)
            if (!(a->paraStyles.items[k].flags & kStyleFree) && _wcsicmp(a->paraStyles.items[k].name, s.name) == 0) ++occurrence;
        // occurrence counts down once for each live style of the same name, because the test of
        // the name stands before it in the condition. With occurrence 1, the first match turns it
        // to 0 without being taken, and the second match is taken. The loop then ends, as j is no
        // longer negative.
        int j = -1;
        for (int k = 0; k < b->paraStyles.count && j < 0; ++k)
            if (!(b->paraStyles.items[k].flags & kStyleFree) && _wcsicmp(b->paraStyles.items[k].name, s.name) == 0 &&
                occurrence-- == 0)
                j = k;
        if (j < 0) {
            Note(&r->styles, "style \"" + Narrow(s.name) + "\" missing");
            continue;
        }
        const ParagraphStyle& t = b->paraStyles.items[j];
        const std::string d = ParaDifference(a, a->paraFormats.items[s.paraFormat], b, b->paraFormats.items[t.paraFormat]);
        // A message that mentions a style is not taken over, as the relation between styles is
        // checked by the base style below. Other differences in the style's paragraph format are
        // reported under its name.
        if (!d.empty() && d.find("style") == std::string::npos) Note(&r->styles, "style \"" + Narrow(s.name) + "\": " + d);
        // A style of its own (based on itself) is read back based on the
        // document's first style, which is what RTF's missing base means.
        const int baseA = s.baseStyle == i ? 0 : s.baseStyle;
        // i and j are different indices for the same style, so each side is asked whether it names
        // itself. Such a style is treated as based on entry 0 before the names are compared.
        const int baseB = t.baseStyle == j ? 0 : t.baseStyle;
        if (CompareStringsNoCase(StyleName(a, baseA), StyleName(b, baseB)))
            Note(&r->styles, "style \"" + Narrow(s.name) + "\": based on " + Narrow(StyleName(a, s.baseStyle)) + "/" +
                                 Narrow(StyleName(b, t.baseStyle)));
    }
}

// The sections that body paragraphs start, in order: page, margins, start
// kind, and the text of their headers and footers.
std::vector<int> SectionsInUse(Document* doc) {
    std::vector<int> out;
    // Consecutive paragraphs of one section give one entry: sections 0, 0, 1, 1 become {0, 1}.
    // Sections that no body paragraph uses do not appear, so spare entries in either document do
    // not disturb the pairing. An index beyond the section list is left out.
    for (Paragraph* p : StoryParagraphs(&doc->body))
        if ((out.empty() || p->section != out.back()) && p->section < doc->sections.count) out.push_back(p->section);
    return out;
}

void CompareSections(Document* a, Document* b, RoundTrip* r) {
    const std::vector<int> sa = SectionsInUse(a), sb = SectionsInUse(b);
    // Sections are paired by their order in the text, so a different number ends the comparison
    // after one message.
    if (sa.size() != sb.size()) {
        Note(&r->sections, std::to_string(sa.size()) + "/" + std::to_string(sb.size()) + " sections");
        return;
    }
    for (size_t i = 0; i < sa.size(); ++i) {
        const Section& x = a->sections.items[sa[i]];
        const Section& y = b->sections.items[sb[i]];
        const std::string at = "section " + std::to_string(i);
        if (x.pageWidth != y.pageWidth || x.pageHeight != y.pageHeight) Note(&r->sections, at + ": page size");
        if (x.marginLeft != y.marginLeft || x.marginRight != y.marginRight || x.marginTop != y.marginTop ||
            x.marginBottom != y.marginBottom)
            Note(&r->sections, at + ": margins");
        // How the first section starts is not compared, since nothing stands before it that it
        // could break from.
        if (i > 0 && (x.flags & kSectionStartKind) != (y.flags & kSectionStartKind)) Note(&r->sections, at + ": start");
        if ((x.flags & kSectionVerticalText) != (y.flags & kSectionVerticalText)) Note(&r->sections, at + ": text flow");
        // Looks at the first two frame sets at most, and at those the source has. If the copy has
        // fewer, its frame is null and the header or footer is reported as missing.
        for (int k = 0; k < x.frameSetCount && k < 2; ++k) {
            for (int footer = 0; footer < 2; ++footer) {
                InlineObject* fx = footer ? x.frameSets[k].footer : x.frameSets[k].header;
                InlineObject* fy = k < y.frameSetCount ? (footer ? y.frameSets[k].footer : y.frameSets[k].header) : nullptr;
                Story* tx = fx && fx->type == kObjectFrame ? static_cast<FrameObject*>(fx)->story : nullptr;
                Story* ty = fy && fy->type == kObjectFrame ? static_cast<FrameObject*>(fy)->story : nullptr;
                const std::string what = at + (footer ? " footer " : " header ") + std::to_string(k);
                // A header or footer that the source does not have is no matter for this test,
                // even if the copy has one.
                if (!tx) continue;
                if (!ty) {
                    Note(&r->sections, what + " missing");
                    continue;
                }
                RoundTrip inner;
                CompareStories(a, tx, b, ty, &inner, what);
                // Text and paragraph count decide here too; a header whose characters merely
                // changed their format does not make the sections differ.
                if (!inner.text.empty() || !inner.paragraphs.empty()) Note(&r->sections, inner.text + inner.paragraphs);
            }
        }
    }
}

void CompareComments(Document* a, Document* b, RoundTrip* r) {
    // Deleted comments may leave entries behind that are no longer live. The indices of the live
    // ones are collected first, so that the comments are paired by their order and not by their
    // slots.
    std::vector<int> ca, cb;
    for (int i = 0; i < a->comments.count; ++i)
        if (IsLiveComment(a->comments.items[i])) ca.push_back(i);
    for (int i = 0; i < b->comments.count; ++i)
        if (IsLiveComment(b->comments.items[i])) cb.push_back(i);
    if (ca.size() != cb.size()) {
        Note(&r->comments, std::to_string(ca.size()) + "/" + std::to_string(cb.size()) + " comments");
        return;
    }
    for (size_t i = 0; i < ca.size(); ++i) {
        InlineObject* fa = GetCommentFrame(a, a->comments.items[ca[i]].frame);
        InlineObject* fb = GetCommentFrame(b, b->comments.items[cb[i]].frame);
        // A comment whose frame is missing or is no text frame has no story to compare, so the
        // pair is passed over.
        if (!fa || !fb || fa->type != kObjectFrame || fb->type != kObjectFrame) continue;
        RoundTrip inner;
        CompareStories(a, static_cast<FrameObject*>(fa)->story, b, static_cast<FrameObject*>(fb)->story, &inner,
                       "comment " + std::to_string(i));
        if (!inner.text.empty()) Note(&r->comments, inner.text);
    }
}

class RtfWriterTest : public RtfReaderTest {
protected:
    // The program runs with its built-in colours; the writer numbers the
    // colour table after them.
    void SetUp() override {
        // The base fixture goes first: it checks that the language file is loaded and installs the
        // message hook. The colours are built after it and taken down before it in TearDown, the
        // reverse order.
        RtfReaderTest::SetUp();
        ASSERT_NE(LoadBuiltInColours(), 0);
    }
    void TearDown() override {
        FreeBuiltInColours();
        RtfReaderTest::TearDown();
    }
    // Writes the document and reads the file back; the RTF bytes in *bytes.
    RtfDocPtr RoundTripOf(Document* source, std::string* bytes = nullptr) {
        // One file name serves every round trip of a test. The old file is deleted first, so that
        // after a failed export the load below cannot succeed on the bytes of the trip before.
        const std::wstring path = scratch.File(L"written.rtf");
        DeleteFileW(path.c_str());
        EXPECT_EQ(ExportRtf(source, path.c_str(), 0), 1);
        // A nesting other than 0 would mean that the export entered the busy state without leaving
        // it, and the following tests would run in it.
        EXPECT_EQ(BusyNesting(), 0) << "the export leaves the busy state";
        // The bytes are taken before the load and handed out even when the copy cannot be read, so
        // a failing test can still print what was written.
        if (bytes) *bytes = ReadFile(path);
        RtfDocPtr back;
        EXPECT_EQ(Load(path, 0, &back), 1);
        return back;
    }
    // The written files stay in test-output/rtf-writer for other readers.
    static void KeepWrittenFile(const wchar_t* source, const std::string& bytes) {
        // Keeps the part after the last slash and adds ".rtf" to it, so "doc\poi_simple.doc" is
        // kept as "poi_simple.doc.rtf" and a Word source cannot be mistaken for its RTF. A later
        // call with the same name replaces the file.
        std::wstring name = source;
        const size_t slash = name.find_last_of(L"\\/");
        if (slash != std::wstring::npos) name = name.substr(slash + 1);
        const std::wstring folder = BuildOutputPath(L"rtf-writer");
        CreateDirectoryW(folder.c_str(), nullptr);
        const std::wstring path = folder + L"\\" + name + L".rtf";
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        // These files are an extra for people and other programs to look at. If one cannot be
        // made, the call does nothing and the test result stays as it is.
        if (f != INVALID_HANDLE_VALUE) {
            WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
            CloseHandle(f);
        }
    }
    static std::string ReadFile(const std::wstring& path) {
        std::string out;
        HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // A file that cannot be opened gives an empty string, which fails the callers' checks for
        // content without a crash.
        if (f == INVALID_HANDLE_VALUE) return out;
        // Reads 64 KB at a time until a read returns nothing. The call in the loop is written with
        // :: in front, because this member function has the same name as the system's ReadFile and
        // would hide it.
        char chunk[65536];
        DWORD got = 0;
        while (::ReadFile(f, chunk, sizeof chunk, &got, nullptr) && got > 0) out.append(chunk, got);
        CloseHandle(f);
        return out;
    }
    RoundTrip Compare(Document* source, Document* back) {
        RoundTrip r;
        // The four comparisons write into one result, each into its own strings. The source is
        // always the first document, and some checks run in that direction alone: what the source
        // has must be in the copy.
        CompareStories(source, &source->body, back, &back->body, &r, "body");
        CompareStyles(source, back, &r);
        CompareSections(source, back, &r);
        CompareComments(source, back, &r);
        // Bookmarks are compared by number, not by name or place.
        if (source->bookmarkCount != back->bookmarkCount)
            Note(&r.bookmarks, std::to_string(source->bookmarkCount) + "/" + std::to_string(back->bookmarkCount) + " bookmarks");
        return r;
    }
    static std::string Report(const RoundTrip& r) {
        // One line for each aspect that differs, empty when nothing does. It goes into the failure
        // messages beside the written bytes.
        std::string s;
        for (const std::string* p : {&r.text, &r.paragraphs, &r.charFormats, &r.paraFormats, &r.styles, &r.lists, &r.tables,
                                     &r.notes, &r.sections, &r.links, &r.comments, &r.bookmarks})
            if (!p->empty()) s += *p + "\n";
        return s;
    }
};

// The common head of the fixtures: fonts 0 to 3 and a colour table whose empty first entry is the
// automatic colour, so black is 1, red 2, blue 3, a colour of its own 4 and yellow 5. The outer
// group stays open, and each test adds its body and the closing brace.
const char* kHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}"
    "{\\f2\\fmodern Courier New;}{\\f3\\fnil\\fcharset2 Wingdings;}}{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green0\\blue255;"
    "\\red12\\green34\\blue56;\\red255\\green255\\blue0;}";

// Each fixture goes through the reader, the writer and the reader again, and the two documents are
// compared. The comparison is with the document as first read, not with the RTF, so a word the
// reader does not keep is not missed here; the test is about what the writer loses.
TEST_F(RtfWriterTest, FixturesComeBackAsTheyWere) {
    struct Case {
        const char* what;
        std::string body;
    };
    // Each body is aimed at one part of the writer, so the name in the trace points at the cause.
    // In the "tables" case the first cell of the second row begins a vertical merge and the one
    // below continues it, the neighbouring cell holds two paragraphs, and text stands before and
    // after, so that the table's ends are tested too.
    const Case cases[] = {
        {"plain paragraphs", "\\f0\\fs24 One\\par Two\\par\\par Four"},
        {"character formats",
         "\\f0\\fs24 plain {\\b bold} {\\i italic} {\\ul under} {\\uldb double} {\\ulw words} {\\strike gone} "
         "{\\caps caps} {\\scaps small} {\\v hidden} {\\f1 Arial} {\\f2\\fs18 Courier 9} {\\fs48 big} "
         "{\\cf2 red} {\\cf4 own colour} {\\highlight5 marked} {\\cb4 backed} {\\chcbpat3 shaded} x{\\super 2} H{\\sub 2}O {\\b\\i\\ul\\cf3 all}\\par"
         "{\\b\\fs32 Next} paragraph"},
        {"special characters and escapes",
         "a\\tab b\\line c \\\\ \\{braces\\} \\'e9t\\'e9 \\u8364? \\u8212? \\emdash\\endash\\bullet\\lquote\\rquote"},
        {"Unicode beyond the code page", "\\uc1 \\u26085?\\u26412? \\u1055?\\u1088?\\u1080? \\u945?\\u946? mixed"},
        {"paragraph formats",
         "\\pard\\qc centred\\par\\pard\\qr right\\par\\pard\\qj justified text\\par"
         "\\pard\\li720\\ri360\\fi-360 indented\\par\\pard\\sb240\\sa120 spaced\\par"
         "\\pard\\sl360\\slmult1 one and a half\\par\\pard\\sl-300\\slmult0 exact\\par"
         "\\pard\\tldot\\tqr\\tx5000\\tqc\\tx3000\\tx1000 tabs\\tab a\\tab b\\par"
         "\\pard\\keepn\\keep kept\\par\\pard\\pagebb new page\\par"
         "\\pard\\brdrt\\brdrs\\brdrw15\\brsp40\\brdrb\\brdrdb\\brdrw30 boxed\\par\\pard back to plain\\par"
         "\\pard\\rtlpar\\qr from the right\\par\\pard\\hyphpar0\\ltrpar no hyphens\\par"
         "\\pard\\contextualspace\\sa240 tight\\par\\pard\\contextualspace\\sa240 tight too\\par\\pard\\sa240 loose"},
        {"styles",
         "{\\stylesheet{\\s0\\f0\\fs24 Normal;}{\\s1\\sbasedon0\\snext0\\f1\\fs32\\b\\sb240 heading 1;}"
         "{\\s2\\sbasedon1\\snext0\\f1\\fs28\\i heading 2;}{\\s3\\qc\\fs20 Caption;}}"
         "\\pard\\plain\\s1\\f1\\fs32\\b\\sb240 Title\\par\\pard\\plain\\s2\\f1\\fs28\\i\\b\\sb240 Sub\\par"
         "\\pard\\plain\\s0\\f0\\fs24 Body\\par\\pard\\plain\\s3\\qc\\fs20 A caption"},
        {"lists",
         "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
         "{\\levelnumbers;}\\fi-360\\li720}{\\listname Bullets;}\\listid10}"
         "{\\list\\listtemplateid2{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"
         "\\fi-360\\li720}{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}"
         "\\fi-360\\li1440}\\listid20}}"
         "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}"
         "{\\listoverride\\listid20\\listoverridecount0\\ls2}}"
         "\\pard\\ls1\\fi-360\\li720 first bullet\\par\\pard\\ls1\\fi-360\\li720 second bullet\\par"
         "\\pard plain\\par\\pard\\ls2\\fi-360\\li720 one\\par\\pard\\ls2\\ilvl1\\fi-360\\li1440 inner a\\par"
         "\\pard\\ls2\\fi-360\\li720 two\\par\\pard after"},
        {"old-style numbering",
         "{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}\\fi-360\\li360 alpha\\par"
         "{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}\\fi-360\\li360 beta\\par"
         "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf3\\pnindent360{\\pntxtb\\'b7}}\\fi-360\\li360 dot\\par"
         "\\pard{\\pntext\\'9f\\tab}{\\*\\pn\\pnlvlblt\\pnf3\\pnindent360{\\pntxtb\\'9f}}\\fi-360\\li360 round\\par\\pard end"},
        {"tables",
         "before\\par\\trowd\\trgaph108\\trleft0\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx2880\\cellx5760\\pard\\intbl a1\\cell "
         "{\\b b1}\\cell\\row\\trowd\\trgaph108\\clvmgf\\cellx2880\\cellx5760\\pard\\intbl a2\\cell b2\\par second\\cell\\row"
         "\\trowd\\trgaph108\\clvmrg\\cellx2880\\clcbpat5\\cellx5760\\pard\\intbl\\cell\\qc b3\\cell\\row\\pard after"},
        {"cells aligned at the centre and the foot",
         "\\trowd\\clvertalc\\cellx2880\\clvertalb\\cellx5760\\cellx8000\\pard\\intbl a\\cell b\\cell c\\par d\\cell\\row"
         "\\pard after"},
        {"a Word row: its own left edge, padding of each side, cells from the right",
         "\\trowd\\trgaph108\\trleft-108\\rtlrow\\clpadl50\\clpadfl3\\clpadt150\\clpadft3\\clpadb20\\clpadfb3"
         "\\clpadr90\\clpadfr3\\cellx2880\\cellx5760\\pard\\intbl a\\cell b\\cell\\row\\pard after"},
        {"nested table",
         "\\trowd\\cellx4000\\cellx8000\\pard\\intbl outer\\cell\\pard\\intbl\\itap2 inner1\\nestcell inner2\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx2000\\cellx3800\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\itap1\\cell\\row"
         "\\pard after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocPtr source;
        // The head's open group is closed here. The load must return 1, or there would be nothing
        // to compare.
        ASSERT_EQ(LoadRtf(std::string(kHead) + c.body + "}", &source), 1);
        std::string bytes;
        RtfDocPtr back = RoundTripOf(source.get(), &bytes);
        ASSERT_TRUE(back);
        const RoundTrip r = Compare(source.get(), back.get());
        // The stream is evaluated when the check fails: first the differing aspects, then the
        // beginning of the file, where the tables of fonts, colours and styles stand.
        EXPECT_TRUE(r.Equal()) << Report(r) << bytes.substr(0, 4000);
    }
}

TEST_F(RtfWriterTest, FieldsNotesLinksCommentsAndSectionsComeBack) {
    struct Case {
        const char* what;
        std::string body;
    };
    // These bodies reach the parts of the comparison that the first fixture list leaves empty:
    // notes, comments, sections and bookmarks each have their own aspect. The page number and the
    // date are compared as the text their fields show, and the links as a property of the linked
    // characters.
    const Case cases[] = {
        {"page number, date and time", "Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of the text.\\par Date: \\chdate\\par end"},
        {"footnotes, automatic and custom marks",
         "Text{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} The note's text.}} and more"
         "{\\super *{\\footnote\\pard\\plain{\\super *} A custom mark.}} end.\\par next"},
        {"bookmarks", "before {\\*\\bkmkstart here}{\\*\\bkmkend here}after\\par {\\*\\bkmkstart two}x{\\*\\bkmkend two}"},
        {"hyperlinks",
         "see {\\field{\\*\\fldinst HYPERLINK \"http://example.com/a\"}{\\fldrslt the site}} and "
         "{\\field{\\*\\fldinst HYPERLINK \"ftp://example.com/b\"}{\\fldrslt {\\b a} file}} here\\par"
         "{\\field{\\*\\fldinst HYPERLINK \\\\l \"here\"}{\\fldrslt inside}}"},
        {"comments",
         "{\\*\\revtbl{Unknown;}{Ann Author;}}a {\\*\\atrfstart 1}commented{\\*\\atrfend 1}"
         "{\\*\\atnid AA}{\\*\\atnauthor Ann Author}\\chatn{\\*\\annotation{\\*\\atnref 1}"
         "{\\*\\atndate 1234567}\\pard\\plain\\chatn The remark.} text"},
        {"sections with headers and footers",
         "{\\header\\pard\\plain Head one\\par}{\\footer\\pard\\plain Foot one\\par}first section\\par"
         "\\sect\\sectd\\sbkpage\\pgwsxn15840\\pghsxn12240\\margl720\\margr720"
         "{\\header\\pard\\plain Head two\\par}second section"},
        {"sections of vertical text", "\\stextflow1 down\\sect\\sectd across\\sect\\sectd\\stextflow1 down again"},
        // The section break follows the paragraph mark: no paragraph of its
        // own, and the next paragraph keeps the format in force.
        {"an empty paragraph before a section break",
         "\\pard\\sa200 a\\par\\pard\\sa200\\sl276\\slmult1\\hyphpar0\\par\\sect\\sectd\\sbknone\\cols2 b\\par c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocPtr source;
        ASSERT_EQ(LoadRtf(std::string(kHead) + c.body + "}", &source), 1);
        std::string bytes;
        RtfDocPtr back = RoundTripOf(source.get(), &bytes);
        ASSERT_TRUE(back);
        const RoundTrip r = Compare(source.get(), back.get());
        EXPECT_TRUE(r.Equal()) << Report(r) << bytes.substr(bytes.find("\\deflang"), 3000);
    }
}

// An endnote beside a footnote comes back an endnote, with the endnotes'
// own placement and numbering.
TEST_F(RtfWriterTest, EndnotesComeBackAsEndnotes) {
    RtfDocPtr source;
    // \ftnalt makes the second note an endnote. The three words in front set the placement at the
    // end of the document, numbering by capital letters and a first number of 4, which are checked
    // below as 1, 2 and 4 in the endnotes' settings.
    ASSERT_EQ(LoadRtf(std::string(kHead) + "\\aendnotes\\aftnnauc\\aftnstart4 a{\\super\\chftn}{\\footnote\\pard "
                      "{\\super\\chftn} foot}b{\\super\\chftn}{\\footnote\\ftnalt\\pard{\\super\\chftn} end}c}",
                      &source),
              1);
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    // One letter for each note mark in the order of the text, 'f' for a footnote and 'e' for an
    // endnote. "fe" thus checks the number of the notes, their kinds and their order in one
    // comparison.
    std::string kinds;
    for (Paragraph* p : StoryParagraphs(&back->body))
        for (int pos = 0; pos < p->length; pos += EscapeUnitsAt(p->text, pos))
            if (p->text[pos] == kEscField && FieldType(p->text + pos) == kFieldNoteMark)
                if (InlineObject* note = NoteOfMark(back.get(), p->text + pos)) kinds += IsEndnote(note) ? 'e' : 'f';
    EXPECT_EQ(kinds, "fe") << bytes;
    EXPECT_EQ(back->endnotes.placement, 1);
    EXPECT_EQ(back->endnotes.numberFormat, 2);
    EXPECT_EQ(back->endnotes.firstNumber, 4);
}

// The form fields of a body, in text order, each as one line of text.
std::vector<std::string> FormFields(Document* doc) {
    std::vector<std::string> out;
    for (Paragraph* p : StoryParagraphs(&doc->body)) {
        for (int i = 0; i < p->length && p->text[i];) {
            if (p->text[i] == kEscObject) {
                // The object's handle stands two units behind the escape. An object that cannot be
                // found is listed as "missing", so it changes the list instead of vanishing from
                // it.
                const InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + i + 2));
                std::string line = o ? "type " + std::to_string(o->type) + " name " + Narrow(o->name) : "missing";
                if (o && o->type == kObjectFrame) {
                    const Story* story = static_cast<const FrameObject*>(o)->story;
                    line += " text \"" + Narrow(story ? Joined(StoryTexts(story)) : L"") + "\"";
                } else if (o && o->type == kObjectCheckBox) {
                    const auto* box = static_cast<const CheckBoxObject*>(o);
                    // The lowest bit of the state says whether the box is ticked; the other bits
                    // are left out of the line.
                    line += " checked " + std::to_string(box->state & 1);
                    // The size appears just for a box with a fixed one. 36 half-points are 18
                    // points, a quarter of an inch, and make the 300 units expected below. The box
                    // with \ffhps20 has no \ffsize1, so its size is not fixed and is not printed.
                    if (box->boxSize) line += " size " + std::to_string(box->boxSize);
                } else if (o && o->type == kObjectDropDown) {
                    const auto* list = static_cast<const DropDownObject*>(o);
                    line += " selected " + std::to_string(list->selected) + " of";
                    const wchar_t* e = list->entries;
                    // The entries lie one after another in a single block, each ended by a zero,
                    // so the next one begins wcslen(e) + 1 units further on. entryCount ends the
                    // walk, and a null block is passed over.
                    for (int k = 0; e && k < list->entryCount; ++k, e += wcslen(e) + 1) line += " " + Narrow(e);
                }
                out.push_back(line);
            }
            i += EscapeUnitsAt(p->text, i);
        }
    }
    return out;
}

TEST_F(RtfWriterTest, FormFieldsComeBackWithTheirData) {
    // Five fields: a text field with content and one without, a ticked box of automatic size and
    // an unticked one of fixed size, and a list with its second entry chosen. Entries count from
    // 0, so \ffdefres1 selects green.
    const std::string body =
        "Name: {\\field{\\*\\fldinst {FORMTEXT {\\*\\formfield{\\fftype0\\fftypetxt0{\\*\\ffname Name}"
        "{\\*\\ffdeftext Kilroy}}}}}{\\fldrslt Kilroy}}\\par "
        "Empty: {\\field{\\*\\fldinst {FORMTEXT {\\*\\formfield{\\fftype0\\fftypetxt0{\\*\\ffname Blank}}}}}{\\fldrslt }}\\par"
        "{\\field{\\*\\fldinst {FORMCHECKBOX {\\*\\formfield{\\fftype1\\ffres25\\ffhps20\\ffdefres1{\\*\\ffname Yes}}}}}"
        "{\\fldrslt }} and {\\field{\\*\\fldinst {FORMCHECKBOX {\\*\\formfield{\\fftype1\\ffres25\\ffsize1\\ffhps36\\ffdefres0"
        "{\\*\\ffname No}}}}}{\\fldrslt }}\\par"
        // "No present value" (25) after the default leaves the default.
        "{\\field{\\*\\fldinst {FORMDROPDOWN {\\*\\formfield{\\fftype2\\ffhaslistbox\\ffdefres1\\ffres25{\\*\\ffname Colour}"
        "{\\*\\ffl red}{\\*\\ffl green}{\\*\\ffl blue}}}}}{\\fldrslt green}} end";
    RtfDocPtr source;
    ASSERT_EQ(LoadRtf(std::string(kHead) + body + "}", &source), 1);
    const std::vector<std::string> fields = FormFields(source.get());
    const std::vector<std::string> expected = {
        "type 1 name Name text \"Kilroy\"", "type 1 name Blank text \"\"", "type 10 name Yes checked 1",
        "type 10 name No checked 0 size 300", "type 11 name Colour selected 1 of red green blue"};
    // The source is checked by itself and the test stops if it is wrong. A failure after the round
    // trip then speaks of the writer, not of the first reading.
    ASSERT_EQ(fields, expected) << "the fixture as read";
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    KeepWrittenFile(L"form_fields", bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(FormFields(back.get()), expected) << bytes.substr(bytes.find("\\deflang"));
    EXPECT_TRUE(Compare(source.get(), back.get()).Equal());
    // Line breaks and the spaces that only delimit a word before a group
    // or another word are left out.
    std::string joined;
    for (size_t k = 0; k < bytes.size(); ++k) {
        // A carriage return counts as a space and the line feed after it is dropped, so "a\r\nb"
        // becomes "a b". Spaces that stand before a brace or a backslash go, which makes the
        // search below independent of where the writer puts its delimiters.
        char c = bytes[k] == '\r' ? ' ' : bytes[k];
        if (c == '\n') continue;
        if (c == ' ' && k + 1 < bytes.size() && (bytes[k + 1] == '{' || bytes[k + 1] == '\\' || bytes[k + 1] == '\r')) continue;
        joined += c;
    }
    // Results as other readers show them.
    EXPECT_NE(joined.find("{\\fldrslt Kilroy}"), std::string::npos) << joined;
    // A ticked box has no text of its own in the source, so the writer gives it an X as its
    // result, for programs that show the result and not the field.
    EXPECT_NE(joined.find("\\ffhps20\\ffdefres1{\\*\\ffname Yes}}}}}{\\fldrslt X}"), std::string::npos) << joined;
    // The first space ends the control word \fldrslt, and the second one is the result: an
    // unticked box shows a blank. Both survive the clean-up above, since neither stands right
    // before a brace that opens or a backslash.
    EXPECT_NE(joined.find("\\ffsize1\\ffhps36\\ffdefres0{\\*\\ffname No}}}}}{\\fldrslt  }"), std::string::npos) << joined;
    EXPECT_NE(joined.find("\\ffhaslistbox\\ffdefres1{\\ffl red}{\\ffl green}{\\ffl blue}{\\*\\ffname Colour}}}}}"
                          "{\\fldrslt green}"),
              std::string::npos)
        << joined;
    // Each field's data record is its own: kind and state, name, default
    // text or value, five empty texts, and a list's entries.
    const char* const records[] = {
        "{\\*\\datafield 0000000000000000044e616d6500064b696c726f790000000000000000000000}",
        "{\\*\\datafield 000000000000000005426c616e6b00000000000000000000000000}",
        "{\\*\\datafield 05000000140000000359657300010000000000000000000000}",
        "{\\*\\datafield 0104000024000000024e6f00000000000000000000000000}",  // of exact size
        "{\\*\\datafield 068000000000000006436f6c6f75720001000000000000000000000015000300030000000a0006000b0010000372656405677265656e04626c7565}",
    };
    // The records are searched in the joined text, as the writer may break a long hexadecimal
    // string into lines.
    for (const char* record : records) EXPECT_NE(joined.find(record), std::string::npos) << record << "\n" << joined;
}

TEST_F(RtfWriterTest, LinkResultsKeepTheirFormats) {
    // A link that opens its paragraph, and one inside it, each with the
    // formats of its result; the written file reads back with them.
    RtfDocPtr source;
    ASSERT_EQ(LoadRtf(std::string(kHead) +
                          "{\\field{\\*\\fldinst HYPERLINK \"http://example.com/\"}{\\fldrslt\\cf3\\ul first}} text\\par "
                          "in {\\field{\\*\\fldinst HYPERLINK \"http://example.com/b\"}{\\fldrslt {\\b\\cf2 second}}} end}",
                      &source),
              1);
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    // The same checks run on the source and on the copy. A failure under "as read" lies in the
    // reading of the fixture, one under "read back" alone in the writing.
    for (Document* doc : {source.get(), back.get()}) {
        SCOPED_TRACE(doc == source.get() ? "as read" : "read back");
        const std::vector<Paragraph*> paras = StoryParagraphs(&doc->body);
        ASSERT_EQ(paras.size(), 2u) << Narrow(Joined(StoryTexts(&doc->body)));
        // Index 0 is the first letter of the link. In "first text" index 7 lies inside "text",
        // behind the link, so it shows whether underline and link really end. In the second
        // paragraph, "in second end", index 3 is the first letter of the link.
        const CharFormat first = FormatAtChar(doc, paras[0], 0), after = FormatAtChar(doc, paras[0], 7);
        EXPECT_EQ(first.attrFlags & 0x70, 0x10) << "underlined";
        // Rgb looks up the colours selected last, so each document must be selected before its
        // formats are read.
        SelectDocumentColours(&doc->colours);
        EXPECT_EQ(Rgb(first.textColour), RGB(0, 0, 255));
        EXPECT_EQ(LinkOf(doc, first.hyperlink), L"http://example.com/#");
        EXPECT_EQ(after.attrFlags & 0x70, 0) << "the text after the link";
        EXPECT_EQ(after.hyperlink, 0);
        const CharFormat second = FormatAtChar(doc, paras[1], 3);
        EXPECT_GT(second.attrFlags & 0xF, 6) << "bold";
        EXPECT_EQ(Rgb(second.textColour), RGB(255, 0, 0));
        EXPECT_EQ(LinkOf(doc, second.hyperlink), L"http://example.com/b#");
    }
}

TEST_F(RtfWriterTest, TextAfterACharacterStyleStartsPlain) {
    // A character style cannot be ended by a word of its own: the run
    // after a styled one starts from the plain format, or other readers go
    // on showing the style. The Word file's note marks have a style.
    const std::wstring path = CorpusPath(L"doc\\tika_testWORD_various.doc");
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "the corpus is absent";
    RtfDocPtr source;
    // The Word reader's result has to be other than 0; the tests that load RTF ask for exactly 1.
    ASSERT_NE(Load(path, 0, &source), 0);
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    // Line breaks are taken out first, because the writer may break a line anywhere in the text
    // looked for, and the search would then miss it.
    std::string joined;
    for (char c : bytes)
        if (c != '\r' && c != '\n') joined += c;
    for (const char* text : {"This is a footnote.", "Bold"}) {
        SCOPED_TRACE(text);
        const size_t at = joined.find(text);
        ASSERT_NE(at, std::string::npos);
        // Finds the last character style before the text and then the first \plain behind that
        // style. The order must be style, \plain, text. If there is no \plain at all, find returns
        // npos, which is not less than at, so the check fails as it should.
        const size_t style = joined.rfind("\\cs", at);
        ASSERT_NE(style, std::string::npos) << "a styled run before it";
        const size_t plain = joined.find("\\plain", style);
        EXPECT_LT(plain, at) << joined.substr(style, at - style);
    }
}

// The picture frame of the text's only drawing, or null.
PictureFrameObject* OnlyPictureFrame(Document* doc) {
    PictureFrameObject* found = nullptr;
    for (Paragraph* p : StoryParagraphs(&doc->body))
        for (int i = 0; i < p->length && p->text[i]; i += EscapeUnitsAt(p->text, i))
            if (p->text[i] == kEscObject) {
                // With several drawings the last one decides, and the result is null if that one
                // holds no picture frame. The tests that call this have one drawing each, so they
                // need not search for it.
                InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + i + 2));
                if (o && o->type == kObjectDrawing)
                    found = AsPictureFrame(static_cast<DrawingInlineObject*>(o)->drawObject);
            }
    return found;
}

TEST_F(RtfWriterTest, PicturesInTheTextAreWrittenAsPicturesOrTheirLinks) {
    // A linked picture goes out as the field that includes it and comes
    // back linked; a kept one goes out as its picture, a bitmap as PNG.
    Write(L"pic.bmp", BmpFileBytes(96, 48));
    RtfDocPtr source;
    // The field names the picture without a folder; it was written beside the RTF file, in the
    // same scratch folder, and is found there.
    ASSERT_EQ(LoadRtf(std::string(kHead) + "a{\\field{\\*\\fldinst INCLUDEPICTURE pic.bmp}{\\fldrslt }}b}", &source), 1);
    PictureFrameObject* frame = OnlyPictureFrame(source.get());
    ASSERT_TRUE(frame && frame->picture);
    // 0 marks a picture that is linked and not stored in the document. This flag decides which of
    // the two forms the writer uses, and the test turns it over below.
    ASSERT_EQ(frame->kept, 0);
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    // The file holds two backslashes before the d: the field's switch is \d, and RTF writes a
    // backslash in text as two. The name is put in quotes although the fixture had none.
    EXPECT_NE(bytes.find("INCLUDEPICTURE \"pic.bmp\" \\\\d"), std::string::npos) << bytes.substr(bytes.find("\\sectd"));
    PictureFrameObject* linked = OnlyPictureFrame(back.get());
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->kept, 0);
    EXPECT_STREQ(linked->sourceName.GetText(), L"pic.bmp");
    ASSERT_TRUE(linked->picture);
    EXPECT_EQ(linked->picture->width, 96);
    // The literal is split in two because a hexadecimal escape takes every hex digit that follows.
    // Written as one, the b would become part of the character's number.
    EXPECT_EQ(Joined(StoryTexts(&back->body)), L"a\xFFFC" L"b");

    // The same frame is now marked as stored, so the second export must carry the picture itself
    // and must not mention the field any more.
    frame->kept = 1;
    RoundTripOf(source.get(), &bytes);
    KeepWrittenFile(L"inline_picture", bytes);
    const size_t pict = bytes.find("{\\pict");
    ASSERT_NE(pict, std::string::npos) << bytes.substr(bytes.find("\\sectd"));
    EXPECT_EQ(bytes.find("INCLUDEPICTURE"), std::string::npos);
    const size_t png = bytes.find("\\pngblip{\\*\\blipuid ", pict);
    ASSERT_NE(png, std::string::npos);
    // The data begin behind the group of the picture's identifier, which ends with a brace and a
    // line break; the 3 steps over these three bytes. The first four bytes of a PNG file, written
    // as hex, are 89504e47.
    const size_t data = bytes.find("}\r\n", png) + 3;
    EXPECT_EQ(bytes.substr(data, 8), "89504e47") << "PNG data follows";
    EXPECT_NE(bytes.find("\\picw96\\pich48", pict), std::string::npos);

    // Read back, the kept picture is the written PNG in a frame of the same size.
    frame->SetBounds({0, 0, 600, 300});
    // The frame was just given a size of 600 by 300, which does not follow from the bitmap's 96 by
    // 48 pixels. Both must come back, the pixels from the picture and the size from the frame.
    RtfDocPtr kept = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(kept);
    EXPECT_EQ(Joined(StoryTexts(&kept->body)), L"a\xFFFC" L"b");
    PictureFrameObject* read = OnlyPictureFrame(kept.get());
    ASSERT_TRUE(read && read->picture);
    EXPECT_EQ(read->kept, 1);
    EXPECT_EQ(read->picture->kind, kKindPng);
    EXPECT_EQ(read->picture->width, 96);
    EXPECT_EQ(read->picture->height, 48);
    EXPECT_EQ(read->bounds.right - read->bounds.left, 600);
    EXPECT_EQ(read->bounds.bottom - read->bounds.top, 300);
    // The picture's bytes in memory are turned into hex and compared with the digits in the file,
    // read up to the closing brace without spaces and line breaks. This shows that the reader
    // keeps the PNG as it is and does not encode it anew.
    const std::string hex = HexOf(read->picture->bytes, size_t(read->picture->byteCount));
    std::string written;
    const size_t start = bytes.find("}\r\n", bytes.find("\\pngblip")) + 3;
    for (size_t i = start; i < bytes.size() && bytes[i] != '}'; ++i)
        if (bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != ' ') written += bytes[i];
    EXPECT_EQ(hex, written) << "the picture's bytes are the written ones";
}

TEST_F(RtfWriterTest, ACopyOfParagraphsHoldingAPictureIsWritten) {
    // The clipboard writes a scratch document made of copied paragraphs:
    // their drawing objects are clones on the copy's own drawing page.
    Write(L"pic.bmp", BmpFileBytes(24, 12));
    RtfDocPtr source;
    ASSERT_EQ(LoadRtf(std::string(kHead) + "a{\\field{\\*\\fldinst INCLUDEPICTURE pic.bmp}{\\fldrslt }}b\\par c}", &source), 1);
    PictureFrameObject* frame = OnlyPictureFrame(source.get());
    ASSERT_TRUE(frame && frame->picture);
    // Set before the copying, so that the clone is a stored picture too and the written file does
    // not depend on the bitmap beside the source.
    frame->kept = 1;
    RtfDocPtr copy = NewTestDocument();
    ASSERT_TRUE(copy);
    Paragraph* last = nullptr;
    // Copies the paragraphs into the scratch document as a chain that does not yet belong to a
    // story; last receives its final paragraph. SpliceNodeChain then puts the chain into the body,
    // after which the story owns it.
    Paragraph* chain = CopyParagraphRange(copy.get(), source.get(), source->body.first, nullptr, &last, kCopyClearOutlineMark);
    ASSERT_TRUE(chain && last);
    SpliceNodeChain(&copy->body, nullptr, chain);
    int offset = 0;
    // Joins the last copied paragraph with the one that follows it in the scratch document, so
    // that the copy does not end in a paragraph the source never had.
    ASSERT_TRUE(MergeWithNextParagraph(copy.get(), &copy->body, last, 0, &offset));
    std::string bytes;
    RtfDocPtr back = RoundTripOf(copy.get(), &bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(Joined(StoryTexts(&back->body)), Joined(StoryTexts(&copy->body)));
    // The first paragraph still has its picture between the two letters. The check against the
    // copy alone would also pass if the copying had lost it.
    EXPECT_EQ(StoryTexts(&back->body)[0], L"a\xFFFC" L"b");
    PictureFrameObject* read = OnlyPictureFrame(back.get());
    ASSERT_TRUE(read && read->picture);
    EXPECT_EQ(read->picture->width, 24);
}

TEST_F(RtfWriterTest, LinkToAPathDoublesItsBackslashes) {
    // Field instructions take a backslash as the start of a switch, so a
    // path's backslashes are doubled, and RTF doubles each once more.
    RtfDocPtr source;
    // The bytes hold two backslashes at each place, which RTF reads as one, so the instruction
    // names C:\docs\a.doc with single ones.
    ASSERT_EQ(LoadRtf(std::string(kHead) + "{\\field{\\*\\fldinst HYPERLINK \"C:\\\\docs\\\\a.doc\"}{\\fldrslt file}}}", &source), 1);
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    // One backslash in the link becomes two in the field instruction and four in the file. The C++
    // literal doubles each again, which makes eight here.
    EXPECT_NE(bytes.find("HYPERLINK \"C:\\\\\\\\docs\\\\\\\\a.doc\""), std::string::npos) << bytes.substr(bytes.find("deflang"));
    // The link itself holds the path as it is, before and after.
    for (Document* doc : {source.get(), back.get()})
        EXPECT_EQ(LinkOf(doc, FormatAtChar(doc, StoryParagraphs(&doc->body)[0], 0).hyperlink), L"C:\\docs\\a.doc#");
}

TEST_F(RtfWriterTest, OutputIsSevenBitWithShortLines) {
    RtfDocPtr source;
    std::string body = "\\f0 caf\\'e9 \\u8364? \\u26085? ";
    // Two hundred pairs of short groups make a text far longer than a line, so the writer has to
    // break it many times.
    for (int i = 0; i < 200; ++i) body += "{\\b word} {\\i another} ";
    ASSERT_EQ(LoadRtf(std::string(kHead) + body + "}", &source), 1);
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_FALSE(bytes.empty());
    size_t lineStart = 0, longest = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The cast matters: where char is signed, a byte such as 0xE9 would be negative and pass
        // as less than 0x80.
        ASSERT_LT(uint8_t(bytes[i]), 0x80) << "byte " << i;
        if (bytes[i] == '\n') {
            EXPECT_EQ(bytes[i - 1], '\r');
            // The length is measured from the start of the line to its line feed and so includes
            // the carriage return.
            longest = std::max(longest, i - lineStart);
            lineStart = i + 1;
        }
    }
    EXPECT_LT(longest, 240u);
    // 8-bit characters as escapes of their value, others as \u with the
    // fallback of the code page right behind it.
    EXPECT_NE(bytes.find("caf\\'e9 "), std::string::npos);
    // The euro sign is character 8364 in Unicode and byte 0x80 in code page 1252. The fallback
    // follows the number directly, because a space would end the control word and an escape does
    // so by itself.
    EXPECT_NE(bytes.find("\\u8364\\'80"), std::string::npos);
    // rfind with position 0 can match nowhere but at the start, so a result of 0 means that the
    // file begins with this text.
    EXPECT_EQ(bytes.rfind("{\\rtf1\\ansi\\deff0\\ansicpg", 0), 0u);
    EXPECT_EQ(bytes.back(), '}');
}

TEST_F(RtfWriterTest, TwoByteFallbacksGetACountGroup) {
    // Japanese text in a Shift-JIS language takes two fallback bytes; the
    // count word comes once, in a group of its own, and is closed again
    // before a character with a one-byte fallback.
    RtfDocPtr source;
    // \lang1041 is Japanese, so the two characters get their fallbacks from Shift-JIS, and
    // \lang1033 returns to English for the euro sign.
    ASSERT_EQ(LoadRtf(std::string(kHead) + "\\lang1041 \\u26085?\\u26412?\\lang1033 \\u8364?}", &source), 1);
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    std::string joined;
    for (char c : bytes)
        if (c != '\r' && c != '\n') joined += c;
    const size_t uc = joined.find("{\\uc2\\u26085\\'93\\'fa\\u26412\\'96\\'7b}\\rtlch");
    EXPECT_NE(uc, std::string::npos) << joined;
    EXPECT_EQ(Joined(StoryTexts(&back->body)), L"\x65E5\x672C\x20AC");
}

TEST_F(RtfWriterTest, FailuresLeaveNoFile) {
    RtfDocPtr source;
    ASSERT_EQ(LoadRtf(std::string(kHead) + "text}", &source), 1);
    // A folder that does not exist: the file cannot be made.
    const std::wstring missing = scratch.File(L"no such folder\\out.rtf");
    // The list also holds what earlier loads and exports reported, so it is emptied before each
    // export whose message is checked.
    Messages().clear();
    EXPECT_EQ(ExportRtf(source.get(), missing.c_str(), 0), 0);
    EXPECT_EQ(Messages(), std::vector<uint32_t>{16017});
    EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);
    // A target that cannot be replaced (a folder of that name): the written
    // file is removed and the target stays as it was.
    const std::wstring folder = scratch.File(L"taken.rtf");
    // A folder with the target's name lets the writing succeed and the last step fail. The text
    // goes first into a file of the same name with "~" behind it, which then takes the target's
    // place; as it cannot replace a folder, it must be deleted again.
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    Messages().clear();
    EXPECT_EQ(ExportRtf(source.get(), folder.c_str(), 0), 0);
    EXPECT_EQ(Messages(), std::vector<uint32_t>{16019});
    EXPECT_EQ(GetFileAttributesW((folder + L"~").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // A file in the way is replaced by a complete one.
    const std::wstring existing = Write(L"existing.rtf", "old contents");
    // The same way through the side file now ends well: the old contents are gone and the file
    // starts with the RTF head.
    EXPECT_EQ(ExportRtf(source.get(), existing.c_str(), 0), 1);
    EXPECT_EQ(ReadFile(existing).rfind("{\\rtf1", 0), 0u);
}

TEST_F(RtfWriterTest, PocketWordFormReadsBack) {
    RtfDocPtr source;
    ASSERT_EQ(LoadRtf(std::string(kHead) + "{\\b Pocket} text}", &source), 1);
    const std::wstring path = scratch.File(L"pocket.pwd");
    ASSERT_EQ(ExportPocketWord(source.get(), path.c_str()), 1);
    EXPECT_EQ(ReadFile(path).rfind("{\\pwd1", 0), 0u);
    RtfDocPtr back;
    // Type 0 is the code these tests use for RTF, Word and this form alike, so nothing tells the
    // dispatch that the file is of another kind.
    ASSERT_EQ(Load(path, 0, &back), 1);
    EXPECT_TRUE(Compare(source.get(), back.get()).Equal());
}

// A document whose last paragraph is empty (copied lines with their marks):
// a file gives that paragraph its mark, so that it reads back; RTF for
// pasting ends after the last copied line's mark, as the other program
// inserts it.
TEST_F(RtfWriterTest, AnEmptyLastParagraphHasAMarkInAFileButNotWhenPasted) {
    RtfDocPtr source;
    // The last \par ends the empty third paragraph and opens no fourth one, as the check of the
    // three texts confirms.
    ASSERT_EQ(LoadRtf(std::string(kHead) + "Alpha\\par Omega\\par\\par}", &source), 1);
    ASSERT_EQ(StoryTexts(&source->body), (std::vector<std::wstring>{L"Alpha", L"Omega", L""}));
    // The paragraph words after the last line's text.
    auto marksAfterOmega = [&](int32_t mode) {
        const std::wstring path = scratch.File(L"marks.rtf");
        EXPECT_EQ(ExportRtf(source.get(), path.c_str(), mode), 1);
        const std::string bytes = ReadFile(path);
        int marks = 0;
        // Starts at the last "Omega" and counts \par where no letter follows, since \pard and
        // other words begin with the same four characters. The position at + 4 is the character
        // right behind them. The cast keeps isalpha from getting a negative value.
        for (size_t at = bytes.find("\\par", bytes.rfind("Omega")); at != std::string::npos; at = bytes.find("\\par", at + 1))
            if (!std::isalpha(uint8_t(bytes[at + 4]))) ++marks;
        return marks;
    };
    // In a file the mark of "Omega" and that of the empty paragraph make two. When pasted, the
    // text ends after the first of them, or an empty line would be inserted too many.
    EXPECT_EQ(marksAfterOmega(kRtfFile), 2);
    EXPECT_EQ(marksAfterOmega(kRtfForPasting), 1);
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(StoryTexts(&back->body), StoryTexts(&source->body));
}

// Documents of the native reader and the corpus: the round-trip table.
class RtfWriterCorpus : public RtfWriterTest {};

TEST_F(RtfWriterCorpus, RoundTripTable) {
    // `known` names the aspects that differ for a reason outside the
    // writer (see the reason); every other aspect must come back equal.
    struct Source {
        // Names in the corpus are short and resolved through CorpusPath; the sample and the
        // indented table bring their full path and are there without the corpus.
        const wchar_t* path;  // corpus name, or a full path
        bool corpus;
        const char* known;
    };
    // The Word reader gives a template's heading styles and the document's
    // own the same names, and an RTF stylesheet keeps one style of a name.
    const char* kSameNamedStyles = "style";
    const std::wstring sample = BuildOutputPath(L"..\\sample.qld");
    // A Word table indented an inch from the margin (written by another program).
    const std::wstring indented = WindowsPathOf(QLV_TEST_DATA) + L"\\readers\\indented-table.doc";
    const Source sources[] = {
        {sample.c_str(), false, ""},
        {L"rtf\\lo_hello.rtf", true, ""},
        {L"rtf\\tika_testRTF.rtf", true, ""},
        {L"rtf\\tika_testRTFWindowsCodepage1250.rtf", true, ""},
        {L"rtf\\tika_testRTFWordPadCzechCharacters.rtf", true, ""},
        {L"rtf\\unrtf_cp1251-russian-alphabet.rtf", true, ""},
        {L"rtf\\tika_testRTFJapanese.rtf", true, "chars"},  // East Asian runs: bold by the associated words
        {L"rtf\\tika_testRTFListMicrosoftWord.rtf", true, ""},
        {L"rtf\\pandoc_list_complex.rtf", true, ""},
        {L"rtf\\pandoc_table_nested.rtf", true, ""},
        {L"rtf\\tika_testRTFVarious.rtf", true, ""},
        {L"doc\\poi_simple.doc", true, ""},
        {L"doc\\poi_simple-table.doc", true, ""},
        {indented.c_str(), false, ""},
        {L"doc\\poi_table-merges.doc", true, ""},
        {L"doc\\poi_innertable.doc", true, ""},
        {L"doc\\poi_Lists.doc", true, kSameNamedStyles},
        {L"doc\\lo_tdf121110_absJustify.doc", true, ""},
        {L"doc\\tika_testWORD_various.doc", true, ""},
        {L"doc\\poi_Bug33519.doc", true, kSameNamedStyles},
        {L"doc95\\poi_Word6.doc", true, ""},
        {L"doc95\\poi_Word95.doc", true, ""},
    };
    std::printf("%-44s %6s %6s  %-5s %-5s %-5s %-5s %-5s %-5s %-5s\n", "document", "paras", "tables", "text", "paras",
                "chars", "pfmt", "style", "lists", "table");
    int compared = 0;
    for (const Source& s : sources) {
        const std::wstring path = s.corpus ? CorpusPath(s.path) : s.path;
        // A missing file is shown in the printed table and does not fail the test, as the corpus
        // need not be present. compared counts the files that were read, so that a run which
        // skipped them all can be noticed at the end.
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            std::printf("%-44s skipped: %s\n", Narrow(s.path).substr(0, 44).c_str(),
                        s.corpus ? "the corpus is absent" : "not built");
            continue;
        }
        SCOPED_TRACE(Narrow(s.path));
        RtfDocPtr source;
        ASSERT_NE(Load(path, 0, &source), 0);
        std::string bytes;
        RtfDocPtr back = RoundTripOf(source.get(), &bytes);
        // Kept before the comparison, so that the file can be looked at in another program when
        // the documents turn out to differ.
        KeepWrittenFile(s.path, bytes);
        ASSERT_TRUE(back);
        const RoundTrip r = Compare(source.get(), back.get());
        auto mark = [](const std::string& d) { return d.empty() ? "same" : "DIFF"; };
        std::printf("%-44s %6d %6d  %-5s %-5s %-5s %-5s %-5s %-5s %-5s\n", Narrow(s.path).substr(0, 44).c_str(),
                    r.paragraphCount, r.tableCount, mark(r.text), mark(r.paragraphs), mark(r.charFormats),
                    mark(r.paraFormats), mark(r.styles), mark(r.lists), mark(r.tables));
        // Differences are printed for the known ones too. An aspect named in known thus stays
        // visible in the output although it does not fail the test.
        if (!r.Equal()) std::printf("    %s", Report(r).c_str());
        const std::string known = s.known;
        auto expectSame = [&](const char* aspect, const std::string& d) {
            // The aspect is searched as a part of the known text, so that text could name several.
            // A known aspect is left unchecked; the test does not ask that it still differs.
            if (known.find(aspect) == std::string::npos) {
                EXPECT_EQ(d, "") << aspect;
            }
        };
        expectSame("text", r.text);
        expectSame("paras", r.paragraphs);
        expectSame("chars", r.charFormats);
        expectSame("pfmt", r.paraFormats);
        expectSame("style", r.styles);
        expectSame("lists", r.lists);
        expectSame("table", r.tables);
        expectSame("notes", r.notes);
        expectSame("sections", r.sections);
        expectSame("links", r.links);
        expectSame("comments", r.comments);
        expectSame("bookmarks", r.bookmarks);
        ++compared;
    }
    // Without this a run in which every file was missing would pass without having tested
    // anything.
    EXPECT_GT(compared, 0);
}

}  // namespace

namespace {

TEST_F(RtfWriterTest, ListLabelsKeepTheirAlignment) {
    // Right-aligned and centred labels come back as written; others read as left.
    const std::string level = "{\\listlevel\\levelnfc0\\leveljc%d\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}";
    auto list = [&](int id, int jc) {
        char buffer[256];
        // The level's text goes into the fixed buffer, and snprintf cuts it there instead of
        // writing past the end. The pattern is well under 256 characters.
        std::snprintf(buffer, sizeof buffer, level.c_str(), jc);
        return "{\\list\\listsimple1" + std::string(buffer) + "\\listid" + std::to_string(id) + "}";
    };
    RtfDocPtr source;
    // List 1 is aligned right, list 2 centred, and list 3 has 7, which is none of the defined
    // values and is read as left. Each paragraph uses one list, so the three results come in this
    // order.
    ASSERT_EQ(LoadRtf(std::string(kHead) + "{\\*\\listtable" + list(1, 2) + list(2, 1) + list(3, 7) +
                          "}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
                          "{\\listoverride\\listid2\\listoverridecount0\\ls2}{\\listoverride\\listid3\\listoverridecount0\\ls3}}"
                          "\\pard\\ls1 right\\par\\pard\\ls2 centre\\par\\pard\\ls3 other}",
                      &source),
              1);
    // Follows the chain from the paragraph to its format, the list style, the definition of the
    // first level and its alignment. Each index is checked, and a break in the chain gives -1,
    // which equals none of the expected values, so a paragraph that lost its list is noticed.
    auto alignments = [](Document* d) {
        std::vector<int> out;
        for (const Paragraph* p : StoryParagraphs(&d->body)) {
            const ParaFormat& pf = d->paraFormats.items[p->paraFormat];
            const ListStyle* style = pf.listStyle > 0 && pf.listStyle < d->listStyles.count ? d->listStyles.items[pf.listStyle] : nullptr;
            const int def = style ? style->levels[0].definition : 0;
            out.push_back(def > 0 && def < d->numberingDefs.count ? d->numberingDefs.items[def].labelAlignment : -1);
        }
        return out;
    };
    const std::vector<int> expected = {kLabelAlignRight, kLabelAlignCentre, kLabelAlignLeft};
    // Checked before the writing, so that a wrong reading of the fixture is not blamed on the
    // writer.
    EXPECT_EQ(alignments(source.get()), expected);
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    EXPECT_NE(bytes.find("\\leveljc2"), std::string::npos);
    EXPECT_NE(bytes.find("\\leveljc1"), std::string::npos);
    EXPECT_EQ(alignments(back.get()), expected);
}

}  // namespace

namespace {

// What a floating object shows, compared after a round trip.
struct DrawnObject {
    // Type and paragraph say what the object is and where it is anchored; position and size come
    // from its host item, the colours and the line from the shape itself. Values that do not apply
    // to an object stay 0.
    int type;
    int paragraph;
    int x, y, width, height;
    bool filled, lined;
    COLORREF fill, line;
    int lineWidth, endArrow, members;
    std::wstring text;
    // The fill's colour counts only when the object is filled, and the line's colour and width
    // only when it has a line. A colour left over in a part that does not show may change on the
    // way without being a difference.
    bool operator==(const DrawnObject& o) const {
        return type == o.type && paragraph == o.paragraph && x == o.x && y == o.y && width == o.width &&
               height == o.height && filled == o.filled && lined == o.lined && (!filled || fill == o.fill) &&
               (!lined || (line == o.line && lineWidth == o.lineWidth)) && endArrow == o.endArrow &&
               members == o.members && text == o.text;
    }
};

std::ostream& operator<<(std::ostream& out, const DrawnObject& d) {
    char buffer[256];
    // Shows the values as one line in a failed check. The colours are printed as COLORREF numbers,
    // in which red is the lowest byte, so pure red appears as 0000ff.
    std::snprintf(buffer, sizeof buffer, "type %d para %d at %d,%d size %dx%d fill %d/%06lx line %d/%06lx/%d arrow %d members %d text ",
                  d.type, d.paragraph, d.x, d.y, d.width, d.height, d.filled, (unsigned long)d.fill, d.lined,
                  (unsigned long)d.line, d.lineWidth, d.endArrow, d.members);
    out << buffer;
    for (wchar_t c : d.text) out << char(c < 128 ? c : '?');
    return out;
}

std::vector<DrawnObject> DrawnObjects(Document* d) {
    std::vector<DrawnObject> out;
    // Goes through the objects in the order of the drawing layer, which is also how the two
    // documents are paired. A document without a layer gives an empty list.
    for (int i = 0; d->objectLayer && i < d->objectLayer->count; ++i) {
        DrawObject* o = d->objectLayer->objects[i];
        // The braces set every member to 0, false or empty. An object without a host, or one that
        // is no shape, therefore compares by defined values.
        DrawnObject e{};
        e.type = o->GetTypeCode();
        const InlineObject* host = o->hostItem;
        if (host) {
            e.paragraph = host->placementParagraph;
            // The third entry of each placement holds the distance; the first two, which say what
            // it is measured from, are not part of this comparison.
            e.x = host->horizontalSpec[2], e.y = host->verticalSpec[2];
            e.width = host->width, e.height = host->height;
            if (host->type == kObjectFrame) e.text = Joined(StoryTexts(static_cast<const FrameObject*>(host)->story));
        }
        if (Shape* shape = AsShape(o)) {
            e.filled = shape->fill.present, e.fill = shape->fill.color;
            e.lined = shape->line.present, e.line = shape->line.color, e.lineWidth = shape->line.width;
            e.endArrow = shape->line.endArrow;
        }
        // Counts the direct members of a group. What lies inside the members is not looked at
        // here.
        if (GroupObject* group = AsGroupObject(o)) e.members = group->MemberCount();
        out.push_back(e);
    }
    return out;
}

TEST_F(RtfWriterTest, FloatingObjectsComeBackWhereTheyWereAnchored) {
    RtfDocPtr source;
    // Four objects in two paragraphs: a filled rectangle and a line with an arrow in "second", a
    // text box and a group of an ellipse and a rectangle in "third". They use the older drawing
    // words and the newer shape group side by side, and both ways must end in comparable objects.
    ASSERT_EQ(LoadRtf(std::string(kHead) + "first\\par second"
                          "{\\*\\do\\dobxmargin\\dobypara\\dodhgt1\\dprect\\dpx1440\\dpy720\\dpxsize2880\\dpysize1440"
                          "\\dpfillfgcr255\\dpfillpat1\\dplinecob255\\dplinew30}"
                          "{\\*\\do\\dobxpage\\dobypage\\dodhgt2\\dpline\\dpptx0\\dppty0\\dpptx1440\\dppty720\\dpx0\\dpy0"
                          "\\dpxsize1440\\dpysize720\\dplinew15\\dpaendsol\\dpaendw2\\dpaendl2}"
                          "\\par third"
                          "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2880\\shpbottom1440\\shpz3{\\sp{\\sn shapeType}{\\sv 202}}"
                          "{\\shptxt boxed text\\par more}}}"
                          "{\\*\\do\\dodhgt4\\dpgroup\\dpcount3\\dpxsize2000\\dpysize1000\\dpellipse\\dpxsize1000\\dpysize1000"
                          "\\dpfillfgcb255\\dpfillpat1\\dprect\\dpx1000\\dpxsize1000\\dpysize1000\\dpendgroup}"
                          "\\par last}",
                      &source),
              1);
    const std::vector<DrawnObject> before = DrawnObjects(source.get());
    ASSERT_EQ(before.size(), 4u);
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    KeepWrittenFile(L"floating_objects", bytes);
    EXPECT_EQ(Joined(StoryTexts(&back->body)), Joined(StoryTexts(&source->body)));
    const std::vector<DrawnObject> after = DrawnObjects(back.get());
    ASSERT_EQ(after.size(), before.size()) << bytes.substr(bytes.find("\\sectd"));
    // The loop compares by index, which the check of equal counts above makes valid. What was read
    // is then checked against the fixture by itself, as two documents that both lost the fill
    // would also be equal.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], after[i]) << "object " << i;
    // The rectangle's red fill and blue line, the line's arrow, the box's text.
    EXPECT_EQ(before[0].fill, RGB(255, 0, 0));
    EXPECT_EQ(before[1].endArrow, int(kArrowTriangle));
    EXPECT_EQ(before[2].text, L"boxed text|more");
    EXPECT_EQ(before[3].members, 2);
}


TEST_F(RtfWriterTest, DropCapsComeBackWithTheirKindDistanceAndLetter) {
    // The letter is written in a paragraph of its own before the text, in
    // the drop cap's format, and left out of the text.
    for (const char* kind : {"\\dropcapt1", "\\dropcapt2"}) {
        SCOPED_TRACE(kind);
        RtfDocPtr source;
        // The letter T stands in a framed paragraph before "his is the text.", the way RTF stores
        // a drop cap. The reader has to put it back in front, which gives "This is the text." as
        // one paragraph.
        ASSERT_EQ(LoadRtf(std::string(kHead) + "{\\pard\\dropcapli3" + kind +
                              "\\pvpara\\dxfrtext144\\fs96 T\\par}\\pard\\fs24 his is the text.\\par\\pard Plain.\\par}",
                          &source),
                  1);
        std::string bytes;
        RtfDocPtr back = RoundTripOf(source.get(), &bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(Joined(StoryTexts(&back->body)), L"This is the text.|Plain.") << bytes;
        // Finds the drop cap of the first paragraph and returns its record, or null if it has
        // none. The size of the letter comes back through *size, which keeps its value in the null
        // case.
        auto cap = [](Document* d, int* size) -> const FormatRecord* {
            Paragraph* p = d->body.first;
            const ParaFormat* pf = GetParagraphFormat(d, p);
            if (pf->formatRecord <= 0 || pf->formatRecord >= d->formatRecords.count) return nullptr;
            const FormatRecord* r = &d->formatRecords.items[pf->formatRecord];
            // The record does not hold the letter's full format. The mark's format is the base,
            // and the record's attribute set, if it has one, is laid over it; the size is read
            // after that.
            CharFormat letter = d->charFormats.items[pf->markFormat];
            if (r->attributeSet >= 0 && r->attributeSet < d->attributeSets.count)
                ApplyAttributeSetToCharFormat(&letter, &d->attributeSets.items[r->attributeSet]);
            *size = letter.westernSize;
            return r;
        };
        int sourceSize = 0, backSize = 0;
        const FormatRecord* was = cap(source.get(), &sourceSize);
        const FormatRecord* is = cap(back.get(), &backSize);
        ASSERT_TRUE(was);
        ASSERT_TRUE(is) << bytes;
        EXPECT_EQ(was->flags & kFormatRecordKind, is->flags & kFormatRecordKind);
        EXPECT_EQ(was->values[2], is->values[2]);
        EXPECT_EQ(sourceSize, backSize);
        // The paragraph behind must have no record, or the drop cap would have spread to the rest
        // of the text.
        EXPECT_LE(GetParagraphFormat(back.get(), back->body.first->next)->formatRecord, 0);
    }
}

TEST_F(RtfWriterTest, IndexWordsAreMarkedWhereTheyStandAsWholeWords) {
    // Marked: the word alone and before a full stop, after a bold
    // instruction too; not inside a longer word, after a letter or in other
    // capitals.
    RtfDocPtr source;
    // "Alpha" as a whole word occurs twice, at the start and in bold before the full stop.
    // "Alphabet", "xAlpha" and "alpha" must not count. "Beta" counts once, because "beta" has
    // other capitals.
    ASSERT_EQ(LoadRtf(std::string(kHead) + "Alpha beta Alphabet xAlpha alpha {\\b Alpha}. Beta\\par}", &source), 1);
    // The words are added to the document's string list, from which the writer marks the text. A
    // negative index would mean that the word was not taken.
    for (const wchar_t* word : {L"Alpha", L"Beta"}) ASSERT_GE(FindOrAddDocumentString(source.get(), word), 0);
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    // Spaces and line breaks are removed altogether, so that the entries can be counted however
    // the writer delimits and breaks them. The patterns below are written without spaces for the
    // same reason.
    std::string compact;
    for (char c : bytes)
        if (c != ' ' && c != '\r' && c != '\n') compact += c;
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = compact.find(what); at != std::string::npos; at = compact.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(2u, count("{\\v{\\xe{Alpha}}}")) << bytes;
    EXPECT_EQ(1u, count("{\\v{\\xe{Beta}}}")) << bytes;
    // The marks are hidden entries, not text.
    EXPECT_EQ(Joined(StoryTexts(&back->body)), Joined(StoryTexts(&source->body)));
}

TEST_F(RtfWriterTest, ObjectsFixedOnAPageComeBackOnThatPage) {
    // A rectangle fixed on the second page: one where that page begins
    // with text, one where the text ends on the first page and the second
    // holds the rectangle alone.
    const std::string shape = "{\\shp{\\*\\shpinst\\shpleft1440\\shptop2880\\shpright4320\\shpbottom4320\\shpbxpage\\shpbypage"
                              "{\\sp{\\sn shapeType}{\\sv 1}}}}";
    const struct {
        const char* text;
        int paragraph;  // the one that begins the second page after the round trip
    } cases[] = {{"first\\par page one\\page second page\\par}", 2}, {"only page\\par}", 1}};
    for (const auto& [text, paragraph] : cases) {
        SCOPED_TRACE(text);
        RtfDocPtr source;
        // The texts in the table bring their own closing brace. The shape stands before the text,
        // so it is first read as an object of the first paragraph.
        ASSERT_EQ(LoadRtf(std::string(kHead) + shape + text, &source), 1);
        Document* d = source.get();
        ASSERT_TRUE(d->objectLayer && d->objectLayer->count == 1);
        InlineObject* host = d->objectLayer->objects[0]->hostItem;
        // The fixture cannot say "fixed on a page", so the host is changed by hand and its layout
        // is marked as due. The layout that follows must put it on page 1, which is the second
        // page, as pages count from 0.
        host->placementFlags |= kHostPageAnchored | kHostAllPending;
        host->placementParagraph = 1;
        RestartLayoutAtPage(d, 0, 1);
        // The number lies far past the last page, so the layout runs to the end of the document.
        // Two areas must result: in the second case the second page exists for the rectangle
        // alone.
        RelayoutToPage(d, 0x7FFF, 1);
        ASSERT_EQ(2, d->body.areaCount);
        ASSERT_EQ(1, host->placementPage);
        // The position as laid out is kept, to be compared with that of the copy after its own
        // layout.
        const int32_t x = host->x, y = host->y;

        std::string bytes;
        RtfDocPtr back = RoundTripOf(d, &bytes);
        ASSERT_TRUE(back);
        EXPECT_NE(std::string::npos, bytes.find("\\shp")) << bytes;
        ASSERT_TRUE(back->objectLayer && back->objectLayer->count == 1) << bytes;
        EXPECT_EQ(Joined(StoryTexts(&back->body)).find(L"page"), Joined(StoryTexts(&d->body)).find(L"page"));
        // At the paragraph that begins the second page; where the text had
        // none, a paragraph of its own that breaks the page before it.
        const InlineObject* placed = back->objectLayer->objects[0]->hostItem;
        EXPECT_EQ(paragraph, placed->placementParagraph);
        std::vector<Paragraph*> paragraphs = StoryParagraphs(&back->body);
        // In the first case the page break inside the second paragraph divides it, so the copy has
        // three and the object goes with the last. In the second case the copy has the text and
        // one added paragraph.
        ASSERT_EQ(size_t(paragraph + 1), paragraphs.size());
        // A second page without a first paragraph holds no text. Where there is text, the copy is
        // laid out the same way and must show the object on the same page at the same place. Where
        // there is none, the added paragraph is checked instead.
        if (d->body.areas[1].firstParagraph) {
            RestartLayoutAtPage(back.get(), 0, 1);
            RelayoutToPage(back.get(), 0x7FFF, 1);
            EXPECT_EQ(2, back->body.areaCount);
            EXPECT_EQ(1, placed->placementPage) << bytes;
            EXPECT_EQ(x, placed->x);
            EXPECT_EQ(y, placed->y);
        } else {
            // The added paragraph must be empty or nearly so, one unit at most, since anything
            // more would be text that the source does not have.
            EXPECT_LE(paragraphs[1]->length, 1);
            EXPECT_TRUE(GetParagraphFormat(back.get(), paragraphs[1])->flags & 0x40);  // the page break before it
        }
    }
}

// The drawings of a document in brief: the body page's objects (type and
// paragraph), each section page's count, the inline drawings' types and
// their pictures' kinds and sizes.
std::string DrawingSummary(Document* d) {
    std::string out;
    // Builds entries such as "f102@1 " for an ellipse anchored in the second paragraph, since
    // paragraphs count from 0. As one string, two summaries can be compared and printed with a
    // single check.
    for (const DrawnObject& o : DrawnObjects(d)) out += "f" + std::to_string(o.type) + "@" + std::to_string(o.paragraph) + " ";
    // Headers and footers of the side every document shows (the left-page
    // ones go only with facing pages).
    for (int i = 0; i < d->sections.count; ++i) {
        int count = 0;
        for (int j = 0; d->sections.items[i].objectLayer && j < d->sections.items[i].objectLayer->count; ++j)
            if (const InlineObject* host = d->sections.items[i].objectLayer->objects[j]->hostItem; host && host->headerKind == 0)
                ++count;
        // Sections without such objects are left out, so a document with spare sections still
        // gives the same summary.
        if (count) out += "s" + std::to_string(i) + ":" + std::to_string(count) + " ";
    }
    for (Paragraph* p : StoryParagraphs(&d->body))
        for (int i = 0; i < p->length && p->text[i]; i += EscapeUnitsAt(p->text, i)) {
            if (p->text[i] != kEscObject) continue;
            const InlineObject* o = ObjectFromHandle(d, HandleAt(p->text + i + 2));
            if (!o || o->type != kObjectDrawing) continue;
            DrawObject* drawing = static_cast<const DrawingInlineObject*>(o)->drawObject;
            if (!drawing) continue;
            out += "i" + std::to_string(drawing->GetTypeCode());
            // A picture adds its size in pixels, as in "/96x48". A drawing that is no picture, or
            // a frame without its picture, shows its type alone.
            if (PictureFrameObject* frame = AsPictureFrame(drawing); frame && frame->picture)
                out += "/" + std::to_string(frame->picture->width) + "x" + std::to_string(frame->picture->height);
            out += " ";
        }
    return out;
}

TEST_F(RtfWriterTest, CorpusDrawingsComeBack) {
    // Pictures, objects and shapes of the corpus's RTF files, written and
    // read back: the same objects in the same places, the pictures at their
    // sizes. The written files stay for the reference renderer.
    // lo_ole-inline.rtf waits for its object's data to be written at its size.
    const wchar_t* const files[] = {L"rtf\\lo_groupshape.rtf", L"rtf\\lo_watermark.rtf",
                                    L"rtf\\pandoc_image.rtf", L"rtf\\tika_testRTFRegularImages.rtf",
                                    L"rtf\\tika_testRTFEmbeddedLink.rtf", L"rtf\\unrtf_emfpict.rtf"};
    int read = 0;
    for (const wchar_t* name : files) {
        const std::wstring path = CorpusPath(name);
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        // Copies each wide character into a char. The names in the list are plain ASCII, so
        // nothing is lost.
        SCOPED_TRACE(std::string(name, name + wcslen(name)));
        RtfDocPtr source;
        ASSERT_EQ(Load(path, 0, &source), 1);
        std::string bytes;
        RtfDocPtr back = RoundTripOf(source.get(), &bytes);
        ASSERT_TRUE(back);
        KeepWrittenFile(name, bytes);
        const std::string before = DrawingSummary(source.get()), after = DrawingSummary(back.get());
        std::printf("%-40ls %s\n", name, before.c_str());
        // The copy stands first and the source second, so a failure prints what came back above
        // what was there.
        EXPECT_EQ(after, before);
        EXPECT_EQ(Joined(StoryTexts(&back->body)), Joined(StoryTexts(&source->body)));
        ++read;
    }
    // Files that are missing were passed over one by one. If none was left, the test says so as
    // skipped and does not count as passed.
    if (!read) GTEST_SKIP() << "the corpus is absent";
}

TEST_F(RtfWriterTest, HeaderAndFooterObjectsComeBackInTheirStory) {
    RtfDocPtr source;
    ASSERT_EQ(LoadRtf(std::string(kHead) +
                          "{\\header head\\par {\\*\\do\\dobxpage\\dobypage\\dpellipse\\dpx720\\dpy360\\dpxsize1440"
                          "\\dpysize720\\dpfillfgcg255\\dpfillpat1}line}"
                          "{\\footer {\\shp{\\*\\shpinst\\shpright1440\\shpbottom720{\\sp{\\sn shapeType}{\\sv 202}}"
                          "{\\shptxt foot box}}}foot}body}",
                      &source),
              1);
    // Describes each object of the first section's layer by type, paragraph, the story it belongs
    // to, its text and its fill. The story matters most: header and footer share one layer, and a
    // flag of the host tells them apart.
    auto sectionObjects = [](Document* d) {
        std::vector<std::wstring> out;
        DrawingPage* page = d->sections.count > 0 ? d->sections.items[0].objectLayer : nullptr;
        for (int i = 0; page && i < page->count; ++i) {
            DrawObject* o = page->objects[i];
            const InlineObject* host = o->hostItem;
            std::wstring e = std::to_wstring(o->GetTypeCode()) + L" para " + std::to_wstring(host ? host->placementParagraph : -9) +
                             ((host && (host->placementFlags & 0x80)) ? L" footer" : L" header");
            const std::wstring text = host && host->type == kObjectFrame ? Joined(StoryTexts(static_cast<const FrameObject*>(host)->story)) : L"";
            if (!text.empty()) e += L" " + text;
            if (Shape* shape = AsShape(o); shape && shape->fill.present) e += L" fill " + std::to_wstring(shape->fill.color);
            out.push_back(e);
        }
        return out;
    };
    const std::vector<std::wstring> before = sectionObjects(source.get());
    ASSERT_EQ(before.size(), 2u);
    // The ellipse follows "head" and its paragraph mark, so it is in paragraph 1 of the header.
    // Its fill has green 255 alone, which as a COLORREF is 0x00FF00 or 65280.
    EXPECT_EQ(before[0], L"102 para 1 header fill 65280");
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(sectionObjects(back.get()), before) << bytes.substr(bytes.find("\\header"), 600);
}


TEST_F(RtfWriterTest, FirstPageHeadersAndFootersComeBack) {
    RtfDocPtr source;
    ASSERT_EQ(LoadRtf(std::string(kHead) + "\\titlepg{\\headerf first head}{\\footerf first foot}{\\header other head}body}",
                      &source),
              1);
    // The content for the first page is kept in text boxes, found by section and kind. "(none)"
    // stands for a missing box or one without a frame, and cannot be confused with an empty
    // header.
    auto firstPage = [](Document* d, uint32_t kind) {
        TextBoxShape* box = FindRtfFirstPageBox(d, 0, kind);
        return box && TextBoxFrame(box) ? Joined(StoryTexts(TextBoxFrame(box)->story)) : std::wstring(L"(none)");
    };
    ASSERT_EQ(firstPage(source.get(), kAnchorFirstPageHeader), L"first head");
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    EXPECT_NE(bytes.find("\\titlepg"), std::string::npos);
    EXPECT_EQ(firstPage(back.get(), kAnchorFirstPageHeader), L"first head");
    EXPECT_EQ(firstPage(back.get(), kAnchorFirstPageFooter), L"first foot");
    // The boxes must not leave any of their text in the body.
    EXPECT_EQ(Joined(StoryTexts(&back->body)), L"body");
}


TEST_F(RtfWriterTest, ObjectsGoOutWithTheirKindSizeAndResultPictures) {
    // An object frame is written as an object: its size in twips, an empty
    // data group (the data here give no object, so the frame holds none)
    // and its picture as the result, once as a shape, once for older readers.
    const std::string dib = BmpFileBytes(8, 4).substr(14);
    const std::string hex = HexOf(reinterpret_cast<const unsigned char*>(dib.data()), dib.size());
    RtfDocPtr source;
    ASSERT_EQ(LoadRtf(std::string(kHead) + "a{\\object\\objlink\\objw900\\objh450{\\*\\objdata 0105000001000000}"
                          "{\\result{\\pict\\dibitmap0 " + hex + "}}}b}",
                      &source),
              1);
    // Lists the host items of the drawings with type code 50 in the text. The size is read from
    // the host, and the drawing it holds gives the picture.
    auto objectFrames = [](Document* d) {
        std::vector<const InlineObject*> out;
        for (Paragraph* p : StoryParagraphs(&d->body))
            for (int i = 0; i < p->length && p->text[i]; i += EscapeUnitsAt(p->text, i))
                if (p->text[i] == kEscObject) {
                    const InlineObject* o = ObjectFromHandle(d, HandleAt(p->text + i + 2));
                    if (o && o->type == kObjectDrawing) {
                        const DrawObject* drawing = static_cast<const DrawingInlineObject*>(o)->drawObject;
                        if (drawing && drawing->GetTypeCode() == 50) out.push_back(o);
                    }
                }
        return out;
    };
    ASSERT_EQ(objectFrames(source.get()).size(), 1u);
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    const size_t object = bytes.find("{\\object");
    ASSERT_NE(object, std::string::npos) << bytes.substr(bytes.find("\\sectd"));
    EXPECT_NE(bytes.find("\\objlink", object), std::string::npos) << "the kind stays without an object site";
    EXPECT_NE(bytes.find("\\objw900\\objh450", object), std::string::npos);
    // A space or line break in front of the closing brace would become part of the data group, so
    // the last digit has to be followed by the brace directly.
    EXPECT_EQ(bytes.find("\n }"), std::string::npos) << "hexadecimal data end at their group's brace";
    const size_t result = bytes.find("{\\result", object);
    ASSERT_NE(result, std::string::npos);
    // The same picture stands twice in the result: in a \shppict group for readers that know it,
    // and in \nonshppict for those that do not.
    EXPECT_NE(bytes.find("{\\*\\shppict", result), std::string::npos);
    EXPECT_NE(bytes.find("{\\nonshppict", result), std::string::npos);
    EXPECT_EQ(Joined(StoryTexts(&back->body)), L"a\xFFFC" L"b");
    std::vector<const InlineObject*> frames = objectFrames(back.get());
    ASSERT_EQ(frames.size(), 1u);
    // 900 twips are five eighths of an inch, at 1200 units to the inch 750; the height of 450
    // becomes 375 in the same way. The picture's 8 pixels have no part in this.
    EXPECT_EQ(frames[0]->width, 750);
    EXPECT_EQ(frames[0]->height, 375);
    PictureFrameObject* shown = AsPictureFrame(static_cast<const DrawingInlineObject*>(frames[0])->drawObject);
    ASSERT_TRUE(shown && shown->picture);
    EXPECT_EQ(shown->picture->width, 8);
}

TEST(RtfWriterObjectData, AnEmbeddedObjectEndsAfterItsPresentation) {
    // Word processors refuse a whole document whose object data go on past
    // the presentation record (files keep a class-id record there); data of
    // any other shape are written whole.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // A string is stored behind its length. The callers give the length of the literal themselves
    // where it must include the closing zero, and an empty string is just four zero bytes.
    auto counted = [&](const std::string& s) { return u32(uint32_t(s.size())) + s; };
    const std::string object = u32(0x501) + u32(2) + counted(std::string("Package\0", 8)) + counted("") + counted("") +
                               u32(3) + "abc";
    const std::string picture = u32(0x501) + u32(5) + counted(std::string("METAFILEPICT\0", 13)) + u32(100) +
                                u32(50) + u32(4) + "wxyz";
    const std::string classId = u32(0x501) + u32(0) + u32(16) + std::string(16, '\x11');
    // The object record has 35 bytes, the picture record 41 and the class id 28. In the first case
    // 76 of 104 bytes are kept. An empty picture record takes 8 bytes, so the second case keeps
    // 43. A linked object and data that break off early are kept at their full length, since no
    // end can be found in them.
    const struct {
        const char* name;
        std::string data;
        size_t kept;
    } cases[] = {
        {"object, picture and a class id", object + picture + classId, object.size() + picture.size()},
        {"object without a picture, then a class id", object + u32(0x501) + u32(0) + classId,
         object.size() + 8},
        {"object and picture alone", object + picture, object.size() + picture.size()},
        {"a linked object", u32(0x501) + u32(1) + picture, 8 + picture.size()},
        {"a picture that runs past the data", object + picture.substr(0, picture.size() - 2),
         object.size() + picture.size() - 2},
        {"an object size past the data", object.substr(0, object.size() - 1), object.size() - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(size_t(Ole1ObjectLength(reinterpret_cast<const uint8_t*>(c.data.data()), int32_t(c.data.size()))),
                  c.kept)
            << c.name;
}

TEST_F(RtfWriterTest, ShapesAreNumberedAndLinkedBoxesKeepTheirChain) {
    // Header objects take the first block of identifiers, the body's the
    // next; a linked chain writes its text once, in its first box, and
    // names the next box by the identifier it is written with.
    auto box = [](int id, int next, const char* text) {
        return "{\\shp{\\*\\shpinst\\shpright1440\\shpbottom720\\shplid" + std::to_string(id) +
               "{\\sp{\\sn shapeType}{\\sv 202}}" +
               (next ? "{\\sp{\\sn hspNext}{\\sv " + std::to_string(next) + "}}" : std::string()) + "{\\shptxt " + text +
               "\\par}}}";
    };
    RtfDocPtr source;
    // Box 7 is in the header; boxes 5 and 6 in the body form a chain. Box 6 has an empty text,
    // because the text that flows on belongs to box 5. The identifiers are chosen so that none
    // equals one the writer gives.
    ASSERT_EQ(LoadRtf(std::string(kHead) + "{\\header " + box(7, 0, "head box") + "head\\par}a" + box(5, 6, "flows on") +
                          box(6, 0, "") + "b}",
                      &source),
              1);
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    KeepWrittenFile(L"linked_boxes", bytes);
    const size_t header = bytes.find("{\\header");
    ASSERT_NE(header, std::string::npos);
    // Blocks are 1024 apart: the header's box gets 1025 and those of the body 2049 and 2050.
    // Comparing the first place of 1025 in the whole file with the first identifier behind the
    // header shows that the header has it.
    EXPECT_EQ(bytes.find("\\shplid1025"), bytes.find("\\shplid", header)) << bytes.substr(header, 400);
    EXPECT_NE(bytes.find("\\shplid2049"), std::string::npos);
    EXPECT_NE(bytes.find("\\shplid2050"), std::string::npos);
    EXPECT_NE(bytes.find("{\\sn hspNext}{\\sv 2050}"), std::string::npos);
    // The chain's number is the first box's place among the body's numbered
    // objects, from 1, in the high word; the box's place in the chain below.
    EXPECT_NE(bytes.find("{\\sn lTxid}{\\sv 65536}", bytes.find("\\shplid2049")), std::string::npos);
    EXPECT_NE(bytes.find("{\\sn lTxid}{\\sv 65537}", bytes.find("\\shplid2050")), std::string::npos);
    // Once in the first box's shape text, once in its result for older readers.
    size_t copies = 0;
    for (size_t at = bytes.find("flows on"); at != std::string::npos; at = bytes.find("flows on", at + 1)) ++copies;
    EXPECT_EQ(copies, 2u) << "the chain's text goes with its first box alone";
    ASSERT_TRUE(back->objectLayer);
    ASSERT_EQ(back->objectLayer->count, 2);
    auto frameOf = [](DrawObject* o) { return o && o->hostItem ? static_cast<FrameObject*>(o->hostItem) : nullptr; };
    FrameObject* first = frameOf(back->objectLayer->objects[0]);
    FrameObject* second = frameOf(back->objectLayer->objects[1]);
    ASSERT_TRUE(first && second);
    // Both frames point to one story, which is what joins them. Two stories with the same text
    // would look alike and no longer flow from one box to the other.
    EXPECT_EQ(first->story, second->story);
    EXPECT_EQ(Joined(StoryTexts(first->story)), L"flows on");
}

TEST_F(RtfWriterTest, DrawingsWithoutAFormOfTheirOwnAreDrawnIntoPictures) {
    // A red ellipse drawn into a bitmap: red at its centre, white in the
    // corner its outline leaves, sized to what it paints.
    RtfDocPtr source;
    ASSERT_EQ(LoadRtf(std::string(kHead) + "a{\\*\\do\\dobxpage\\dobypage\\dpellipse\\dpx1440\\dpy1440\\dpxsize1440"
                          "\\dpysize720\\dpfillfgcr255\\dpfillpat1\\dplinehollow}b}",
                      &source),
              1);
    ASSERT_TRUE(source->objectLayer && source->objectLayer->count == 1);
    DrawObject* made = source->objectLayer->objects[0];
    // The caller owns the returned frame and gives it back with Release at the end of the test.
    // The ellipse itself stays with the document.
    PictureFrameObject* frame = RenderObjectBitmap(made);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->picture);
    EXPECT_EQ(frame->picture->kind, int32_t(kKindBmp));
    const PictureRecord* picture = frame->picture;
    // 54 bytes are the two headers of a BMP file, 14 and 40, and the pixels begin behind them. The
    // check comes before the reads at fixed places that follow.
    ASSERT_GT(picture->byteCount, 54);
    const uint8_t* bmp = picture->bytes;
    const int32_t width = int32_t(LoadU32(bmp + 18)), height = int32_t(LoadU32(bmp + 22));
    // 1440 by 720 twips are one inch by half an inch, which at 96 dots to the inch is 96 by 48.
    // The allowance of 4 leaves room for the edge.
    EXPECT_NEAR(width, 96, 4);
    EXPECT_NEAR(height, 48, 4);
    EXPECT_EQ(LoadU16(bmp + 28), 24);
    // Each row is filled up to a multiple of 4 bytes. 96 pixels of 3 bytes take 288 as they are;
    // 97 would take 291 and be filled to 292.
    const int32_t stride = (width * 3 + 3) & ~3;
    auto pixel = [&](int x, int y) {  // rows from the bottom, blue first
        // y counts from the top here and the file stores the bottom row first, so the row is
        // turned over: with 48 rows, y 0 reads row 47.
        const uint8_t* p = bmp + 54 + (height - 1 - y) * stride + x * 3;
        return RGB(p[2], p[1], p[0]);
    };
    KeepWrittenFile(L"rendered_ellipse_bmp", std::string(reinterpret_cast<const char*>(bmp), size_t(picture->byteCount)));
    EXPECT_EQ(pixel(width / 2, height / 2), RGB(255, 0, 0));
    // An ellipse does not reach the corners of its box, so one pixel in from the corner the
    // background must show.
    EXPECT_EQ(pixel(1, 1), RGB(255, 255, 255));
    frame->Release();
}

TEST_F(RtfWriterTest, FloatingPicturesComeBackAsPictures) {
    // The file header of 14 bytes is cut off, as in the object test: the picture group takes the
    // bitmap without it.
    const std::string dib = BmpFileBytes(16, 8).substr(14);
    const std::string hex = HexOf(reinterpret_cast<const unsigned char*>(dib.data()), dib.size());
    RtfDocPtr source;
    ASSERT_EQ(LoadRtf(std::string(kHead) + "one\\par {\\shp{\\*\\shpinst\\shpleft720\\shptop360\\shpright2160\\shpbottom1080"
                          "\\shpbxmargin\\shpbypara\\shpwr2\\shpwrk3\\shpz1{\\sp{\\sn shapeType}{\\sv 75}}"
                          "{\\sp{\\sn posh}{\\sv 2}}{\\sp{\\sn cropFromLeft}{\\sv 6554}}{\\sp{\\sn fLine}{\\sv 0}}"
                          "{\\sp{\\sn pib}{\\sv {\\pict\\dibitmap0\\picw16\\pich8 " + hex + "}}}}}two}",
                      &source),
              1);
    auto pictures = [](Document* d) {
        std::vector<std::string> out;
        for (int i = 0; d->objectLayer && i < d->objectLayer->count; ++i) {
            PictureFrameObject* frame = AsPictureFrame(d->objectLayer->objects[i]);
            const InlineObject* host = d->objectLayer->objects[i]->hostItem;
            if (!frame || !host) continue;
            char line[200];
            std::snprintf(line, sizeof line, "picture %dx%d para %d h %d/%d/%d v %d/%d/%d size %dx%d wrap %x side %u crop %d",
                          frame->picture ? frame->picture->width : -1, frame->picture ? frame->picture->height : -1,
                          host->placementParagraph, host->horizontalSpec[0], host->horizontalSpec[1], host->horizontalSpec[2],
                          host->verticalSpec[0], host->verticalSpec[1], host->verticalSpec[2], host->width, host->height,
                          unsigned(host->placementFlags & 0x300), unsigned(host->wrapSideWord & 3),
                          frame->pictureAttributes.cropLeft);
            out.push_back(line);
        }
        return out;
    };
    const std::vector<std::string> before = pictures(source.get());
    ASSERT_EQ(before.size(), 1u);
    // 1440 by 720 twips give 1200 by 600, and the top of 360 gives 300. \posh 2 centres the
    // picture, so its distance is 0 and not what \shpleft says. The crop of 6554 out of 65536 is a
    // tenth and is kept as 1000 out of 10000.
    EXPECT_EQ(before[0], "picture 16x8 para 1 h 2/1/0 v 0/2/300 size 1200x600 wrap 200 side 3 crop 1000");
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    KeepWrittenFile(L"floating_picture", bytes);
    EXPECT_NE(bytes.find("{\\sn shapeType}{\\sv 75}"), std::string::npos) << bytes.substr(bytes.find("\\shp"), 400);
    EXPECT_EQ(pictures(back.get()), before);
    EXPECT_EQ(Joined(StoryTexts(&back->body)), L"one|two");
}


TEST_F(RtfWriterTest, ShapeGroupsComeBackWithTheirMembersAndWrapping) {
    auto prop = [](const char* name, const char* value) {
        return std::string("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
    };
    // A box inside a group gives its place in the units of the group. The group goes from 0 to
    // 100, so 0 to 50 across and 0 to 100 down is its left half.
    const std::string member = std::string("{\\shp{\\*\\shpinst") + prop("relLeft", "0") + prop("relTop", "0") +
                               prop("relRight", "50") + prop("relBottom", "100") + prop("shapeType", "202") +
                               "{\\shptxt inside}}}";
    RtfDocPtr source;
    // The outer group holds the text box and an inner group in its lower right quarter. The inner
    // group has units of its own, from 0 to 10, which its ellipse fills, so the ellipse must come
    // out right through two changes of scale.
    ASSERT_EQ(LoadRtf(std::string(kHead) + "a {\\shpgrp{\\*\\shpinst\\shpleft720\\shptop0\\shpright3600\\shpbottom1440\\shpwr1" +
                          prop("groupLeft", "0") + prop("groupTop", "0") + prop("groupRight", "100") + prop("groupBottom", "100") +
                          member +
                          "{\\shpgrp{\\*\\shpinst" + prop("groupRight", "10") + prop("groupBottom", "10") +
                          prop("relLeft", "50") + prop("relTop", "50") + prop("relRight", "100") + prop("relBottom", "100") +
                          "{\\shp{\\*\\shpinst" + prop("shapeType", "3") + prop("relLeft", "0") + prop("relTop", "0") +
                          prop("relRight", "10") + prop("relBottom", "10") + prop("fillColor", "255") + "}}}}" +
                          "}}b}",
                      &source),
              1);
    auto describe = [](Document* d) {
        std::vector<std::string> out;
        // A std::function, because the function calls itself for the members of a group and a
        // plain lambda has no name to do so with. The depth goes into each line, so the nesting is
        // compared and not just the order.
        std::function<void(DrawObject*, int)> walk = [&](DrawObject* o, int depth) {
            char line[200];
            const GroupAnchor& a = o->groupAnchor;
            std::snprintf(line, sizeof line, "%d type %d share %.3f,%.3f,%.3f,%.3f", depth, o->GetTypeCode(), a.left, a.top,
                          a.right, a.bottom);
            std::string e = line;
            // Only the outermost object is placed on the page, so size, distance and wrapping are
            // taken from its host. The members are described by their share of the group.
            if (o->hostItem && depth == 0) {
                std::snprintf(line, sizeof line, " size %dx%d x %d wrap %x", o->hostItem->width, o->hostItem->height,
                              o->hostItem->horizontalSpec[2], unsigned(o->hostItem->placementFlags & 0x300));
                e += line;
            }
            if (o->hostItem && o->hostIsTextFrame)
                for (wchar_t c : Joined(StoryTexts(static_cast<const FrameObject*>(o->hostItem)->story))) e += char(c);
            if (Shape* shape = AsShape(o); shape && shape->fill.present && shape->fill.color == RGB(255, 0, 0)) e += " red";
            out.push_back(e);
            if (GroupObject* g = AsGroupObject(o))
                for (int i = 0; i < g->MemberCount(); ++i) walk(g->Member(i), depth + 1);
        };
        for (int i = 0; d->objectLayer && i < d->objectLayer->count; ++i) walk(d->objectLayer->objects[i], 0);
        return out;
    };
    const std::vector<std::string> before = describe(source.get());
    // Four lines: the outer group, the text box, the inner group and the ellipse.
    ASSERT_EQ(before.size(), 4u);
    // From 720 to 3600 are 2880 twips, which give 2400 units, and the left edge of 720 gives 600.
    // The outermost group has the full share from 0 to 1.
    EXPECT_EQ(before[0], "0 type 1 share 0.000,0.000,1.000,1.000 size 2400x1200 x 600 wrap 100");
    std::string bytes;
    RtfDocPtr back = RoundTripOf(source.get(), &bytes);
    ASSERT_TRUE(back);
    KeepWrittenFile(L"shape_group", bytes);
    EXPECT_NE(bytes.find("\\shpgrp"), std::string::npos);
    EXPECT_EQ(describe(back.get()), before) << bytes.substr(bytes.find("\\shpgrp"), 900);
}


TEST_F(RtfWriterTest, DeepAndDamagedDrawingsAreWrittenAndReadBack) {
    auto prop = [](const char* name, const std::string& value) {
        return std::string("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
    };
    std::string deep = "a";
    // Each round opens two braces, one for the group and one for its instructions, and the loop
    // after the innermost shape closes two. Unequal numbers would end the document too early or
    // not at all.
    for (int i = 0; i < 200; ++i) deep += "{\\shpgrp{\\*\\shpinst\\shpright1440\\shpbottom1440" + prop("groupRight", "10") + prop("groupBottom", "10");
    deep += "{\\shp{\\*\\shpinst" + prop("shapeType", "1") + prop("relRight", "10") + prop("relBottom", "10") + "}}";
    for (int i = 0; i < 200; ++i) deep += "}}";
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"groups nested past the drawing's bound", deep + "b}"},
        {"a group space without extent", "a{\\shpgrp{\\*\\shpinst\\shpright10\\shpbottom10{\\shp{\\*\\shpinst" +
                                             prop("shapeType", "202") + "{\\shptxt x}}}}}b}"},
        {"a drawing group of many members", "a{\\*\\do\\dpgroup\\dpcount4000\\dpxsize0\\dpysize0" + [] {
             // The group announces 4000 members and brings 3000, and its extent is 0 in both
             // directions. The reader can rely neither on the number nor on a scale computed from
             // the extent.
             std::string m;
             for (int i = 0; i < 3000; ++i) m += "\\dprect\\dpxsize5\\dpysize5";
             return m;
         }() + "\\dpendgroup}b}"},
        {"a polyline of many points", "a{\\*\\do\\dppolyline\\dppolycount4096\\dpxsize100\\dpysize100" + [] {
             std::string m;
             // The points repeat after 100 steps, so the line runs over the same places many
             // times. What counts is their number, 4096, as many as \dppolycount announces.
             for (int i = 0; i < 4096; ++i) m += "\\dpptx" + std::to_string(i % 100) + "\\dppty" + std::to_string(i % 50);
             return m;
         }() + "}b}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RtfDocPtr source;
        ASSERT_EQ(LoadRtf(std::string(kHead) + c.body, &source), 1);
        RtfDocPtr back = RoundTripOf(source.get());
        ASSERT_TRUE(back);
        // For these inputs text and number of objects must be the same after the round trip. The
        // places and the members are not compared, because damaged input has no single right
        // result for them.
        EXPECT_EQ(Joined(StoryTexts(&back->body)), Joined(StoryTexts(&source->body)));
        // A document without a drawing layer counts as one with no objects, so a layer may be
        // absent on one side and empty on the other.
        const int before = source->objectLayer ? source->objectLayer->count : 0;
        EXPECT_EQ(back->objectLayer ? back->objectLayer->count : 0, before);
    }
}

}  // namespace

namespace {

// A comment anchored to a table cell: its start mark before the cell's
// text, its end mark and the comment itself after it, before the cell mark.
TEST_F(RtfWriterTest, CommentsOfACellGoWithTheCell) {
    RtfDocPtr source;
    ASSERT_EQ(LoadRtf(std::string(kHead) +
                          "{\\*\\revtbl{Unknown;}{Ann Author;}}\\trowd\\cellx1440\\cellx2880\\pard\\intbl x\\cell y\\cell\\row"
                          "\\pard a {\\*\\atrfstart 1}commented{\\*\\atrfend 1}{\\*\\atnid AA}{\\*\\atnauthor Ann Author}"
                          "\\chatn{\\*\\annotation{\\*\\atnref 1}{\\*\\atndate 1234567}\\pard\\plain\\chatn The remark.} text}",
                      &source),
              1);
    Document* d = source.get();
    ASSERT_EQ(d->comments.count, 1);
    // The comment is read as one of the text behind the table. Both of its ends are moved by hand
    // to the second cell, the one with the y, before the document is written.
    d->comments.items[0].start = d->comments.items[0].end = MakeCellAnchor(0, 0, 1);
    std::string bytes;
    ASSERT_TRUE(RoundTripOf(d, &bytes));
    const size_t start = bytes.find("{\\*\\atrfstart ");
    const size_t end = bytes.find("{\\*\\atrfend ");
    // The braces belong to the run groups around the cell's text, so this finds the letter y as
    // text and not one inside a control word or name.
    const size_t y = bytes.find("}y{");  // the second cell's text between the marks
    ASSERT_NE(start, std::string::npos) << bytes;
    ASSERT_NE(end, std::string::npos);
    // The first \cell behind the x ends the first cell. The start mark has to come after it, and
    // the following checks fix the rest of the order: start mark, text, end mark, remark, end of
    // the cell.
    EXPECT_LT(bytes.find("\\cell", bytes.find(" x")), start);  // not in the first cell
    EXPECT_LT(start, y);
    EXPECT_LT(y, end);
    EXPECT_LT(end, bytes.find("The remark."));
    EXPECT_LT(bytes.find("The remark."), bytes.find("\\cell", y));
}

}  // namespace
