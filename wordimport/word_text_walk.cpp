// The walk over the main text of a Word document: piece by piece, cut into
// runs of one paragraph and character format, each run's properties read
// where a stored run begins, its characters converted and appended to the
// text buffer, and paragraphs committed at their marks.
#include <windows.h>

#include <array>
#include <cstring>
#include <vector>

#include "base/code_pages.h"
#include "base/compound_stream.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "base/text_helpers.h"
#include "docmodel/view_notifications.h"
#include "base/base_hooks.h"
#include "docmodel/border_format.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/format_records.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "graphics/colours.h"
#include "services/language_file.h"
#include "services/language_ids.h"
#include "services/input_queue.h"
#include "wordformat/word_code_pages.h"
#include "wordformat/word_disk_pages.h"
#include "wordformat/word_font_record.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_stylesheet.h"
#include "wordformat/word_clx.h"
#include "wordformat/word_colour_convert.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_import_entry.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_paragraph_frames.h"
#include "base/unit_scan.h"
#include "wordimport/word6_drawing_import.h"

namespace {

constexpr uint32_t kTextLoading = TEXT_ID(16286);
constexpr uint32_t kTextLoadingSubdocument = TEXT_ID(16287);
constexpr uint32_t kTextStopLoading = TEXT_ID(17088);
constexpr uint32_t kTextWordTitle = TEXT_ID(19184);
constexpr uint32_t kTextHeaderFooters = TEXT_ID(17121);
constexpr int kStatusItem = 1;

bool IsSpecial(uint16_t c, bool wide) {
    switch (c) {
    case 13: case 11: case 31: case 30: case 12: case 14: case 19: case 20: case 21: case 7: case 160:
        return true;
    case 8194:
        return wide;
    default:
        return c < 32 && c != 9;  // every other control character stands alone too
    }
}

// The code page of 8-bit text of a run: by its language or its font, the
// last answer of each kept (run after run asks for the same).
uint32_t RunCodePage(WordImporter* im, const Chp* chp, bool severalCharacters) {
    bool byLanguage = severalCharacters ? im->version >= 8 : im->version > 8;
    const uint16_t ftc = im->version >= 8 ? chp->ftcAscii : chp->ftc;
    WordImporter::KeptCodePage& kept = im->keptCodePages[byLanguage ? 1 : 0];
    const uint16_t asked = byLanguage ? chp->lid : ftc;
    if (kept.known && kept.asked == asked) return kept.codePage;
    uint32_t cp = 0;
    if (byLanguage) {
        cp = chp->lid == 1024 ? 0 : uint32_t(GetCodePageOfLanguage(chp->lid));
    } else {
        FontNameRecord ffn;
        if (im->fontTable->GetFontEntry(&ffn, ftc)) cp = CharsetToCodePage(ffn.chs);
    }
    if (IsWindows9x() && cp == 42) cp = 0;
    kept = {true, asked, cp};
    return cp;
}

bool MacCharacters(WordImporter* im, const Chp* chp, uint32_t cp) {
    uint16_t charset = im->fib->characterSet;
    return charset == kMacCharset && (im->version < 8 || (chp->highlight & 0x400)) && cp != 2;
}

}  // namespace

// A 16-bit unit of a Word 6/95 double-byte file: a code of the run's code
// page (lead byte high, trail byte low; one byte below 0x100).
uint16_t WordSixUnitToUnicode(WordImporter* im, const Chp* chp, uint16_t unit) {
    if (unit < 0x80) return unit;
    const char bytes[2] = {char(unit > 0xFF ? unit >> 8 : unit), char(unit & 0xFF)};
    wchar_t out[4] = {};
    const int n = MultiByteToWide(RunCodePage(im, chp, true), bytes, unit > 0xFF ? 2 : 1, out, 4);
    return n == 1 ? uint16_t(out[0]) : unit;
}

// 8-bit bytes to UTF-16: the run's code page, else the system's.
int ConvertRunBytes(WordImporter* im, const Chp* chp, const uint8_t* bytes, int n, std::vector<wchar_t>* out) {
    uint32_t cp = RunCodePage(im, chp, n > 1);
    // Only Mac characters are mapped first; other text converts as it stands.
    std::vector<char> mapped;
    const char* source = reinterpret_cast<const char*>(bytes);
    if (MacCharacters(im, chp, cp)) {
        mapped.assign(bytes, bytes + n);
        for (char& b : mapped) b = char(MapHighCharacter(uint8_t(b)));
        source = mapped.data();
    }
    out->assign(size_t(n) * 2 + 2, 0);
    int got = MultiByteToWide(cp, source, n, out->data(), int(out->size()));
    if (got <= 0) got = MultiByteToWide(0, source, n, out->data(), int(out->size()));
    if (got <= 0) {
        (*out)[0] = wchar_t(bytes[0]);
        got = 1;
    }
    out->resize(size_t(got));
    return got;
}

