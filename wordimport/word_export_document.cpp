// The whole-document Word writer: the text of the body story with its
// character and paragraph runs, sections, styles, lists, fonts, inline
// pictures and tables, put into a new compound file as the WordDocument,
// table and Data streams with the FIB that finds them, followed by the
// drawing stream, SummaryInformation and CompObj.
#include "wordimport/word_export_document.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/int_math.h"
#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "base/files_by_name.h"
#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/page_formats.h"
#include "docmodel/story.h"
#include "docmodel/tab_list.h"
#include "docstruct/field_record.h"
#include "graphics/colours.h"
#include "docstruct/header_footer_sets.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "officedrawing/drawing_reader.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "wordformat/word_colour_convert.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_disk_pages.h"
#include "wordformat/word_document_properties.h"
#include "wordformat/word_fib_reader.h"
#include "wordformat/word_generate_sprms.h"
#include "wordformat/word_list_tables.h"
#include "wordformat/word_plex.h"
#include "wordformat/word_small_records.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_stream_bytes.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_stylesheet.h"
#include "wordimport/word_writer.h"
#include "wordimport/word_writer_drawings.h"
#include "wordimport/word_importer.h"

namespace {

// Text starts after the FIB, on a page of its own.
constexpr uint32_t kTextStart = 1024;
constexpr uint16_t kCharacterStyleDefault = 10;

struct CharRun {
    uint32_t end;  // character position after the run
    Chp chp;
    uint16_t paragraphIstd;
};

struct ParagraphRun {
    uint32_t end;  // character position after the paragraph's mark
    Pap pap;
};

struct SectionRun {
    uint32_t end;
    Sep sep;
    int modelSection;  // the document section, -1 none
    bool firstOfModel;  // the first Word section written for it
};

struct NoteRun {
    uint32_t reference;  // character position of the reference
    bool automatic;      // numbered, not a mark of its own
    Story* story;
    bool endnote;        // in the endnote document, not the footnote one
};

// A drawing floating over the body, and the character that anchors it.
struct FloatingAnchor {
    uint32_t cp;
    DrawObject* object;
};

struct DocumentOutput {
    WordImporter* im = nullptr;
    WordWriter w;
    CompoundFile* file = nullptr;
    CompoundStream* wordDocument = nullptr;
    CompoundStream* table = nullptr;
    CompoundStream* data = nullptr;
    std::vector<uint16_t> text;
    std::vector<CharRun> chars;
    std::vector<ParagraphRun> paragraphs;
    std::vector<SectionRun> sections;
    std::vector<NoteRun> notes;
    // The floating drawings of each body paragraph, those waiting for the
    // next paragraph's text, and the anchors written.
    std::vector<std::vector<DrawObject*>> floatingAt;
    std::vector<DrawObject*> pendingAnchors;
    std::vector<FloatingAnchor> anchors;
    int32_t bodyParagraph = 0;
    // The same for the header or footer story being written (none: it
    // has none), their anchors from the header document's start, and the
    // page that holds every header and footer drawing while writing.
    std::vector<std::vector<DrawObject*>>* storyFloating = nullptr;
    int32_t storyParagraph = 0;
    uint32_t headerStart = 0;
    std::vector<FloatingAnchor> headerAnchors;
    DrawingPage* headerPage = nullptr;
    struct HeaderFloating {
        int section, slot;
        bool footer;
        std::vector<std::vector<DrawObject*>> at;
    };
    std::vector<HeaderFloating> headerFloating;
    // The floating text boxes of the main text [0] and of the headers and
    // footers [1] in story order, and where each story starts in its
    // text-box document (the last entry: its closing paragraph).
    std::vector<DrawObject*> textBoxes[2];
    std::vector<uint32_t> textBoxStarts[2];
    uint32_t mainLength = 0;
    bool inBody = false;
    bool failed = false;

