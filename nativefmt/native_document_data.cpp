/*
 * Decodes records of a native file into the document's own storage, from page formats and
 * hyperlinks to fax recipients and the page background. The document's fileVersion and byteSwapped
 * must be set before a reader runs, since they choose entry sizes, character width and byte order.
 * The table readers fill a new block and swap it in after the last entry was read, so a short file
 * leaves the former table in place. The readers return 1 on success and 0 on failure.
 */
#include "nativefmt/native_document_data.h"

#include <windows.h>

#include <cstring>

#include "base/byte_order.h"
#include "base/memory.h"
#include "docmodel/document.h"
#include "nativefmt/byte_swap.h"
#include "nativefmt/native_borders.h"
#include "nativefmt/native_reader.h"
#include "nativefmt/native_record_io.h"
#include "docstruct/document_data_source.h"
#include "docmodel/page_formats.h"
#include "docstruct/hyperlink_table.h"

namespace {

// Four words, a 10-byte line and 38 words: 8 + 10 + 76 = 94. This is the largest stored form, so a
// buffer of this size also takes the 24 or 22 bytes of older versions.
constexpr int32_t kPageFormatSize = 94;
// Two words and texts of 255, 20 and 255 units: 4 + 2 * 530 = 1064, or 4 + 530 = 534 with 8-bit
// text.
constexpr int32_t kHyperlinkSize = 1064;
constexpr int32_t kOldHyperlinkSize = 534;
constexpr int32_t kNamedObjectSize = 12;

uint16_t Word(const Document* doc, const uint8_t* p) { return doc->byteSwapped ? LoadU16BE(p) : LoadU16(p); }
uint32_t Dword(const Document* doc, const uint8_t* p) { return doc->byteSwapped ? LoadU32BE(p) : LoadU32(p); }

bool ReadWord(Document* doc, FileObject* file, uint16_t* value) {
    uint8_t b[2];
    if (!ReadBytesOrReport(file, b, 2)) return false;
    *value = Word(doc, b);
    return true;
}

// A text of n units (UTF-16 from 3.15, 8-bit before) into out, which
// holds capacity units with the terminator; what does not fit is passed
// over. False on a short read.
bool ReadStoredText(Document* doc, FileObject* file, int32_t units, wchar_t* out, int32_t capacity) {
    bool wide = doc->fileVersion >= 315;
    int64_t bytes = int64_t(units) * (wide ? 2 : 1);
    // Checked before the allocation, so a corrupt length can't ask for a block larger than the
    // file could fill. The size is held in 64 bits because doubling units could overflow 32.
    if (bytes > NativeBytesLeft(file)) return ReportNativeShortRead() != 0;
    // The two extra bytes keep the request above zero for an empty text.
    auto* raw = static_cast<uint8_t*>(AllocMem(uint32_t(bytes + 2)));
    if (!raw) return false;
    bool ok = ReadBytesOrReport(file, raw, int32_t(bytes)) != 0;
    if (ok) {
        if (wide && doc->byteSwapped) SwapWordBytes(raw, units);
        if (wide) CopyNativeUnits(raw, units, out, capacity);
        else WidenNativeText(CP_ACP, raw, units, out, capacity);
    }
    FreeMem(raw);
    return ok;
}

// Decodes raw in place: for a byte-swapped document the buffer itself is turned to little-endian
// first, and the plain loads then serve both orders. The buffer is changed by that, so it must not
// be decoded a second time.
PageFormat PageFormatFrom(const Document* doc, uint8_t* raw) {
    int32_t version = doc->fileVersion;
    PageFormat f;
    std::memset(&f, 0, sizeof f);
    if (version >= 310) {
        if (doc->byteSwapped) {
            SwapWordBytes(raw, 4);
            SwapLineWidths(raw + 8, 1);
            // 38 words from offset 18 end exactly at 94. The line at offsets 8 to 17 has its own
            // layout and is swapped by its own routine.
            SwapWordBytes(raw + 18, 38);
        }
        f.flags = LoadU16(raw);
        f.columnCount = LoadU16(raw + 2);
        f.columnSpacing = LoadU16(raw + 4);
        f.widthValue = LoadU16(raw + 6);
        f.separator = NativeBorderLineAt(raw + 8);
        f.number = LoadU16(raw + 18);
        f.value20 = LoadU16(raw + 20);
        f.value22 = LoadU16(raw + 22);
        // Sixteen widths fill offsets 24 to 55 and sixteen gaps 56 to 87, whatever the column
        // count says.
        for (int k = 0; k < kPageColumnsMax; ++k) {
            f.columnWidths[k] = LoadU16(raw + 24 + 2 * k);
            f.columnGaps[k] = LoadU16(raw + 56 + 2 * k);
        }
        f.value88 = LoadU16(raw + 88);
        f.value90 = LoadU16(raw + 90);
        f.value92 = LoadU16(raw + 92);
    } else {
        if (doc->byteSwapped) {
            // Just the five words at 0 to 9 and the line at 14 are used from the older forms; the
            // bytes at 10 to 13 are passed over.
            SwapWordBytes(raw, 5);
            if (version >= 300) SwapLineWidths(raw + 14, 1);
            else SwapOldLineWidths(raw + 14, 1);
        }
        f.flags = LoadU16(raw);
        f.number = LoadU16(raw + 2);
        f.columnCount = LoadU16(raw + 4);
        f.columnSpacing = LoadU16(raw + 6);
        f.widthValue = LoadU16(raw + 8);
        f.separator = version >= 300 ? NativeBorderLineAt(raw + 14) : NativeOldBorderLineAt(raw + 14);
        // The defaults of what the older forms did not store.
        f.value20 = 142;  // MulDivRound(3, 472, 10)
        f.value22 = 1;
        f.value92 = 1;
        f.flags |= kPageColumnsEven;
    }
    if (f.widthValue == 0x7FFF) f.flags |= kPageWidthUnset;
    // Layout indexes sixteen columns: a count beyond them can't stand.
    if (f.columnCount < 1) f.columnCount = 1;
    // With the line above, a stored 0 becomes 1 and a stored 40 becomes 16.
    if (f.columnCount > kPageColumnsMax) f.columnCount = kPageColumnsMax;
    return f;
}

}  // namespace

