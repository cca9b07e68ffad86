// Documents written as Word files and read back through the Word reader:
// the text, the paragraph and character formats, styles, lists, sections
// and tables come back as they went out; the file is a compound file that
// the system's structured storage opens with the streams a Word file has.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/list_style.h"
#include "docmodel/page_formats.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "shapes/shape.h"
#include "graphics/colours.h"
#include "docmodel/format_tables.h"
#include "view/document_life.h"
#include "docmodel/tab_list.h"
#include "nativefmt/load_dispatch.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/scratch_files.h"
#include "tests/support/shell_language_builder.h"
#include "tests/wordimport/word_test_support.h"

namespace {

std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s) out += c >= 32 && c < 127 ? char(c) : '?';
    return out;
}

// One character's format as the reader sees it: face, size, weight,
// italic and colour.
std::string FormatKey(const Document* doc, const CharFormat& f) {
    const wchar_t* face = f.westernFont >= 0 && f.westernFont < doc->fonts.count ? doc->fonts.items[f.westernFont].name : L"?";
    char b[160];
    const int family = f.westernFont >= 0 && f.westernFont < doc->fonts.count ? doc->fonts.items[f.westernFont].flags & 7 : -1;
    std::snprintf(b, sizeof b, "%s(%d)/%d/%x/%06lx", Narrow(face).c_str(), family, f.westernSize, f.attrFlags & 0x0F8F,
                  static_cast<unsigned long>(GetColourRGB(uint16_t(f.textColour))));
    // Raised or lowered text: its size percentage and shift.
    if (f.baselineShift || (f.raisedSize > 0 && f.raisedSize != 100))
        std::snprintf(b + strlen(b), sizeof b - strlen(b), "/pos%d,%d", int(f.raisedSize), int(f.baselineShift));
    return b;
}

void DescribeStory(Document* doc, Story* story, const std::string& prefix, std::vector<std::string>* out);

// A paragraph as a line: style, alignment, indents, spacing, then its text
// cut into runs of one format each.
using Sizes = std::vector<std::pair<int32_t, int32_t>>;
Sizes* sizes = nullptr;  // where the pictures' sizes go while describing
std::vector<Story*> notesSeen;  // the stories of the notes referred to, in order

std::string DescribeParagraph(Document* doc, Paragraph* p) {
    const ParaFormat* pf = GetParagraphFormat(doc, p);
    std::string line;
    if (pf) {
        const wchar_t* style = pf->paraStyle >= 0 && pf->paraStyle < doc->paraStyles.count
                                   ? doc->paraStyles.items[pf->paraStyle].name
                                   : L"";
        char b[200];
        // A list by its list style's name: paragraphs of one list share it.
        const ListStyle* list = pf->listStyle > 0 && pf->listStyle < doc->listStyles.count ? doc->listStyles.items[pf->listStyle] : nullptr;
        std::snprintf(b, sizeof b, "[%s a%d l%d r%d f%d b%d a%d s%d L%s/%d] ", Narrow(style).c_str(), pf->flags & 3,
                      pf->leftIndent, pf->rightIndent, pf->firstLineIndent, pf->spaceBefore, pf->spaceAfter,
                      pf->lineSpacing, list ? Narrow(list->name).c_str() : "-", list ? pf->listLevel : 0);
        line += b;
    }
    const int start = pf && pf->markFormat >= 0 && pf->markFormat < doc->charFormats.count ? pf->markFormat : 0;
    CharFormat f = doc->charFormats.items[start];
    std::string last;
    for (int i = 0; i < p->length && p->text[i];) {
        const uint16_t u = p->text[i];
        if (u == kEscFormat) {
            ApplyFormatInstruction(doc, p, p->text + i, &f);
            i += kFormatEscUnits;
            continue;
        }
        if (u == kEscObject || u == kEscField || u == kEscMarker) {
            const int n = EscapeUnitsAt(p->text, i);
            if (InlineObject* note = u == kEscField ? NoteOfMark(doc, p->text + i) : nullptr)
                if ((p->text[i + 3] & 0xFF) && note->type == kObjectFrame) notesSeen.push_back(static_cast<FrameObject*>(note)->story);
            // A field counts by the text it shows.
            const wchar_t* shown =
                u == kEscField && SoundFieldRecordAt(p->text, i, p->length) > 0 ? StoredFieldText(p->text + i) : nullptr;
            for (int k = 0; shown && shown[k]; ++k) {
                const std::string key = FormatKey(doc, f);
                if (key != last) line += "{" + key + "}";
                last = key;
                line += shown[k] >= 32 && shown[k] < 127 ? char(shown[k]) : '?';
            }
            if (u == kEscObject) {
                InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + i + 2));
                line += "<obj" + std::to_string(object ? object->type : -1) + ">";
                if (object && object->type == kObjectDrawing && sizes) sizes->push_back({object->width, object->height});
                if (object && object->type == kObjectHorizontalRule) {
                    const auto* rule = static_cast<const HorizontalRuleObject*>(object);
                    char b[100];
                    std::snprintf(b, sizeof b, "<rule %d %d %dx%d %06lx>", int(rule->ruleFlags), int(rule->alignment),
                                  int(rule->ruleWidth), int(rule->ruleHeight),
                                  static_cast<unsigned long>(GetColourRGB(rule->colours[0])));
                    line += b;
                }
            }
            i += n > 0 ? n : 1;
            continue;
        }
        const std::string key = FormatKey(doc, f);
        if (key != last) line += "{" + key + "}";
        last = key;
        line += u >= 32 && u < 127 ? char(u) : '?';
        ++i;
    }
    return line;
}