    ~DocumentOutput() {
        if (headerPage) DeleteDrawingPage(headerPage);
        if (data) CompoundStream::Release(data);
        if (table) CompoundStream::Release(table);
        if (wordDocument) CompoundStream::Release(wordDocument);
        if (file) CompoundFile::Release(file);
    }
    uint32_t Cp() const { return uint32_t(text.size()); }
    bool Wide() const { return w.version >= 8; }
    uint32_t FcOf(uint32_t cp) const { return kTextStart + cp * (Wide() ? 2 : 1); }
};

// One character of text in the run's properties; a run whose properties
// differ from the last one's starts a new run.
void AddCharacter(DocumentOutput* out, uint16_t c, const Chp& chp, uint16_t paragraphIstd, bool newRun) {
    out->text.push_back(c);
    if (!newRun && !out->chars.empty() && out->chars.back().end + 1 == out->Cp() &&
        out->chars.back().paragraphIstd == paragraphIstd) {
        out->chars.back().end = out->Cp();
        return;
    }
    out->chars.push_back(CharRun{out->Cp(), chp, paragraphIstd});
}

void EndParagraph(DocumentOutput* out, uint16_t mark, const Chp& chp, const Pap& pap) {
    AddCharacter(out, mark, chp, pap.istd, true);
    out->paragraphs.push_back(ParagraphRun{out->Cp(), pap});
}

// A paragraph of no text in the document's first formats: the one
// paragraph of an empty document, the closing one of a sub-document.
void EndPlainParagraph(DocumentOutput* out) {
    Pap pap;
    ResetParagraphProperties(&pap);
    Chp chp;
    CharFormatIndexToChp(&out->w, 0, &chp);
    EndParagraph(out, 13, chp, pap);
}

// The stored form of a plex; false when it has no entries.
bool PackPlc(WordPlc* plc, std::vector<uint8_t>* bytes) {
    uint32_t n = 0;
    if (!plc->Pack(nullptr, 0, &n)) return false;
    bytes->resize(n);
    return plc->Pack(bytes->data(), n, &n) != 0;
}

// A horizontal rule as the shape its picture record describes: a filled
// rectangle of the rule's size and colour (a rule as wide as a share of
// the line measures that share of the first section's text width).
DrawObject* RuleShape(Document* doc, const HorizontalRuleObject* rule) {
    DrawObject* shape = CreateDrawObject(kTypeRectangle, 0);
    if (!shape) return nullptr;
    int32_t width = rule->ruleWidth > 0 ? rule->ruleWidth : 100;
    if (rule->ruleFlags & 4) {
        const Section* s = doc->sections.count > 0 ? &doc->sections.items[0] : nullptr;
        const int32_t line = s ? s->pageWidth - s->marginLeft - s->marginRight : 9600;
        width = MulDivRound(line > 0 ? line : 9600, std::min<int32_t>(width, 100), 100);
    }
    shape->SetBounds({0, 0, std::max<int32_t>(width, 1), std::max<int32_t>(rule->ruleHeight, 1)});
    if (Shape* filled = AsShape(shape)) {
        filled->fill.present = 1;
        filled->fill.color = GetColourRGB(rule->colours[0]);
    }
    return shape;
}

// A picture object of the text as its picture record in the Data stream,
// shown by a special character 1 that points at it; a horizontal rule as
// the record of its shape.
bool WriteObjectCharacter(DocumentOutput* out, InlineObject* object, Chp chp, uint16_t istd) {
    if (!object) return false;
    uint32_t offset = 0, length = 0;
    int written = 0;
    if (object->type == kObjectDrawing) {
        DrawObject* drawn = static_cast<DrawingInlineObject*>(object)->drawObject;
        if (!drawn) return false;
        written = WriteWordPicture(&out->w, drawn, &offset, &length, 0);
    } else if (object->type == kObjectHorizontalRule) {
        const auto* rule = static_cast<HorizontalRuleObject*>(object);
        DrawObject* shape = RuleShape(out->w.document, rule);
        if (!shape) return false;
        // Word aligns 0 left, 1 centre, 2 right.
        const int32_t alignment = rule->alignment == 2 ? 1 : rule->alignment == 1 ? 2 : 0;
        const int32_t tenths = (rule->ruleFlags & 4) ? 10 * std::clamp<int32_t>(rule->ruleWidth, 1, 100) : 0;
        written = WriteHorizontalRulePicture(&out->w, shape, &offset, &length, alignment,
                                             (rule->ruleFlags & 2) ? 0 : 1, tenths);
        shape->Release();
    }
    if (!written) return false;
    chp.byte1 |= 2;  // fSpec
    chp.fcPic = int32_t(offset);
    AddCharacter(out, 1, chp, istd, true);
    out->chars.back().end = out->Cp();
    return true;
}

// The paragraph's characters: text, format instructions and objects. The
// text begins in the format of the paragraph mark.
void WriteParagraphText(DocumentOutput* out, Paragraph* para, const Pap& pap, Chp* chp) {
    Document* doc = out->w.document;
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    const int mark = pf && pf->markFormat >= 0 && pf->markFormat < doc->charFormats.count ? pf->markFormat : 0;
    out->w.currentCharFormat = 0;
    CharFormatIndexToChp(&out->w, mark, chp);
    chp->istd = kCharacterStyleDefault;
    bool newRun = true;
    if (out->inBody && (para->flags & 0x4)) {
        // A page break before the paragraph.
        AddCharacter(out, 12, *chp, pap.istd, true);
        newRun = false;
    }
    // The paragraph's floating drawings: a special character 8 each.
    for (DrawObject* object : out->pendingAnchors) {
        Chp special = *chp;
        special.byte1 |= 2;
        AddCharacter(out, 8, special, pap.istd, true);
        if (out->inBody) out->anchors.push_back(FloatingAnchor{out->Cp() - 1, object});
        else out->headerAnchors.push_back(FloatingAnchor{out->Cp() - 1 - out->headerStart, object});
        newRun = true;
    }
    out->pendingAnchors.clear();
    const uint16_t* t = para->text;
    for (int i = 0; i < para->length && t[i];) {
        const uint16_t u = t[i];
        int advance = 1;
        switch (u) {
        case kEscFormat:
            if (i + kFormatEscUnits > para->length) return;
            ApplyFormatInstructionToChp(&out->w, chp, kCharacterStyleDefault, mark, t + i);
            newRun = true;
            advance = kFormatEscUnits;
            break;
        case kEscObject:
            if (i + kObjectEscUnits > para->length) return;
            WriteObjectCharacter(out, ObjectFromHandle(doc, HandleAt(t + i + 2)), *chp, pap.istd);
            newRun = true;
            advance = kObjectEscUnits;
            break;
        case kEscField: {
            advance = EscapeUnitsAt(t, i);
            if (advance <= 0) return;
            if (InlineObject* note = NoteOfMark(doc, t + i)) {
                // A note's reference in the text, or its mark at the start
                // of its own text: character 2 when numbered, else the mark.
                const bool reference = (t[i + 3] & 0xFF) != 0;
                const bool custom = (t[i + 3] >> 8) != 0;
                Story* story = note->type == kObjectFrame ? static_cast<FrameObject*>(note)->story : nullptr;
                if (reference && (!out->inBody || !story)) break;  // notes live in the main text only
                if (reference) out->notes.push_back(NoteRun{out->Cp(), !custom, story, IsEndnote(note)});
                if (!custom) {
                    Chp special = *chp;
                    special.byte1 |= 2;
                    AddCharacter(out, 2, special, pap.istd, true);
                    newRun = true;
                } else {
                    for (int k = 0; k < kNoteMarkTextUnits && t[i + kNoteMarkTextUnit + k]; ++k) {
                        AddCharacter(out, t[i + kNoteMarkTextUnit + k], *chp, pap.istd, newRun);
                        newRun = false;
                    }
                }
                break;
            }
            // A field goes out as the text it shows.
            const wchar_t* shown = SoundFieldRecordAt(t, i, para->length) > 0 ? StoredFieldText(t + i) : nullptr;
            for (int k = 0; shown && shown[k]; ++k) {
                const uint16_t c = shown[k] == 13 || shown[k] == 7 || shown[k] == 12 ? 32 : shown[k];
                AddCharacter(out, c == 10 ? 11 : c, *chp, pap.istd, newRun);
                newRun = false;
            }
            break;
        }
        case kEscMarker:
            AddCharacter(out, 31, *chp, pap.istd, newRun);
            newRun = false;
            break;
        case 10:
        case 11:
            AddCharacter(out, 11, *chp, pap.istd, newRun);
            newRun = false;
            break;
        case 13:
        case 7:
        case 12:
            break;  // marks belong to the writer, not the text
        default:
            AddCharacter(out, u, *chp, pap.istd, newRun);
            newRun = false;
            break;
        }
        i += advance;
    }
    // The paragraph mark takes the mark's own format.
    out->w.currentCharFormat = 0;
    CharFormatIndexToChp(&out->w, mark, chp);
    chp->istd = kCharacterStyleDefault;
}

bool ParagraphPap(DocumentOutput* out, Paragraph* para, Pap* pap) {
    ResetParagraphProperties(pap);
    if (!ParaFormatToPap(&out->w, para->paraFormat, pap, 1)) return false;
    return true;
}

void WriteStory(DocumentOutput* out, Story* story, int depth);
void SetHeaderDistances(Document* doc, int section, Sep* sep);

// A cell's borders and shading into its descriptor: each side its own.
void CellFormatToTap(DocumentOutput* out, int format, Tap* tap, int c) {
    Document* doc = out->w.document;
    if (format < 0 || format >= doc->objectFormats.count) return;
    ObjectFormat f = doc->objectFormats.items[format];
    // The file keeps a double line's outer line first.
    for (BorderLine* l : {&f.borders.top, &f.borders.left, &f.borders.bottom, &f.borders.right})
        if (l->type == 2) std::swap(l->width, l->secondWidth);
    Tc& tc = tap->rgtc[c];
    BorderLineToBorder80(&f.borders.top, &tc.brcTop, out->w.version);
    BorderLineToBorder80(&f.borders.left, &tc.brcLeft, out->w.version);
    BorderLineToBorder80(&f.borders.bottom, &tc.brcBottom, out->w.version);
    BorderLineToBorder80(&f.borders.right, &tc.brcRight, out->w.version);
    if (f.shading.pattern != 0 && f.shading.pattern != 0xFF) {
        ShadingToShd80(&f.shading, &tap->rgshd[c], out->w.version);
        tap->rgshdNew[c].ipat = uint16_t(tap->rgshd[c].ipat);
        tap->rgshdNew[c].cvFore = uint32_t(GetColourRGB(uint16_t(f.shading.colour1)));
        tap->rgshdNew[c].cvBack = uint32_t(GetColourRGB(uint16_t(f.shading.colour2)));
    }
}

// A table: each cell's paragraphs marked as in the table, the cell ending
// in mark 7, and every row closed by a row mark carrying its cells. A
// table inside a cell ends its cells and rows with paragraph marks of the
// inner table at its depth.
void WriteTable(DocumentOutput* out, Table* table, const Pap& holder, int depth) {
    const bool inner = depth > 1;
    auto mark = [&](Pap* pap, bool rowEnd) {
        pap->fInTable = 1;
        pap->itap = depth;
        if (inner) {
            pap->fInnerTableCell = 1;
            pap->fInnerTtp = rowEnd ? 1 : 0;
        } else {
            pap->fTtp = rowEnd ? 1 : 0;
        }
    };
    for (int r = 0; r < table->rowCount; ++r) {
        TableRow& row = table->rows[r];
        Tap tap;
        ResetTableProperties(&tap);
        const int cells = row.cellCount < kMaxTableCells ? row.cellCount : kMaxTableCells;
        // The row's left edge: the table paragraph's indent and where the
        // row's first cell in the page's order stands.
        int rowLeft = cells > 0 ? row.cells[0].x : 0;
        for (int c = 1; c < cells; ++c) rowLeft = std::min(rowLeft, int(row.cells[c].x));
        int x = MulDivRound(holder.dxaLeft, 1200, 1440) + rowLeft;
        tap.rgdxaCenter[0] = int16_t(MulDivRound(x, 1440, 1200));
        tap.itcMac = int16_t(cells);
        for (int c = 0; c < cells; ++c) {
            x += row.cells[c].width > 0 ? row.cells[c].width : 1200;
            tap.rgdxaCenter[c + 1] = int16_t(MulDivRound(x, 1440, 1200));
        }
        if (row.flags & kRowHeading) tap.fTableHeader = 1;
        for (int c = 0; c < cells; ++c) CellFormatToTap(out, row.cells[c].format, &tap, c);
        for (int c = 0; c < cells; ++c) {
            TableCell& cell = row.cells[c];
            Chp chp;
            CharFormatIndexToChp(&out->w, 0, &chp);
            Pap last = holder;
            if ((cell.flags & kCellKindMask) == kCellHoldsStory && cell.story) {
                for (Paragraph* p = cell.story->first; p && p->next; p = p->next) {
                    Pap pap;
                    if (!ParagraphPap(out, p, &pap)) pap = holder;
                    pap.fInTable = 1;
                    pap.itap = depth;
                    if ((p->flags & kParaObject) && p->length >= kObjectEscUnits && p->text[0] == kEscObject) {
                        InlineObject* object = ObjectFromHandle(out->w.document, HandleAt(p->text + 2));
                        if (object && object->type == kObjectTable && static_cast<TableObject*>(object)->table) {
                            WriteTable(out, static_cast<TableObject*>(object)->table, pap, depth + 1);
                            last = pap;
                            continue;
                        }
                    }
                    WriteParagraphText(out, p, pap, &chp);
                    last = pap;
                    if (p->next->next) EndParagraph(out, 13, chp, pap);
                }
            } else if ((cell.flags & kCellKindMask) == kCellHoldsTable && cell.nested) {
                WriteTable(out, cell.nested, holder, depth + 1);
            }
            mark(&last, false);
            EndParagraph(out, inner ? 13 : 7, chp, last);
        }
        Pap end = holder;
        mark(&end, true);
        CopyTableProperties(&end.tap, &tap);
        Chp chp;
        CharFormatIndexToChp(&out->w, 0, &chp);
        EndParagraph(out, inner ? 13 : 7, chp, end);
    }
}

void WriteStory(DocumentOutput* out, Story* story, int depth) {
    for (Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next) {
        std::vector<std::vector<DrawObject*>>* floating = out->inBody ? &out->floatingAt : out->storyFloating;
        if (floating && depth == 0) {
            // A table's drawings wait for its first cell's text.
            const size_t index = size_t(out->inBody ? out->bodyParagraph++ : out->storyParagraph++);
            if (index < floating->size())
                for (DrawObject* object : (*floating)[index]) out->pendingAnchors.push_back(object);
        }
        Pap pap;
        if (!ParagraphPap(out, p, &pap)) {
            out->failed = true;
            return;
        }
        if (p->flags & kParaObject) {
            const uint16_t* t = p->text;
            InlineObject* object = p->length >= kObjectEscUnits && t[0] == kEscObject
                                       ? ObjectFromHandle(out->w.document, HandleAt(t + 2))
                                       : nullptr;
            if (object && object->type == kObjectTable && static_cast<TableObject*>(object)->table) {
                WriteTable(out, static_cast<TableObject*>(object)->table, pap, depth + 1);
                continue;
            }
        }
        // A column break ends the paragraph before.
        if (out->inBody && depth == 0 && (p->flags & 0x40) && !out->text.empty() && out->text.back() == 13)
            out->text.back() = 14;
        Chp chp;
        WriteParagraphText(out, p, pap, &chp);
        EndParagraph(out, 13, chp, pap);
    }
}

// The body: its paragraphs, a section break (mark 12) ending every section
// but the last, where the section or the page format changes.
void WriteBody(DocumentOutput* out) {
    Document* doc = out->w.document;
    Paragraph* p = doc->body.first;
    int lastSection = -1;
    while (p && p->next) {
        const uint16_t section = p->section, format = p->pageFormat;
        Paragraph* stop = p;
        while (stop->next && stop->section == section && stop->pageFormat == format) stop = stop->next;
        // stop is the first paragraph of the next section, or the sentinel.
        Story part = doc->body;
        Paragraph* savedNext = nullptr;
        Paragraph* lastOfSection = stop->prev;
        savedNext = lastOfSection->next;
        Paragraph sentinel{};
        lastOfSection->next = &sentinel;
        part.first = p;
        WriteStory(out, &part, 0);
        lastOfSection->next = savedNext;
        const bool more = stop->next != nullptr;
        if (more && !out->text.empty() && out->text.back() == 13) out->text.back() = 12;
        Sep sep;
        const Section* s = section < doc->sections.count ? &doc->sections.items[section] : nullptr;
        const PageFormat* pf = format < doc->pageFormats.count ? &doc->pageFormats.items[format] : nullptr;
        if (s) ConvertSectionToSep(out->im, s, pf, &sep, section != lastSection ? 1 : 0);
        else ResetSectionProperties(&sep, 0x0409);
        SetHeaderDistances(doc, s ? section : -1, &sep);
        out->sections.push_back(SectionRun{out->Cp(), sep, s ? int(section) : -1, section != lastSection});
        lastSection = section;
        p = stop;
    }
    if (out->text.empty()) {
        // An empty document still has its one paragraph.
        EndPlainParagraph(out);
        Sep sep;
        ResetSectionProperties(&sep, 0x0409);
        out->sections.push_back(SectionRun{out->Cp(), sep, -1, false});
    }
}

// The footnote document (after the main text) or the endnote document
// (after the header document): each note's text of the kind, then a
// closing paragraph; the references' and the texts' tables.
bool WriteNotes(DocumentOutput* out, bool endnotes, std::vector<uint8_t>* refs, std::vector<uint8_t>* texts,
                uint32_t* ccp) {
    *ccp = 0;
    refs->clear();
    texts->clear();
    std::vector<NoteRun> notes;
    for (const NoteRun& note : out->notes)
        if (note.endnote == endnotes) notes.push_back(note);
    if (notes.empty()) return true;
    const uint32_t start = out->Cp();
    WordPlc references, ranges;
    references.Read(0, 0, 2, nullptr, 1);
    ranges.Read(0, 0, 0, nullptr, 1);
    for (const NoteRun& note : notes) {
        const uint8_t frd[2] = {uint8_t(note.automatic ? 1 : 0), 0};
        references.AddEntry(frd, note.reference, nullptr);
        ranges.AddEntry(nullptr, out->Cp() - start, nullptr);
        WriteStory(out, note.story, 0);
    }
    references.SetLastPosition(out->mainLength);
    ranges.SetLastPosition(out->Cp() - start);
    EndPlainParagraph(out);
    *ccp = out->Cp() - start;
    return PackPlc(&references, refs) && PackPlc(&ranges, texts);
}

Story* HeaderFooterStory(Document* doc, int section, int set, bool header, bool evenIfEmpty) {
    if (section < 0 || section >= doc->sections.count) return nullptr;
    const Section& s = doc->sections.items[section];
    if (set >= s.frameSetCount || !s.frameSets) return nullptr;
    InlineObject* frame = header ? s.frameSets[set].header : s.frameSets[set].footer;
    if (!frame || frame->type != kObjectFrame) return nullptr;
    Story* story = static_cast<FrameObject*>(frame)->story;
    // A story of one empty paragraph is no header, unless it holds drawings.
    if (!story || !story->first || !story->first->next) return nullptr;
    if (!evenIfEmpty && !story->first->next->next && story->first->length == 0) return nullptr;
    return story;
}

// The header's and footer's distances from the page edges, which their
// frames keep.
void SetHeaderDistances(Document* doc, int section, Sep* sep) {
    if (section < 0 || section >= doc->sections.count) return;
    const Section& s = doc->sections.items[section];
    if (!s.frameSets || s.frameSetCount < 1) return;
    if (s.frameSets[0].header && s.frameSets[0].header->type == kObjectFrame)
        sep->dyaHdrTop = uint32_t(MulDivRound(static_cast<FrameObject*>(s.frameSets[0].header)->innerDistances[1], 1440, 1200));
    if (s.frameSets[0].footer && s.frameSets[0].footer->type == kObjectFrame)
        sep->dyaHdrBottom = uint32_t(MulDivRound(static_cast<FrameObject*>(s.frameSets[0].footer)->innerDistances[3], 1440, 1200));
}

// The header document after the main text: six note separators (none),
// then per section its even and odd headers, even and odd footers and the
// first-page pair, and a closing paragraph. Later sections of one document
// section leave theirs empty and so take the earlier ones. Empty when no
// section has a header or footer.
bool WriteHeadersAndFooters(DocumentOutput* out, std::vector<uint8_t>* plcfHdd, uint32_t* ccpHdd) {
    Document* doc = out->w.document;
    const uint32_t start = out->Cp();
    out->headerStart = start;
    std::vector<uint32_t> positions(6, 0);
    bool any = false;
    for (const SectionRun& section : out->sections) {
        // Even header, odd header, even footer, odd footer, first header, first footer.
        const int sets[6] = {1, 0, 1, 0, -1, -1};
        const bool headers[6] = {true, true, false, false, true, false};
        for (int k = 0; k < 6; ++k) {
            positions.push_back(out->Cp() - start);
            if (!section.firstOfModel || sets[k] < 0) continue;
            std::vector<std::vector<DrawObject*>>* floating = nullptr;
            for (DocumentOutput::HeaderFloating& h : out->headerFloating)
                if (h.section == section.modelSection && h.slot == sets[k] && h.footer == !headers[k]) floating = &h.at;
            Story* story = HeaderFooterStory(doc, section.modelSection, sets[k], headers[k], floating != nullptr);
            if (!story) continue;
            any = true;
            out->storyParagraph = 0;
            out->storyFloating = floating;
            WriteStory(out, story, 0);
            out->storyFloating = nullptr;
            out->pendingAnchors.clear();
        }
    }
    if (!any) {
        // Nothing was written: no header document.
        plcfHdd->clear();
        *ccpHdd = 0;
        return true;
    }
    positions.push_back(out->Cp() - start);
    EndPlainParagraph(out);
    positions.push_back(out->Cp() - start);
    WordPlc plc;
    plc.Read(0, 0, 0, nullptr, 1);
    for (size_t i = 0; i + 1 < positions.size(); ++i) plc.AddEntry(nullptr, positions[i], nullptr);
    plc.SetLastPosition(positions.back());
    *ccpHdd = out->Cp() - start;
    return PackPlc(&plc, plcfHdd);
}

struct SubDocumentTables {
    std::vector<uint8_t> plcfHdd, plcffndRef, plcffndTxt, plcfendRef, plcfendTxt, plcSpaMom, plcSpaHdr, dggInfo,
        plcftxbxTxt[2];
    uint32_t ccpFtn = 0, ccpHdd = 0, ccpEdn = 0, ccpTxbx[2] = {};
};

// The story a floating drawing's host frame shows, none when it is empty.
Story* TextBoxStoryOf(const DrawObject* object) {
    const InlineObject* host = object->hostItem;
    if (!host || host->type != kObjectFrame) return nullptr;
    Story* story = static_cast<const FrameObject*>(host)->story;
    if (!story || !story->first || !story->first->next) return nullptr;
    if (!story->first->next->next && story->first->length == 0) return nullptr;
    return story;
}

// A text-box document (after the header document the main text's, then
// the headers'): each floating text box's story, then a closing paragraph.
void WriteTextBoxes(DocumentOutput* out, SubDocumentTables* sub, int part) {
    std::vector<DrawObject*>& boxes = out->textBoxes[part];
    for (const FloatingAnchor& anchor : part ? out->headerAnchors : out->anchors)
        if (TextBoxStoryOf(anchor.object) && std::find(boxes.begin(), boxes.end(), anchor.object) == boxes.end())
            boxes.push_back(anchor.object);
    if (boxes.empty()) return;
    const uint32_t start = out->Cp();
    std::vector<uint32_t>& starts = out->textBoxStarts[part];
    for (DrawObject* box : boxes) {
        starts.push_back(out->Cp() - start);
        WriteStory(out, TextBoxStoryOf(box), 0);
    }
    starts.push_back(out->Cp() - start);
    EndPlainParagraph(out);
    starts.push_back(out->Cp() - start);
    sub->ccpTxbx[part] = out->Cp() - start;
}

// The floating drawings of the body's layer, each by the body paragraph
// its host item stands at (one past the end: the last).
void CollectFloatingDrawings(DocumentOutput* out) {
    Document* doc = out->w.document;
    DrawingPage* page = doc->objectLayer;
    if (!page || page->count <= 0) return;
    int32_t paragraphs = 0;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) ++paragraphs;
    if (paragraphs == 0) return;
    out->floatingAt.resize(size_t(paragraphs));
    for (int32_t i = 0; i < page->count; ++i) {
        DrawObject* object = page->objects[i];
        const InlineObject* host = object ? object->hostItem : nullptr;
        if (!host) continue;
        const int32_t at = host->placementParagraph < 0 ? 0 : std::min(host->placementParagraph, paragraphs - 1);
        out->floatingAt[size_t(at)].push_back(object);
    }
}

