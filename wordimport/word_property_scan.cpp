// Gathering a paragraph's or a run's Word properties in their fixed order:
// the style, the formatted disk page's stored modifiers, then the modifiers
// of the piece that holds the text.
#include <new>
#include <utility>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "wordformat/word_apply_sprm.h"
#include "wordformat/word_disk_pages.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_stylesheet.h"
#include "wordformat/word_clx.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"

namespace {

constexpr uint16_t kSprmCIstd = 0x4A30;
constexpr uint16_t kStiHyperlink = 85, kStiFollowedHyperlink = 86;

// The page the bin table names for fc, loaded unless it already is or
// was read before and kept.
template <typename Page>
int LoadPage(WordImporter* im, WordPlc* bins, std::unique_ptr<Page>* page, WordPageCache* cache,
             KeptDiskPages<Page>* kept, uint32_t fc) {
    if (cache->loaded && fc >= cache->first && fc < cache->end) return 1;
    const uint8_t* bte = bins->GetDataAtOrBefore(fc);
    if (!bte) return 0;
    uint32_t pn = 0;
    UnpackBinTableEntry(&pn, bte, uint32_t(bins->GetElementSize()), im->version);
    pn &= 0x3FFFFF;
    if (*page && cache->loaded && (*page)->GetPageNumber() == pn) return 1;
    for (int k = 0; k < KeptDiskPages<Page>::kSlots; ++k)
        if (kept->pages[k] && kept->caches[k].loaded && kept->pages[k]->GetPageNumber() == pn) {
            std::swap(*page, kept->pages[k]);
            std::swap(*cache, kept->caches[k]);
            return 1;
        }
    // The current page is kept; the oldest kept one is read over.
    if (*page && cache->loaded) {
        const int k = kept->next;
        kept->next = (k + 1) % KeptDiskPages<Page>::kSlots;
        std::swap(*page, kept->pages[k]);
        std::swap(*cache, kept->caches[k]);
    }
    if (!*page) {
        page->reset(new (std::nothrow) Page);
        if (!*page) return 0;
    }
    (*page)->Clear();
    cache->loaded = false;
    if (uint64_t(pn) * kDiskPageSize + kDiskPageSize > im->wordDocumentStream->GetSize()) return 0;
    if (!(*page)->Load(im->wordDocumentStream, pn, pn * kDiskPageSize, im->version, 0)) return 0;
    cache->first = (*page)->GetFirstOffset();
    cache->end = (*page)->GetLastOffset();
    cache->loaded = true;
    return 1;
}

}  // namespace

int LoadParagraphFkpPage(WordImporter* im, uint32_t fc) {
    return LoadPage(im, &im->plcfBtePapx, &im->paragraphPages, &im->paragraphCache, &im->keptParagraphPages, fc);
}

int LoadCharacterFkpPage(WordImporter* im, uint32_t fc) {
    return LoadPage(im, &im->plcfBteChpx, &im->characterPages, &im->characterCache, &im->keptCharacterPages, fc);
}

void ApplyPieceModifiers(WordImporter* im, int32_t piece, uint32_t groups, Pap* pap, Chp* chp) {
    WordPieceTable* pieces = im->clx ? im->clx->GetPieceTable() : nullptr;
    const uint8_t* element = pieces ? pieces->GetData(piece) : nullptr;
    if (!element) return;
    Pcd pcd;
    if (!UnpackPieceDescriptor(&pcd, element, 8)) return;
    Tap* tap = pap ? &pap->tap : nullptr;
    if (pcd.prm.Complex()) {
        WordGrpprl* list = im->clx->GetGrpprl(pcd.prm.Igrpprl());
        if (!list) return;
        for (uint32_t i = 0; i < list->GetCount(); ++i) {
            const WordSprm* sprm = list->PeekSprm(i);
            if (sprm && (groups & (1u << GetSprmGroup(sprm))))
                ApplySprm(sprm, chp, pap, nullptr, tap, nullptr, im->stylesheet, im->dataStream);
        }
        return;
    }
    uint16_t code = MapPrm0Sprm(pcd.prm.Isprm());
    if (!code) return;
    WordSprm sprm;
    uint8_t val = pcd.prm.Val();
    if (!sprm.Set(code, 1, &val, im->version)) return;
    if (groups & (1u << GetSprmGroup(&sprm)))
        ApplySprm(&sprm, chp, pap, nullptr, tap, nullptr, im->stylesheet, im->dataStream);
}

