// The import driver: one reader context per call, the keyword list from
// the language file, the header check, the pre-scan of the five tables,
// the main pass over the outermost group, and the finishing of the
// document (styles linked, tables closed, the body's closing paragraph).
#include "rtf/reader/rtf_import.h"

#include <cstring>

#include "base/file_layer.h"
#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "drawing/objects/drawing_page.h"
#include "graphics/colours.h"
#include "nativefmt/load_dispatch.h"
#include "docstruct/note.h"
#include "rtf/reader/rtf_reader.h"
#include "services/busy_state.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"

namespace {

constexpr uint32_t kControlWordList = LIST_ID(15015);
constexpr uint32_t kTextReadFailed = TEXT_ID(16025);
constexpr uint32_t kForeignRtfFlag = 0x4000;
constexpr uint32_t kOwnWrapDistances = 0x0010;
constexpr uint16_t kImportedOption = 0x4000;

void ShowFailure(RtfReader* r) {
    if (r->messageShown) return;
    r->messageShown = 1;
    ShowLoadMessage(kTextReadFailed, r->document->sourcePath);
}

constexpr uint16_t kWidowControlFlag = 0x0200;

// Links each style to its base and next style once all are known.
void LinkStyles(RtfReader* r) {
    Document* doc = r->document;
    for (int i = 0; i < r->paraStyleMap.count; ++i) {
        const RtfNumberMapEntry& e = r->paraStyleMap.entries[i];
        if (e.value < 0 || e.value >= doc->paraStyles.count || e.record < 0) continue;
        const RtfParaStyleRecord& rec = r->paraStyleRecords[e.record];
        ParagraphStyle style = doc->paraStyles.items[e.value];
        int base = RtfParagraphStyleIndex(r, rec.basedOn, nullptr);
        int next = RtfParagraphStyleIndex(r, rec.next, nullptr);
        style.baseStyle = int16_t(base < 0 ? 0 : base);
        style.nextStyle = int16_t(next < 0 ? 0 : next);
        style.flags |= 0x4000;
        // The stylesheet stands before the document's widow control: a
        // style that did not turn it off takes it now, as paragraphs do.
        if (r->widowControl && !rec.widowControlGiven && style.paraFormat >= 0 && style.paraFormat < doc->paraFormats.count) {
            ParaFormat f = doc->paraFormats.items[style.paraFormat];
            if (!(f.flags & kWidowControlFlag)) {
                f.flags |= kWidowControlFlag;
                const int pf = FindOrAddParaFormat(doc, &f, -1);
                if (pf >= 0) style.paraFormat = int16_t(pf);
            }
        }
        AddParagraphStyle(doc, &style);
    }
    for (int i = 0; i < r->charStyleMap.count; ++i) {
        const RtfNumberMapEntry& e = r->charStyleMap.entries[i];
        if (e.value < 0 || e.value >= doc->charStyles.count || e.record < 0) continue;
        const RtfCharStyleRecord& rec = r->charStyleRecords[e.record];
        CharacterStyle& style = doc->charStyles.items[e.value];
        int base = RtfCharacterStyleIndex(r, rec.basedOn, nullptr);
        if (base < 0 || (base & 0x8000)) base = 0;
        style.baseStyle = int16_t(base);
        const int own = style.charFormat;
        const int baseFormat = doc->charStyles.items[base].charFormat;
        if (own >= 0 && own < doc->charFormats.count && baseFormat >= 0 && baseFormat < doc->charFormats.count)
            style.diffMask = CharFormatDiffMask(&doc->charFormats.items[own], &doc->charFormats.items[baseFormat]);
        style.flags |= 0x1000;
    }
}

// The body keeps at least one paragraph before its closing sentinel.
void CloseBody(RtfReader* r) {
    Document* doc = r->document;
    Story& body = doc->body;
    if (!body.first) {
        body.first = NewParagraph(doc, 0, 1);
        if (!body.first) return;
        body.first->text[0] = 0;
    }
    if (!body.first->next) {
        Paragraph* para = NewParagraph(doc, 0, 1);
        if (!para) return;
        para->text[0] = 0;
        para->paraFormat = body.first->paraFormat;
        // The existing node is the sentinel: the new one goes before it.
        para->next = body.first;
        body.first->prev = para;
        body.first = para;
    }
}

void FreeReader(RtfReader* r) {
    if (r->busyEntered) SetBusyCursor(nullptr, 0);
    delete r->mergeFieldNames;
    FreeRtfAnnotations(r);
    FreeRtfFormField(r);
    FreeRtfRevisions(r);
    FreeRtfDrawings(r);
    FreeRtfShapeState(r);
    FreeRtfNameTable(r);
    while (r->groupState && r->groupState != &r->outermost) {
        RtfReaderGroupState* g = r->groupState;
        RtfReaderGroupState* o = g->outer;
        if (g->destinationData && (!o || g->destinationData != o->destinationData)) FreeMem(g->destinationData);
        r->groupState = o;
        FreeMem(g);
    }
    while (RtfReaderGroupState* g = r->spareGroups) {
        r->spareGroups = g->outer;
        FreeMem(g);
    }
    if (r->outermost.destinationData) FreeMem(r->outermost.destinationData);
    FreeRtfTables(r);
    FreeRtfLists(r);
    FreeRtfFieldWords(r);
    FreeRtfInstructionWords(r);
    FreeMem(r->textBuffer);
    FreeMem(r->inputBuffer);
    FreeRtfNumberMap(&r->fontMap);
    FreeRtfNumberMap(&r->paraStyleMap);
    FreeRtfNumberMap(&r->charStyleMap);
    FreeMem(r->paraStyleRecords);
    FreeMem(r->charStyleRecords);
    FreeMem(r->defaultFontFormats);
    if (r->controlWordBlock) FreeLanguageStringList(r->controlWordBlock);
    if (r->styleNamePairs) FreeLanguageStringList(r->styleNamePairs);
    FreeMem(r);
}

}  // namespace

