/*
 * Turns the small records of a native document into fields of the Document and passes the larger
 * tables on to their own readers. StartNativeRecords clears the per-load state,
 * ReadNativeSettingsRecord then takes the records one at a time with the file positioned at the
 * record's data, and FinishNativeRecords does the work that needs several tables together.
 * EndNativeRecords follows whether or not the load succeeded. The file version decides how old
 * values are translated, and a result of 0 means that the record or the step failed.
 */
#include "nativefmt/native_settings.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/document.h"
#include "docmodel/numbering.h"
#include "nativefmt/native_drawing_record.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "nativefmt/byte_swap.h"
#include "docstruct/note.h"
#include "nativefmt/native_body_text.h"
#include "nativefmt/native_borders.h"
#include "nativefmt/native_document_data.h"
#include "nativefmt/native_format_tables.h"
#include "base/memory.h"
#include "base/code_pages.h"
#include "base/time_values.h"
#include "docmodel/document_heaps.h"
#include "docmodel/format_records.h"
#include "nativefmt/native_reader.h"
#include "nativefmt/native_body_text.h"
#include "nativefmt/native_lists.h"
#include "nativefmt/native_objects.h"
#include "nativefmt/native_sections.h"
#include "nativefmt/native_styles.h"

namespace {

// Reads min(parameter, size) bytes over a zeroed buffer: a record shorter
// than its value leaves the missing bytes 0.
int32_t ReadSized(NativeRecordContext* c, uint8_t* buffer, int32_t size) {
    memset(buffer, 0, size_t(size));
    // The parameter is a byte count here. With parameter 2 and size 4, two bytes come from the
    // file and the last two stay 0; with parameter 10 only the first 4 bytes are read.
    int32_t n = c->parameter < size ? c->parameter : size;
    return ReadBytesOrReport(c->file, buffer, n);
}

int32_t ReadOptionWords(NativeRecordContext* c) {
    Document* doc = c->doc;
    // The top two bits belong to the running document, not to the file. They are set aside here
    // and put back when optionsA is stored.
    uint16_t runTimeBits = doc->optionsA & 0xC000;
    uint8_t data[8];
    memset(data, 0, sizeof data);
    // Defaults for a short record: without its first word optionsA keeps its present value, and
    // without its fourth the divisor is 1200. The two words between them default to 0.
    StoreU16(data, doc->optionsA);
    StoreU16(data + 6, 1200);
    int32_t n = c->parameter < 8 ? c->parameter : 8;
    if (!ReadBytesOrReport(c->file, data, n)) return 0;
    // Only the words that were read are swapped. The defaults behind them are already in the right
    // order, and swapping all four words would spoil them.
    if (doc->byteSwapped) SwapWordBytes(data, n / 2);
    uint16_t words[4] = {LoadU16(data), LoadU16(data + 2), LoadU16(data + 4), LoadU16(data + 6)};
    if (doc->fileVersion <= 309) {
        // Bit 0x400 must be tested before the mask below removes it. For a second word of 0x0401
        // the run-time bit 0x4000 and the layout flag are set, the mask leaves 0x0001, and the
        // exclusive or turns that into 0.
        if (words[1] & 0x400) {
            runTimeBits |= 0x4000;
            doc->layoutFlags |= 0x20000000;
        }
        // Together with the mask at the end, only the bits 0x0288 of an old first word reach
        // optionsA. Bit 0 of the second word has the opposite sense in old files and is inverted.
        words[0] &= 0xC2A8;
        words[1] = uint16_t((words[1] & 0x73BD) ^ 1);
    }
    // The fourth word is a divisor, so 0 can't stand. The value is reset with it, since it means
    // nothing without its own divisor.
    if (words[3] == 0) {
        words[2] = 0;
        words[3] = 1200;
    }
    // 0x3FDF drops bit 0x20 and the top two bits of the stored word; the top two come from
    // runTimeBits instead.
    doc->optionsA = uint16_t((words[0] & 0x3FDF) | runTimeBits);
    doc->optionsB = words[1];
    // The value and its divisor stay with the native-file state.
    doc->importerViewValues[0] = words[2];
    doc->importerViewValues[1] = words[3];
    return 1;
}

int32_t ReadGridSettings(NativeRecordContext* c) {
    uint8_t data[12];
    // All 12 bytes are required whatever the parameter says. Only the two leading dwords have a
    // byte order; the last four values are single bytes.
    if (!ReadBytesOrReport(c->file, data, 12)) return 0;
    if (c->doc->byteSwapped) ReverseDwordBytes(data, 2);
    Document* doc = c->doc;
    uint32_t horizontal = LoadU32(data), vertical = LoadU32(data + 4);
    // A grid word without a step takes the default of 236.
    horizontal = (horizontal >> 16) ? horizontal : 0x00EC0000;
    // The step is the high half of the word, and 0x00EC is 236. A word of 0x00000005 has no step
    // and is replaced whole, low half included, while 0x00F00003 is kept as it is.
    vertical = (vertical >> 16) ? vertical : 0x00EC0000;
    doc->gridHorizontal = horizontal;
    doc->gridVertical = vertical;
    doc->snapToGrid = data[8];
    doc->snapSecond = data[9];
    doc->snapTolerance = data[10];
    doc->gridValue = data[11];
    // These are also what the header and footer dialog edits and its undo
    // step exchanges (GetHeaderFooterOptions).
    return 1;
}

// A record read for its place only: the bytes its parameter names must lie
// inside the file. Its contents wait for the structures that hold them.
int32_t CheckRecordFits(NativeRecordContext* c, int64_t bytes) {
    // The sum is made in 64 bits so that it can't overflow. The dispatcher passes 0 bytes for
    // types it doesn't know, so these succeed without reading as long as the position is not past
    // the end of the file.
    int32_t at = FileTell(c->file);
    if (at < 0 || int64_t(at) + bytes > int64_t(GetFileObjectSize(c->file))) return ReportNativeShortRead();
    return 1;
}

// A text of 64 units: UTF-16 from 3.15, 8-bit before (widened). A failed
// read leaves it empty.
wchar_t* ReadEditorText(NativeRecordContext* c) {
    Document* doc = c->doc;
    // Null means that the allocation failed. A failed read still returns a block, holding an empty
    // text, and is not reported.
    auto* text = static_cast<wchar_t*>(AllocDocumentBlock(doc, 64 * sizeof(wchar_t)));
    if (!text) return nullptr;
    memset(text, 0, 64 * sizeof(wchar_t));
    uint8_t raw[128];
    bool wide = doc->fileVersion >= 315;
    if (ReadBytes(c->file, raw, wide ? 128 : 64)) {
        for (int i = 0; i < 63; ++i) text[i] = wide ? wchar_t(LoadU16(raw + 2 * i)) : wchar_t(raw[i]);
        // For 8-bit text the plain widening above is discarded and the bytes are converted again
        // by the system code page. At most 63 bytes are converted into the cleared buffer, so the
        // text stays terminated.
        if (!wide) {
            char narrow[65] = {};
            memcpy(narrow, raw, 64);
            int length = int(strnlen(narrow, 63));
            memset(text, 0, 64 * sizeof(wchar_t));
            if (length) MultiByteToWide(0, narrow, length, text, 63);
        }
        text[63] = 0;
    }
    return text;
}

// Times of the last saving and printing, then the last and first names of
// whoever saved the document last. The record always succeeds.
int32_t ReadDocumentTimes(NativeRecordContext* c) {
    Document* doc = c->doc;
    uint8_t times[8];
    int32_t now = 0;
    GetCurrentTime(&now);
    // Each time that can't be read falls back to the present time on its own, so a truncated
    // record still gives usable values.
    int32_t saved = ReadBytes(c->file, times, 4) ? LoadI32(times) : now;
    int32_t printed = ReadBytes(c->file, times + 4, 4) ? LoadI32(times + 4) : now;
    // A copy keeps the time of loading.
    if (!(doc->fileFlags & kNativeLoadedAsCopy)) {
        doc->modificationTime = saved;
        doc->otherTime = printed;
    }
    // The old texts are freed and their pointers cleared before the new ones are read, so no
    // pointer to a freed block remains.
    for (wchar_t*& text : doc->statisticsTexts) {
        if (text) PoolFree(text);
        text = nullptr;
    }
    // The file holds the last name first, so slot 0 is the last name and slot 1 the first name.
    // SetUserNames takes them in the opposite order.
    doc->statisticsTexts[0] = ReadEditorText(c);
    doc->statisticsTexts[1] = ReadEditorText(c);
    // Whoever saved it last is the user the document's user fields name.
    SetUserNames(doc, doc->statisticsTexts[1], doc->statisticsTexts[0]);
    return 1;
}

}  // namespace