int ScanParagraphProperties(WordImporter* im, uint32_t fc, int32_t piece, Pap* pap) {
    if (!pap) return 0;
    WordPieceTable* pieces = im->clx->GetPieceTable();
    const uint32_t givenFc = fc;
    const int32_t givenPiece = piece;
    bool search = (im->fib->flags & kFibComplex) != 0;
    // A fast-saved paragraph may go on in later pieces: its properties are
    // those of the run holding its mark. Each step moves on by a piece.
    while (true) {
        if (!LoadParagraphFkpPage(im, fc)) {
            if (!search) return 0;
            fc = givenFc;
            piece = givenPiece;
            search = false;
            continue;
        }
        if (!search) break;
        const ParagraphFkp& page = *im->paragraphPages;
        bool found = false;
        for (uint32_t i = 0; i <= page.GetRunCount(); ++i) {
            uint32_t boundary = page.GetRunStart(i);
            if (boundary > fc) {
                if (boundary <= pieces->GetPieceStreamEnd(piece)) {
                    fc = i ? page.GetRunStart(i - 1) : boundary - 1;
                    found = true;
                }
                break;
            }
        }
        if (found) break;
        ++piece;
        if (piece >= pieces->GetCount()) {
            fc = givenFc;
            piece = givenPiece;
            search = false;
            continue;
        }
        int wide = 0;
        fc = pieces->GetPieceOffset(piece, &wide);
    }
    FreeParagraphProperties(pap);
    if (!im->paragraphPages->ApplyProperties(fc, im->stylesheet, im->dataStream, pap)) return 0;
    ApplyPieceModifiers(im, piece, (1u << 1) | (1u << 5), pap, nullptr);
    return 1;
}

bool TocFieldOpen(const WordImporter* im) {
    const uint32_t levels = im->fields.depth < uint32_t(kFieldLevels) ? im->fields.depth : uint32_t(kFieldLevels);
    for (uint32_t k = 1; k <= levels; ++k)
        if (im->fields.kinds[k] == kTocFieldKind) return true;
    return false;
}

int ApplyTocRunModifiers(WordImporter* im, const WordGrpprl* list, Pap* pap, Chp* chp) {
    if (!list) return 1;
    int result = 1;
    for (uint32_t k = 0; k < list->GetCount(); ++k) {
        const WordSprm* sprm = list->PeekSprm(k);
        if (!sprm) {
            result = 0;
            continue;
        }
        if (sprm->GetCode() == kSprmCIstd && sprm->OperandLength() >= 2) {
            // The hyperlink character styles of the entries give way to the
            // entries' paragraph style, and so does a style the file lacks.
            const WordStyle* style = im->stylesheet->GetStyle(LoadU16(sprm->Operand()));
            if (!style || style->GetSti() == kStiHyperlink || style->GetSti() == kStiFollowedHyperlink) continue;
        }
        // A modifier the interpreter does not take (it answers 0) changes
        // nothing and is no failure of the run.
        ApplySprm(sprm, chp, pap, nullptr, &pap->tap, nullptr, im->stylesheet, im->dataStream);
    }
    return result;
}

