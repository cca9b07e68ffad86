// Sections of a Word document: the section properties of each section
// descriptor, turned into the document's sections and page formats, and
// the header and footer stories that each new section collects for the
// text walk to fill after the main text.
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/compound_stream.h"
#include "base/int_math.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/header_footer_sets.h"
#include "docstruct/inline_object.h"
#include "drawing/body_drawing_page.h"
#include "shapes/frame_style.h"
#include "shapes/text_box_shape.h"
#include "layout/inline_sizing_objects.h"
#include "layout/positioned_object_anchors.h"
#include "docmodel/page_formats.h"
#include "wordformat/word_apply_sprm.h"
#include "wordformat/word_clx.h"
#include "wordformat/word_colour_convert.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_stylesheet.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_paragraph_frames.h"

namespace {

constexpr uint32_t kNoSepx = 0xFFFFFFFF;
constexpr int kSeparatorStories = 6;

int16_t Units(int64_t twips) {
    if (twips < 0) twips = -twips;
    if (twips > 0x7FFFFFFF) twips = 0x7FFFFFFF;
    int32_t v = MulDivRound(int32_t(twips), 1200, 1440);
    return int16_t(v > 0x7FFF ? 0x7FFF : v);
}

bool FacingPages(const WordImporter* im) { return (im->dop.bytes[0] & 1) != 0; }
bool GutterAtTop(const WordImporter* im) { return (im->dop.bytes[83] & 0x80) != 0; }

uint16_t ImportLanguage(const WordImporter* im) { return im->fib ? im->fib->GetLanguage() : 0x0409; }

// The section descriptor holding cp: the last whose position is not above cp.
int32_t SedHolding(const WordPlc& plc, uint32_t cp) {
    int32_t n = plc.GetCount();
    if (n <= 0 || cp < plc.GetPosition(0)) return -1;
    if (cp >= plc.GetPosition(n)) return -1;
    int32_t lo = 0, hi = n;  // pos(lo) <= cp < pos(hi)
    while (hi - lo > 1) {
        int32_t mid = lo + (hi - lo) / 2;
        if (plc.GetPosition(mid) <= cp) lo = mid;
        else hi = mid;
    }
    return lo;
}

bool LoadSectionTable(WordImporter* im) {
    if (im->plcfSed.GetCount() > 0) return true;
    if (!im->fib || !im->tableStream) return false;
    uint32_t fc = im->fib->GetTableOffset(kFibPlcfSed), lcb = im->fib->GetTableLength(kFibPlcfSed);
    if (!lcb || uint64_t(fc) + lcb > im->tableStream->GetSize()) return false;
    return im->plcfSed.Read(fc, lcb, 12, im->tableStream, 0) && im->plcfSed.GetCount() > 0;
}

// The SEPX's modifiers.
void ApplySepx(WordImporter* im, uint32_t fcSepx, Sep* sep) {
    CompoundStream* stream = im->wordDocumentStream;
    if (!stream || uint64_t(fcSepx) + 2 > stream->GetSize()) return;
    uint8_t count[2];
    stream->Seek(int32_t(fcSepx), 0);
    if (stream->Read(count, 2) != 2) return;
    const uint32_t cb = uint32_t(count[0] | count[1] << 8);
    // A record longer than what follows it is damaged: what it would hold
    // is other data read as modifiers, so the section keeps its defaults.
    const uint64_t left = stream->GetSize() - (uint64_t(fcSepx) + 2);
    if (!cb || cb > left) return;
    WordGrpprl list;
    if (!list.Load(stream, cb, fcSepx + 2, im->version, 0)) return;
    // Writers store only what differs from the format's own section, whose
    // page is US Letter: a record that names no page size means that one.
    sep->xaPage = sep->xaPageNUp = 12240;
    sep->yaPage = sep->yaPageNUp = 15840;
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        if (const WordSprm* sprm = list.PeekSprm(i)) ApplySprm(sprm, nullptr, nullptr, sep, nullptr, nullptr, nullptr, nullptr);
}

// The section modifiers of a piece's property modifier.
void ApplyPieceSectionModifiers(WordImporter* im, int32_t piece, Sep* sep) {
    WordPieceTable* pieces = im->clx ? im->clx->GetPieceTable() : nullptr;
    const uint8_t* element = pieces ? pieces->GetData(piece) : nullptr;
    if (!element) return;
    Pcd pcd;
    if (!UnpackPieceDescriptor(&pcd, element, 8)) return;
    if (pcd.prm.Complex()) {
        WordGrpprl* list = im->clx->GetGrpprl(pcd.prm.Igrpprl());
        for (uint32_t i = 0; list && i < list->GetCount(); ++i) {
            const WordSprm* sprm = list->PeekSprm(i);
            if (sprm && GetSprmGroup(sprm) == 4) ApplySprm(sprm, nullptr, nullptr, sep, nullptr, nullptr, nullptr, nullptr);
        }
        return;
    }
    uint16_t code = MapPrm0Sprm(pcd.prm.Isprm());
    WordSprm sprm;
    uint8_t val = pcd.prm.Val();
    if (code && sprm.Set(code, 1, &val, im->version) && GetSprmGroup(&sprm) == 4)
        ApplySprm(&sprm, nullptr, nullptr, sep, nullptr, nullptr, nullptr, nullptr);
}

// Word sets pages of 0.1 to 22 inches a side, with margins that leave
// room for text: a section that names another page is damaged and keeps
// the default page and margins.
void KeepPossiblePage(Sep* sep, uint16_t lid) {
    const auto side = [](uint32_t twips) { return twips >= 144 && twips <= 31680; };
    const int64_t across = std::abs(int64_t(sep->dxaLeft)) + std::abs(int64_t(sep->dxaRight)) + sep->dzaGutter;
    const int64_t down = std::abs(int64_t(sep->dyaTop)) + std::abs(int64_t(sep->dyaBottom));
    if (side(sep->xaPage) && side(sep->yaPage) && across < sep->xaPage && down < sep->yaPage) return;
    Sep page;
    ResetSectionProperties(&page, lid);
    sep->xaPage = page.xaPage;
    sep->yaPage = page.yaPage;
    sep->dxaLeft = page.dxaLeft;
    sep->dxaRight = page.dxaRight;
    sep->dyaTop = page.dyaTop;
    sep->dyaBottom = page.dyaBottom;
    sep->dzaGutter = page.dzaGutter;
}

int ReadSed(WordImporter* im, int32_t i, Sep* sep) {
    const uint8_t* element = im->plcfSed.GetData(i);
    if (!element) return 0;
    Sed sed;
    UnpackSed(&sed, element, 12);
    ResetSectionProperties(sep, ImportLanguage(im));
    if (sed.fcSepx != kNoSepx) ApplySepx(im, sed.fcSepx, sep);
    // The piece holding the section's last character adds its modifiers.
    uint32_t end = im->plcfSed.GetPosition(i + 1);
    if (end > 0 && im->clx && im->clx->GetPieceTable()) {
        int32_t piece = im->clx->GetPieceTable()->FindPiece(end - 1);
        if (piece >= 0) ApplyPieceSectionModifiers(im, piece, sep);
    }
    KeepPossiblePage(sep, ImportLanguage(im));
    return 1;
}

int HeaderFooterStoryEmpty(const WordImporter* im, int32_t n) {
    if (n < 0 || n + 1 > im->plcfHdd.GetCount()) return 1;
    return im->plcfHdd.GetPosition(n) >= im->plcfHdd.GetPosition(n + 1);
}

int CountBits(uint32_t v) {
    int n = 0;
    for (; v; v &= v - 1) ++n;
    return n;
}

}  // namespace