Story* HeaderFooterStory(Document* doc, int section, int set, bool header, bool evenIfEmpty);

// The floating drawings of the sections' header and footer layers, each by
// the paragraph of the story its host item stands at, and one page that
// holds them all for the header drawing.
void CollectHeaderDrawings(DocumentOutput* out) {
    Document* doc = out->w.document;
    for (int i = 0; i < doc->sections.count; ++i) {
        DrawingPage* layer = doc->sections.items[i].objectLayer;
        for (int32_t k = 0; layer && k < layer->count; ++k) {
            DrawObject* object = layer->objects[k];
            const InlineObject* host = object ? object->hostItem : nullptr;
            if (!host) continue;
            const int slot = host->headerKind == 1 ? 1 : 0;
            const bool footer = (host->placementFlags & kHostInFooter) != 0;
            // A header or footer of nothing but drawings (a watermark) still anchors them.
            Story* story = HeaderFooterStory(doc, i, slot, !footer, true);
            int32_t paragraphs = 0;
            for (Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next) ++paragraphs;
            if (paragraphs == 0) continue;  // no story to anchor it in
            if (!out->headerPage) out->headerPage = NewDrawingPage(DocumentDrawingContainer(doc));
            if (!out->headerPage || !AddDrawingObject(out->headerPage, object)) return;
            DocumentOutput::HeaderFloating* entry = nullptr;
            for (DocumentOutput::HeaderFloating& h : out->headerFloating)
                if (h.section == i && h.slot == slot && h.footer == footer) entry = &h;
            if (!entry) {
                out->headerFloating.push_back({i, slot, footer, {}});
                entry = &out->headerFloating.back();
                entry->at.resize(size_t(paragraphs));
            }
            const int32_t at = host->placementParagraph < 0 ? 0 : std::min(host->placementParagraph, paragraphs - 1);
            entry->at[size_t(at)].push_back(object);
        }
    }
}