namespace {

// The lead bytes of a code page, from the importer's few kept tables.
const LeadByteTable& LeadBytesOf(WordImporter* im, uint32_t codePage) {
    for (const LeadByteTable& t : im->leadByteTables)
        if (t.used && t.codePage == codePage) return t;
    LeadByteTable& t = im->leadByteTables[im->nextLeadByteTable];
    im->nextLeadByteTable = (im->nextLeadByteTable + 1) % kLeadByteTables;
    t.codePage = codePage;
    t.used = true;
    t.any = false;
    for (int b = 0; b < 256; ++b) {
        t.lead[b] = IsDBCSLeadByteEx(codePage, uint8_t(b)) != 0;
        t.any = t.any || t.lead[b];
    }
    return t;
}

// Each look lets the window paint what waits and dispatches its messages:
// at every percentage of a short read that is most of the read's time (the
// frame paints its strips during the read, then again once the document
// shows). Ten looks a second keep a long read's window alive and answer
// Escape at once to a user.
constexpr uint32_t kEscapePollIntervalMs = 100;
uint32_t gEscapePollIntervalMs = kEscapePollIntervalMs;

void LoadProgressFormat(WordImporter* im) {
    wchar_t format[256] = {};
    GetLanguageString(im->nestedImport ? kTextLoadingSubdocument : kTextLoading, format, 256);
    im->progressFormat = format;
}

void ShowProgress(WordImporter* im, uint32_t percent) {
    const wchar_t* format = im->progressFormat.c_str();
    wchar_t text[600];
    if (im->nestedImport)
        _snwprintf(text, 600, format, im->path ? im->path : L"", int(percent));
    else
        _snwprintf(text, 600, format, int(percent));
    text[599] = 0;
    GetViewNotifications().setItemTextOnStrips(kStatusItem, reinterpret_cast<intptr_t>(text), 1);
}

// The next boundary after cp of a plex, or none.
uint32_t NextBoundaryAfter(const WordPlc& plc, uint32_t cp) {
    if (plc.GetCount() <= 0) return kNoBoundary;
    return plc.FindNextBoundary(cp);
}

bool StartsAt(const WordPlc& plc, uint32_t cp) {
    if (plc.GetCount() <= 0) return false;
    const int32_t i = plc.FindIndex(cp);
    return i >= 0 && plc.GetPosition(i) == cp;
}

}  // namespace

uint32_t SetWordEscapePollInterval(uint32_t milliseconds) {
    const uint32_t previous = gEscapePollIntervalMs;
    gEscapePollIntervalMs = milliseconds;
    return previous;
}

int EnsureTextCapacity(WordImporter* im, int needed) {
    // Overlong paragraphs are committed early, at a line break when there is one.
    while (needed > kMaxParagraphUnits && im->textLength > 0) {
        // One walk over the buffer by its escapes finds the last line break
        // that stands as text (not inside an escape) and the last escape
        // boundary below the limit.
        int split = -1, cut = 0;
        for (int j = 0; j < im->textLength;) {
            int units = EscapeUnitsAt(im->textBuffer, j);
            if (units <= 0) units = 1;
            if (units == 1 && im->textBuffer[j] == 10 && j > 0 && j < kMaxParagraphUnits) split = j;
            if (j + units <= kMaxParagraphUnits - 1) cut = j + units;
            j += units;
        }
        int before = im->textLength;
        std::vector<uint16_t> held;
        if (split > 0) {
            held.assign(im->textBuffer + split + 1, im->textBuffer + im->textLength);
            im->textLength = split;
        } else {
            // no line break: cut at an escape boundary below the limit
            if (cut <= 0) cut = im->textLength;
            held.assign(im->textBuffer + cut, im->textBuffer + im->textLength);
            im->textLength = cut;
        }
        if (!CommitParagraph(im, im->currentCharFormat, im->currentParaFormat, nullptr)) return 0;
        std::memcpy(im->textBuffer, held.data(), held.size() * 2);
        im->textLength = int(held.size());
        im->textBuffer[im->textLength] = 0;
        needed -= before - im->textLength;
        if (held.empty()) break;
    }
    if (needed > kMaxParagraphUnits + 1) return 0;
    if (needed < im->textCapacity) return 1;
    int capacity = ((needed + 1) / 4096 + 1) * 4096;
    auto* grown = static_cast<uint16_t*>(ReallocMem(im->textBuffer, uint32_t(capacity) * 2, 0));
    if (!grown) return 0;
    im->textBuffer = grown;
    im->textCapacity = capacity;
    return 1;
}

int AppendImportText(WordImporter* im, const uint16_t* units, int count) {
    if (!units || count <= 0) return 0;
    if (!EnsureTextCapacity(im, im->textLength + count + 1)) return 0;
    std::memcpy(im->textBuffer + im->textLength, units, size_t(count) * 2);
    im->textLength += count;
    im->textBuffer[im->textLength] = 0;
    return 1;
}

int TrimTrailingFormatInstructions(WordImporter* im, const uint16_t* text, int length, int, CharFormat* out) {
    // Instructions that end the buffer without text after them are taken
    // back, and with them the format they brought.
    if (im->instructionsEnd >= 0 && length == im->instructionsEnd && im->instructionsStart < length &&
        text[length - 1] == kEscFormat) {
        length = im->instructionsStart;
        *out = im->formatBeforeInstructions;
    }
    im->instructionsEnd = -1;
    return length;
}

