// One Word import from the file to the filled document: the compound file
// and its streams, the FIB, the tables of the table stream, the first
// section and the styles, then the text walk and the closing passes.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <new>
#include <string>

#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "base/files_by_name.h"
#include "base/string_functions.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "base/base_hooks.h"
#include "docstruct/authors.h"
#include "docmodel/list_style.h"
#include "docmodel/tab_list.h"
#include "docmodel/undo_records.h"
#include "graphics/colours.h"
#include "services/busy_state.h"
#include "services/language_file.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_disk_pages.h"
#include "wordformat/word_list_tables.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_stylesheet.h"
#include "wordformat/word_clx.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_protection.h"

namespace {

constexpr uint32_t kTextImportSubdocuments = TEXT_ID(16946);
constexpr uint32_t kTextWordTitle = TEXT_ID(19184);

// A table that must lie inside the table stream.
bool InsideStream(CompoundStream* stream, uint32_t fc, uint32_t lcb) {
    return stream && uint64_t(fc) + lcb <= stream->GetSize();
}

// A plex read as far as the stream allows; an unreadable one stays empty.
void ReadOptionalPlc(WordPlc* plc, const FibReader* fib, int pair, int32_t element, CompoundStream* stream) {
    uint32_t lcb = fib->GetTableLength(pair);
    if (lcb && InsideStream(stream, fib->GetTableOffset(pair), lcb))
        plc->Read(fib->GetTableOffset(pair), lcb, element, stream, 0);
}

// Word 6/95 bin tables may list fewer pages than the FIB counts: the pages
// after the last listed one follow in order, each starting at the first
// offset stored in it.
void CompleteWord6BinTable(WordImporter* im, WordPlc* plc, uint16_t pageCount) {
    int32_t n = plc->GetCount();
    if (n <= 0 || n >= pageCount) return;
    uint32_t lastPage = 0;
    UnpackBinTableEntry(&lastPage, plc->GetData(n - 1), 2, im->version);
    lastPage &= 0x3FFFFF;
    uint32_t finalCp = plc->GetPosition(n);
    if (!plc->RemoveLastPosition()) return;
    for (uint32_t i = 1; i <= uint32_t(pageCount - n); ++i) {
        uint32_t page = lastPage + i;
        uint8_t fcBytes[4];
        if (uint64_t(page) * 512 + 4 > im->wordDocumentStream->GetSize()) break;
        im->wordDocumentStream->Seek(int32_t(page * 512), 0);
        if (im->wordDocumentStream->Read(fcBytes, 4) != 4) break;
        uint32_t start = uint32_t(fcBytes[0] | fcBytes[1] << 8 | fcBytes[2] << 16 | uint32_t(fcBytes[3]) << 24);
        if (start < plc->GetPosition(plc->GetCount())) break;  // a page out of order ends the list
        uint8_t element[2] = {uint8_t(page), uint8_t(page >> 8)};
        if (!plc->AddEntry(element, start, nullptr)) break;
    }
    plc->SetLastPosition(finalCp);
}

void ReleaseStream(CompoundStream*& stream) {
    if (stream) CompoundStream::Release(stream);
    stream = nullptr;
}

}  // namespace

WordImporter::WordImporter() {
    ResetDocumentProperties(&dop);
    ResetSectionProperties(&sep, 0x0409);
    for (int16_t& s : styleMap) s = -1;
}

WordImporter::~WordImporter() { Reset(); }