// Shape ids go to the objects of a drawing in tree order, groups with
// their members.
int32_t CountShapes(DrawObject* object, int depth) {
    int32_t n = 1;
    if (object->Kind() != kDrawGroupKind || depth >= kMaxContainerNesting) return n;
    auto* group = static_cast<GroupObject*>(object);
    for (int i = 0; i < group->MemberCount(); ++i) n += CountShapes(group->Member(i), depth + 1);
    return n;
}

int32_t Twips(int32_t units) { return MulDivRound(units, 1440, 1200); }

// The anchor of a floating drawing as its host item places it: the
// rectangle at its offset from the reference, the wrap and whether it lies
// behind the text.
ShapeAnchor FloatingShapeAnchor(DrawObject* object, uint32_t spid) {
    const InlineObject* host = object->hostItem;
    uint32_t position[4];
    HostPositionProperties(host, position);
    ShapeAnchor fspa;
    fspa.spid = int32_t(spid);
    int32_t width = host->width, height = host->height;
    if (width <= 0 || height <= 0) {
        RECT bounds;
        object->GetBounds(&bounds);
        width = bounds.right - bounds.left;
        height = bounds.bottom - bounds.top;
    }
    fspa.xaLeft = position[0] == 0 ? Twips(host->horizontalSpec[2]) : 0;
    fspa.yaTop = position[2] == 0 ? Twips(host->verticalSpec[2]) : 0;
    fspa.xaRight = fspa.xaLeft + Twips(width);
    fspa.yaBottom = fspa.yaTop + Twips(height);
    uint16_t wrap = 3;  // in front of the text or behind it
    switch (host->placementFlags & kWrapTight) {
    case kWrapTopBottom: wrap = 1; break;
    case kWrapSquare: wrap = 2; break;
    case kWrapTight: wrap = 4; break;
    default: break;
    }
    const uint16_t bx = uint16_t(std::min<uint32_t>(position[1], 2)), by = uint16_t(std::min<uint32_t>(position[3], 2));
    fspa.flags = uint16_t(bx << 1 | by << 3 | wrap << 5 | (host->wrapSideWord & 3) << 9);
    if (!(host->flags & 0x8000)) fspa.flags |= 0x4000;  // below the text
    return fspa;
}