int ApplyDropCapFormat(WordImporter* im, const Pap* pap, Chp* chp, int paraFormat) {
    Document* doc = im->document;
    if (paraFormat < 0 || paraFormat >= doc->paraFormats.count) return 1;
    const ParaFormat& shared = doc->paraFormats.items[paraFormat];
    FormatRecord record = {};
    if (shared.formatRecord > 0 && shared.formatRecord < doc->formatRecords.count)
        record = doc->formatRecords.items[shared.formatRecord];
    else record.flags = uint8_t(pap->dcs.fdct & kFormatRecordKind);
    chp->hpsPos = 0;
    // The letter's font and size, as its run gives them.
    CharFormat letter;
    if (ConvertCharacterProperties(im, chp, &letter, DocumentCharStyleOfDefault(im))) {
        CharAttributeSet set;
        InitCharAttributeSet(&set);
        set.fields[1] = letter.westernFont;
        set.fields[2] = letter.westernSize;
        set.fields[8] = letter.asianFont;
        set.fields[9] = letter.asianSize;
        set.fields[11] = letter.complexFont;
        set.fields[12] = letter.complexSize;
        const int attributes = FindOrAddCharAttributeSet(doc, &set, -1);
        if (attributes >= 0) record.attributeSet = int16_t(attributes);
    }
    const int index = FindOrAddFormatRecord(doc, &record);
    if (index <= 0 || (index & 0x8000)) return 1;
    // The paragraph the letter joins takes the record; the interned format
    // stays as it is, shared by whatever else uses it.
    im->pendingDropCap = index;
    return 1;
}

namespace {

// Gives a run of the automatic colour white for as long as it lives when
// the shading behind it is dark: the run's own where it has one, else its
// paragraph's, else its table cell's. The run's properties are as read
// again afterwards.
class AutomaticColourOnShading {
public:
    AutomaticColourOnShading(WordImporter* im, uint32_t fc, int32_t piece, const Pap* pap, Chp* chp)
        : chp_(chp), ico_(chp->byte23) {
        if ((chp->byte23 & 31) || (im->version >= 9 && chp->cv != kWordAutoColour)) return;
        bool dark = false;
        Shading shading;
        ConvertWordShading(chp->shdNew, chp->shd, &shading);
        if (shading.pattern) {
            dark = ShadingIsDark(shading);
        } else {
            ConvertWordShading(pap->shdNew, pap->shd, &shading);
            if (shading.pattern) dark = ShadingIsDark(shading);
            else if ((pap->fInTable || pap->itap) && !pap->fTtp) dark = CurrentCellIsDark(im, fc, piece);
        }
        if (dark) chp->byte23 = uint8_t((chp->byte23 & ~31) | 8);
    }
    ~AutomaticColourOnShading() { chp_->byte23 = ico_; }
    AutomaticColourOnShading(const AutomaticColourOnShading&) = delete;
    AutomaticColourOnShading& operator=(const AutomaticColourOnShading&) = delete;

private:
    Chp* chp_;
    uint8_t ico_;
};

}  // namespace

int ApplyRunFormat(WordImporter* im, uint32_t fc, int32_t piece, int paraFormat, Pap* pap, Chp* chp,
                   CharFormat* endFormat, int* charFormat, int dropCapAllowed, bool scanned) {
    if (!scanned && !ScanCharacterProperties(im, fc, pap, piece, chp)) {
        // A run that no character page covers has its paragraph style's look.
        const Stshi& header = im->stylesheet->GetHeader();
        ResetCharacterProperties(chp, header.ftcAsci, header.ftcFE, header.ftcOther);
        im->stylesheet->ApplyStyle(pap->istd, chp);
    }
    // Text of the automatic colour on a dark shading shows white.
    const AutomaticColourOnShading white(im, fc, piece, pap, chp);
    // A drop cap's letter appends no format instructions: its font and size
    // go into the paragraph's drop-cap record.
    if (dropCapAllowed && pap->dcs.fdct) {
        const uint16_t own = InternCharacterProperties(im, chp, DocumentCharStyleOfDefault(im));
        if (own == 0xFFFF) return 0;
        *charFormat = own;
        return ApplyDropCapFormat(im, pap, chp, paraFormat);
    }
    uint16_t index = InternCharacterProperties(im, chp, DocumentCharStyleOfDefault(im));
    if (index == 0xFFFF) return 0;
    *charFormat = index;
    if (!endFormat) return 0;
    im->textLength = TrimTrailingFormatInstructions(im, im->textBuffer, im->textLength, paraFormat, endFormat);
    const CharFormat* to = &im->document->charFormats.items[index];
    if (!CharFormatsEqual(endFormat, to)) {
        uint16_t units[4 * kCharAttributeCount + 8];
        int n = BuildCharFormatInstructions(im->document, paraFormat, endFormat, to, units);
        const int start = im->textLength;
        if (n > 0 && !AppendImportText(im, units, n)) return 0;
        im->formatBeforeInstructions = *endFormat;
        im->instructionsStart = start;
        im->instructionsEnd = im->textLength;
        *endFormat = *to;
    }
    return 1;
}

namespace {

int AppendCharacter(WordImporter* im, uint16_t c, int charFormat, int paraFormat, Pap* pap) {
    if (im->skipFieldText) return 1;
    if (!EnsureTextCapacity(im, im->textLength + 2)) {
        if (!CommitParagraph(im, charFormat, paraFormat, pap)) return 0;
        if (!EnsureTextCapacity(im, im->textLength + 2)) return 0;
    }
    im->textBuffer[im->textLength++] = c;
    im->textBuffer[im->textLength] = 0;
    return 1;
}

bool BufferHasContent(const WordImporter* im) {
    for (int i = 0; i < im->textLength;) {
        if (im->textBuffer[i] == kEscFormat) {
            i += kFormatEscUnits;
            continue;
        }
        return true;
    }
    return false;
}

}  // namespace

