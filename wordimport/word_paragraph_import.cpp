// Paragraphs of the Word import: the mark that ends a paragraph, the
// properties read at it, and the commit of the text buffer as a paragraph
// of the story being filled.
#include <cstring>

#include "base/compound_stream.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "wordformat/word_disk_pages.h"
#include "wordformat/word_stylesheet.h"
#include "wordformat/word_clx.h"
#include "wordimport/word_importer.h"
#include "base/unit_scan.h"

namespace {

// 7, 12, 13 and 14 end a paragraph; one comparison passes every other
// character of a text.
constexpr uint32_t kMarkBits = (1u << 7) | (1u << 12) | (1u << 13) | (1u << 14);
bool IsMark(uint32_t c) { return c <= 14 && ((kMarkBits >> c) & 1) != 0; }

// The first mark among the characters of bytes[0, n), n a multiple of kWidth.
template <uint32_t kWidth>
const uint8_t* FindMarkIn(const uint8_t* bytes, uint32_t n) {
    constexpr uint32_t kAboveMarks = 15;
    const uint32_t count = n / kWidth;
    for (uint32_t i = FirstCharacterBelow<kWidth>(bytes, count, kAboveMarks); i < count;
         i += 1 + FirstCharacterBelow<kWidth>(bytes + kWidth * (i + 1), count - i - 1, kAboveMarks)) {
        const uint32_t c = kWidth == 1 ? bytes[i] : uint32_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
        if (IsMark(c)) return bytes + kWidth * i;
    }
    return nullptr;
}

}  // namespace

// The text is looked at in blocks of 1 KB; a block the stream cannot give
// whole ends the search at the last character before it. A block inside
// the piece the text walk holds read is looked at there.
uint32_t FindParagraphMark(WordImporter* im, uint32_t fc, int32_t* piece) {
    WordPieceTable* pieces = im->clx->GetPieceTable();
    CompoundStream* stream = im->wordDocumentStream;
    int wide = 0;
    uint32_t start = pieces->GetPieceOffset(*piece, &wide);
    uint32_t last = fc;
    uint32_t at = fc < start ? start : fc;
    constexpr uint32_t kBlock = 1024;
    uint8_t block[kBlock];
    const uint8_t* held = im->heldPieceBytes;
    const uint64_t heldEnd = uint64_t(im->heldPieceFc) + im->heldPieceCount;
    for (int32_t p = *piece; p < pieces->GetCount(); ++p) {
        if (p != *piece) at = pieces->GetPieceOffset(p, &wide);
        const uint32_t w = wide ? 2 : 1;
        uint32_t end = pieces->GetPieceStreamEnd(p);
        if (end > stream->GetSize()) end = stream->GetSize();
        while (at + w <= end) {
            uint32_t n = end - at < kBlock ? end - at : kBlock;
            n -= n % w;
            const uint8_t* bytes = block;
            if (held && at >= im->heldPieceFc && at + uint64_t(n) <= heldEnd) {
                bytes = held + (at - im->heldPieceFc);
            } else if (stream->Seek(int32_t(at), 0) != int32_t(at) || stream->Read(block, n) != n) {
                return last;
            }
            if (const uint8_t* mark = w == 1 ? FindMarkIn<1>(bytes, n) : FindMarkIn<2>(bytes, n)) {
                *piece = p;
                return at + uint32_t(mark - bytes);
            }
            last = at + n - w;
            at += n;
        }
    }
    return last;
}