void DescribeStory(Document* doc, Story* story, const std::string& prefix, std::vector<std::string>* out) {
    for (Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next) {
        InlineObject* object = (p->flags & kParaObject) && p->length >= kObjectEscUnits && p->text[0] == kEscObject
                                   ? ObjectFromHandle(doc, HandleAt(p->text + 2))
                                   : nullptr;
        if (object && object->type == kObjectTable) {
            Table* t = static_cast<TableObject*>(object)->table;
            for (int r = 0; t && r < t->rowCount; ++r)
                for (int c = 0; c < t->rows[r].cellCount; ++c) {
                    const TableCell& cell = t->rows[r].cells[c];
                    std::string where = prefix + "cell " + std::to_string(r) + "." + std::to_string(c) + " ";
                    // Its borders (type, width, colour a side) and shading.
                    if (cell.format >= 0 && cell.format < doc->objectFormats.count) {
                        const ObjectFormat& f = doc->objectFormats.items[cell.format];
                        char b[160];
                        const BorderLine* sides[4] = {&f.borders.top, &f.borders.left, &f.borders.bottom, &f.borders.right};
                        for (const BorderLine* l : sides) {
                            std::snprintf(b, sizeof b, "%d/%d/%06lx ", int(l->type), int(l->width),
                                          static_cast<unsigned long>(l->type ? GetColourRGB(uint16_t(l->colour)) : 0));
                            where += b;
                        }
                        std::snprintf(b, sizeof b, "shade %d/%d ", int(f.shading.pattern), int(f.shading.percent));
                        where += b;
                    }
                    if ((cell.flags & kCellKindMask) == kCellHoldsStory) DescribeStory(doc, cell.story, where, out);
                    else out->push_back(where + "(empty)");
                }
            continue;
        }
        out->push_back(prefix + "s" + std::to_string(p->section) + " " + DescribeParagraph(doc, p));
    }
}

std::vector<std::string> Describe(Document* doc) {
    SelectDocumentColours(&doc->colours);
    std::vector<std::string> lines;
    notesSeen.clear();
    DescribeStory(doc, &doc->body, "", &lines);
    const std::vector<Story*> notes = notesSeen;
    for (size_t i = 0; i < notes.size(); ++i) DescribeStory(doc, notes[i], "note " + std::to_string(i) + " ", &lines);
    for (int i = 0; i < doc->sections.count; ++i) {
        const Section& s = doc->sections.items[i];
        char b[120];
        std::snprintf(b, sizeof b, "section %d: %dx%d margins %d %d %d %d", i, s.pageWidth, s.pageHeight, s.marginLeft,
                      s.marginTop, s.marginRight, s.marginBottom);
        lines.push_back(b);
    }
    return lines;
}

// Pictures keep their size within what the stored scale (thousandths) and
// the unit conversions lose.
void ExpectSameSizes(const Sizes& before, const Sizes& after, const std::string& what) {
    ASSERT_EQ(before.size(), after.size()) << what;
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(before[i].first, after[i].first, 2 + before[i].first / 1000) << what << " picture " << i;
        EXPECT_NEAR(before[i].second, after[i].second, 2 + before[i].second / 1000) << what << " picture " << i;
    }
}