int ImportRunCharacters(WordImporter* im, uint16_t c, uint32_t, uint32_t cp, int charFormat, int paraFormat,
                        Pap* pap, Chp* chp) {
    const bool special = (chp->byte1 & 2) != 0;
    switch (c) {
    case 1:
        // Pictures, objects and the data of form fields; one that cannot
        // be read leaves the text as it is.
        if (special) ImportObjectAnchor(im, chp, cp, im->storyKind);
        return 1;
    case 2:
        // A note's text starts with its mark in place of the reference character.
        if (special && im->noteTextActive && !im->noteMark.empty()) {
            im->noteTextActive = 0;
            return AppendImportText(im, im->noteMark.data(), int(im->noteMark.size()));
        }
        return 1;
    case 8:
        // A floating shape: its anchor is kept for the drawings.
        if (special && im->version >= 8 &&
            RecordShapeAnchor(im, cp, im->storyKind, im->headerFooterPass, im->headerFooterSet, im->headerFooterKind))
            ++im->pendingAnchors;
        else if (special && im->version < 8 &&
                 ImportWord6Drawing(im, cp, im->storyKind, im->headerFooterPass, im->headerFooterSet,
                                    im->headerFooterKind))
            ++im->pendingAnchors;
        return 1;
    case 0:
        // The page-number character: a page number field in its place.
        if (!special || im->skipFieldText) return 1;
        if (ImportPageNumberField(im, nullptr, 0, 0)) return 1;
        return CommitParagraph(im, charFormat, paraFormat, pap) && ImportPageNumberField(im, nullptr, 0, 0);
    case 3: case 4: case 5: case 6: case 10: case 15: case 16:
        return 1;  // these add nothing to the text
    case 7:
        if (special) return 1;
        return ImportCellMark(im, charFormat, paraFormat, pap);
    case 11: return special ? 1 : AppendCharacter(im, 10, charFormat, paraFormat, pap);
    case 12:
        if (special) return 1;
        if (!im->inTable) {
            const bool body = im->currentTarget == &im->document->body;
            // The mark ends the section's last paragraph; a section that is
            // its mark alone has that one empty paragraph, which starts it.
            // (The first section is not pending: it is empty when no body
            // paragraph came before its mark.)
            const bool sections = body && !im->subText && im->plcfSed.GetCount() > 0;
            const bool bodyEmpty = !im->nestedImport && im->lastParagraph == im->document->body.first;
            const bool sectionEmpty = sections && (im->sectionPending || (bodyEmpty && StartsAt(im->plcfSed, cp + 1)));
            // So does an empty paragraph that starts a page of its own.
            const bool ownPage = body && pap && pap->fPageBreakBefore;
            if (BufferHasContent(im) || im->pendingAnchors || sectionEmpty || ownPage)
                if (!CommitParagraph(im, charFormat, paraFormat, pap)) return 0;
            if (body && !im->subText && im->plcfSed.GetCount() > 0 && StartsAt(im->plcfSed, cp + 1)) {
                // A section starts with the next paragraph; how it starts
                // (new page, column or none) is the section's own.
                ++im->sectionBreaks;
                im->sectionPending = 1;
                im->sectionStartCp = cp + 1;
            } else if (body) {
                im->replaceCountdown = 1;
            }
        }
        im->rereadProperties = 1;
        return 1;
    case 13:
        if (pap->fInnerTableCell) {
            // The end of a cell, or of a row, of a nested table.
            pap->fInTable = 1;
            pap->fTtp = pap->fInnerTtp;
            return ImportCellMark(im, charFormat, paraFormat, pap);
        }
        if (im->skipFieldText || pap->dcs.fdct) {
            im->rereadProperties = 1;  // a drop cap joins the paragraph after it
            return 1;
        }
        return CommitParagraph(im, charFormat, paraFormat, pap);
    case 14:
        if (special) return 1;
        if (!CommitParagraph(im, charFormat, paraFormat, pap)) return 0;
        im->columnBreakPending = 1;
        return 1;
    case 19: case 20: case 21:
        if (!special) return AppendCharacter(im, c, charFormat, paraFormat, pap);
        DispatchSpecialCharacter(im, c, cp, pap, chp, im->storyKind);
        return 1;
    case 30: return special ? 1 : AppendCharacter(im, 45, charFormat, paraFormat, pap);
    case 31: return BufferHasContent(im) ? AppendCharacter(im, kEscMarker, charFormat, paraFormat, pap) : 1;
    case 8194: return AppendCharacter(im, 160, charFormat, paraFormat, pap);
    default: break;
    }
    if (c >= 22 && c <= 29) return 1;
    // A symbol placeholder shows the symbol its run names; the other
    // special characters of this range come with their fields.
    if (c == 40 && special) return ImportSymbolCharacter(im, chp);
    if (c >= 33 && c <= 41 && special) return 1;
    if (c < 32 && c != 9 && c != 17 && c != 18) return 1;
    return AppendCharacter(im, c, charFormat, paraFormat, pap);
}