int ReadParagraphProperties(WordImporter* im, uint32_t fc, Pap* pap, Chp* chp, int* paragraphCharFormat,
                            int* runCharFormat, int* paraFormat, int32_t piece) {
    if (!pap || !chp) return 0;
    int32_t markPiece = piece;
    uint32_t mark = FindParagraphMark(im, fc, &markPiece);
    int wide = 0;
    im->clx->GetPieceTable()->GetPieceOffset(markPiece, &wide);
    uint32_t lookup = mark;
    if (LoadParagraphFkpPage(im, mark)) {
        const ParagraphFkp& page = *im->paragraphPages;
        for (uint32_t i = 1; i <= page.GetRunCount(); ++i)
            if (page.GetRunStart(i) == mark + (wide ? 2 : 1)) {
                lookup = page.GetRunStart(i - 1);
                break;
            }
    }
    FreeParagraphProperties(pap);
    if (LoadParagraphFkpPage(im, lookup) &&
        im->paragraphPages->ApplyProperties(lookup, im->stylesheet, im->dataStream, pap))
        ApplyPieceModifiers(im, markPiece, (1u << 1) | (1u << 5), pap, nullptr);
    if (pap->lvl == 9) im->emptyParagraph = 0;
    if (!ScanCharacterProperties(im, fc, pap, piece, chp)) {
        const Stshi& header = im->stylesheet->GetHeader();
        ResetCharacterProperties(chp, header.ftcAsci, header.ftcFE, header.ftcOther);
        // A style that cannot be applied leaves the defaults.
        im->stylesheet->ApplyStyle(pap->istd, chp);
    }
    wchar_t saved = im->currentChar;
    im->currentChar = 0;
    uint16_t cf = InternCharacterProperties(im, chp, DocumentCharStyleOfDefault(im));
    im->currentChar = saved;
    if (cf == 0xFFFF) cf = 0;
    int style = DocumentParagraphStyleOf(im, pap->istd);
    im->papxLookup = lookup;
    uint16_t pf = ConvertParagraphProperties(im, pap, cf, style, 1, 1, 0);
    *paragraphCharFormat = cf;
    if (im->textLength == 0) {
        *runCharFormat = cf;
        *paraFormat = pf;
    }
    im->rereadProperties = 0;
    return 1;
}

int RemoveParagraphAt(WordImporter* im, Story* story, int index) {
    if (!story || !story->first || index < 0) return 0;
    Paragraph* p = story->first;
    for (int i = 0; i < index; ++i) {
        if (!p->next) return 0;
        p = p->next;
    }
    if (!p->next) return 0;  // the sentinel stays
    if (p->prev) p->prev->next = p->next;
    else story->first = p->next;
    p->next->prev = p->prev;
    if (p == im->lastParagraph) {
        im->lastParagraph = p->prev;
        if (!im->paragraphStack.empty()) im->paragraphStack.back() = p->prev;
    }
    p->next = p->prev = nullptr;
    FreeParagraph(im->document, p);
    return 1;
}

namespace {

// The paragraph's format with its space before or after changed.
void SetParagraphSpace(Document* doc, Paragraph* para, bool before, int16_t space) {
    ParaFormat f = doc->paraFormats.items[para->paraFormat];
    (before ? f.spaceBefore : f.spaceAfter) = space;
    const int index = FindOrAddParaFormat(doc, &f, para->paraFormat);
    if (index >= 0) para->paraFormat = uint16_t(index);
}

// "Auto" spacing is spacing as web pages have it: where the space after a
// paragraph or the space before the next one is "auto", the two paragraphs
// stand the larger of the two apart, not their sum; between the items of a
// list that both take it, nothing. It is room between paragraphs: the first
// paragraph of a story (the body, a cell, a header) has none above it.
// Fixed "auto" spaces (the file's switch) are plain spaces.
void CollapseAutomaticSpacing(WordImporter* im, Paragraph* para, const Pap* pap) {
    if (UsesFixedAutoSpacing(im)) return;
    WordImporter::SpacedParagraph& last = im->spacedParagraphs[im->currentTarget];
    Paragraph* previous = last.committed && last.committed == im->lastParagraph ? im->lastParagraph : nullptr;
    const bool listItem = pap && pap->ilfo != 0;
    const bool afterAuto = previous && last.autoAfter;
    const bool beforeAuto = pap && pap->fDyaBeforeAuto;
    if (!last.committed && beforeAuto) SetParagraphSpace(im->document, para, true, 0);
    if (previous && (afterAuto || beforeAuto)) {
        Document* doc = im->document;
        const int after = doc->paraFormats.items[previous->paraFormat].spaceAfter;
        const int before = doc->paraFormats.items[para->paraFormat].spaceBefore;
        if (afterAuto && beforeAuto && listItem && last.listItem) {
            SetParagraphSpace(doc, para, true, 0);
            SetParagraphSpace(doc, previous, false, 0);
        } else if (after >= before) {
            SetParagraphSpace(doc, para, true, 0);
        } else {
            SetParagraphSpace(doc, previous, false, 0);
        }
    }
    last = {para, pap && pap->fDyaAfterAuto, listItem};
}

}  // namespace