// The lines of both documents, the first difference reported.
void ExpectSameLines(const std::vector<std::string>& before, const std::vector<std::string>& after,
                     const std::string& what) {
    const size_t n = before.size() < after.size() ? before.size() : after.size();
    for (size_t i = 0; i < n; ++i)
        if (before[i] != after[i]) {
            ADD_FAILURE() << what << ": line " << i << " differs\n before: " << before[i] << "\n after:  " << after[i];
            return;
        }
    EXPECT_EQ(before.size(), after.size()) << what;
}

// A drawing object and its members: type, bounds' size, fill and line,
// rotation and flips.
void DescribeDrawObject(DrawObject* object, const std::string& prefix, int depth, std::vector<std::string>* out) {
    RECT r;
    object->GetBounds(&r);
    char b[200];
    std::snprintf(b, sizeof b, "%stype %d size %ldx%ld rotation %.1f flips %d %d", prefix.c_str(),
                  int(object->GetTypeCode()), long(r.right - r.left), long(r.bottom - r.top), object->ownRotation,
                  int(object->ownFlipHorizontal), int(object->ownFlipVertical));
    std::string line = b;
    if (const Shape* shape = AsShape(object)) {
        std::snprintf(b, sizeof b, " fill %d/%d %06lx line %d %06lx w%d dash %d arrows %d %d", int(shape->fill.present),
                      int(shape->fill.kind), static_cast<unsigned long>(shape->fill.color & 0xFFFFFF), int(shape->line.present),
                      static_cast<unsigned long>(shape->line.color & 0xFFFFFF), int(shape->line.width), int(shape->line.dashStyle),
                      int(shape->line.startArrow), int(shape->line.endArrow));
        line += b;
    }
    out->push_back(line);
    if (object->Kind() != kDrawGroupKind || depth > 8) return;
    auto* group = static_cast<GroupObject*>(object);
    for (int i = 0; i < group->MemberCount(); ++i)
        DescribeDrawObject(group->Member(i), prefix + "  ", depth + 1, out);
}

// The body's floating drawings: each with where its host item puts it
// (paragraph, position specs, size, wrap, over or behind the text) and
// the text of a text box.
void DescribeLayer(Document* doc, DrawingPage* page, const std::string& prefix, std::vector<std::string>* out) {
    std::vector<std::string>& lines = *out;
    for (int32_t i = 0; page && i < page->count; ++i) {
        DrawObject* object = page->objects[i];
        const InlineObject* host = object->hostItem;
        char b[240];
        if (host)
            std::snprintf(b, sizeof b, "%sobject %d at paragraph %d h %d/%d/%d v %d/%d/%d size %dx%d wrap %x side %u %s", prefix.c_str(), i,
                          int(host->placementParagraph), int(host->horizontalSpec[0]), int(host->horizontalSpec[1]),
                          int(host->horizontalSpec[2]), int(host->verticalSpec[0]), int(host->verticalSpec[1]),
                          int(host->verticalSpec[2]), int(host->width), int(host->height),
                          unsigned(host->placementFlags & 0x0300), unsigned(host->wrapSideWord & 3),
                          (host->flags & 0x8000) ? "over" : "behind");
        else
            std::snprintf(b, sizeof b, "object %d without host", i);
        lines.push_back(b);
        DescribeDrawObject(object, "  ", 0, &lines);
        // A text box's story, when it holds text.
        Story* story = host && host->type == kObjectFrame ? static_cast<const FrameObject*>(host)->story : nullptr;
        bool text = false;
        for (Paragraph* p = story ? story->first : nullptr; p && p->next && !text; p = p->next) text = p->length > 0;
        if (text) DescribeStory(doc, story, "  text ", &lines);
    }
}

// The body's layer, then each section's header and footer layer (with
// the slot and whether the footer holds the object).
std::vector<std::string> DescribeDrawings(Document* doc) {
    std::vector<std::string> lines;
    DescribeLayer(doc, doc->objectLayer, "", &lines);
    for (int i = 0; i < doc->sections.count; ++i) {
        DrawingPage* layer = doc->sections.items[i].objectLayer;
        for (int32_t k = 0; layer && k < layer->count; ++k)
            if (const InlineObject* host = layer->objects[k]->hostItem)
                lines.push_back("section " + std::to_string(i) + " slot " + std::to_string(host->headerKind) +
                                ((host->placementFlags & 0x80) ? " footer" : " header"));
        DescribeLayer(doc, layer, "section " + std::to_string(i) + " ", &lines);
    }
    return lines;
}