int ReadSectionProperties(WordImporter* im, uint32_t cp, Sep* sep, int* sectionNumber) {
    if (!sep || !LoadSectionTable(im)) return 0;
    int32_t i = SedHolding(im->plcfSed, cp);
    if (i < 0) return 0;
    if (sectionNumber) *sectionNumber = i;
    return ReadSed(im, i, sep);
}

int ReadSectionPropertiesByIndex(WordImporter* im, int32_t i, Sep* sep) {
    if (!sep || im->plcfSed.GetCount() <= 0 || i < 0 || i >= im->plcfSed.GetCount()) return 0;
    return ReadSed(im, i, sep);
}

void ConvertSepToSection(WordImporter* im, Section* section, const Sep* sep, int number) {
    std::memset(section, 0, sizeof *section);
    section->sectionNumber = int16_t(number);
    section->extraValue = im->sectionIndex;
    if (sep->fPgnRestart) {
        section->flags |= kSectionRestartPages;
        section->pageNumberStart = int16_t(sep->pgnStart);
    } else {
        section->pageNumberStart = 1;
    }
    // Break kinds: 0 continuous, 1 new column, 2 new page, 3 even, 4 odd page.
    section->flags |= sep->bkc == 3 ? 0u : sep->bkc == 4 ? 1u : sep->bkc == 0 ? 3u : 2u;
    if (sep->fTitlePage) section->titlePage = 1;
    section->pageWidth = Units(sep->xaPage);
    section->pageHeight = Units(sep->yaPage);
    section->marginTop = Units(sep->dyaTop);
    section->marginBottom = Units(sep->dyaBottom);
    const bool facing = FacingPages(im);
    if (facing) section->flags |= kSectionFacingPages;
    const int64_t left = sep->dxaLeft < 0 ? -int64_t(sep->dxaLeft) : sep->dxaLeft;
    const int64_t right = sep->dxaRight < 0 ? -int64_t(sep->dxaRight) : sep->dxaRight;
    const int64_t gutter = sep->dzaGutter;
    section->marginLeft = Units(left);
    section->marginRight = Units(right);
    if (GutterAtTop(im)) {
        section->marginTop = Units((sep->dyaTop < 0 ? -int64_t(sep->dyaTop) : sep->dyaTop) + gutter);
    } else if (facing) {
        section->gutter = Units(gutter);
    } else if (sep->fRTLGutter) {
        section->marginRight = Units(right + gutter);
    } else {
        section->marginLeft = Units(left + gutter);
    }
    if (sep->dmOrientPage != 1) section->orientation |= kOrientationLandscape;
    // Text flowing top to bottom, lines from the right (tbRl and its
    // East Asian variant tbRlV): a vertical page.
    if (sep->wTextFlow == 1 || sep->wTextFlow == 5) section->flags |= kSectionVerticalText;
    else section->flags &= ~kSectionVerticalText;
    // A line grid (of lines, or of lines and characters): its pitch.
    if (sep->clm != 0 && sep->dyaLinePitch > 0) section->linePitch = Units(sep->dyaLinePitch);
    section->firstPageSource.bin = int16_t(sep->dmBinFirst);
    section->otherPagesSource.bin = int16_t(sep->dmBinOther);
    MakeSectionPageSound(section);
}