void EndAutomaticSpacingInCell(WordImporter* im) {
    const WordImporter::SpacedParagraph& last = im->spacedParagraphs[im->currentTarget];
    if (last.committed && last.autoAfter) SetParagraphSpace(im->document, last.committed, false, 0);
}

int CommitParagraph(WordImporter* im, int charFormat, int paraFormat, const Pap* pap) {
    Document* doc = im->document;
    if (!im->currentTarget) {
        if (im->storyStack.empty()) return 0;
        im->currentTarget = im->storyStack.back();
        if (im->paragraphStack.empty()) return 0;
        im->lastParagraph = im->paragraphStack.back();
    }
    if (!im->lastParagraph) return 0;
    im->pendingAnchors = 0;
    if (!EnsureTextCapacity(im, im->textLength + 1)) return 0;
    im->textBuffer[im->textLength] = 0;
    Paragraph* para = NewParagraph(doc, im->textLength, 1);
    if (!para) return 0;
    para->flags = 0;
    std::memcpy(para->text, im->textBuffer, size_t(im->textLength + 1) * 2);
    im->textLength = 0;
    im->instructionsEnd = -1;

    if (paraFormat < 0 || paraFormat >= doc->paraFormats.count || (paraFormat & 0x8000)) {
        int style = pap ? DocumentParagraphStyleOf(im, pap->istd) : 0;
        int cf = charFormat >= 0 && charFormat < doc->charFormats.count ? charFormat : 0;
        Pap copy;
        if (pap) CopyParagraphProperties(&copy, pap);
        paraFormat = ConvertParagraphProperties(im, &copy, cf, style, 1, 0, 0);
        FreeParagraphProperties(&copy);
    }
    para->paraFormat = uint16_t(paraFormat);
    CollapseAutomaticSpacing(im, para, pap);
    const bool body = im->currentTarget == &doc->body;
    if (im->replaceCountdown > 0 && body) {
        para->flags |= 4;  // a page break stands before it
        --im->replaceCountdown;
    }
    if (im->columnBreakPending) {
        para->flags |= 0x40;
        im->columnBreakPending = 0;
    }
    const bool inTable = pap && (pap->fInTable || pap->itap);
    if (inTable && !im->tableStack.empty() && !im->tableStack.back().started) {
        // A cell's paragraph keeps no page break; the table's first one
        // breaks the page before the table.
        im->tableStack.back().started = true;
        im->tableStack.back().pageBreakBefore = pap->fPageBreakBefore != 0;
    }
    if (im->sectionPending && body && !im->subText && !inTable) {
        const int before = im->sectionIndex;
        const uint32_t at = im->firstSectionPending ? 0 : im->sectionStartCp;
        im->sectionPending = im->firstSectionPending = 0;
        if (!ImportSection(im, at)) {
            FreeParagraph(doc, para);
            return 0;
        }
        para->flags |= kParaOwnPageFormat;
        if (im->sectionIndex != before) para->flags |= kParaSectionStart;
    }
    para->pageFormat = uint16_t(body ? im->pageFormatIndex : 0);
    para->section = uint16_t(body ? im->sectionIndex : 0);

    LinkImportedParagraph(im, para);
    para->flags |= kParaChanged;
    para->flags &= uint16_t(~0x180);
    im->rereadProperties = 1;

    // A paragraph holding an object item is marked for the layout.
    const uint16_t* text = para->text;
    const int length = para->length;
    for (int i = 0; i < length;) {
        const uint16_t u = text[i];
        if (u == kEscFormat) {
            i += kFormatEscUnits;
        } else if (u == kEscField) {
            if (i + 2 < length && text[i + 2] == 10) {
                para->flags |= 2;
                break;
            }
            i += EscapeUnitsAt(text, i);
        } else if (u == kEscObject) {
            para->flags |= 2;
            break;
        } else {
            // Only the escapes' own numbers stop the look.
            ++i;
            i += int(FirstCharacterBelow<2>(reinterpret_cast<const uint8_t*>(text + i), uint32_t(length - i), kEscField + 1));
        }
    }
    return 1;
}

void LinkImportedParagraph(WordImporter* im, Paragraph* para) {
    SpliceNodeChain(nullptr, im->lastParagraph, para);
    im->lastParagraph = para;
    if (!im->paragraphStack.empty()) im->paragraphStack.back() = para;
}