uint32_t GetRunLength(WordImporter* im, uint32_t fc, uint32_t cp, int32_t piece) {
    WordPieceTable* pieces = im->clx->GetPieceTable();
    int wide = 0;
    const uint32_t pieceFc = pieces->GetPieceOffset(piece, &wide);
    const uint32_t width = wide ? 2 : 1;
    uint32_t end = pieces->GetPieceStreamEnd(piece);
    if (LoadParagraphFkpPage(im, fc)) {
        uint32_t e = im->paragraphPages->GetRunEnd(fc);
        if (e != 0xFFFFFFFF && e > fc && e < end) end = e;
    }
    if (LoadCharacterFkpPage(im, fc)) {
        uint32_t e = im->characterPages->GetRunEnd(fc);
        if (e != 0xFFFFFFFF && e > fc && e < end) end = e;
    }
    uint32_t nextCp = pieces->GetPieceEnd(piece);
    if (im->fieldPlc && cp >= im->fieldPlcStart) {
        uint32_t b = NextBoundaryAfter(*im->fieldPlc, cp - im->fieldPlcStart);
        if (b != kNoBoundary) {
            b += im->fieldPlcStart;
            if (b > cp && b < nextCp) nextCp = b;
        }
    }
    for (const WordPlc* plc : {&im->plcfBkf, &im->plcffndRef, &im->plcfendRef, &im->plcfAtnBkf,
                               &im->plcfAtnBkl, &im->plcfWkb, &im->plcfandRef}) {
        uint32_t b = NextBoundaryAfter(*plc, cp);
        if (b != kNoBoundary && b > cp && b < nextCp) nextCp = b;
    }
    uint64_t byCp = uint64_t(pieceFc) + uint64_t(nextCp - pieces->GetPieceStart(piece)) * width;
    if (byCp < end) end = uint32_t(byCp);
    if (end <= fc) return width;
    return end - fc;
}

int IsCharacterRunStart(WordImporter* im, uint32_t fc) {
    if (!LoadCharacterFkpPage(im, fc)) return 0;
    return im->characterPages->FindBoundary(fc) ? 1 : 0;
}