void WordImporter::Reset() {
    paragraphPages.reset();
    characterPages.reset();
    paragraphCache = WordPageCache{};
    characterCache = WordPageCache{};
    keptParagraphPages.Clear();
    keptCharacterPages.Clear();
    // What was kept of one file's runs, fonts and code pages is of no other.
    for (KeptRunProperties& kept : keptRuns) kept = KeptRunProperties{};
    for (KeptConversion& kept : keptConversions) kept = KeptConversion{};
    for (LeadByteTable& table : leadByteTables) table.used = false;
    for (KeptCodePage& kept : keptCodePages) kept = KeptCodePage{};
    for (std::vector<ResolvedFont>& fonts : resolvedFonts) fonts.clear();
    FreeMem(textBuffer);
    textBuffer = nullptr;
    textLength = textCapacity = 0;
    storyStack.clear();
    paragraphStack.clear();
    for (WordPlc* plc : {&plcfHdd, &plcfFldHdr, &plcfBtePapx, &plcfBteChpx, &plcfSed, &plcfFldMom, &plcfBkf, &plcffndRef, &plcfendRef,
                         &plcfAtnBkf, &plcfAtnBkl, &plcfWkb, &plcffndTxt, &plcfendTxt, &plcfandRef, &plcfandTxt,
                         &plcfFldFtn, &plcfFldEdn, &plcfFldAtn, &plcfFldTxbx, &plcfFldHdrTxbx, &plcSpaMom, &plcSpaHdr}) {
        plc->~WordPlc();
        new (plc) WordPlc;
    }
    delete listTables;
    listTables = nullptr;
    delete clx;
    clx = nullptr;
    delete fontTable;
    fontTable = nullptr;
    delete revisionAuthors;
    revisionAuthors = nullptr;
    delete commentAuthors;
    commentAuthors = nullptr;
    delete commentBookmarkNames;
    commentBookmarkNames = nullptr;
    delete fileNames;
    fileNames = nullptr;
    masterDocument = subdocumentsAsLinks = 0;
    shapeAnchors.clear();
    headerFooterKind = -1;
    countedStory = nullptr;
    countedParagraph = nullptr;
    countedIndex = 0;
    if (stylesheet) stylesheet->Release();
    stylesheet = nullptr;
    if (fib) fib->Release();
    fib = nullptr;
    if (dataStream == wordDocumentStream) dataStream = nullptr;
    if (tableStream == table0Stream || tableStream == table1Stream || tableStream == wordDocumentStream)
        tableStream = nullptr;
    ReleaseStream(dataStream);
    ReleaseStream(tableStream);
    ReleaseStream(table0Stream);
    ReleaseStream(table1Stream);
    ReleaseStream(wordDocumentStream);
    if (storage) CompoundFile::Release(storage);
    storage = nullptr;
    ResetDocumentProperties(&dop);
    dopLength = 0;
    ResetSectionProperties(&sep, 0x0409);
    if (path && deleteSourceWhenDone) RemoveFile(path);
    FreeMem(path);
    path = nullptr;
    deleteSourceWhenDone = nestedImport = 0;
    version = 8;
    rereadProperties = 1;
    emptyParagraph = replaceCountdown = columnBreakPending = pendingAnchors = inTable = tableDepth = 0;
    sectionIndex = pageFormatIndex = sectionBreaks = 0;
    sectionPending = firstSectionPending = subText = headerFooterPass = 0;
    sectionStartCp = 0;
    for (uint16_t& c : outlineCounters) c = 0;
    literalListLabels = 0;
    lastListOverride = 0;
    for (Anld& a : outlineLevelFormats) a = Anld{};
    deferredHeaderFooters.clear();
    for (WordTableLevel& level : tableStack) FreeRowPropertyArrays(&level);
    tableStack.clear();
    listStyleOfList.clear();
    listStyleOfOverride.clear();
    fieldPlc = nullptr;
    fieldPlcStart = 0;
    openFrame = OpenFrameState{};
    currentTarget = nullptr;
    lastParagraph = nullptr;
    currentChar = 0;
    lastCharFormat = lastParaFormat = currentCharFormat = currentParaFormat = 0;
    insertionRevision = deletionRevision = 0;
    fields = WordFieldStack{};
    pendingObject = PendingEmbeddedObject{};
    skipFieldText = 0;
    fieldPrivateResult = 0;
    delete bookmarkNames;
    bookmarkNames = nullptr;
    shortBookmarkNames.clear();
    noteReferences.clear();
    noteReferenceCounter = 0;
    mergeFieldNames.clear();
    formFieldRanges.clear();
    usedObjectNames.clear();
    objectLabels.clear();
    objectLabelCounts.clear();
    formFieldPass = 0;
    storyKind = 1;
    noteTextActive = 0;
    noteMark.clear();
    footnoteCount = endnoteCount = 0;
    commentAnchors.starts.clear();
    commentAnchors.ends.clear();
    commentAnchors.references.clear();
    commentDates.clear();
    progressShown = 0;
    anchoredObjects.clear();
    inlineShapes.clear();
    textBoxStories.Reset();
    outlineListStyle = headingListStyle = 0;
    numberingRevisions.clear();
    for (int16_t& d : outlineLevelDefs) d = 0;
}

CompoundStream* WordImporter::GetTableStream() {
    if (!fib) return nullptr;
    if (version >= 8) return fib->GetTableStreamFlag() ? table1Stream : table0Stream;
    if (version >= 6 && wordDocumentStream) return wordDocumentStream->Clone();
    return nullptr;
}