// The body's floating drawings: the drawing group and the main text's
// drawing at the table stream's DggInfo, and their anchors' table. The
// drawing pictures go into the WordDocument stream.
bool WriteFloatingDrawings(DocumentOutput* out, SubDocumentTables* sub) {
    if (out->anchors.empty() && out->headerAnchors.empty()) return true;
    WordWriter& w = out->w;
    // Shape ids as the drawing writer gives them: the main text's drawing
    // counts on from 1025 over the layer's objects and their members.
    // Shape ids of each drawing: the main text's first (when it has
    // anchors), then the headers', each counting on from its own base.
    DrawingPage* page = out->anchors.empty() ? nullptr : w.document->objectLayer;
    DrawingPage* headers = out->headerAnchors.empty() ? nullptr : out->headerPage;
    auto numbering = [](DrawingPage* on, uint32_t first) {
        std::vector<std::pair<const DrawObject*, uint32_t>> ids;
        for (int32_t i = 0; on && i < on->count; ++i) {
            ids.push_back({on->objects[i], first});
            first += uint32_t(CountShapes(on->objects[i], 0));
        }
        return ids;
    };
    const auto mainIds = numbering(page, 1025), headerIds = numbering(headers, page ? 2049 : 1025);
    auto idIn = [](const std::vector<std::pair<const DrawObject*, uint32_t>>& ids, const DrawObject* object) -> uint32_t {
        for (const auto& e : ids)
            if (e.first == object) return e.second;
        return 0;
    };
    // A text box's shape names its story (the number in the high word);
    // the host items are numbered with their shape ids. The writer's
    // tables: [1] the main text's, [0] the headers'.
    for (int part = 0; part < 2; ++part) {
        std::vector<WordWriter::ObjectId>& table = w.objectTables[part ? 0 : 1];
        table.clear();
        for (size_t n = 0; n < out->textBoxes[part].size(); ++n)
            table.push_back(WordWriter::ObjectId{idIn(part ? headerIds : mainIds, out->textBoxes[part][n]),
                                                 int32_t((n + 1) << 16)});
        std::sort(table.begin(), table.end(),
                  [](const WordWriter::ObjectId& a, const WordWriter::ObjectId& b) { return a.key < b.key; });
    }
    w.mainPage = page;
    w.headerPage = headers;
    out->wordDocument->Seek(int32_t(out->wordDocument->GetSize()), 0);
    WriteWordDrawings(&w);
    w.mainPage = w.headerPage = nullptr;
    CompoundStream* stream = nullptr;
    if (out->file->OpenStream(L"/", L"\x07" L"EscherData", 1, &stream) != kStreamOpened || !stream) return false;
    std::vector<uint8_t> bytes(stream->GetSize());
    const bool read = !bytes.empty() && ReadStreamRange(stream, 0, uint32_t(bytes.size()), &bytes);
    // The copy in the table stream is the one readers take.
    stream->SetSize(0);
    CompoundStream::Release(stream);
    if (!read || bytes.size() < 8) return false;
    // Word labels the main text's drawing 0 and the headers' 1.
    uint64_t label = 8 + uint64_t(LoadU32(bytes.data() + 4));
    if (page && label + 9 <= bytes.size()) {
        bytes[size_t(label)] = 0;
        label += 9 + uint64_t(LoadU32(bytes.data() + label + 5));
    }
    if (headers && label < bytes.size()) bytes[size_t(label)] = 1;
    sub->dggInfo = std::move(bytes);

    w.objectTables[0].clear();
    w.objectTables[1].clear();
    for (int part = 0; part < 2; ++part) {
        if (out->textBoxes[part].empty()) continue;
        // Each story names its shape; the closing one names none.
        const std::vector<uint32_t>& starts = out->textBoxStarts[part];
        WordPlc stories;
        stories.Read(0, 0, 22, nullptr, 1);
        for (size_t n = 0; n + 1 < starts.size(); ++n) {
            TextBoxStory story;
            ResetTextBoxStory(&story);
            if (n < out->textBoxes[part].size()) {
                story.cTxbx = 1;
                story.lid = int32_t(idIn(part ? headerIds : mainIds, out->textBoxes[part][n]));
            }
            uint8_t element[22];
            uint32_t length = 0;
            if (!PackTextBoxStory(&story, element, sizeof element, &length)) return false;
            stories.AddEntry(element, starts[n], nullptr);
        }
        stories.SetLastPosition(starts.back());
        if (!PackPlc(&stories, &sub->plcftxbxTxt[part])) return false;
    }
    // The anchors' tables, the headers' marked as such.
    auto anchorTable = [&](const std::vector<FloatingAnchor>& anchors,
                           const std::vector<std::pair<const DrawObject*, uint32_t>>& ids, uint16_t flags,
                           uint32_t last, std::vector<uint8_t>* bytes) {
        if (anchors.empty()) return true;
        WordPlc plc;
        plc.Read(0, 0, 26, nullptr, 1);
        for (const FloatingAnchor& anchor : anchors) {
            ShapeAnchor fspa = FloatingShapeAnchor(anchor.object, idIn(ids, anchor.object));
            fspa.flags |= flags;
            if (TextBoxStoryOf(anchor.object)) fspa.cTxbx = 1;
            uint8_t element[26];
            uint32_t n = 0;
            if (!PackShapeAnchor(&fspa, element, sizeof element, &n)) return false;
            plc.AddEntry(element, anchor.cp, nullptr);
        }
        plc.SetLastPosition(last);
        return PackPlc(&plc, bytes);
    };
    return anchorTable(out->anchors, mainIds, 0, out->mainLength, &sub->plcSpaMom) &&
           anchorTable(out->headerAnchors, headerIds, 1, sub->ccpHdd, &sub->plcSpaHdr);  // 1: in the header document
}