namespace {

// The state one walk over a range keeps between its runs.
struct RangeWalk {
    CharFormat endFormat;
    int paragraphCharFormat = 0, charFormat = 0, paraFormat = 0;
    std::unique_ptr<Pap> pap{new Pap};
    std::unique_ptr<Chp> chp{new Chp};
    ~RangeWalk() {
        FreeParagraphProperties(pap.get());
        chp->chpOld.reset();
    }
};

// Walks the characters [begin, end) of the character stream (absolute
// positions) into the current target; story is the start of the story
// kind, which the positions handed on are relative to. Progress is shown
// for the main text only.
int WalkRange(WordImporter* im, uint32_t begin, uint32_t end, uint32_t story, RangeWalk* w, bool progress) {
    Document* doc = im->document;
    WordPieceTable* pieces = im->clx->GetPieceTable();
    if (!pieces) return 0;
    const uint32_t streamSize = im->wordDocumentStream->GetSize();
    const uint32_t total = end > begin ? end - begin : 0;
    Pap* pap = w->pap.get();
    Chp* chp = w->chp.get();
    std::vector<uint8_t> pieceBytes;
    // The piece read here is what the mark search sees until the walk
    // ends; a walk inside this one hands the outer piece back.
    struct HeldPiece {
        WordImporter* im;
        const uint8_t* bytes;
        uint32_t fc, count;
        ~HeldPiece() {
            im->heldPieceBytes = bytes;
            im->heldPieceFc = fc;
            im->heldPieceCount = count;
        }
    } outerPiece{im, im->heldPieceBytes, im->heldPieceFc, im->heldPieceCount};
    std::vector<wchar_t> converted, wideUnits;
    int result = 1;
    // Fields never reach from one story into another.
    im->fields = WordFieldStack{};
    im->pendingObject = PendingEmbeddedObject{};
    im->skipFieldText = 0;
    int32_t firstPiece = pieces->FindPiece(begin);
    if (firstPiece < 0) firstPiece = 0;

    for (int32_t piece = firstPiece; result && piece < pieces->GetCount(); ++piece) {
        int wide = 0;
        const uint32_t pieceFc = pieces->GetPieceOffset(piece, &wide);
        const uint32_t width = wide ? 2 : 1;
        uint32_t firstCp = pieces->GetPieceStart(piece);
        uint32_t lastCp = pieces->GetPieceEnd(piece);
        if (firstCp >= end) break;
        if (lastCp <= begin) continue;
        if (lastCp > end) lastCp = end;
        const uint32_t pieceStart = firstCp;
        if (firstCp < begin) firstCp = begin;
        const uint32_t firstFc = pieceFc + (firstCp - pieceStart) * width;
        // A piece leaving the stream is cut to what the stream holds.
        uint64_t available = firstFc >= streamSize ? 0 : (streamSize - firstFc) / width;
        if (uint64_t(lastCp - firstCp) > available) lastCp = firstCp + uint32_t(available);
        if (lastCp <= firstCp) continue;
        const uint32_t byteCount = (lastCp - firstCp) * width;
        pieceBytes.resize(byteCount);
        im->heldPieceBytes = nullptr;
        if (im->wordDocumentStream->Seek(int32_t(firstFc), 0) != int32_t(firstFc) ||
            im->wordDocumentStream->Read(pieceBytes.data(), byteCount) != byteCount)
            continue;
        im->heldPieceBytes = pieceBytes.data();
        im->heldPieceFc = firstFc;
        im->heldPieceCount = byteCount;

        uint32_t cp = firstCp;
        while (cp < lastCp) {
            if (progress) {
                uint32_t percent = total ? uint32_t(uint64_t(cp - begin) * 100 / total) : 100;
                if (percent >= im->progressShown + 1) {
                    im->progressShown = percent;
                    ShowProgress(im, percent);
                    const uint32_t now = GetTickCount();
                    const bool pollDue = now - im->lastEscapePoll >= gEscapePollIntervalMs;
                    if (pollDue) im->lastEscapePoll = now;
                    if (pollDue && !PollForEscape()) {
                        int answer =
                            BaseMessageBox(nullptr, kTextStopLoading, kTextWordTitle, MB_YESNO | MB_ICONQUESTION);
                        if (answer == IDYES) {
                            im->cancelled = 1;
                            result = 0;
                            break;
                        }
                    }
                    if (pollDue) SelectDocumentColours(&doc->colours);
                }
            }
            const uint32_t fc = pieceFc + (cp - pieceStart) * width;
            uint32_t runChars = GetRunLength(im, fc, cp, piece) / width;
            if (runChars == 0) runChars = 1;
            if (cp + runChars > lastCp) runChars = lastCp - cp;

            const bool newRun = im->rereadProperties || IsCharacterRunStart(im, fc);
            // A run's properties read here, with the paragraph's as they
            // stay, are what its format is made of below.
            const bool scanned = newRun && !im->rereadProperties;
            if (im->rereadProperties) {
                if (!ScanParagraphProperties(im, fc, piece, pap)) {
                    ResetParagraphProperties(pap);
                    im->stylesheet->ApplyParagraphStyle(0, pap);
                }
            }
            if (newRun && !ScanCharacterProperties(im, fc, pap, piece, chp)) {
                const Stshi& header = im->stylesheet->GetHeader();
                ResetCharacterProperties(chp, header.ftcAsci, header.ftcFE, header.ftcOther);
                im->stylesheet->ApplyStyle(pap->istd, chp);
            }

            // The run's characters.
            const uint8_t* at = pieceBytes.data() + (cp - firstCp) * width;
            converted.clear();
            uint32_t consumed = 0;
            if (wide) {
                int firstClass = 0;
                // The scratch grows to the longest run and is never cleared:
                // a long run cut short again and again costs only what it takes.
                if (wideUnits.size() < runChars) wideUnits.resize(runChars);
                wchar_t* out = wideUnits.data();
                uint32_t count = 0;
                const bool wordSix = im->version < 8;
                for (uint32_t i = 0; i < runChars; ++i) {
                    // Printable Basic Latin, most text, is of class 0 and
                    // never special: after a first character of class 0 a
                    // stretch of it goes at once.
                    if (i > 0 && firstClass == 0 && !wordSix) {
                        const uint32_t n = LeadingPrintableAscii16(at + 2 * i, runChars - i);
                        static_assert(sizeof(wchar_t) == 2, "text units are 16 bits wide");
                        std::memcpy(out + count, at + 2 * i, size_t(n) * 2);
                        count += n;
                        i += n;
                        if (i == runChars) break;
                    }
                    uint16_t c = uint16_t(at[2 * i] | at[2 * i + 1] << 8);
                    if (wordSix) c = WordSixUnitToUnicode(im, chp, c);
                    const bool basicLatin = c >= 0x20 && c <= 0x7F;
                    if (i == 0) firstClass = basicLatin ? 0 : GetCharacterFontClass(c);
                    else if (basicLatin ? firstClass != 0
                                        : IsSpecial(c, true) || GetCharacterFontClass(c) != firstClass)
                        break;
                    out[count++] = wchar_t(c);
                    if (i == 0 && !basicLatin && IsSpecial(c, true)) break;
                }
                converted.assign(out, out + count);
                consumed = uint32_t(converted.size());
                if (consumed > 1) {
                    while (converted.size() > 1 && converted.back() == 0) converted.pop_back();
                    if (converted.size() == 1 && converted[0] == 0) converted[0] = 0xFFFD;
                }
                im->currentChar = converted[0];
            } else {
                // A double-byte character's second byte is never a character
                // of its own, even where it has the value of one.
                const uint32_t runCodePage = RunCodePage(im, chp, true);
                const LeadByteTable* leads = runCodePage ? &LeadBytesOf(im, runCodePage) : nullptr;
                if (leads && !leads->any) leads = nullptr;
                // Which bytes stand alone, looked up rather than worked out byte by byte.
                static const std::array<bool, 256> kSpecialByte = [] {
                    std::array<bool, 256> table{};
                    for (int b = 0; b < 256; ++b) table[size_t(b)] = IsSpecial(uint16_t(b), false);
                    return table;
                }();
                uint32_t n = 0;
                while (n < runChars && !(n > 0 && kSpecialByte[at[n]])) {
                    if (n == 0 && kSpecialByte[at[0]]) {
                        n = 1;
                        break;
                    }
                    n += leads && n + 1 < runChars && leads->lead[at[n]] ? 2 : 1;
                }
                consumed = n;  // the bytes read, whatever the converted length
                if (n == 1 && (chp->byte1 & 2)) converted.assign(1, wchar_t(at[0]));
                else if (n == 1 && IsSpecial(at[0], false)) converted.assign(1, wchar_t(at[0]));
                else ConvertRunBytes(im, chp, at, int(n), &converted);
                im->currentChar = L' ';
            }
            if (consumed > 1 && (chp->byte1 & 2)) {
                consumed = 1;  // special characters stand one by one
                converted.assign(1, wide ? wchar_t(at[0] | at[1] << 8) : wchar_t(at[0]));
            }
            const wchar_t runChar = converted.empty() ? 0 : converted[0];
            const bool single = consumed == 1;
            const bool mark = single && (runChar == 12 || runChar == 13 || runChar == 14);
            if (im->textLength == 0 && mark) im->emptyParagraph = 1;

            if (im->rereadProperties) {
                if (!ReadParagraphProperties(im, fc, pap, chp, &w->paragraphCharFormat, &w->charFormat,
                                             &w->paraFormat, piece)) {
                    result = 0;
                    break;
                }
                // The paragraph's table nesting; a text form field's result
                // is text of its field, not of the table its field stands in.
                const int depth = im->formFieldPass ? 0 : pap->itap > 0 ? pap->itap : pap->fInTable ? 1 : 0;
                if (depth > int(im->tableStack.size()) && im->storyKind == kWordStoryMain && !im->subText &&
                    !OpenTableFrame(im, pap, depth)) {
                    result = 0;
                    break;
                }
                if (depth != int(im->tableStack.size())) {
                    // The paragraph's format depends on the story it goes
                    // to (a cell keeps no page break), which has changed.
                    if (!SetTableDepth(im, depth) ||
                        !ReadParagraphProperties(im, fc, pap, chp, &w->paragraphCharFormat, &w->charFormat,
                                                 &w->paraFormat, piece)) {
                        result = 0;
                        break;
                    }
                }
                im->inTable = im->formFieldPass ? 0 : pap->fInTable;
                if (im->textLength == 0) {
                    const ParaFormat& pf = doc->paraFormats.items[w->paraFormat];
                    w->endFormat = doc->charFormats.items[pf.markFormat >= 0 && pf.markFormat < doc->charFormats.count
                                                              ? pf.markFormat : 0];
                }
            }
            if (!ApplyRunFormat(im, fc, piece, w->paraFormat, pap, chp, &w->endFormat, &w->charFormat, !mark,
                                scanned)) {
                result = 0;
                break;
            }
            im->currentCharFormat = w->charFormat;
            im->currentParaFormat = w->paraFormat;
            if (im->plcfBkf.GetCount() > 0 && StartsAt(im->plcfBkf, cp)) ImportBookmarkStarts(im, cp);
            im->emptyParagraph = 0;
            if (mark) pap->dcs.fdct = 0;

            // Positioned paragraphs of the main text go into frames of their
            // own; a page or section break only closes one already open.
            const bool frameCheck = !(single && (runChar == 12 || runChar == 14)) || im->openFrame.open;
            const bool headerPass = im->headerFooterPass && im->storyKind == kWordStoryHeaders;
            if (frameCheck && ((im->storyKind == kWordStoryMain && !im->subText) || headerPass) && !im->inTable &&
                int(im->tableStack.size()) == pap->itap) {
                if (IsPositionedParagraph(pap)) {
                    const int opened = headerPass ? OpenParagraphFrame(im, pap, 1, 0, im->headerFooterKind)
                                                  : OpenParagraphFrame(im, pap, 0, 0, -1);
                    if (!opened) {
                        result = 0;
                        break;
                    }
                } else if (im->openFrame.open) {
                    CloseParagraphFrame(im);
                    ++im->pendingAnchors;
                }
            }

            if (story == 0 && !im->subText &&
                (StartsAt(im->plcfAtnBkf, cp) || StartsAt(im->plcfAtnBkl, cp) || StartsAt(im->plcfandRef, cp)))
                RecordCommentAnchors(im, kWordStoryMain, cp);
            // A note reference in the main text brings the note's text.
            if (story == 0 && !im->subText && (StartsAt(im->plcffndRef, cp) || StartsAt(im->plcfendRef, cp))) {
                const int kind = StartsAt(im->plcffndRef, cp) ? kWordStoryFootnotes : kWordStoryEndnotes;
                if (ImportNoteReference(im, cp, kind, converted.data(), uint32_t(converted.size()))) {
                    cp += consumed > 0 ? consumed : 1;
                    continue;
                }
            }
            // A subdocument of a master document comes in at its place.
            if (story == 0 && !im->subText && im->masterDocument && im->currentTarget == &doc->body &&
                StartsAt(im->plcfWkb, cp)) {
                if (const wchar_t* sub = SubdocumentPathAt(im, cp))
                    ImportSubdocument(im, sub, fc, piece, w->paraFormat, pap, chp, &w->endFormat, &w->charFormat);
            }
            if (single) {
                if (!ImportRunCharacters(im, uint16_t(runChar), fc, cp - story, w->charFormat, w->paraFormat, pap,
                                         chp)) {
                    result = 0;
                    break;
                }
            } else if (!im->skipFieldText) {
                static_assert(sizeof(wchar_t) == sizeof(uint16_t), "text units are 16 bits wide");
                const auto* units = reinterpret_cast<const uint16_t*>(converted.data());
                const int count = int(converted.size());
                if (!AppendImportText(im, units, count)) {
                    if (!CommitParagraph(im, w->charFormat, w->paraFormat, pap) || !AppendImportText(im, units, count)) {
                        result = 0;
                        break;
                    }
                }
            }
            cp += consumed > 0 ? consumed : 1;
        }
    }
    if (result && (im->textLength > 0 || im->pendingAnchors))
        result = CommitParagraph(im, w->charFormat, w->paraFormat, pap);
    // Tables still open at the end of the range close there.
    if (!im->tableStack.empty() && !SetTableDepth(im, 0)) result = 0;
    im->inTable = 0;
    im->textLength = 0;
    im->pendingAnchors = 0;
    return result;
}

// The paragraph before the sentinel, or the first one of a chain that
// holds only its first paragraph.
Paragraph* LastParagraphOf(Story* story) {
    Paragraph* p = story->first;
    while (p && p->next && p->next->next) p = p->next;
    return p;
}

}  // namespace