void SetDocumentLoadedAsCopy(Document* doc, bool asCopy) {
    doc->fileFlags = asCopy ? (doc->fileFlags | kNativeLoadedAsCopy) : (doc->fileFlags & ~kNativeLoadedAsCopy);
}

void SetDocumentScrambled(Document* doc, bool scrambled) {
    doc->fileFlags = scrambled ? (doc->fileFlags | kNativeTextScrambled) : (doc->fileFlags & ~kNativeTextScrambled);
}

// The meaning of the parameter depends on the type: a number of entries for most tables, a byte
// count for the records read by ReadSized or ReadOptionWords. Some readers take no parameter and
// rely on what the record itself holds.
int32_t ReadNativeSettingsRecord(NativeRecordContext* c, uint16_t type) {
    Document* doc = c->doc;
    uint8_t data[16];
    switch (type) {
    case kRecordOptionWords: return ReadOptionWords(c);
    case kRecordTimes: return ReadDocumentTimes(c);
    case kRecordFonts: return ReadFontTable(doc, c->parameter, c->file);
    case kRecordCharFormats: return ReadCharFormats(doc, c->parameter, c->file);
    case kRecordParaFormats: return ReadParaFormats(doc, c->parameter, c->file);
    case kRecordBorders: return ReadBorderFormats(doc, c->parameter, c->file);
    case kRecordObjectFormats: return ReadObjectFormats(doc, c->parameter, c->file);
    case kRecordAttributeSets: return ReadCharAttributeSets(doc, c->parameter, c->file);
    case kRecordFormatRecords: return ReadFormatRecords(doc, c->parameter, c->file);
    case kRecordCharStyles: return ReadCharacterStyles(doc, c->parameter, c->file);
    case kRecordParaStyles: return ReadParagraphStyles(doc, c->parameter, c->file);
    case kRecordTabLists: return ReadTabLists(doc, c->parameter, c->file);
    case kRecordNumbering: return ReadNumberingDefs(doc, c->parameter, c->file);
    case kRecordListStyles: return ReadListStyles(doc, c->file);
    case kRecordSections: return ReadSections(doc, c->parameter, c->file, c->path);
    case kRecordPageTable: {
        // The new table is read completely before the old one is freed, so a failed read leaves
        // the document's pages and their count as they were.
        PageTableEntry* pages = ReadPageTable(doc, c->parameter, c->file, c->path);
        if (!pages) return 0;
        if (doc->pages) PoolFree(doc->pages);
        doc->pages = pages;
        doc->pageCount = c->parameter > 0 ? c->parameter : 0;
        // The capacity is at least 1: a parameter of 0 gives a page count of 0 with a capacity of
        // 1.
        doc->pageCapacity = c->parameter > 0 ? c->parameter : 1;
        return 1;
    }
    case kRecordNotes: return ReadNoteSettings(doc, c->parameter, c->file);
    case kRecordColours: return ReadColourList(doc, c->parameter, c->file);
    case kRecordDocSettings: return ReadDocumentSettings(doc, c->file);
    case kRecordTracking: return ReadChangeTracking(doc, c->file, c->path);
    case kRecordAuthors: return ReadAuthors(doc, c->file);
    case kRecordBookmarks: return ReadBookmarks(doc, c->parameter, c->file);
    case kRecordSummary: return ReadSummary(doc, c->parameter, c->file);
    case kRecordStrings: return ReadStringList(doc, c->file);
    case kRecordComments: return ReadComments(doc, c->file);
    case kRecordMergeSettings: return ReadMergeSettings(doc, c->parameter, c->file);
    case kRecordBodyText:
        // Cleared before the way of reading is chosen, so a setting left from before does not
        // carry over into the plain reader.
        doc->loadOnDemand = 0;
        // Only a file that stays open with the document can be read on
        // demand: a read-only one not loaded as a copy.
        if (NativeReadsOnDemand() && doc->readOnly && !c->asCopy)
            return ReadBodyTextLazily(doc, &doc->body, kStoryBody, doc, c->file, c->path);
        return ReadBodyText(doc, &doc->body, kStoryBody, doc, c->file, c->path);
    case kRecordGrid: return ReadGridSettings(c);
    case kRecordSetting32:
        if (!ReadSized(c, data, 4)) return 0;
        if (doc->byteSwapped) ReverseDwordBytes(data, 1);
        doc->fileValue = LoadI32(data);
        return 1;
    case kRecordSetting16:
        if (!ReadSized(c, data, 2)) return 0;
        if (doc->byteSwapped) SwapWordBytes(data, 1);
        doc->nativeValue = LoadI16(data);
        return 1;
    case kRecordContentsDepth:
        // Unlike the sized records around it, this one needs all 4 bytes; a short read fails the
        // load.
        if (!ReadBytesOrReport(c->file, data, 4)) return 0;
        if (doc->byteSwapped) SwapWordBytes(data, 2);
        doc->nativePair[0] = LoadI16(data);
        doc->nativePair[1] = LoadI16(data + 2);
        return 1;
    case kRecordSpacingUnit:
        // A record of 2 bytes sets the factor alone, and outlineLevelsShown becomes 0.
        if (!ReadSized(c, data, 4)) return 0;
        if (doc->byteSwapped) SwapWordBytes(data, 2);
        doc->outlineSpacingFactor = LoadI16(data);
        doc->outlineLevelsShown = LoadI16(data + 2);
        return 1;
    case kRecordMergeRecord:
        if (!ReadBytesOrReport(c->file, data, 4)) return 0;
        if (doc->byteSwapped) ReverseDwordBytes(data, 1);
        doc->mergeValue = LoadI32(data);
        return 1;
    case kRecordPrinterName:
        // The printer name never fails the load; a short read is still shown.
        ReadPrinterName(doc, c->parameter, c->file);
        return 1;
    case kRecordPageFormats: return ReadPageFormats(doc, c->parameter, c->file);
    case kRecordHyperlinks: return ReadHyperlinks(doc, c->parameter, c->file);
    case kRecordNamedObjects: return ReadNamedObjects(doc, c->parameter, c->file);
    case kRecordMergeSource: return ReadDataSource(doc, c->parameter, c->file);
    case kRecordFax: return ReadFaxRecipients(doc, c->file);
    case kRecordBackground: return ReadPageBackground(doc, c->file);
    case kRecordFlags: return ReadDocumentFlags(doc, c->file);
    case kRecordDrawing: return ReadDrawingRecord(doc, c->file, c->path);
    default: return CheckRecordFits(c, 0);
    }
}