int32_t PageFormatStoredSize(int32_t version) { return version >= 310 ? 94 : version >= 300 ? 24 : 22; }

int32_t ReadPageFormats(Document* doc, int32_t count, FileObject* file) {
    int32_t size = PageFormatStoredSize(doc->fileVersion);
    if (!NativeEntriesFit(file, count, size)) return ReportNativeShortRead();
    PageFormat* table = NewNativeTable<PageFormat>(doc, count);
    if (!table) return 0;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t raw[kPageFormatSize] = {};
        if (!ReadBytesOrReport(file, raw, size)) {
            PoolFree(table);
            return 0;
        }
        table[i] = PageFormatFrom(doc, raw);
    }
    ReplaceNativeTable(&doc->pageFormats, table, count);
    return 1;
}

int32_t ReadHyperlinks(Document* doc, int32_t count, FileObject* file) {
    bool wide = doc->fileVersion >= 315;
    int32_t size = wide ? kHyperlinkSize : kOldHyperlinkSize;
    if (!NativeEntriesFit(file, count, size)) return ReportNativeShortRead();
    HyperlinkTableEntry* table = NewNativeTable<HyperlinkTableEntry>(doc, count);
    if (!table) return 0;
    // One buffer of the larger size serves both stored forms and is reused for each entry.
    auto* raw = static_cast<uint8_t*>(AllocMem(kHyperlinkSize));
    bool ok = raw != nullptr;
    for (int32_t i = 0; ok && i < count; ++i) {
        ok = ReadBytesOrReport(file, raw, size) != 0;
        if (!ok) break;
        HyperlinkTableEntry& e = table[i];
        e.kind = Word(doc, raw);
        e.value = Word(doc, raw + 2);
        if (wide) {
            // The three texts fill their fields unit by unit, as stored.
            for (int u = 0; u < kLinkAddressUnits; ++u) e.address[u] = wchar_t(Word(doc, raw + 4 + 2 * u));
            for (int u = 0; u < kLinkLocationUnits; ++u) e.location[u] = wchar_t(Word(doc, raw + 514 + 2 * u));
            for (int u = 0; u < kLinkNameUnits; ++u) e.name[u] = wchar_t(Word(doc, raw + 554 + 2 * u));
        } else {
            // Sized for the address and reused for the name, which is as long, and the location,
            // which is shorter. The 8-bit texts start at 4, 4 + 255 = 259 and 259 + 20 = 279.
            wchar_t text[kLinkAddressUnits + 1];
            WidenNativeText(CP_ACP, raw + 4, kLinkAddressUnits, text, kLinkAddressUnits + 1);
            SetLinkField(e.address, kLinkAddressUnits, text);
            WidenNativeText(CP_ACP, raw + 259, kLinkLocationUnits, text, kLinkLocationUnits + 1);
            SetLinkField(e.location, kLinkLocationUnits, text);
            WidenNativeText(CP_ACP, raw + 279, kLinkNameUnits, text, kLinkNameUnits + 1);
            SetLinkField(e.name, kLinkNameUnits, text);
        }
    }
    FreeMem(raw);
    if (!ok) {
        PoolFree(table);
        return 0;
    }
    ReplaceNativeTable(&doc->hyperlinks, table, count);
    return 1;
}