void ConvertSepToPageFormat(WordImporter*, PageFormat* format, const Sep* sep, int number) {
    std::memset(format, 0, sizeof *format);
    format->number = uint16_t(number);
    format->columnSpacing = uint16_t(Units(sep->dxaColumns));
    format->flags = kPageWidthUnset;
    int columns = sep->ccolM1 + 1;
    if (columns < 1) columns = 1;
    if (columns > kPageColumnsMax) columns = kPageColumnsMax;
    format->columnCount = uint16_t(columns);
    InitBorderLines(&format->separator, 1);
    format->separator.type = sep->fLBetween ? 1 : 0;
    if (sep->bkc == 1 || sep->bkc == 2) format->flags |= 0x04;
    if (sep->fEvenlySpaced) {
        format->flags |= kPageColumnsEven;
        format->columnGaps[0] = format->columnSpacing;
    } else {
        for (int i = 0; i < columns; ++i) {
            const uint32_t entry = sep->rgdxaColumnWidthSpacing[i];
            format->columnWidths[i] = uint16_t(Units(entry & 0xFFFF));
            format->columnGaps[i] = uint16_t(Units(entry >> 16));
        }
    }
}

int ImportSection(WordImporter* im, uint32_t cp) {
    int n = 0;
    if (!ReadSectionProperties(im, cp, &im->sep, &n)) return 0;
    Document* doc = im->document;
    if (im->sep.bkc == 0 && im->pageFormatIndex >= 0 && im->pageFormatIndex < doc->pageFormats.count) {
        PageFormat& current = doc->pageFormats.items[im->pageFormatIndex];
        current.flags = uint16_t((current.flags & ~kPageWidthUnset) | 0x10);
    }
    if (im->sep.olstAnm.fRestartHdr)
        for (int i = 0; i < 9; ++i) im->outlineCounters[i] = im->sep.olstAnm.rganlv[i].iStartAt;
    PageFormat format;
    ConvertSepToPageFormat(im, &format, &im->sep, doc->pageFormats.count + 1);
    if (cp == 0) format.flags &= uint16_t(~0x04);
    const int index = FindOrAddPageFormat(doc, &format, 0);
    if (index < 0) return 0;
    im->pageFormatIndex = index;
    return ImportSectionPage(im, cp, im->sep, n);
}