// Appends bytes at the end of a stream; their offset, or ~0 on failure.
uint32_t Append(CompoundStream* s, const std::vector<uint8_t>& bytes, uint32_t pair[2]) {
    const uint32_t at = s->GetSize();
    pair[0] = at;
    pair[1] = uint32_t(bytes.size());
    if (bytes.empty()) return at;
    if (!WriteStreamRange(s, at, bytes.data(), uint32_t(bytes.size()))) return 0xFFFFFFFF;
    return at;
}

bool WriteText(DocumentOutput* out) {
    std::vector<uint8_t> bytes;
    bytes.reserve(out->text.size() * 2);
    for (uint16_t c : out->text) {
        if (out->Wide()) {
            bytes.push_back(uint8_t(c));
            bytes.push_back(uint8_t(c >> 8));
            continue;
        }
        // Word 6/95 text is one byte a character in the Western code page.
        char b = '?';
        const wchar_t u = wchar_t(c);
        if (c < 128) b = char(c);
        else if (WideToMultiByte(1252, &u, 1, &b, 1) != 1) b = '?';
        bytes.push_back(uint8_t(b));
    }
    return WriteStreamRange(out->wordDocument, kTextStart, bytes.data(), uint32_t(bytes.size())) != 0;
}

uint32_t NextPage(CompoundStream* s) {
    const uint32_t size = s->GetSize();
    return (size + kDiskPageSize - 1) / kDiskPageSize;
}

// The bin table's stored form: the first offset of each page and the
// end of the last, each page's number.
std::vector<uint8_t> PackBinTable(const std::vector<std::pair<uint32_t, uint32_t>>& pages, uint32_t end, int version) {
    WordPlc plc;
    const int32_t size = version >= 8 ? 4 : 2;
    plc.Read(0, 0, size, nullptr, 1);
    for (const auto& page : pages) {
        uint8_t element[4];
        StoreU32(element, page.second);
        plc.AddEntry(element, page.first, nullptr);
    }
    plc.SetLastPosition(end);
    std::vector<uint8_t> bytes;
    if (!PackPlc(&plc, &bytes)) bytes.clear();
    return bytes;
}

bool WriteCharacterPages(DocumentOutput* out, std::vector<uint8_t>* bin) {
    std::vector<std::pair<uint32_t, uint32_t>> pages;
    uint32_t number = NextPage(out->wordDocument);
    auto page = std::make_unique<CharacterFkp>();
    page->Load(out->wordDocument, number, number * kDiskPageSize, out->w.version, 1);
    uint32_t start = 0, pageStart = out->FcOf(0);
    for (const CharRun& run : out->chars) {
        const uint32_t from = out->FcOf(start), to = out->FcOf(run.end);
        if (page->GetRunCount() && !page->HasRoomFor(&run.chp, run.paragraphIstd, out->w.stylesheet.get())) {
            if (!page->WritePage(out->wordDocument)) return false;
            pages.push_back({pageStart, number});
            ++number;
            page = std::make_unique<CharacterFkp>();
            page->Load(out->wordDocument, number, number * kDiskPageSize, out->w.version, 1);
            pageStart = from;
        }
        if (!page->AddRun(from, to, &run.chp, run.paragraphIstd, out->w.stylesheet.get())) return false;
        start = run.end;
    }
    if (!page->WritePage(out->wordDocument)) return false;
    pages.push_back({pageStart, number});
    *bin = PackBinTable(pages, out->FcOf(out->Cp()), out->w.version);
    return !bin->empty();
}