// Replaces the whole list. A count of 0 is valid and leaves the document with a null list and both
// counts at 0.
int32_t ReadNamedObjects(Document* doc, int32_t count, FileObject* file) {
    if (!NativeEntriesFit(file, count, kNamedObjectSize)) return ReportNativeShortRead();
    if (!doc) return 0;
    NamedObjectEntry* list = nullptr;
    if (count > 0) {
        list = static_cast<NamedObjectEntry*>(AllocMem(uint32_t(count) * sizeof(NamedObjectEntry)));
        if (!list) return 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        uint8_t raw[kNamedObjectSize];
        if (!ReadBytesOrReport(file, raw, kNamedObjectSize)) {
            FreeMem(list);
            return 0;
        }
        // The objects enter their entries as they are read.
        NamedObjectEntry& e = list[i];
        e.object = nullptr;
        e.isDrawing = 0;
        e.flags = Dword(doc, raw);
        // The stored kind goes into the upper half: 3 becomes 0x00030000. The two bytes at offset
        // 6 are not used.
        e.kind = uint32_t(Word(doc, raw + 4)) << 16;
        e.value = int32_t(Dword(doc, raw + 8));
    }
    FreeMem(doc->namedObjects);
    doc->namedObjects = list;
    doc->namedCount = doc->namedCapacity = count;
    return 1;
}

int32_t ReadPrinterName(Document* doc, int32_t units, FileObject* file) {
    int32_t used = units < kPrinterNameUnits ? units : kPrinterNameUnits;
    wchar_t name[kPrinterNameUnits + 1] = {};
    if (!ReadStoredText(doc, file, used, name, kPrinterNameUnits + 1)) return 0;
    if (!doc) return 0;
    // The whole zero-filled array is copied, so nothing of a longer former name remains behind the
    // terminator.
    std::memcpy(doc->printerName, name, sizeof name);
    return 1;
}

int32_t ReadDataSource(Document* doc, int32_t size, FileObject* file) {
    uint8_t head[4];
    // A record too short for its two leading words is passed over and leaves the data source as it
    // was.
    if (size < 4) return NativeSkip(file, size) ? 1 : 0;
    if (!ReadBytesOrReport(file, head, 4)) return 0;
    int32_t type = int16_t(Word(doc, head));
    // Reaches mergeValue only while that is still 0, so a value set earlier wins.
    int32_t current = int16_t(Word(doc, head + 2));
    bool wide = doc->fileVersion >= 315;
    int32_t units = (size - 4) / (wide ? 2 : 1);
    wchar_t path[261] = {};
    // A path beyond its field is cut to 260 characters.
    int32_t kept = units < 260 ? units : 260;
    // Text and skip together end at the record's end. With 605 bytes of a UTF-16 file, 601 are
    // text: 300 units, of which 260 are kept, and the skip takes 40 * 2 + 1 = 81 bytes.
    bool ok = ReadStoredText(doc, file, kept, path, 261) &&
              NativeSkip(file, int64_t(units - kept) * (wide ? 2 : 1) + (size - 4) % (wide ? 2 : 1));
    if (ok) {
        // The source is opened when its values are first needed.
        if (doc->mergeValue == 0) doc->mergeValue = current;
        // The sign of the stored type is dropped, so -3 and 3 select the same type.
        ok = SetDocumentDataSource(doc, path, type < 0 ? -type : type) != 0;
    }
    return ok ? 1 : 0;
}