int ImportSectionPage(WordImporter* im, uint32_t cp, Sep sep, int n) {
    Document* doc = im->document;
    Section section;
    ConvertSepToSection(im, &section, &sep, doc->sections.count + 1);
    int index = im->sectionIndex;
    if (doc->sections.count > 0) {
        const Section* current =
            im->sectionIndex >= 0 && im->sectionIndex < doc->sections.count ? &doc->sections.items[im->sectionIndex] : nullptr;
        bool own = im->version < 8 ? sep.grpfIhdt != 0 : SectionHasOwnHeaderFooter(im, n) != 0;
        // A break that keeps the page (continuous or a new column) with the
        // page alike goes on in the section before, whatever its start.
        Section alike = section;
        if (current) alike.flags = (alike.flags & ~kSectionStartKind) | (current->flags & kSectionStartKind);
        if (cp == 0 || (current && SectionsNearlyEqual(&alike, current) && !own && sep.bkc <= 1)) return 1;
        if (!im->nestedImport) {
            index = AddSection(doc, &section);
            if (index < 0) return 0;
        }
        if (index <= im->sectionIndex) return 1;
        // The section that ends here collects its headers and footers into
        // the document section it was read into.
        const int collected = CollectHeaderFooterStories(im, cp);
        im->sectionIndex = index;
        return collected;
    }
    index = AddSection(doc, &section);
    if (index < 0) return 0;
    int collected = 1;
    if (!im->nestedImport && index > 0) collected = CollectHeaderFooterStories(im, cp);
    im->sectionIndex = index;
    return collected;
}

int SectionHasOwnHeaderFooter(WordImporter* im, int i) {
    if (im->plcfHdd.GetCount() <= 0 || i < 0) return 0;
    for (int32_t n = kSeparatorStories + 6 * i; n < kSeparatorStories + 6 * i + 6; ++n)
        if (!HeaderFooterStoryEmpty(im, n)) return 1;
    return 0;
}

int FindWord6HeaderFooterStory(WordImporter* im, int section, int k) {
    Sep sep;
    int found = -1;
    for (int s = section; s >= 0; --s) {
        if (!ReadSectionPropertiesByIndex(im, s, &sep)) return -1;
        if (sep.grpfIhdt & (1u << k)) {
            found = s;
            break;
        }
    }
    if (found < 0) return -1;
    int index = CountBits(uint32_t(im->dop.bytes[1]) & 7);
    for (int s = 0; s < found; ++s) {
        Sep before;
        if (!ReadSectionPropertiesByIndex(im, s, &before)) return -1;
        index += CountBits(before.grpfIhdt);
    }
    index += CountBits(uint32_t(sep.grpfIhdt) & ((1u << k) - 1));
    return index;
}

void GetWord6HeaderFooterRange(WordImporter* im, int section, int k, uint32_t* first, uint32_t* end) {
    *first = *end = 0;
    int n = FindWord6HeaderFooterStory(im, section, k);
    if (n < 0 || n + 1 > im->plcfHdd.GetCount()) return;
    *first = im->plcfHdd.GetPosition(n);
    *end = im->plcfHdd.GetPosition(n + 1);
}