int ImportTextRange(WordImporter* im, uint32_t first, uint32_t last, int kind) {
    if (!im->fib || !im->clx) return 0;
    const uint32_t start = im->fib->GetStoryStart(kind);
    const uint32_t storyEnd = im->fib->GetStoryEnd(kind);
    if (uint64_t(start) + last > storyEnd || first > last) return 0;
    const WordPlc* savedPlc = im->fieldPlc;
    const uint32_t savedStart = im->fieldPlcStart;
    const int savedKind = im->storyKind;
    const WordFieldStack savedFields = im->fields;
    const int savedSkip = im->skipFieldText;
    im->fieldPlc = GetFieldPlc(im, kind);
    im->fieldPlcStart = start;
    im->storyKind = kind;
    RangeWalk walk;
    walk.endFormat = im->document->charFormats.items[0];
    const int result = WalkRange(im, start + first, start + last, start, &walk, false);
    im->fieldPlc = savedPlc;
    im->fieldPlcStart = savedStart;
    im->storyKind = savedKind;
    im->fields = savedFields;
    im->skipFieldText = savedSkip;
    return result;
}

int ImportStoryRange(WordImporter* im, Story* target, int kind, uint32_t first, uint32_t end) {
    if (!target || !target->first || end <= first) return 0;
    const int savedCountdown = im->replaceCountdown;
    Story* const savedTarget = im->currentTarget;
    Paragraph* const savedLast = im->lastParagraph;
    const size_t depth = im->storyStack.size();
    im->currentTarget = target;
    im->storyStack.push_back(target);
    im->lastParagraph = LastParagraphOf(target);
    im->paragraphStack.push_back(im->lastParagraph);
    im->replaceCountdown = 0;
    im->rereadProperties = 1;
    // The range's last character ends its last paragraph; the commit at the
    // end of the range takes that paragraph.
    int result = ImportTextRange(im, first, end - 1, kind);
    while (result && im->storyStack.size() > depth + 1 && im->currentTarget != target) {
        if (im->currentTarget == &im->document->body) {
            result = 0; 
            break;
        }
        RemoveParagraphAt(im, im->currentTarget, 0);
        im->storyStack.pop_back();
        im->paragraphStack.pop_back();
        im->currentTarget = im->storyStack.back();
        im->lastParagraph = im->paragraphStack.back();
    }
    if (result && target->first->next && target->first->next->next) RemoveParagraphAt(im, target, 0);
    im->storyStack.resize(depth);
    im->paragraphStack.resize(depth);
    im->currentTarget = savedTarget;
    im->lastParagraph = savedLast;
    im->replaceCountdown = savedCountdown;
    im->rereadProperties = 1;
    return result;
}