int ImportRtf(Document* doc, FileObject* file, int32_t fromHtmlConverter) {
    auto* r = static_cast<RtfReader*>(AllocMem(sizeof(RtfReader), 0));
    if (!r) return 0;
    SelectDocumentColours(&doc->colours);
    // Text keeps each floating object's own distance from it.
    doc->compatibilityFlags |= kForeignRtfFlag | kOwnWrapDistances;
    r->document = doc;
    r->inputFile = file;
    r->fromHtmlConverter = fromHtmlConverter;
    // A file that gives no page words takes the place's paper, 2.5 cm
    // margins left, above and right and 2 cm below.
    int width = 10200, height = 13200;
    GetDefaultPaperSize(&width, &height);
    r->pageWidth = int16_t(width);
    r->pageHeight = int16_t(height);
    r->marginLeft = r->marginTop = r->marginRight = 1181;
    r->marginBottom = 945;
    r->atParagraphStart = 1;
    r->sectionFlags = 0x20 | 0x40;
    r->sectionStart = 2;
    r->lastNumberStyle = int16_t(0x8000);
    r->defaultTabDistance = 590;  // 1.25 cm until \deftab says otherwise
    // Endnotes without words of their own: at the document's end, in
    // lower-case roman numbers from 1, as word processors start them.
    r->endnotePlacement = 2;
    r->endnoteNumberFormat = 3;
    r->endnoteFirstNumber = 1;
    r->table.nestingLevel = 1;
    r->table.mergeStart = r->table.mergeEnd = -1;
    r->groupState = &r->outermost;
    r->pageFormatIndex = -1;
    r->bodyObjects = NewDrawingPage();
    r->headerObjects = NewDrawingPage();
    ResetRtfColumns(r);
    ResetRtfLineNumbering(r);
    r->columnsChanged = 0;
    ClearRtfFramePosition(&r->previousFramePosition);
    ResetRtfParagraphFormat(r);
    ResetRtfCharacterFormat(r);
    ResetRtfRowDefinition(r);

    uint8_t head[5];
    if (FileSeek(file, 0, 0) != 0 || FileRead(head, 1, 5, file) != 5 ||
        (std::memcmp(head, "{\\rtf", 5) != 0 && std::memcmp(head, "{\\pwd", 5) != 0)) {
        FreeReader(r);
        return -1;
    }
    int count = 0;
    r->controlWordBlock = LoadLanguageStringList(kControlWordList, &count);
    r->controlWords = static_cast<wchar_t**>(r->controlWordBlock);
    if (!r->controlWords || count < kRtfKeywordCount) {
        // Without the whole keyword list no file can be read.
        ShowFailure(r);
        FreeReader(r);
        return 0;
    }
    r->controlWordCount = kRtfKeywordCount;
    IndexRtfKeywords(r->controlWords, r->controlWordCount, r->keywordSlots);
    r->fullWordCount = count;
    LoadRtfInstructionWords(r);
    r->inputBuffer = static_cast<uint8_t*>(AllocMem(kRtfInputBufferSize, 0));
    if (!r->inputBuffer || FileSeek(file, 0, 0) != 0) {
        ShowFailure(r);
        FreeReader(r);
        return 0;
    }
    r->bufferEnd = r->inputBuffer + kRtfInputBufferSize;
    // The default of \headery and \footery: 720 twips, half an inch.
    r->headerDistance = r->footerDistance = int16_t(RtfTwips(720));
    r->pageNumberStart = 1;
    r->bodyNeedsFirst = 1;

    // The body is read afresh: only its closing sentinel stays.
    ClearStory(&doc->body);
    doc->body.doc = doc;
    doc->body.first = NewParagraph(doc, 0, 1);
    if (!doc->body.first) {
        ShowFailure(r);
        FreeReader(r);
        return 0;
    }
    doc->body.first->text[0] = 0;

    uint16_t c;
    do {
        c = ReadRtfChar(r);
    } while (c != '{' && c != 0 && c != 0xFFFF);

    static const int kTables[] = {kRtfFonttbl, kRtfColortbl, kRtfListtable, kRtfListoverridetable, kRtfStylesheet};
    for (int index : kTables) PrescanRtfDestination(r, index);

    int result = 0;
    if (!r->inputFailed && ReadRtfGroup(r, 0) == 0) {
        result = 1;
        if (EndRtfTable(r)) result = 0;
    }
    if (result) {
        TrimRtfHeaderFooters(doc);
        MoveRtfObjectsToPages(r);
        InheritRtfHeaderFooters(doc);
        LinkRtfTextBoxes(doc);
        LinkStyles(r);
        FinishRtfAnnotations(r);
        ApplyRtfEndnoteSettings(r);
        NameRtfObjects(r);
        CloseBody(r);
        Section& first = doc->sections.items[0];
        ApplyRtfFirstSectionPage(r, &first);
        first.pageNumberStart = r->pageNumberStart;
        if (r->firstSectionPageNumberStart > 0) first.pageNumberStart = int16_t(r->firstSectionPageNumberStart);
        // A first page numbered other than 1 starts the count there; the
        // layout numbers a section that does not restart from 1.
        if (first.pageNumberStart != 1) first.flags = (first.flags | kSectionRestartPages) & ~kSectionRestartNotSet;
        if (!r->fromHtmlConverter) UseShortNoteSeparator(doc);
        doc->optionsA |= kImportedOption;
        doc->tracking.editCycle += 1;
        r->fileOffset = -1;
        ShowRtfProgress(r);
    } else {
        CloseBody(r);
        ShowFailure(r);
    }
    FreeReader(r);
    return result;
}