void GetHeaderFooterRange(WordImporter* im, int n, uint32_t* first, uint32_t* end) {
    *first = *end = 0;
    // Back to the same story of earlier sections, never into the note
    // separator stories that come first.
    while (HeaderFooterStoryEmpty(im, n) && n - 6 >= kSeparatorStories) n -= 6;
    if (n < 0 || n + 1 > im->plcfHdd.GetCount()) return;
    *first = im->plcfHdd.GetPosition(n);
    *end = im->plcfHdd.GetPosition(n + 1);
}

int SelectHeaderFooterStory(WordImporter* im, const Sep* sep, int section, int slot, int* first, int* header,
                            int* evenFacing, int* kind) {
    // Slots in order: with a title page the first-page pair leads, else it ends the list.
    static const int kWithTitle[6] = {4, 5, 1, 3, 0, 2};
    static const int kWithoutTitle[6] = {1, 3, 0, 2, 4, 5};
    if (slot < 0 || slot > 5) return -1;
    const int k = sep->fTitlePage ? kWithTitle[slot] : kWithoutTitle[slot];
    *kind = k;
    *first = k >= 4;
    *header = k == 0 || k == 1 || k == 4;
    *evenFacing = FacingPages(im) && (k == 0 || k == 2);
    if (im->version < 8) return FindWord6HeaderFooterStory(im, section, k);
    const int32_t c = im->plcfHdd.GetCount();
    if (c < 13) return -1;
    if (section > (c - 8) / 6) section = (c - 8) / 6;
    while (section > 0 && c < 6 * section + 13) --section;
    static const int kOffset[6] = {6, 7, 8, 9, 10, 11};  // even header, odd header, even footer, odd footer, first pair
    return 6 * section + kOffset[k];
}

namespace {

constexpr int32_t kFirstPageFooterHeight = 472;  // 0.4 inch

// A first-page header or footer: a frame placed on the section's first page
// from the body's drawing page, as wide as the page and as tall as its
// distance from the edge and a little more, at least the margin.
Story* CreateFirstPageStory(WordImporter* im, const Sep* sep, int header) {
    Document* doc = im->document;
    const int32_t paragraph = FindParagraphBeforeSection(im, im->sectionIndex);
    if (paragraph < 0 || im->sectionIndex >= doc->sections.count) return nullptr;
    const Section& section = doc->sections.items[im->sectionIndex];
    DrawingPage* page = BodyDrawingPage(doc);
    if (!page) return nullptr;
    PlacementAnchor anchor = {};
    anchor.paragraph = paragraph;
    anchor.flags = kAnchorWrapNone | kAnchorAutoSize | (header ? kAnchorFirstPageHeader : kAnchorFirstPageFooter);
    anchor.horizontalKind = 1;  // at the left of the page
    anchor.verticalKind = header ? 1 : 3;  // at its top or bottom
    anchor.width = section.pageWidth - section.pageLeft;
    const int32_t distance = Units(header ? sep->dyaHdrTop : sep->dyaHdrBottom);
    const int32_t margin = header ? section.marginTop : section.marginBottom;
    anchor.height = distance + kFirstPageFooterHeight < margin ? margin : distance + kFirstPageFooterHeight;
    anchor.section = int16_t(im->sectionIndex);
    anchor.lastWord = header ? 0 : section.pageHeight - section.pageHeight / 3;
    TextBoxShape* box = AddTextBoxWithFrame(page, doc, anchor, true);
    FrameObject* frame = box ? TextBoxFrame(box) : nullptr;
    if (!frame) return nullptr;
    // The layout places the frame from scratch (the box keeps the file's
    // anchor); it grows with its text, as the anchor's size kind says.
    frame->placementFlags |= kHostAllPending;
    frame->frameFlags |= kFrameHeaderFooterBox | kFrameSizeAutoHeight;
    frame->verticalAlignment = header ? 0 : 2;
    int16_t left = section.marginLeft, right = section.marginRight;
    if (section.flags & kSectionFacingPages) {
        // The gutter is on the inside: left on odd pages, right on even ones.
        const uint32_t start = section.flags & kSectionStartKind;
        if (im->sectionIndex == 0 || start == 1) left = int16_t(left + section.gutter);
        else if (start == 0) right = int16_t(right + section.gutter);
    }
    // The frame stands where the text of a header or footer goes: between
    // the side margins, its distance from the page's top or bottom edge.
    frame->horizontalSpec[2] = left;
    frame->verticalSpec[2] = distance;
    frame->width = anchor.width - left - right;
    // A footer's text starts at its frame's top: the frame ends a little
    // below the first line rather than a margin's height above the edge.
    if (!header) frame->height = kFirstPageFooterHeight;
    frame->frameWidth = frame->width;
    frame->frameHeight = section.pageHeight / 3;
    // Like a header of the later pages it shows its text alone: no outline
    // and no fill of the box that holds it.
    SetDrawingFrameStyle(box, nullptr, nullptr, nullptr, nullptr, frame->verticalAlignment, box->autoHeight,
                         box->autoWidth == kTextBoxGrowsWide, nullptr);
    // Word 6/95: first-page pairs go in front of the section's later ones.
    if (im->version < 8)
        AddAnchoredObject(im, int32_t(uint32_t(-im->sectionIndex) << 20 | (header ? 1u : 0u)), -1, box);
    return frame->story;
}

}  // namespace