void ForgetFormatRecords(Document* doc) {
    if (doc->formatRecords.items) PoolFree(doc->formatRecords.items);
    // The count has to go to 0 with the pointer: FinishNativeRecords adds the default record only
    // when it finds the table empty.
    doc->formatRecords.items = nullptr;
    doc->formatRecords.count = 0;
}

void StartNativeRecords(Document* doc) {
    ResetSavingProgramWord();
    SetPlacedNoteSlots(0);
    // The notes read now are the only ones the document has.
    ResetNoteLists(doc);
    // Guides left from an earlier load would otherwise be merged into the sections of this
    // document.
    ForgetOldPageGuides(doc);
    StartNativeObjects();
}

namespace {

// Before 3.14 format records and numbering definitions named a whole
// character format where they now hold an attribute set: each paragraph
// format that uses one gets a copy holding the difference between its own
// character format and the one named, interned again.
void ReinternOldFormatReferences(Document* doc) {
    for (int32_t i = 0; i < doc->paraFormats.count; ++i) {
        // The loop works on copies. Several paragraph formats can name the same record while
        // having different mark formats, so the shared entry must stay as it was read until all of
        // them have been compared with it.
        ParaFormat f = doc->paraFormats.items[i];
        if (f.flags & kParaFormatFree) continue;
        bool changed = false;
        // Index 0 is the default entry and is skipped here; it is rebuilt after the loop. An index
        // outside the table is left alone.
        if (f.formatRecord > 0 && f.formatRecord < doc->formatRecords.count) {
            FormatRecord r = doc->formatRecords.items[f.formatRecord];
            int diff = CompareCharFormatsByIndex(doc, f.markFormat, r.attributeSet);
            // A negative result is a failure and leaves the old reference in place. Otherwise, if
            // mark format 5 compared with named format 3 gives set 12, the copy gets 12, is
            // interned, and the paragraph format takes the index found for it.
            if (diff >= 0) {
                r.attributeSet = int16_t(diff);
                int index = FindOrAddFormatRecord(doc, &r);
                if (index >= 0) {
                    f.formatRecord = int16_t(index);
                    changed = true;
                }
            }
        }
        if (f.numberingDef > 0 && f.numberingDef < doc->numberingDefs.count) {
            NumberingDef d = doc->numberingDefs.items[f.numberingDef];
            int diff = CompareCharFormatsByIndex(doc, f.markFormat, d.attributeSet);
            if (diff >= 0) {
                d.attributeSet = int16_t(diff);
                int index = AddNumberingDef(doc, &d);
                if (index >= 0) {
                    f.numberingDef = int16_t(index);
                    changed = true;
                }
            }
        }
        if (changed) doc->paraFormats.items[i] = f;
    }
    // Entry 0 was not converted by the loop and could still name a character format, so it is
    // written anew in the current form.
    if (doc->formatRecords.count > 0) {
        FormatRecord first;
        MakeDefaultFormatRecord(doc, &first);
        doc->formatRecords.items[0] = first;
    }
    if (doc->numberingDefs.count > 0) {
        NumberingDef first;
        InitDefaultNumberingDef(doc, &first);
        doc->numberingDefs.items[0] = first;
    }
}

}  // namespace

int32_t FinishNativeRecords(Document* doc) {
    // These steps need the complete tables, so they can't run while records are still being read.
    // The conversion of references comes before the default record is added, since it only has to
    // deal with entries that came from the file.
    if (doc->fileVersion < 310) MergeOldPageGuides(doc);
    if (doc->fileVersion < 314) ReinternOldFormatReferences(doc);
    if (doc->formatRecords.count == 0 && !AddDefaultFormatRecord(doc)) return 0;
    // Files before 3.11 counted pages differently: layout counts them anew.
    if (doc->fileVersion < 311) doc->storedPageCounts[0] = doc->storedPageCounts[1] = -1;
    return 1;
}

// After a finished load the merge has already freed the guides. After a failed one they are still
// held and are released here.
void EndNativeRecords(Document* doc) { ForgetOldPageGuides(doc); }