// The RTF text written to the file and loaded; null when it cannot be.
OwnedDocument LoadRtfBytes(const std::wstring& rtf, const std::string& bytes) {
    FILE* f = _wfopen(rtf.c_str(), L"wb");
    if (!f) return OwnedDocument();
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    OwnedDocument source(NewDocument(nullptr, 0));
    wchar_t file[261];
    wcsncpy(file, rtf.c_str(), 260);
    file[260] = 0;
    if (LoadDocumentByType(source.get(), file, 0, 0) != 1) return OwnedDocument();
    return source;
}

bool HasStream(IStorage* storage, const wchar_t* name) {
    IStream* stream = nullptr;
    if (FAILED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) return false;
    stream->Release();
    return true;
}

}  // namespace

// A document of the project's own: runs of weight, colour, italic, size
// and raised or lowered changes (at Word's own positions, which is all
// instructions keep) and their returns to the paragraph's format,
// paragraph formats, horizontal rules, and a second section on a wider
// page.
namespace {

// A document of one paragraph whose format has `value` in the flags of
// `mask`, written as a Word 97 file and read back: those flags of the
// paragraph read back, -1 when it is not there.
int ParagraphFlagsReadBack(const std::wstring& path, uint16_t mask, uint16_t value, const std::wstring& text) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    ParaFormat f = doc->paraFormats.items[0];
    f.flags = uint16_t((f.flags & ~mask) | value);
    const int format = FindOrAddParaFormat(doc.get(), &f, 0);
    if (format < 0 || !AppendTestParagraph(doc.get(), &doc->body, Units(text.c_str()), format)) return -1;
    if (WriteWordFile(doc.get(), path, 2) != 1) return -1;
    int32_t result = -1;
    OwnedDocument back = LoadAsWord(path, &result);
    if (result != 1) return -1;
    for (Paragraph* p = back->body.first; p && p->next; p = p->next)
        if (VisibleText(p) == text) return back->paraFormats.items[p->paraFormat].flags & mask;
    return -1;
}

}  // namespace

TEST(WordExportRoundTrip, OwnDocumentReadsBackAlike) {
    LoadBuiltInColours();
    ScratchFolder folder;
    OwnedDocument doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    ParaFormat centred = d->paraFormats.items[0];
    centred.flags = uint16_t((centred.flags & ~3) | 2);
    centred.leftIndent = 600;
    centred.spaceBefore = 120;
    const int centredIndex = FindOrAddParaFormat(d, &centred, 0);
    ASSERT_GE(centredIndex, 0);
    AppendTestParagraph(d, &d->body,
                        Concat({Units(L"Plain "), FormatEscape(8, 7), Units(L"bold"), FormatEscape(8, 0x8000),
                                Units(L" back "), FormatEscape(3, 5), Units(L"red"), FormatEscape(3, 0x8000),
                                FormatEscape(12, 1), Units(L" italic"), FormatEscape(2, 250), Units(L" big"),
                                FormatEscape(2, 0x8000), FormatEscape(12, 0x8000), Units(L" "), FormatEscape(7, 70),
                                FormatEscape(6, 20), Units(L"raised"), FormatEscape(6, 0xF1), Units(L"lowered"),
                                FormatEscape(6, 0x8000), FormatEscape(7, 0x8000), Units(L" level")}));
    Paragraph* second = AppendTestParagraph(d, &d->body, Units(L"Centred and indented"), centredIndex);
    Section wide = d->sections.items[0];
    wide.pageWidth = int16_t(wide.pageWidth + 1200);
    wide.frameSets = nullptr;
    wide.frameSetCount = 0;
    wide.objectLayer = nullptr;
    const int wideIndex = AddSection(d, &wide);
    ASSERT_GT(wideIndex, 0);
    // Horizontal rules: shaded at half the line, centred; solid and red at
    // a width of its own, on the right.
    std::vector<uint16_t> rules = Units(L"Rules ");
    for (int k = 0; k < 2; ++k) {
        HorizontalRuleObject* rule = NewCheckBoxField(d, 0);
        ASSERT_NE(rule, nullptr);
        rule->flags = kObjectInText;
        rule->ruleFlags = uint8_t(k == 0 ? 2 | 4 : 1);
        rule->alignment = uint8_t(k == 0 ? 2 : 1);
        rule->ruleWidth = int16_t(k == 0 ? 50 : 2400);
        rule->ruleHeight = uint16_t(k == 0 ? 24 : 60);
        rule->colours[0] = uint16_t(k == 0 ? 0 : 5);
        const uint32_t handle = RegisterObjectHandle(d, rule);
        ASSERT_NE(handle, 0u);
        const std::vector<uint16_t> item = ObjectEscape(handle);
        rules.insert(rules.end(), item.begin(), item.end());
    }
    AppendTestParagraph(d, &d->body, rules);
    Paragraph* third = AppendTestParagraph(d, &d->body, Units(L"On a wider page"));
    third->section = uint16_t(wideIndex);
    ASSERT_NE(second, nullptr);
    const std::vector<std::string> before = Describe(d);
    // Word 97 and Word 6/95 forms.
    for (int type : {2, 13}) {
        const std::wstring path = folder.File(type == 2 ? L"own97.doc" : L"own6.doc");
        ASSERT_EQ(WriteWordFile(d, path, type), 1);
        int32_t result = -1;
        OwnedDocument back = LoadAsWord(path, &result);
        ASSERT_EQ(result, 1) << type;
        ExpectSameLines(before, Describe(back.get()), "own document, type " + std::to_string(type));
    }
}