int ImportHeaderFooterTexts(WordImporter* im) {
    const int savedSection = im->sectionIndex;
    const Sep savedSep = im->sep;
    im->subText = 1;
    im->headerFooterPass = 1;
    int result = 1;
    for (const DeferredHeaderFooter& range : im->deferredHeaderFooters) {
        im->sectionIndex = range.section;
        im->sep = range.sep;
        im->headerFooterKind = range.slotKind;
        im->headerFooterSet = range.evenFacing;
        const int read = ImportStoryRange(im, range.story, 3, range.first, range.end);
        im->openFrame = OpenFrameState{};  // the range's end closed its frames
        if (!read) {
            result = 0; 
            break;
        }
    }
    im->headerFooterKind = -1;
    im->headerFooterSet = 0;
    im->sectionIndex = savedSection;
    im->sep = savedSep;
    im->subText = 0;
    im->headerFooterPass = 0;
    GetViewNotifications().setItemTextOnStrips(kStatusItem, 0, 1);
    return result;
}

int ImportMainText(WordImporter* im) {
    if (!im->fib || !im->clx || !im->clx->GetPieceTable()) return 0;
    Document* doc = im->document;
    Paragraph* const initial = doc->body.first;
    const uint32_t ccpText = im->fib->GetCount(kFibCcpText);
    im->progressShown = 0;
    im->lastEscapePoll = GetTickCount();
    LoadProgressFormat(im);
    ShowProgress(im, 0);
    // Conversions that take no paragraph format write list labels as text.
    im->literalListLabels = 1;
    im->fieldPlc = &im->plcfFldMom;
    im->fieldPlcStart = 0;
    im->storyKind = kWordStoryMain;
    int result;
    {
        RangeWalk walk;
        walk.endFormat = doc->charFormats.items[0];
        result = WalkRange(im, 0, ccpText, 0, &walk, true);
    }
    CloseParagraphFrame(im);
    // The body's empty first paragraph goes once the text follows it.
    if (!im->nestedImport && initial == doc->body.first && initial->next && initial->next->next &&
        initial->length == 0)
        RemoveParagraphAt(im, &doc->body, 0);
    GetViewNotifications().setItemTextOnStrips(kStatusItem, 0, 1);
    if (!result) return 0;

    // What the main text deferred: the header and footer texts of the
    // sections, the last one collected at the end of the text.
    if (!im->nestedImport && im->plcfSed.GetCount() > 0) {
        if (!CollectHeaderFooterStories(im, im->plcfSed.GetPosition(im->plcfSed.GetCount()))) return 0;
    }
    if (!im->deferredHeaderFooters.empty()) {
        wchar_t text[256] = {};
        GetLanguageString(kTextHeaderFooters, text, 256);
        GetViewNotifications().setItemTextOnStrips(kStatusItem, reinterpret_cast<intptr_t>(text), 1);
        if (!ImportHeaderFooterTexts(im)) return 0;
    }
    // The results of text form fields go into their frames.
    if (!ImportFormFieldResults(im)) return 0;
    // Comments keep the document's text whatever becomes of them.
    if (!im->nestedImport) ImportComments(im);
    return 1;
}