Story* CreateHeaderFooterStory(WordImporter* im, const Sep* sep, int header, int first, int evenFacing) {
    if (first) return CreateFirstPageStory(im, sep, header);
    Document* doc = im->document;
    FrameObject* frame = GetHeaderFooterFrame(doc, im->sectionIndex, evenFacing ? 1 : 0, header, 0);
    if (!frame) return nullptr;
    const Section& section = doc->sections.items[im->sectionIndex];
    frame->innerDistances[1] = header ? Units(sep->dyaHdrTop) : 0;
    frame->innerDistances[3] = header ? 0 : Units(sep->dyaHdrBottom);
    int16_t left = section.marginLeft, right = section.marginRight;
    if (section.flags & kSectionFacingPages) {
        if (evenFacing) right = int16_t(right + section.gutter);
        else left = int16_t(left + section.gutter);
    }
    frame->innerDistances[0] = left;
    frame->innerDistances[2] = right;
    frame->wrapDistances[0] = frame->wrapDistances[1] = 0;
    frame->frameFlags |= 2;
    ObjectFormat format;
    InitObjectFormat(&format);
    const int formatIndex = FindOrAddObjectFormat(doc, &format);
    if (formatIndex >= 0) frame->objectFormat = formatIndex;
    return frame->story;
}

int CollectHeaderFooterStories(WordImporter* im, uint32_t cp) {
    if (im->plcfHdd.GetCount() <= 0 || im->plcfSed.GetCount() <= 0) return 1;
    int32_t i = cp >= im->plcfSed.GetPosition(im->plcfSed.GetCount()) ? im->plcfSed.GetCount()
                                                                        : SedHolding(im->plcfSed, cp);
    i -= 1;
    if (i < 0) return 1;
    Sep local;
    if (!ReadSectionPropertiesByIndex(im, i, &local)) return 0;
    im->subText = 1;
    // The slots are ordered so that the first ones are those the section uses.
    const int slots = 2 + (FacingPages(im) ? 2 : 0) + (local.fTitlePage ? 2 : 0);
    for (int slot = 0; slot < slots; ++slot) {
        int first = 0, header = 0, evenFacing = 0, kind = 0;
        int n = SelectHeaderFooterStory(im, &local, i, slot, &first, &header, &evenFacing, &kind);
        if (n < 0) continue;
        uint32_t begin = 0, end = 0;
        if (im->version < 8) {
            if (n + 1 <= im->plcfHdd.GetCount()) {
                begin = im->plcfHdd.GetPosition(n);
                end = im->plcfHdd.GetPosition(n + 1);
            }
        } else {
            GetHeaderFooterRange(im, n, &begin, &end);
        }
        if (end <= begin) continue;
        Story* story = CreateHeaderFooterStory(im, &local, header, first, evenFacing);
        if (!story) continue;
        DeferredHeaderFooter record;
        record.story = story;
        record.first = begin;
        record.end = end;
        record.section = im->sectionIndex;
        record.slotKind = kind;
        record.evenFacing = evenFacing;
        record.sep = local;
        im->deferredHeaderFooters.push_back(record);
    }
    im->subText = 0;
    im->rereadProperties = 1;
    return 1;
}