WordClx* WordImporter::ReadClx() {
    if (!fib) return nullptr;
    if (!tableStream) tableStream = GetTableStream();
    return ::ReadClx(fib, tableStream);
}

int WordImporter::Import(Document* target, const wchar_t* sourcePath, int deleteSource, int nested) {
    int result = kWordImportFailed;
    SelectDocumentColours(&target->colours);
    Reset();
    path = DuplicateWideString(sourcePath);
    deleteSourceWhenDone = deleteSource;
    nestedImport = nested;
    document = target;
    cancelled = 0;
    HWND owner = GetActiveWindow();
    SetBusyCursor(owner ? owner : GetDesktopWindow(), 0);

    do {
        storage = new (std::nothrow) CompoundFile;
        if (!storage) break;
        storage->writable = 0;
        int opened = storage->Open(sourcePath, -1);
        if (opened != kCompoundOpened) {
            result = opened;
            break;
        }
        int streamResult = storage->OpenStream(L"/", L"WordDocument", 0, &wordDocumentStream);
        if (streamResult != kStreamOpened) {
            wordDocumentStream = nullptr;
            result = streamResult == kStreamNotFound ? kWordImportNoWordStream : streamResult;
            break;
        }
        result = kWordImportFailed;
        fib = new (std::nothrow) FibReader;
        if (!fib || !fib->Read(wordDocumentStream, 0)) break;
        version = fib->GetVersion();
        if (version < 6 || version > 11) break;

        if (storage->OpenStream(L"/", L"0Table", 0, &table0Stream) != kStreamOpened) table0Stream = nullptr;
        if (storage->OpenStream(L"/", L"1Table", 0, &table1Stream) != kStreamOpened) table1Stream = nullptr;
        if (storage->OpenStream(L"/", L"Data", 0, &dataStream) != kStreamOpened)
            dataStream = version < 8 ? wordDocumentStream->Clone() : nullptr;
        tableStream = GetTableStream();
        // A file whose table stream is missing still has its text: the
        // tables read as absent, from an empty stand-in.
        if (!tableStream && version >= 8) tableStream = new (std::nothrow) CompoundStream;
        if (!tableStream) break;
        // Text keeps each floating object's own distance from it, as Word
        // lays it in every version.
        document->compatibilityFlags |= 0x10;

        if (fib->IsEncrypted()) {
            result = UnlockEncryptedDocument(this) == 0 ? kWordImportOk : kWordImportProtected;
            break;
        }
        if (fib->HasWriteReservation()) ApplyAssociatedPassword(this);

        // Document properties.
        uint32_t fcDop = fib->GetTableOffset(kFibDop), lcbDop = fib->GetTableLength(kFibDop);
        // Properties that cannot be read are passed over: the document keeps
        // its defaults and its text is still read.
        if (lcbDop && InsideStream(tableStream, fcDop, lcbDop)) {
            std::vector<uint8_t> bytes(lcbDop);
            tableStream->Seek(int32_t(fcDop), 0);
            if (tableStream->Read(bytes.data(), lcbDop) == lcbDop) {
                UnpackDocumentProperties(&dop, bytes.data(), lcbDop, version);
                dopLength = lcbDop;
            }
        }
        ApplyDocumentProperties(this);
        if (!ReadAssociatedStrings(this)) ReadSummaryInformation(this);

        // Bin tables of the formatted disk pages.
        const int32_t bte = version < 8 ? 2 : 4;
        uint32_t fc = fib->GetTableOffset(kFibPlcfBtePapx), lcb = fib->GetTableLength(kFibPlcfBtePapx);
        if (!InsideStream(tableStream, fc, lcb) || !plcfBtePapx.Read(fc, lcb, bte, tableStream, 0)) plcfBtePapx = WordPlc();
        fc = fib->GetTableOffset(kFibPlcfBteChpx);
        lcb = fib->GetTableLength(kFibPlcfBteChpx);
        if (!InsideStream(tableStream, fc, lcb) || !plcfBteChpx.Read(fc, lcb, bte, tableStream, 0)) plcfBteChpx = WordPlc();
        if (version < 8) {
            CompleteWord6BinTable(this, &plcfBtePapx, fib->GetShortValue(9));
            CompleteWord6BinTable(this, &plcfBteChpx, fib->GetShortValue(6));
        }

        // Pieces; without a readable piece table the text is the FIB's one
        // run of characters, which ends with the paragraph runs when the
        // FIB's counts are damaged.
        clx = ReadClx();
        if (!clx) {
            clx = new (std::nothrow) WordClx;
            if (!clx) break;
            clx->Load(version, tableStream, 0, 0, (fib->flags & kFibExtChar) ? 1 : 0, 0);
        }
        const uint32_t runsEnd = plcfBtePapx.GetCount() > 0 ? plcfBtePapx.GetPosition(plcfBtePapx.GetCount()) : 0;
        if (!clx->GetPieceTable() &&
            !clx->BuildPieceTable(fib, wordDocumentStream ? wordDocumentStream->GetSize() : UINT32_MAX, runsEnd))
            break;

        // Fonts.
        // Fonts, styles and the bin tables that cannot be read are passed
        // over: the text keeps the default look.
        uint32_t fcFfn = fib->GetTableOffset(kFibSttbfFfn), lcbFfn = fib->GetTableLength(kFibSttbfFfn);
        fontTable = new (std::nothrow) WordFontTable;
        if (!fontTable) break;
        if (InsideStream(tableStream, fcFfn, lcbFfn))
            fontTable->ReadFontTable(fcFfn, lcbFfn, tableStream, 0, version < 8, fib->tableCharacterSet, 0, 0);

        if (version >= 8) {
            listTables = new (std::nothrow) WordListTables;
            if (listTables) listTables->Load(tableStream, fib, 0);
            ImportListDefinitions(this);
            ImportListOverrides(this);
        }

        // Styles.
        fc = fib->GetTableOffset(kFibStshf);
        lcb = fib->GetTableLength(kFibStshf);
        stylesheet = new (std::nothrow) WordStylesheet;
        if (!stylesheet) break;
        if (!InsideStream(tableStream, fc, lcb) || !stylesheet->Load(fc, lcb, tableStream, version, fib->tableCharacterSet, 0)) {
            // The built-in styles stand in for a stylesheet that cannot be read.
            stylesheet->Load(0, 0, nullptr, version, fib->tableCharacterSet, 1);
            if (!stylesheet->CreateFixedStyles() || !stylesheet->ResolveStyles()) break;
        }

        // The plexes the text walk cuts its runs at.
        // Each story's fields; a story kind the importer has no plex for is none.
        const int fieldPairs[][2] = {{kWordStoryMain, kFibPlcfFldMom},         {kWordStoryHeaders, kFibPlcfFldHdr},
                                     {kWordStoryFootnotes, kFibPlcfFldFtn},    {kWordStoryEndnotes, kFibPlcfFldEdn},
                                     {kWordStoryComments, kFibPlcfFldAtn},     {kWordStoryTextBoxes, kFibPlcfFldTxbx},
                                     {kWordStoryHeaderTextBoxes, kFibPlcfFldHdrTxbx}};
        for (const auto& pair : fieldPairs) {
            WordPlc fields;
            ReadOptionalPlc(&fields, fib, pair[1], 2, tableStream);
            SetFieldPlc(this, pair[0], static_cast<WordPlc&&>(fields));
        }
        ReadOptionalPlc(&plcfHdd, fib, kFibPlcfHdd, 0, tableStream);
        ReadOptionalPlc(&plcfSed, fib, kFibPlcfSed, 12, tableStream);
        ReadOptionalPlc(&plcfBkf, fib, kFibPlcfBkf, 4, tableStream);
        ReadOptionalPlc(&plcfAtnBkf, fib, kFibPlcfAtnBkf, 4, tableStream);
        ReadOptionalPlc(&plcfAtnBkl, fib, kFibPlcfAtnBkl, 0, tableStream);
        ReadOptionalPlc(&plcffndRef, fib, kFibPlcffndRef, 2, tableStream);
        ReadOptionalPlc(&plcfendRef, fib, kFibPlcfendRef, 2, tableStream);
        ReadOptionalPlc(&plcffndTxt, fib, kFibPlcffndTxt, 0, tableStream);
        ReadOptionalPlc(&plcfandRef, fib, kFibPlcfandRef, version >= 8 ? 30 : 20, tableStream);
        ReadOptionalPlc(&plcfandTxt, fib, kFibPlcfandTxt, 0, tableStream);
        ReadOptionalPlc(&plcfendTxt, fib, kFibPlcfendTxt, 0, tableStream);
        ReadOptionalPlc(&plcfWkb, fib, kFibPlcfWkb, version >= 8 ? 12 : 10, tableStream);
        if (version >= 8) {
            const int shapePairs[][2] = {{1, kFibPlcSpaMom}, {3, kFibPlcSpaHdr}};
            for (const auto& pair : shapePairs) {
                WordPlc anchors;
                ReadOptionalPlc(&anchors, fib, pair[1], 26, tableStream);
                SetShapeAnchorPlc(this, pair[0], static_cast<WordPlc&&>(anchors));
            }
        }
        ReadCommentDates(this);
        bookmarkNames = new (std::nothrow) WordStringTable;
        if (bookmarkNames && fib->GetTableLength(kFibSttbfBkmk) &&
            InsideStream(tableStream, fib->GetTableOffset(kFibSttbfBkmk), fib->GetTableLength(kFibSttbfBkmk)))
            bookmarkNames->Read(fib->GetTableOffset(kFibSttbfBkmk), fib->GetTableLength(kFibSttbfBkmk), tableStream,
                                0, version < 8, fib->tableCharacterSet, 0, 0);
        revisionAuthors = new (std::nothrow) WordStringTable;
        if (revisionAuthors && fib->GetTableLength(kFibSttbfRMark) &&
            InsideStream(tableStream, fib->GetTableOffset(kFibSttbfRMark), fib->GetTableLength(kFibSttbfRMark)))
            revisionAuthors->Read(fib->GetTableOffset(kFibSttbfRMark), fib->GetTableLength(kFibSttbfRMark),
                                  tableStream, 0, version < 8, fib->tableCharacterSet, version < 8 ? 2 : 0, 0);

        // A master document asks whether its subdocuments are read or linked.
        fileNames = new (std::nothrow) WordStringTable;
        if (fileNames && fib->GetTableLength(kFibSttbFnm) &&
            InsideStream(tableStream, fib->GetTableOffset(kFibSttbFnm), fib->GetTableLength(kFibSttbFnm)))
            fileNames->ReadFileNames(fib->GetTableOffset(kFibSttbFnm), fib->GetTableLength(kFibSttbFnm), tableStream,
                                     0, version < 8, fib->tableCharacterSet);
        if (plcfWkb.GetCount() > 0 && fileNames && fileNames->GetCount() > 0) {
            masterDocument = 1;
            if (!nestedImport &&
                BaseMessageBox(nullptr, kTextImportSubdocuments, kTextWordTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
                subdocumentsAsLinks = 1;
        }
        FindMailMergeDataSource(this);

        // Revision and comment authors enter the document's author table in
        // table order.
        WordStringTable commentAuthors;
        uint32_t fcAtn = fib->GetTableOffset(kFibGrpXstAtnOwners), lcbAtn = fib->GetTableLength(kFibGrpXstAtnOwners);
        if (lcbAtn && InsideStream(tableStream, fcAtn, lcbAtn))
            commentAuthors.ReadAuthors(fcAtn, lcbAtn, tableStream, 0, version < 8);
        for (const WordStringTable* names : {static_cast<const WordStringTable*>(revisionAuthors),
                                             static_cast<const WordStringTable*>(&commentAuthors)}) {
            for (uint32_t i = 0; names && i < names->GetCount(); ++i) {
                std::wstring name(names->GetEntry(i) ? names->GetEntry(i) : L"", names->GetEntryLength(i));
                if (!name.empty()) AddAuthor(document, name.c_str());
            }
        }

        // The body story and its first paragraph are where the text goes.
        currentTarget = &document->body;
        storyStack.push_back(&document->body);
        // A nested import continues after the text already there.
        lastParagraph = document->body.first;
        while (nestedImport && lastParagraph->next && lastParagraph->next->next) lastParagraph = lastParagraph->next;
        paragraphStack.push_back(lastParagraph);

        if (!PrepareFirstSection(this)) break;
        if (!nestedImport) {
            // The document's default tab distance from dxaTab.
            if (document->tabLists.count > 0)
                document->tabLists.items[0].defaultDistance = int16_t(MulDivRound(dop.DxaTab(), 1200, 1440));
            if (!MapStyles(this)) break;
            FixStyleNumbering(this);
        }

        wcsncpy(document->fileName, sourcePath, 261);
        document->fileName[261] = 0;
        if (ImportMainText(this)) {
            result = kWordImportOk;
            ApplySettingsAfterText(this);
            ImportDrawingsAndTextBoxes(this);
        } else {
            result = cancelled ? kWordImportStopped : kWordImportFailed;
        }
        if (!nestedImport) EnsureUniqueObjectNames(this);
        document->revisionNumber += 1;
        PurgeUnusedListStyles(document);
        ClearUndoHistory(document);
    } while (false);

    document->fileName[0] = 0;
    SetBusyCursor(nullptr, 0);
    return result;
}