TEST(WordExportRoundTrip, CorpusDocumentsReadBackAlike) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus beside the checkout";
    LoadBuiltInColours();
    ScratchFolder folder;
    // Documents whose text content the writer covers (text boxes' texts,
    // form fields and field codes are not written).
    const wchar_t* files[] = {
        L"doc/msoffcrypto_rc4cryptoapi_password_plain.doc",
        L"doc/poi_Lists.doc",
        L"doc/lo_tdf112074_RTLtableJustification.doc",
        L"doc/poi_Bug33519.doc",
        L"doc/poi_DiffFirstPageHeadFoot.doc",
        L"doc/lo_cjklist30.doc",
        L"doc/poi_header_image.doc",
        L"doc/poi_innertable.doc",
        L"doc/poi_simple-table.doc",
        L"doc/poi_table-merges.doc",
        L"doc/poi_testPictures.doc",
        L"doc/poi_footnote.doc",
    };
    for (const wchar_t* name : files) {
        int32_t result = -1;
        OwnedDocument source = LoadAsWord(WordCorpusFile(name), &result);
        ASSERT_EQ(result, 1) << Narrow(name);
        Sizes sizesBefore, sizesAfter;
        sizes = &sizesBefore;
        const std::vector<std::string> before = Describe(source.get());
        const std::wstring path = folder.File(L"out.doc");
        ASSERT_EQ(WriteWordFile(source.get(), path, 2), 1) << Narrow(name);
        OwnedDocument back = LoadAsWord(path, &result);
        ASSERT_EQ(result, 1) << Narrow(name);
        sizes = &sizesAfter;
        ExpectSameLines(before, Describe(back.get()), Narrow(name));
        sizes = nullptr;
        ExpectSameSizes(sizesBefore, sizesAfter, Narrow(name));
    }
}

// Floating drawings of the body and of headers and footers: each comes
// back as the same objects (types, sizes, fills, lines, group members) at
// the same place, wrap and layer, a text box with its text.
TEST(WordExportRoundTrip, FloatingDrawingsReadBackAlike) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus beside the checkout";
    LoadBuiltInColours();
    ScratchFolder folder;
    struct Case {
        const wchar_t* file;
        size_t atLeast;  // objects expected on the layer
    } cases[] = {
        {L"doc/lo_shapes-line-ellipse.doc", 2},
        {L"doc/poi_FloatingPictures.doc", 1},
        {L"doc/poi_WithArtShapes.doc", 1},
        {L"doc/tika_testWORD_various.doc", 1},
        {L"doc/poi_test-fields.doc", 1},
    };
    for (const Case& c : cases) {
        int32_t result = -1;
        OwnedDocument source = LoadAsWord(WordCorpusFile(c.file), &result);
        ASSERT_EQ(result, 1) << Narrow(c.file);
        const std::vector<std::string> before = DescribeDrawings(source.get());
        ASSERT_GE(source->objectLayer ? size_t(source->objectLayer->count) : 0u, c.atLeast) << Narrow(c.file);
        const std::wstring path = folder.File(L"drawings.doc");
        ASSERT_EQ(WriteWordFile(source.get(), path, 2), 1) << Narrow(c.file);
        OwnedDocument back = LoadAsWord(path, &result);
        ASSERT_EQ(result, 1) << Narrow(c.file);
        ExpectSameLines(before, DescribeDrawings(back.get()), Narrow(c.file));
    }
}