namespace {

constexpr uint16_t kSprmCIstdPermute = 0xCA31, kSprmCMajority = 0xCA47, kSprmCMajority50 = 0xCA4C;

// A character style's modifiers, as sprmCIstd applies them over the run.
bool StyleSetsOnlyCharacters(const WordStylesheet* sheet, uint16_t istd) {
    const WordStyle* style = sheet->GetStyle(istd);
    const MergedModifiers* merged = style ? style->GetMergedModifiers() : nullptr;
    if (!merged) return true;
    const std::vector<uint8_t>& bytes = merged->bytes;
    for (uint32_t at = 0; at < bytes.size();) {
        const int32_t size = GetSprmSize(bytes.data() + at, uint32_t(bytes.size() - at), sheet->Version());
        if (size <= 0) return true;  // the application stops there too
        WordSprm sprm;
        if (sprm.Parse(bytes.data() + at, uint32_t(bytes.size() - at), sheet->Version())) {
            const uint16_t code = sprm.GetCode();
            if (GetSprmGroup(&sprm) != 2 || code == kSprmCIstd || code == kSprmCIstdPermute ||
                code == kSprmCMajority || code == kSprmCMajority50)
                return false;
        }
        at += uint32_t(size);
    }
    return true;
}

// Whether the run's stored modifiers leave the paragraph as it is, so that
// the properties they give can be kept for the runs that repeat them.
bool RunLeavesParagraph(const WordStylesheet* sheet, const WordGrpprl* list) {
    for (uint32_t i = 0; list && i < list->GetCount(); ++i) {
        const WordSprm* sprm = list->PeekSprm(i);
        if (!sprm || GetSprmGroup(sprm) != 2) return false;
        const uint16_t code = sprm->GetCode();
        if (code == kSprmCIstdPermute || code == kSprmCMajority || code == kSprmCMajority50) return false;
        if (code == kSprmCIstd &&
            (sprm->OperandLength() < 2 || !StyleSetsOnlyCharacters(sheet, LoadU16(sprm->Operand()))))
            return false;
    }
    return true;
}

bool SameRunKey(const KeptRunProperties& k, const KeptRunProperties& key) {
    return k.used && k.page == key.page && k.record == key.record && k.istd == key.istd && k.piece == key.piece &&
           k.stylesheet == key.stylesheet && k.generation == key.generation;
}

}  // namespace

int ScanCharacterProperties(WordImporter* im, uint32_t fc, Pap* pap, int32_t piece, Chp* chp) {
    if (!chp) return 0;
    chp->chpOld.reset();
    if (!LoadCharacterFkpPage(im, fc)) return 0;
    // The properties depend only on the run's stored record, the paragraph
    // style, the piece and the stylesheet (outside a contents field).
    const bool toc = TocFieldOpen(im);
    const bool keepable = !toc && pap && im->stylesheet->AppliedStylesKept();
    KeptRunProperties key;
    const int32_t run = keepable ? im->characterPages->LastRunAtOrBefore(fc) : -1;
    if (keepable) {
        key.stylesheet = im->stylesheet;
        key.generation = im->stylesheet->AppliedStylesGeneration();
        key.page = im->characterPages->GetPageNumber();
        // Runs of a page that share a stored record share its properties.
        key.record = run >= 0 ? im->characterPages->GetRunListIndex(uint32_t(run)) : -1;
        key.piece = piece;
        key.istd = pap->istd;
        key.used = true;
        // A key stands in one slot at most: the search starts where the
        // last one was found, as the runs after a run mostly repeat it.
        for (int k = 0; k < kKeptRunSlots; ++k) {
            const int at = (im->lastKeptRun + k) % kKeptRunSlots;
            if (!SameRunKey(im->keptRuns[at], key)) continue;
            im->lastKeptRun = at;
            *chp = im->keptRuns[at].chp;
            return 1;
        }
    }
    const Stshi& header = im->stylesheet->GetHeader();
    ResetCharacterProperties(chp, header.ftcAsci, header.ftcFE, header.ftcOther);
    int result = 0;
    if (toc) {
        // Table-of-contents entries keep their paragraph style's look: the
        // run's modifiers one by one, without the hyperlink styles.
        if (!im->stylesheet->ApplyStyle(pap->istd, chp)) return 0;
        result = ApplyTocRunModifiers(im, im->characterPages->GetRunSprms(fc), pap, chp);
    } else {
        result = im->characterPages->ApplyProperties(fc, pap, im->stylesheet, im->dataStream, chp);
    }
    // With the paragraph, whose style a character style or plain text in
    // the piece's modifiers starts from.
    if (result) ApplyPieceModifiers(im, piece, 1u << 2, pap, chp);
    // A revision's snapshot of the older properties is the run's own.
    if (result && keepable && !chp->chpOld &&
        RunLeavesParagraph(im->stylesheet, run >= 0 ? im->characterPages->GetRunList(uint32_t(run)) : nullptr)) {
        KeptRunProperties& slot = im->keptRuns[im->nextKeptRun];
        im->lastKeptRun = im->nextKeptRun;
        im->nextKeptRun = (im->nextKeptRun + 1) % kKeptRunSlots;
        slot = key;
        slot.chp = *chp;
    }
    return result;
}