int32_t ReadFaxRecipients(Document* doc, FileObject* file) {
    if (!doc) return 0;
    // The former set goes before anything is read, so a failure further down does not bring it
    // back.
    FreeFaxRecipients(&doc->fax);
    FaxRecipientSet list{};
    if (!ReadWord(doc, file, &list.flags) || !ReadWord(doc, file, &list.count)) return 0;
    // Each counted entry has two texts: a count of 3 means six lengths, followed by the six texts.
    int32_t texts = 2 * list.count;
    if (texts == 0) {
        doc->fax = list;
        return 1;
    }
    if (!NativeEntriesFit(file, texts, 2)) return ReportNativeShortRead();
    bool wide = doc->fileVersion >= 315;
    list.lengths = static_cast<uint16_t*>(AllocMem(uint32_t(texts) * 2));
    list.texts = static_cast<wchar_t**>(AllocMem(uint32_t(texts) * sizeof(wchar_t*)));
    bool ok = list.lengths && list.texts;
    for (int32_t i = 0; ok && i < texts; ++i) ok = ReadWord(doc, file, &list.lengths[i]);
    // 64 bits are needed: 131070 texts of 65535 units come to more than 8 thousand million.
    int64_t total = 0;
    for (int32_t i = 0; ok && i < texts; ++i) total += list.lengths[i];
    if (ok && total * (wide ? 2 : 1) > NativeBytesLeft(file)) ok = ReportNativeShortRead() != 0;
    for (int32_t i = 0; ok && i < texts; ++i) {
        uint16_t n = list.lengths[i];
        if (n == 0) continue;
        // Held without terminator; the block has room for one all the same.
        list.texts[i] = static_cast<wchar_t*>(AllocMem(uint32_t(n + 1) * sizeof(wchar_t)));
        ok = list.texts[i] && ReadStoredText(doc, file, n, list.texts[i], n + 1);
    }
    if (!ok) {
        FreeFaxRecipients(&list);
        return 0;
    }
    doc->fax = list;
    return 1;
}

int32_t ReadPageBackground(Document* doc, FileObject* file) {
    if (!doc) return 0;
    auto* background = static_cast<PageBackground*>(AllocMem(sizeof(PageBackground)));
    if (!background) return 0;
    bool wide = doc->fileVersion >= 315;
    bool ok = true;
    for (int k = 0; ok && k < 3; ++k) {
        // Stays 0 if its read fails; kept is then 0 too, and the chain below stops without
        // touching the file.
        uint16_t length = 0;
        ok = ReadWord(doc, file, &length);
        // A name beyond its field is cut to 260 characters.
        int32_t kept = length < kBackgroundNameUnits - 1 ? length : kBackgroundNameUnits - 1;
        ok = ok && ReadStoredText(doc, file, kept, background->names[k], kBackgroundNameUnits) &&
             NativeSkip(file, int64_t(length - kept) * (wide ? 2 : 1));
    }
    uint16_t dataLength = 0;
    ok = ok && ReadWord(doc, file, &dataLength);
    if (ok && dataLength > 0) {
        if (dataLength > NativeBytesLeft(file)) ok = ReportNativeShortRead() != 0;
        if (ok) background->data = static_cast<uint8_t*>(AllocMem(dataLength));
        ok = ok && background->data && ReadBytesOrReport(file, background->data, dataLength);
        if (ok) background->dataLength = dataLength;
    }
    // The picture's import number is given by the picture code when it
    // takes the data; without data it is 0.
    background->pictureNumber = 0;
    if (ok) {
        // The structure is copied whole, so its data block passes to the document and only the
        // shell is freed below. On failure the data has no other owner and is freed here.
        FreePageBackground(&doc->background);
        doc->background = *background;
    } else {
        FreeMem(background->data);
    }
    FreeMem(background);
    return ok ? 1 : 0;
}