// A header that holds nothing but a drawing (a watermark) keeps it: the
// header is written for the drawing's sake and the drawing comes back on
// the section's header layer (the file's pages show the odd headers only:
// it has no facing pages and no title page).
TEST(WordExportRoundTrip, HeaderOfADrawingAloneKeepsIt) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus beside the checkout";
    LoadBuiltInColours();
    ShippedTexts texts;
    ScratchFolder folder;
    OwnedDocument source(NewDocument(nullptr, 0));
    wchar_t file[261];
    wcsncpy(file, WordCorpusFile(L"rtf/lo_watermark.rtf").c_str(), 260);
    file[260] = 0;
    ASSERT_EQ(1, LoadDocumentByType(source.get(), file, 0, 0));
    auto headerObjects = [](const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            if (line.rfind("section ", 0) == 0 && line.find(" slot 0 ") != std::string::npos) out.push_back(line);
        return out;
    };
    const std::vector<std::string> before = headerObjects(DescribeDrawings(source.get()));
    ASSERT_FALSE(before.empty());
    const std::wstring path = folder.File(L"watermark.doc");
    ASSERT_EQ(WriteWordFile(source.get(), path, 2), 1);
    int32_t result = -1;
    OwnedDocument back = LoadAsWord(path, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(before, headerObjects(DescribeDrawings(back.get())));
}

// Facing pages: the shapes of the left-page header and of the right-page
// header come back on their own header/footer slots (read back, both
// stood in the first slot, the left page's on the right pages).
TEST(WordExportRoundTrip, LeftAndRightHeaderShapesKeepTheirSlots) {
    LoadBuiltInColours();
    ShippedTexts texts;
    ScratchFolder folder;
    const std::string line = "{\\shp{\\*\\shpinst\\shpleft0\\shptop400\\shpright9360\\shpbottom400\\shpbxcolumn"
                             "\\shpbypara\\shpwr3{\\sp{\\sn shapeType}{\\sv 20}}}}";
    const std::string bytes = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\facingp"
                              "{\\headerl\\pard Left" + line + "\\par}{\\headerr\\pard Right" + line +
                              "\\par}\\pard Body\\par}";
    OwnedDocument source = LoadRtfBytes(folder.File(L"facing.rtf"), bytes);
    ASSERT_TRUE(source);
    auto slots = [](const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind("section ", 0) == 0 && l.find(" slot ") != std::string::npos) out.push_back(l.substr(0, 17));
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> before = slots(DescribeDrawings(source.get()));
    ASSERT_EQ(before, (std::vector<std::string>{"section 0 slot 0 ", "section 0 slot 1 "}));
    const std::wstring path = folder.File(L"facing.doc");
    ASSERT_EQ(WriteWordFile(source.get(), path, 2), 1);
    int32_t result = -1;
    OwnedDocument back = LoadAsWord(path, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(before, slots(DescribeDrawings(back.get())));
}

// The default tab stops keep their interval: an RTF file that names
// none has one every 1.25 cm, and so has its copy (not Word's 708 twips).
TEST(WordExportRoundTrip, DefaultTabStopsKeepTheirInterval) {
    LoadBuiltInColours();
    ShippedTexts texts;
    ScratchFolder folder;
    struct Case {
        const char* deftab;
        int interval;  // document units
    } cases[] = {{"", 590}, {"\\deftab567", 473}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deftab);
        const std::string bytes = std::string("{\\rtf1\\ansi\\deff0") + c.deftab +
                                  "{\\fonttbl{\\f0\\froman Times New Roman;}}\\pard Before\\tab after\\par}";
        OwnedDocument source = LoadRtfBytes(folder.File(L"tabs.rtf"), bytes);
        ASSERT_TRUE(source);
        const std::wstring path = folder.File(L"tabs.doc");
        ASSERT_EQ(WriteWordFile(source.get(), path, 2), 1);
        int32_t result = -1;
        OwnedDocument back = LoadAsWord(path, &result);
        ASSERT_EQ(result, 1);
        EXPECT_NEAR(c.interval, DefaultTabInterval(back.get(), nullptr), 1);
        EXPECT_NE(std::wstring::npos, BodyText(back.get()).find(L"Before\tafter"));
    }
}