bool WriteParagraphPages(DocumentOutput* out, std::vector<uint8_t>* bin) {
    std::vector<std::pair<uint32_t, uint32_t>> pages;
    uint32_t number = NextPage(out->wordDocument);
    auto page = std::make_unique<ParagraphFkp>();
    page->Load(out->wordDocument, number, 0, out->w.version, 1);
    uint32_t start = 0, pageStart = out->FcOf(0);
    for (const ParagraphRun& run : out->paragraphs) {
        const uint32_t from = out->FcOf(start), to = out->FcOf(run.end);
        if (page->GetRunCount() && !page->HasRoomFor(&run.pap, out->w.stylesheet.get())) {
            if (!page->WritePage(out->wordDocument)) return false;
            pages.push_back({pageStart, number});
            ++number;
            page = std::make_unique<ParagraphFkp>();
            page->Load(out->wordDocument, number, 0, out->w.version, 1);
            pageStart = from;
        }
        if (!page->AddParagraph(from, to, &run.pap, out->w.stylesheet.get(), out->data)) return false;
        start = run.end;
    }
    if (!page->WritePage(out->wordDocument)) return false;
    pages.push_back({pageStart, number});
    *bin = PackBinTable(pages, out->FcOf(out->Cp()), out->w.version);
    return !bin->empty();
}

// Each section's modifiers in the WordDocument stream, and the section
// table that points at them.
bool WriteSections(DocumentOutput* out, std::vector<uint8_t>* plcfSed) {
    WordPlc plc;
    plc.Read(0, 0, 12, nullptr, 1);
    uint32_t start = 0;
    for (const SectionRun& section : out->sections) {
        WordGrpprl list;
        list.Load(nullptr, 0, 0, out->w.version, 1);
        if (!GenerateSectionSprms(&section.sep, 0x0409, &list, out->w.version)) return false;
        uint32_t n = 0;
        list.Pack(nullptr, 0, &n);
        std::vector<uint8_t> bytes(2 + n);
        StoreU16(bytes.data(), uint16_t(n));
        if (n) list.Pack(bytes.data() + 2, n, &n);
        uint32_t pair[2];
        Sed sed;
        sed.fn = 0;
        sed.fcSepx = Append(out->wordDocument, bytes, pair);
        if (sed.fcSepx == 0xFFFFFFFF) return false;
        uint8_t element[12];
        uint32_t length = 0;
        if (!PackSed(&sed, element, sizeof element, &length)) return false;
        plc.AddEntry(element, start, nullptr);
        start = section.end;
    }
    plc.SetLastPosition(start);
    return PackPlc(&plc, plcfSed);
}

// The piece table of the one piece that holds the whole text.
std::vector<uint8_t> PackClx(DocumentOutput* out) {
    WordPlc plc;
    plc.Read(0, 0, 8, nullptr, 1);
    Pcd pcd;
    // Word 97 pieces here are 16-bit; Word 6/95 offsets are plain bytes.
    pcd.fc = kTextStart;
    uint8_t element[8];
    uint32_t n = 0;
    PackPieceDescriptor(&pcd, element, sizeof element, &n);
    plc.AddEntry(element, 0, nullptr);
    plc.SetLastPosition(out->Cp());
    plc.Pack(nullptr, 0, &n);
    std::vector<uint8_t> bytes(5 + n);
    bytes[0] = 2;
    StoreU32(bytes.data() + 1, n);
    plc.Pack(bytes.data() + 5, n, &n);
    return bytes;
}

// The Word number format of a note numbering style, and the restart code
// of the model's restart (1 every page, 2 every section).
uint16_t WordNoteFormat(int16_t style) {
    static const uint16_t kFormats[] = {0, 4, 3, 2, 1, 9};
    return style >= kNoteArabic && style <= kNoteSymbols ? kFormats[style] : 0;
}
uint16_t WordNoteRestart(uint8_t restart) { return restart == 1 ? 2 : restart == 2 ? 1 : 0; }

// Both note kinds' numbering (format, first number, restart) and where the
// endnotes stand, over the defaults of a new document's properties.
void WriteNoteSettings(const Document* doc, DocumentProperties* dop) {
    uint8_t* b = dop->bytes;
    const NoteSettings& foot = doc->notes;
    StoreU16(b + 2, uint16_t(WordNoteRestart(foot.restart) | uint16_t(foot.firstNumber > 0 ? foot.firstNumber : 1) << 2));
    uint16_t flags = uint16_t(LoadU16(b + 54) & ~(15u << 2));
    flags = uint16_t(flags | (WordNoteFormat(foot.numberFormat) & 15) << 2);
    StoreU16(b + 492, WordNoteFormat(foot.numberFormat));
    const NoteSettings& end = doc->endnotes;
    // Endnote settings never set keep the usual endnotes of the defaults.
    if (end.firstNumber > 0 || end.placement != kNotesAtPageFoot || end.numberFormat != kNoteArabic) {
        StoreU16(b + 52, uint16_t(WordNoteRestart(end.restart) | uint16_t(end.firstNumber > 0 ? end.firstNumber : 1) << 2));
        const uint16_t epc = end.placement == kNotesAtSectionEnd ? 0 : 3;
        flags = uint16_t((flags & ~(3u | 15u << 6)) | epc | (WordNoteFormat(end.numberFormat) & 15) << 6);
        StoreU16(b + 494, WordNoteFormat(end.numberFormat));
    }
    StoreU16(b + 54, flags);
}

std::vector<uint8_t> PackProperties(DocumentOutput* out, uint16_t nFib) {
    Document* doc = out->w.document;
    DocumentProperties dop;
    ResetDocumentProperties(&dop);
    // The interval the default tab stops have, also where the document
    // names none (the half inch), not Word's own default; a reader that
    // keeps it with the paragraphs' tab lists has it in the first one's.
    const ParaFormat* first = doc->body.first ? GetParagraphFormat(doc, doc->body.first) : nullptr;
    const TabList* tabs =
        first && first->tabList > 0 && first->tabList < doc->tabLists.count ? &doc->tabLists.items[first->tabList] : nullptr;
    StoreU16(dop.bytes + 10, uint16_t(MulDivRound(DefaultTabInterval(doc, tabs), 1440, 1200)));
    for (int i = 0; i < doc->sections.count; ++i)
        if (doc->sections.items[i].flags & kSectionFacingPages) dop.bytes[0] |= 1;
    WriteNoteSettings(doc, &dop);
    // Automatic hyphenation where a paragraph hyphenates (fAutoHyphen).
    for (int i = 0; i < doc->paraFormats.count; ++i)
        if (doc->paraFormats.items[i].flags & 0x000C) dop.bytes[5] |= 0x10;
    std::vector<uint8_t> bytes(kDopSize);
    uint32_t n = 0;
    if (!PackDocumentProperties(&dop, bytes.data(), kDopSize, &n, nFib)) return {};
    bytes.resize(n);
    return bytes;
}