int PrepareFirstSection(WordImporter* im) {
    Document* doc = im->document;
    Sep sep;
    if (!ReadSectionProperties(im, 0, &sep, nullptr)) {
        // No section table: the file's language gives the defaults.
        ResetSectionProperties(&sep, ImportLanguage(im));
    }
    im->sep = sep;
    if (im->nestedImport) return ImportSection(im, 0);
    if (doc->sections.count <= 0 || doc->pageFormats.count <= 0) return 0;
    Section section;
    ConvertSepToSection(im, &section, &sep, 1);
    Section& target = doc->sections.items[0];
    section.useCount = target.useCount;
    section.flags |= target.flags & (kSectionInUse | kSectionFree);
    section.frameSets = target.frameSets;
    section.frameSetCount = target.frameSetCount;
    section.objectLayer = target.objectLayer;
    section.firstPage = target.firstPage;
    target = section;
    if (sep.ccolM1 > 0) {
        im->sectionPending = 1;
        im->firstSectionPending = 1;
        im->sectionStartCp = 0;
    } else {
        PageFormat format;
        ConvertSepToPageFormat(im, &format, &sep, 1);
        format.flags &= uint16_t(~0x04);
        doc->pageFormats.items[0] = format;
    }
    return 1;
}

namespace {
int32_t Twips(int32_t units) { return MulDivRound(units, 1440, 1200); }
}  // namespace

int ConvertSectionToSep(WordImporter* im, const Section* section, const PageFormat* format, Sep* sep, int flag) {
    if (!section || !sep) return 0;
    ResetSectionProperties(sep, ImportLanguage(im));
    sep->xaPage = uint32_t(Twips(section->pageWidth - section->pageLeft));
    sep->yaPage = uint32_t(Twips(section->pageHeight - section->pageTop));
    int32_t left = Twips(section->marginLeft), right = Twips(section->marginRight);
    int32_t gutter = Twips(section->gutter);
    if (gutter < 0) {
        // A gutter given as negative is taken off both side margins.
        gutter = -gutter;
        left = left > gutter ? left - gutter : 0;
        right = right > gutter ? right - gutter : 0;
    }
    sep->dxaLeft = left;
    sep->dxaRight = right;
    sep->dyaTop = Twips(section->marginTop);
    sep->dyaBottom = Twips(section->marginBottom);
    sep->dzaGutter = uint16_t(gutter);
    sep->dmOrientPage = (section->orientation & kOrientationLandscape) ? 2 : 1;
    sep->wTextFlow = (section->flags & kSectionVerticalText) ? 1 : 0;
    if (section->linePitch > 0) {
        sep->clm = 2;  // lines only
        sep->dyaLinePitch = Twips(section->linePitch);
    }
    sep->dmBinFirst = uint16_t(section->firstPageSource.bin);
    sep->dmBinOther = uint16_t(section->otherPagesSource.bin);
    sep->fTitlePage = section->titlePage ? 1 : 0;
    if (section->flags & kSectionRestartPages) {
        sep->fPgnRestart = 1;
        sep->pgnStart = uint16_t(section->pageNumberStart);
    }
    if (flag) {
        static const uint8_t kBreak[4] = {3, 4, 2, 0};
        sep->bkc = kBreak[section->flags & kSectionStartKind];
    } else {
        sep->bkc = format && (format->flags & 0x04) ? 2 : 0;
    }
    if (format) {
        const int columns = format->columnCount < 1 ? 1 : format->columnCount > kPageColumnsMax ? kPageColumnsMax
                                                                                                : format->columnCount;
        sep->ccolM1 = int16_t(columns - 1);
        sep->dxaColumns = Twips(format->columnSpacing);
        sep->fLBetween = format->separator.type ? 1 : 0;
        sep->fEvenlySpaced = (format->flags & kPageColumnsEven) ? 1 : 0;
        if (!sep->fEvenlySpaced)
            for (int i = 0; i < columns; ++i)
                sep->rgdxaColumnWidthSpacing[i] = uint32_t(Twips(format->columnWidths[i]) & 0xFFFF) |
                                                  uint32_t(Twips(format->columnGaps[i])) << 16;
    }
    return 1;
}