// Words are hyphenated only where the document turns automatic
// hyphenation on: a copy of a document whose paragraphs hyphenate keeps
// them so, one of a document without keeps them whole.
TEST(WordExportRoundTrip, HyphenationOnlyWhereTheDocumentTurnsItOn) {
    LoadBuiltInColours();
    ScratchFolder folder;
    for (bool hyphenated : {false, true}) {
        SCOPED_TRACE(hyphenated);
        const uint16_t mode = hyphenated ? 0x0004 : 0;
        EXPECT_EQ(mode, ParagraphFlagsReadBack(folder.File(L"hyphens.doc"), 0x000C, mode, L"Consisting of words"));
    }
}

// The space between East Asian text and Latin letters or digits: each
// setting of a paragraph comes back from a Word copy, and a paragraph of
// a file written by Word that says nothing has both, as Word assumes.
TEST(WordExportRoundTrip, EastAsianSpacingSettingsReadBack) {
    LoadBuiltInColours();
    ScratchFolder folder;
    constexpr uint16_t kBoth = kParaAutoSpaceLatin | kParaAutoSpaceDigits;
    for (uint16_t spacing : {uint16_t(0), kParaAutoSpaceLatin, kParaAutoSpaceDigits, kBoth}) {
        SCOPED_TRACE(spacing);
        EXPECT_EQ(spacing, ParagraphFlagsReadBack(folder.File(L"spacing.doc"), kBoth, spacing, L"\u65E5\u672C ABC 123"));
    }
    // Contextual spacing lies beside them, outside the flag groups too.
    for (uint16_t contextual : {uint16_t(0), kParaContextualSpacing}) {
        SCOPED_TRACE(contextual);
        EXPECT_EQ(contextual, ParagraphFlagsReadBack(folder.File(L"contextual.doc"), kParaContextualSpacing, contextual,
                                                     L"An item"));
    }
    if (!HaveWordCorpus()) return;
    int32_t result = -1;
    OwnedDocument word = LoadAsWord(WordCorpusFile(L"doc/lo_cjklist30.doc"), &result);
    ASSERT_EQ(result, 1);
    int spaced = 0, paragraphs = 0;
    for (Paragraph* p = word->body.first; p && p->next; p = p->next, ++paragraphs)
        if ((word->paraFormats.items[p->paraFormat].flags & kBoth) == kBoth) ++spaced;
    EXPECT_GT(paragraphs, 1);
    EXPECT_EQ(spaced, paragraphs);
}

// A section of vertical text comes back from a Word copy vertical, and the
// one before it horizontal.
TEST(WordExportRoundTrip, VerticalSectionsReadBack) {
    LoadBuiltInColours();
    ScratchFolder folder;
    OwnedDocument doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    Section vertical = d->sections.items[0];
    vertical.flags |= kSectionVerticalText;
    vertical.frameSets = nullptr;
    vertical.frameSetCount = 0;
    vertical.objectLayer = nullptr;
    const int index = AddSection(d, &vertical);
    ASSERT_GT(index, 0);
    ASSERT_NE(nullptr, AppendTestParagraph(d, &d->body, Units(L"Across")));
    Paragraph* down = AppendTestParagraph(d, &d->body, Units(L"Down the page"));
    ASSERT_NE(nullptr, down);
    down->section = uint16_t(index);
    down->flags |= kParaSectionStart;
    const std::wstring path = folder.File(L"vertical.doc");
    ASSERT_EQ(WriteWordFile(d, path, 2), 1);
    int32_t result = -1;
    OwnedDocument back = LoadAsWord(path, &result);
    ASSERT_EQ(result, 1);
    int seen = 0;
    for (Paragraph* p = back->body.first; p && p->next; p = p->next) {
        const std::wstring text = VisibleText(p);
        if (text != L"Across" && text != L"Down the page") continue;
        ++seen;
        ASSERT_LT(p->section, back->sections.count);
        EXPECT_EQ((back->sections.items[p->section].flags & kSectionVerticalText) != 0, text != L"Across") << Narrow(text);
    }
    EXPECT_EQ(seen, 2);
}