bool Put(DocumentOutput* out, FibReader* fib, int index, const std::vector<uint8_t>& bytes) {
    uint32_t pair[2];
    if (Append(out->w.tableStream, bytes, pair) == 0xFFFFFFFF) return false;
    return fib->SetTablePair(index, pair) != 0;
}

bool WriteTablesAndFib(DocumentOutput* out, FibReader* fib, const std::vector<uint8_t>& chpBin,
                       const std::vector<uint8_t>& papBin, const std::vector<uint8_t>& plcfSed,
                       const SubDocumentTables& sub) {
    WordWriter& w = out->w;
    std::vector<uint8_t> styles, fonts;
    if (!w.stylesheet->Pack(&styles) || !w.fontTable->Pack(&fonts)) return false;
    if (!Put(out, fib, kFibStshf, styles) || !Put(out, fib, kFibPlcfBteChpx, chpBin) ||
        !Put(out, fib, kFibPlcfBtePapx, papBin) || !Put(out, fib, kFibPlcfSed, plcfSed) ||
        !Put(out, fib, kFibPlcfHdd, sub.plcfHdd) || !Put(out, fib, kFibPlcffndRef, sub.plcffndRef) ||
        !Put(out, fib, kFibPlcffndTxt, sub.plcffndTxt) || !Put(out, fib, kFibPlcfendRef, sub.plcfendRef) ||
        !Put(out, fib, kFibPlcfendTxt, sub.plcfendTxt) || !Put(out, fib, kFibPlcSpaMom, sub.plcSpaMom) ||
        !Put(out, fib, kFibPlcSpaHdr, sub.plcSpaHdr) ||
        !Put(out, fib, kFibDggInfo, sub.dggInfo) || !Put(out, fib, kFibPlcftxbxTxt, sub.plcftxbxTxt[0]) ||
        !Put(out, fib, kFibPlcfHdrtxbxTxt, sub.plcftxbxTxt[1]) ||
        !Put(out, fib, kFibSttbfFfn, fonts) || !Put(out, fib, kFibClx, PackClx(out)) ||
        !Put(out, fib, kFibDop, PackProperties(out, fib->nFib)))
        return false;
    if (w.version >= 8 && w.listTables && w.listTables->GetListDefinitionCount() > 0) {
        std::vector<uint8_t> lists, overrides, names;
        if (!w.listTables->Definitions().Pack(&lists) || !w.listTables->Overrides().Pack(&overrides) ||
            !w.listTables->Names().Pack(&names))
            return false;
        if (!Put(out, fib, kFibPlcfLst, lists) || !Put(out, fib, kFibPlfLfo, overrides) ||
            !Put(out, fib, kFibSttbListNames, names))
            return false;
    }
    fib->SetCount(kFibCcpText, out->mainLength);
    fib->SetCount(kFibCcpFtn, sub.ccpFtn);
    fib->SetCount(kFibCcpHdd, sub.ccpHdd);
    fib->SetCount(kFibCcpEdn, sub.ccpEdn);
    fib->SetCount(kFibCcpTxbx, sub.ccpTxbx[0]);
    fib->SetCount(kFibCcpHdrTxbx, sub.ccpTxbx[1]);
    fib->SetCount(kFibCbMac, out->wordDocument->GetSize());
    fib->fcMin = kTextStart;
    fib->fcMac = out->FcOf(out->Cp());
    return fib->Flush() != 0;
}

}  // namespace

namespace {

int WriteWholeDocument(WordImporter* im, Document* doc, const wchar_t* path, int version) {
    // Colour indexes are the document's own.
    SelectDocumentColours(&doc->colours);
    DocumentOutput out;
    out.im = im;
    WordWriter& w = out.w;
    if (!PrepareWordWriter(&w, doc, version) || !BuildStylesheet(&w)) return 0;
    if (version >= 8) BuildListTables(&w);

    out.file = new CompoundFile;
    if (out.file->Create(path) != 0) return 0;
    const wchar_t* tableName = version >= 8 ? L"1Table" : nullptr;
    if (out.file->CreateStream(L"/", L"WordDocument", &out.wordDocument) != 0 || !out.wordDocument ||
        (tableName && out.file->CreateStream(L"/", tableName, &out.table) != 0) ||
        out.file->CreateStream(L"/", L"Data", &out.data) != 0 || !out.data)
        return 0;
    w.outputFile = w.drawingFile = out.file;
    w.wordDocumentStream = out.wordDocument;
    w.dataStream = out.data;
    // Word 6/95 keeps its tables in the WordDocument stream.
    w.tableStream = out.table ? out.table : out.wordDocument;

    // The FIB's place first, so that nothing else lands at offset 0.
    FibReader fib;
    fib.Read(out.wordDocument, 1);
    ResetFibBase(&fib, version);
    fib.CompleteTables();
    fib.SetVersion(version);
    if (version >= 8) fib.flags |= kFibWhichTableStream | kFibExtChar;
    fib.flags |= kFibComplex;
    const std::vector<uint8_t> head(kTextStart, 0);
    if (!WriteStreamRange(out.wordDocument, 0, head.data(), kTextStart)) return 0;

    // Word 6/95 floating drawings are kept another way; they are not written.
    if (version >= 8) {
        CollectFloatingDrawings(&out);
        CollectHeaderDrawings(&out);
    }
    out.inBody = true;
    WriteBody(&out);
    out.inBody = false;
    out.pendingAnchors.clear();
    out.mainLength = out.Cp();
    SubDocumentTables sub;
    if (!WriteNotes(&out, false, &sub.plcffndRef, &sub.plcffndTxt, &sub.ccpFtn)) return 0;
    // Word 6/95 headers are kept another way; they are not written.
    if (version >= 8 && !WriteHeadersAndFooters(&out, &sub.plcfHdd, &sub.ccpHdd)) return 0;
    // No macro or comment document comes between the headers and the endnotes.
    if (!WriteNotes(&out, true, &sub.plcfendRef, &sub.plcfendTxt, &sub.ccpEdn)) return 0;
    if (version >= 8) {
        WriteTextBoxes(&out, &sub, 0);
        WriteTextBoxes(&out, &sub, 1);
    }
    if (out.failed || !WriteText(&out) || !WriteFloatingDrawings(&out, &sub)) return 0;
    std::vector<uint8_t> chpBin, papBin, plcfSed;
    if (!WriteCharacterPages(&out, &chpBin) || !WriteParagraphPages(&out, &papBin) || !WriteSections(&out, &plcfSed))
        return 0;
    if (!WriteTablesAndFib(&out, &fib, chpBin, papBin, plcfSed, sub)) return 0;
    if (!WriteSummaryInformation(&w) || !WriteCompObjStream(&w)) return 0;
    return out.file->Flush() ? 1 : 0;
}

}  // namespace

int WriteWordDocumentFile(WordImporter* im, Document* doc, const wchar_t* path, int version) {
    if (!im || !doc || !path) return 0;
    const int written = WriteWholeDocument(im, doc, path, version);
    // A file that was not written whole is not left behind.
    if (!written) RemoveFile(path);
    return written;
}