// A file written by Word with automatic hyphenation off (its document
// properties' fAutoHyphen clear, as Word's are unless the user turns it
// on): no paragraph hyphenates, though none says so on its own.
TEST(WordExportRoundTrip, WordFileWithoutAutomaticHyphenationKeepsWordsWhole) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus beside the checkout";
    int32_t result = -1;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/poi_simple-table.doc"), &result);
    ASSERT_EQ(result, 1);
    int paragraphs = 0;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next, ++paragraphs)
        EXPECT_EQ(0, doc->paraFormats.items[p->paraFormat].flags & 0x000C) << Narrow(VisibleText(p));
    EXPECT_GT(paragraphs, 1);
}

// A table row keeps its left edge in a Word copy: a Word row 108 twips
// left of the text, and one at the text's edge.
TEST(WordExportRoundTrip, TableRowsKeepTheirLeftEdge) {
    LoadBuiltInColours();
    ShippedTexts texts;
    ScratchFolder folder;
    // The row's left edge in document units: the table paragraph's indent
    // and its leftmost cell.
    auto rowLeft = [](Document* doc) {
        for (Paragraph* p = doc->body.first; p && p->next; p = p->next) {
            Table* t = (p->flags & kParaObject) && p->length >= kObjectEscUnits && p->text[0] == kEscObject
                           ? static_cast<TableObject*>(ObjectFromHandle(doc, HandleAt(p->text + 2)))->table
                           : nullptr;
            if (!t || t->rowCount < 1 || t->rows[0].cellCount < 1) continue;
            int left = t->rows[0].cells[0].x;
            for (int c = 1; c < t->rows[0].cellCount; ++c) left = std::min(left, int(t->rows[0].cells[c].x));
            return doc->paraFormats.items[p->paraFormat].leftIndent + left;
        }
        return -99999;
    };
    for (const char* left : {"-108", "0"}) {
        SCOPED_TRACE(left);
        const std::wstring rtf = folder.File(L"row.rtf");
        const std::string bytes = std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\pard Before\\par"
                                              "\\trowd\\trgaph108\\trleft") + left +
                                  "\\cellx4000\\cellx7000\\pard\\intbl a\\cell b\\cell\\row\\pard After\\par}";
        FILE* f = _wfopen(rtf.c_str(), L"wb");
        ASSERT_NE(nullptr, f);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        OwnedDocument source(NewDocument(nullptr, 0));
        wchar_t file[261];
        wcsncpy(file, rtf.c_str(), 260);
        file[260] = 0;
        ASSERT_EQ(1, LoadDocumentByType(source.get(), file, 0, 0));
        const int before = rowLeft(source.get());
        ASSERT_NE(-99999, before);
        const std::wstring path = folder.File(L"row.doc");
        ASSERT_EQ(WriteWordFile(source.get(), path, 2), 1);
        int32_t result = -1;
        OwnedDocument back = LoadAsWord(path, &result);
        ASSERT_EQ(result, 1);
        EXPECT_NEAR(before, rowLeft(back.get()), 2);
    }
}

TEST(WordExportRoundTrip, FileOpensAsCompoundFileWithWordStreams) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus beside the checkout";
    ScratchFolder folder;
    int32_t result = -1;
    OwnedDocument source = LoadAsWord(WordCorpusFile(L"doc/poi_Lists.doc"), &result);
    ASSERT_EQ(result, 1);
    const std::wstring path = folder.File(L"streams.doc");
    ASSERT_EQ(WriteWordFile(source.get(), path, 2), 1);
    ASSERT_EQ(CoInitialize(nullptr) >= 0, true);
    IStorage* storage = nullptr;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage), S_OK);
    for (const wchar_t* name : {L"WordDocument", L"1Table", L"Data", L"\005SummaryInformation", L"\001CompObj"})
        EXPECT_TRUE(HasStream(storage, name)) << Narrow(name);
    storage->Release();
    CoUninitialize();
}
