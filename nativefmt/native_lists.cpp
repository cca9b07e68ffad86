/*
 * Moves stored records from the file's current position into fields and tables of the Document.
 * The readers take raw bytes, turn numbers round when doc->byteSwapped is set, choose the layout
 * by fileVersion (text is 16-bit from 315 on, one byte per character before) and return 1 for
 * success, 0 for failure. Stored counts and lengths are held against the bytes left in the file
 * before large blocks are sized by them. The word ReadDocumentSettings keeps in gSavingProgram
 * sets the entry spacing in ReadColourList, so the settings record has to come before the colours
 * for that to work.
 */
#include "nativefmt/native_lists.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "docmodel/document.h"
#include "docstruct/authors.h"
#include "docstruct/bookmark.h"
#include "docstruct/comments.h"
#include "docstruct/revisions.h"
#include "docstruct/index_entries.h"
#include "graphics/colours.h"
#include "nativefmt/byte_swap.h"
#include "nativefmt/native_objects.h"
#include "nativefmt/native_reader.h"
#include "nativefmt/native_record_io.h"
#include "nativefmt/native_settings.h"
#include "services/settings.h"

namespace {

// Shared between records: ReadDocumentSettings stores the whole word, ReadColourList tests its
// kSavedShortColourEntries bit. It lies outside the Document, so it outlives one load and keeps
// its value until the next settings record or ResetSavingProgramWord.
uint32_t gSavingProgram = 0;

// 40 bytes of name (20 units), 1 byte of model and 4 of value make 45; the last 4 bytes are read
// but not used. The old entry has 20 bytes of name, so 25 of its 29 bytes are used.
constexpr int32_t kColourEntrySize = 49;
constexpr int32_t kOldColourEntrySize = 29;
// Six 32-bit numbers: author, type, time, cycle, older revision and a flag telling whether a
// payload follows.
constexpr int32_t kRevisionEntrySize = 24;

// The mask of the reservation text is a setting of the program section, so
// that it is not a constant of the code; the default is the value files
// have been written with.
constexpr wchar_t kReservationMaskName[] = L"NativeReservationMask";
constexpr wchar_t kReservationMaskDefault[] = L"5AA5";

// With report false a missing value is no reported error, which suits fields that a shorter record
// may lack. On failure *value is left alone, so the caller's starting value stands. Swapped bytes
// are reversed before loading: 00 00 01 2C becomes 2C 01 00 00, which loads as 300.
bool ReadU32(Document* doc, FileObject* file, uint32_t* value, bool report = true) {
    uint8_t b[4];
    if (!(report ? ReadBytesOrReport(file, b, 4) : ReadBytes(file, b, 4))) return false;
    if (doc->byteSwapped) ReverseDwordBytes(b, 1);
    *value = LoadU32(b);
    return true;
}

// The 16-bit partner of ReadU32, with the same rules for report and for a failed read.
bool ReadU16(Document* doc, FileObject* file, uint16_t* value, bool report = true) {
    uint8_t b[2];
    if (!(report ? ReadBytesOrReport(file, b, 2) : ReadBytes(file, b, 2))) return false;
    if (doc->byteSwapped) SwapWordBytes(b, 1);
    *value = LoadU16(b);
    return true;
}

// The 16 units behind the creation time (16 bytes before 3.15, widened);
// from program 300 on a text that does not start with 0 is stored masked.
// 8-bit text is unmasked before it is widened, so that every character of
// the code page comes back. A short read leaves the text as it was.
void ReadReservationText(Document* doc, uint32_t program, FileObject* file) {
    bool wide = doc->fileVersion >= 315;
    uint8_t raw[2 * kReservationUnits] = {};
    if (!ReadBytes(file, raw, wide ? 2 * kReservationUnits : kReservationUnits)) return;
    // The test for 0 can run before the byte order is put right, because a zero word is zero in
    // either order. Text that starts with 0 gets mask 0, and the XOR below then changes nothing.
    bool masked = program >= 300 && (wide ? LoadU16(raw) != 0 : raw[0] != 0);
    uint16_t mask = masked ? NativeReservationMask() : 0;
    wchar_t text[kReservationUnits + 1] = {};
    if (wide) {
        // The mask is a 16-bit number, so each unit is brought into the right byte order first and
        // XORed after. With mask 5AA5 the stored unit 5AE4 gives 0041, the letter A.
        for (int i = 0; i < kReservationUnits; ++i)
            text[i] = wchar_t((doc->byteSwapped ? LoadU16BE(raw + 2 * i) : LoadU16(raw + 2 * i)) ^ mask);
    } else {
        // One-byte text uses only the low byte of the mask: with 5AA5 that is A5, and the stored
        // byte E4 becomes 41, the letter A.
        for (int i = 0; i < kReservationUnits; ++i) raw[i] = uint8_t(raw[i] ^ uint8_t(mask));
        WidenNativeText(CP_ACP, raw, kReservationUnits, text, kReservationUnits + 1);
    }
    text[kReservationUnits] = 0;
    if (doc) std::memcpy(doc->reservationText, text, sizeof text);
}

}  // namespace

// The setting is looked up on each call, and a failed lookup or an empty text falls back to the
// default. The text is parsed as hexadecimal and cut to 16 bits, so "12345" gives 2345; a text
// without a leading hex number gives 0, which means no masking.
uint16_t NativeReservationMask() {
    wchar_t text[16] = {};
    if (!GetSettingString(SettingId(kProgramSectionId), kReservationMaskName, kReservationMaskDefault, text, 16) ||
        !text[0])
        wcscpy(text, kReservationMaskDefault);
    return uint16_t(wcstoul(text, nullptr, 16));
}

uint32_t GetSavingProgramWord() { return gSavingProgram; }
// Belongs before a new load. Otherwise the short-entry bit of an earlier file would still set the
// colour spacing of a file whose settings record has not been read yet.
void ResetSavingProgramWord() { gSavingProgram = 0; }

// The parameter is the entry count plus one: 5 means four colours, while 1 and anything lower mean
// an empty list, which still replaces the document's. The new list is built completely before the
// old one is freed, so a failed read leaves the document's colours as they were.
int32_t ReadColourList(Document* doc, int32_t parameter, FileObject* file) {
    int32_t count = parameter > 0 ? parameter - 1 : 0;
    bool wide = doc->fileVersion >= 315;
    int32_t stored = wide ? kColourEntrySize : kOldColourEntrySize;
    // Entries of files whose saving program wrote them 2 bytes short are
    // read whole, and the file steps back behind each.
    int32_t step = stored - ((gSavingProgram & kSavedShortColourEntries) ? 2 : 0);
    // Every entry but the last takes one step, and the last needs its full stored size even when
    // the step is shorter. Three short-stepped wide entries need 2 * 47 + 49 = 143 bytes. The
    // product is formed in 64 bits so that a huge count cannot wrap.
    if (count > 0 && !NativeEntriesFit(file, int64_t(count - 1) * step + stored, 1)) return ReportNativeShortRead();
    ColourEntry* list = nullptr;
    if (count > 0) {
        list = static_cast<ColourEntry*>(AllocMem(uint32_t(count) * sizeof(ColourEntry)));
        if (!list) return 0;
        memset(list, 0, size_t(count) * sizeof(ColourEntry));
    }
    for (int32_t i = 0; i < count; ++i) {
        uint8_t raw[kColourEntrySize] = {};
        int32_t at = FileTell(file);
        // The next position is counted from the start of this entry, not from where the read
        // ended. A wide short entry at 1000 is read up to 1049 and the next one starts at 1047, so
        // two bytes are read twice.
        if (!ReadBytesOrReport(file, raw, stored) || (step != stored && FileSeek(file, at + step, 0) != 0)) {
            FreeMem(list);
            return 0;
        }
        ColourEntry* e = &list[i];
        if (wide) {
            CopyNativeUnits(raw, 20, e->name, 20);
            e->model = raw[40];
            memcpy(e->value, raw + 41, 4);
        } else {
            WidenNativeText(CP_ACP, raw, 20, e->name, 20);
            e->model = raw[20];
            memcpy(e->value, raw + 21, 4);
        }
        e->brush = 0;  // each entry gets its own brush below
    }
    // The copy makes the solid brush of every entry.
    ColourEntry* withBrushes = count > 0 ? CopyColourList(list, count) : nullptr;
    // The list read from the file is only the source of the copy and is freed on success and
    // failure alike; the document takes over the copy.
    FreeMem(list);
    if (count > 0 && !withBrushes) return 0;
    // From here on nothing can fail. The old colours go first, and list and count are both set
    // before the colours are selected.
    FreeDocumentColours(&doc->colours);
    doc->colours.list = withBrushes;
    doc->colours.count = count;
    SelectDocumentColours(&doc->colours);
    return 1;
}

// The record grew with the saving program: five colours, then a creation time above version 272,
// then the reservation text above 290. Only the program word and the first four colours are
// required; if the file ends later than that, the record still succeeds and the remaining fields
// keep their values.
int32_t ReadDocumentSettings(Document* doc, FileObject* file) {
    uint32_t word = 0;
    if (!ReadU32(doc, file, &word)) return 0;
    // The whole word is kept because its high half carries flags; the comparisons below use only
    // the low 16 bits.
    gSavingProgram = word;
    uint32_t program = word & 0xFFFF;
    int16_t* colours[5] = {&doc->textColour, &doc->commentColour, &doc->linkColour, &doc->visitedLinkColour,
                           &doc->activeLinkColour};
    for (int i = 0; i < 5; ++i) {
        uint16_t value = 0;
        // The last colour may be missing: the record still succeeds.
        if (!ReadU16(doc, file, &value, i < 4)) {
            if (i < 4) return 0;
            return 1;
        }
        *colours[i] = int16_t(value);
    }
    if (program > 272) {
        uint32_t created = 0;
        // Read without a report, since a record that ends here is accepted.
        if (!ReadU32(doc, file, &created, false)) return 1;
        // A copy keeps the time of loading.
        if (!(doc->fileFlags & kNativeLoadedAsCopy)) doc->creationTime = int32_t(created);
    }
    if (program > 290) ReadReservationText(doc, program, file);
    return 1;
}

// Takes a fixed block of 20 bytes. Flags are only ever added to the document, so a stored bit of 0
// does not clear one that is already set.
int32_t ReadDocumentFlags(Document* doc, FileObject* file) {
    uint8_t raw[20];
    if (!ReadBytesOrReport(file, raw, 20)) return 0;
    // Only the seven words in the first 14 bytes are used, so only they are swapped. The 32-bit
    // numbers among them are stored as two words, low word first, and are put together by hand:
    // 0001 at offset 6 and 0002 at offset 8 give 0x20001. Reversing them as 32-bit numbers would
    // exchange the halves.
    if (doc->byteSwapped) SwapWordBytes(raw, 7);
    uint16_t bits = LoadU16(raw);
    if (bits & 0x01) doc->optionsA |= 0x4000;
    if (doc->fileVersion >= 310) doc->bookmarkSequence = int32_t(uint32_t(LoadU16(raw + 8)) << 16 | LoadU16(raw + 6));
    if (doc->fileVersion >= 314)
        doc->compatibilityFlags = uint32_t(LoadU16(raw + 12)) << 16 | LoadU16(raw + 10);
    if (doc) {
        // Pairs each stored bit with the document flag it sets. Stored bits 0x16 (0x02, 0x04 and
        // 0x10) add 0x20, 0x40 and 0x40000, together 0x40060.
        static const struct {
            uint16_t stored;
            uint32_t flag;
        } kLayerBits[] = {{0x02, 0x20}, {0x04, 0x40}, {0x10, 0x40000}, {0x20, 0x1000000}};
        for (const auto& b : kLayerBits)
            if (bits & b.stored) doc->documentFlags |= b.flag;
        int32_t pages = int32_t(uint32_t(LoadU16(raw + 4)) << 16 | LoadU16(raw + 2));
        doc->storedPageCounts[0] = doc->storedPageCounts[1] = pages;
    }
    return 1;
}

// Reads a presence word, the fixed entry and then a payload whose form depends on the type. The
// new revision belongs to this function until AddRevision accepts it, so each failure before that
// has to free it.
int32_t ReadRevisionEntry(Document* doc, int32_t index, FileObject* file, const wchar_t* path) {
    uint32_t present = 0;
    if (!ReadU32(doc, file, &present)) return 0;
    // An empty entry takes no index: the next one keeps its own.
    if (!present) return 1;
    uint8_t raw[kRevisionEntrySize];
    if (!ReadBytesOrReport(file, raw, kRevisionEntrySize)) return 0;
    if (doc->byteSwapped) ReverseDwordBytes(raw, 6);
    int32_t type = LoadI32(raw + 4);
    bool payload = LoadU32(raw + 20) != 0;
    // The type decides how many payload bytes follow. A payload with a type outside 0 to
    // kRevisionObject therefore ends the read, before any revision is made.
    if (payload && (type < 0 || type > kRevisionObject)) return ReportNativeShortRead();
    Revision* r = NewRevision(doc, type, 0);
    if (!r) return 0;
    r->author = LoadI32(raw);
    r->time = LoadI32(raw + 8);
    r->cycle = LoadI32(raw + 12);
    r->olderRevision = LoadI32(raw + 16);
    // For the two format changes the payload is one 32-bit value. It is read before memory is
    // asked for, so the file stands at the next entry even when the value cannot be kept.
    if (payload && (type == kRevisionCharFormat || type == kRevisionParaFormat)) {
        uint32_t old = 0;
        if (!ReadU32(doc, file, &old)) {
            PoolFree(r);
            return 0;
        }
        // Without memory for it the old value is dropped.
        auto* kept = static_cast<int32_t*>(AllocDocumentSmallBlock(doc, 4));
        if (kept) *kept = int32_t(old);
        r->keptValue = kept;
    }
    if (payload && type == kRevisionObject) {
        // The object as it was before the change.
        r->keptValue = ReadAnchoredObject(doc, kAnchorChosenByType, 0, 0, file, path);
        if (!r->keptValue) {
            PoolFree(r);
            return 0;
        }
    }
    // Other data refers to a revision by its index, so landing at any other index than the one
    // asked for counts as failure, and the revision is emptied and freed.
    if (AddRevision(doc, r, index, 0, 0) != index) {
        ClearRevision(doc, r);
        PoolFree(r);
        return 0;
    }
    return 1;
}

// The fixed head has 43 bytes: three one-byte switches, nine 32-bit settings and the entry count
// at offset 39. The tracked changes follow it one by one.
int32_t ReadChangeTracking(Document* doc, FileObject* file, const wchar_t* path) {
    uint8_t head[43];
    if (!ReadBytesOrReport(file, head, 43)) return 0;
    // The numbers begin at the odd offset 3, behind the single bytes, which need no swapping. Ten
    // of them are reversed: the nine settings and the count.
    if (doc->byteSwapped) ReverseDwordBytes(head + 3, 10);
    ChangeTrackingSettings& t = doc->tracking;
    t.trackChanges = head[0];
    t.showMarksOnScreen = head[1];
    t.showMarksInPrint = head[2];
    // One pointer walks over the fields from editCycle on, so the nine members must stay adjacent,
    // 32 bits wide and in stored order. Moving or inserting a member there would shift the values
    // after it.
    int32_t* settings = &t.editCycle;  // the nine 32-bit settings, in order
    for (int k = 0; k < 9; ++k) settings[k] = LoadI32(head + 3 + 4 * k);
    // The file keeps the last cycle; editing goes on in the next.
    t.editCycle += 1;
    uint32_t count = LoadU32(head + 39);
    // Formats name revisions by a 16-bit index; every entry has its flag.
    if (count >= 0xFFFF || !NativeEntriesFit(file, count, 4)) return ReportNativeShortRead();
    // Indexes start at 1, and an empty entry still uses up its number: if the second of three is
    // empty, the others are stored at 1 and 3. A failure part way leaves the changes already added
    // in the document.
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadRevisionEntry(doc, int32_t(i + 1), file, path)) return 0;
    return 1;
}

// A count of 0 leaves the present author table untouched. Otherwise the slot of each author is its
// place in the file, and a name that could not be stored leaves a null slot instead of moving the
// later ones up.
int32_t ReadAuthors(Document* doc, FileObject* file) {
    uint32_t count = 0;
    if (!ReadU32(doc, file, &count)) return 0;
    if (count == 0) return 1;
    bool wide = doc->fileVersion >= 315;
    // Every author has its length word at least.
    if (!NativeEntriesFit(file, count, 4)) return ReportNativeShortRead();
    // The cleared slots go into the document before any name is read, so after a failure the
    // unread places are null. Without memory for the slots the names are still read and dropped,
    // which brings the file to the end of the record.
    auto* slots = static_cast<wchar_t**>(AllocDocumentSmallBlock(doc, count * sizeof(wchar_t*)));
    if (slots) {
        memset(slots, 0, count * sizeof(wchar_t*));
        AuthorTable& authors = doc->authors;
        if (authors.items) PoolFree(authors.items);
        authors.items = slots;
        authors.count = int32_t(count);
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        if (!ReadU32(doc, file, &length)) return 0;
        // Computed in 64 bits, because a stored length near the 32-bit limit would wrap when
        // doubled and pass the check below.
        int64_t bytes = int64_t(length) * (wide ? 2 : 1);
        if (bytes > NativeBytesLeft(file)) return ReportNativeShortRead();
        auto* name = static_cast<wchar_t*>(AllocDocumentBlock(doc, (length + 1) * sizeof(wchar_t)));
        if (!name) {
            // The text must be passed over all the same, or the next length word would be taken
            // from the middle of it.
            if (!NativeSkip(file, bytes)) return 0;
            continue;
        }
        // The extra byte keeps the request above zero for an empty name.
        auto* raw = static_cast<uint8_t*>(AllocMem(uint32_t(bytes + 1)));
        if (!raw || !ReadBytesOrReport(file, raw, int32_t(bytes))) {
            FreeMem(raw);
            PoolFree(name);
            return 0;
        }
        if (wide) {
            for (uint32_t k = 0; k < length; ++k)
                name[k] = wchar_t(doc->byteSwapped ? LoadU16BE(raw + 2 * k) : LoadU16(raw + 2 * k));
            name[length] = 0;
        } else {
            WidenNativeText(CP_ACP, raw, int32_t(length), name, int32_t(length + 1));
        }
        FreeMem(raw);
        // A slot gets its name only once the text is complete and terminated.
        if (slots) slots[i] = name;
        else PoolFree(name);
    }
    return 1;
}

// The parameter is the size of the stored head, of which at most 16 bytes are used: 32-bit flags,
// a 16-bit value and five 16-bit lengths. A shorter head leaves the missing fields 0, so their
// strings become empty.
int32_t ReadMergeSettings(Document* doc, int32_t parameter, FileObject* file) {
    uint8_t head[16] = {};
    int32_t n = parameter < 16 ? parameter : 16;
    if (!ReadBytesOrReport(file, head, n)) return 0;
    if (doc->byteSwapped) {
        // The first four bytes are one 32-bit number and the other twelve are six words, so the
        // two parts are turned round in different ways.
        ReverseDwordBytes(head, 1);
        SwapWordBytes(head + 4, 6);
    }
    doc->mergeFlags = LoadU32(head);
    if (doc) doc->mergeSettingValue = LoadU16(head + 4);
    // The old strings are dropped before the version test, so a file below 318, which brings none,
    // leaves all of them null and not those of earlier contents.
    for (wchar_t*& text : doc->mergeStrings) {
        if (text) PoolFree(text);
        text = nullptr;
    }
    if (doc->fileVersion < 318) return 1;
    for (int k = 0; k < 5; ++k) {
        // The length of string k lies at offset 6 + 2 * k, from 6 for the first to 14 for the
        // fifth; the texts follow the head in the same order.
        uint16_t length = LoadU16(head + 6 + 2 * k);
        if (int64_t(length) * 2 > NativeBytesLeft(file)) return ReportNativeShortRead();
        auto* text = static_cast<wchar_t*>(AllocDocumentBlock(doc, (uint32_t(length) + 1) * sizeof(wchar_t)));
        if (!text) return 0;
        for (uint16_t u = 0; u < length; ++u) {
            uint8_t b[2];
            if (!ReadBytesOrReport(file, b, 2)) {
                PoolFree(text);
                return 0;
            }
            text[u] = wchar_t(doc->byteSwapped ? LoadU16BE(b) : LoadU16(b));
        }
        text[length] = 0;  // terminated whether or not the stored units end with 0
        doc->mergeStrings[k] = text;
    }
    return 1;
}

// From 310 on the stored entries are 12 bytes each. The new table is filled before the old one is
// freed, so a short read keeps the document's bookmarks, while a count of 0 replaces them with an
// empty table.
int32_t ReadBookmarks(Document* doc, int32_t count, FileObject* file) {
    if (doc->fileVersion < 310) {
        // The old bookmark-name table serves old bookmark fields, which
        // are not rebuilt: its slots are passed over.
        return NativeSkip(file, 24 * int64_t(count)) ? 1 : 0;
    }
    if (!NativeEntriesFit(file, count, 12)) return ReportNativeShortRead();
    Bookmark* table = nullptr;
    if (count > 0) {
        table = static_cast<Bookmark*>(AllocDocumentBlock(doc, uint32_t(count) * sizeof(Bookmark)));
        if (!table) return 0;
        memset(table, 0, size_t(count) * sizeof(Bookmark));
    }
    for (int32_t i = 0; i < count; ++i) {
        uint8_t raw[12];
        if (!ReadBytesOrReport(file, raw, 12)) {
            PoolFree(table);
            return 0;
        }
        if (doc->byteSwapped) ReverseDwordBytes(raw, 3);
        // Where each record lies is learnt when the body text is read.
        table[i].number = LoadU32(raw);
        table[i].paragraphIndex = LoadI32(raw + 4);
        table[i].flags = LoadU32(raw + 8);
    }
    if (doc->bookmarks) PoolFree(doc->bookmarks);
    doc->bookmarks = table;
    doc->bookmarkCount = doc->bookmarkCapacity = count;
    // Comes after table and count are in place, since it is given only the document and must find
    // the new entries there.
    RecountBookmarkNumbers(doc);
    return 1;
}

// The record is one block of five fixed-width fields. If it is shorter than the full block, the
// cleared rest reads as empty text; if it is longer, only the full block is read.
int32_t ReadSummary(Document* doc, int32_t parameter, FileObject* file) {
    bool wide = doc->fileVersion >= 315;
    int32_t room = wide ? 2 * kSummaryUnits : kSummaryUnits;
    int32_t n = parameter < room ? parameter : room;
    auto* raw = static_cast<uint8_t*>(AllocMem(uint32_t(room)));
    if (!raw) return 0;
    memset(raw, 0, size_t(room));
    if (!ReadBytesOrReport(file, raw, n)) {
        FreeMem(raw);
        return 0;
    }
    // Title, subject, author, keywords and comments, each in its room.
    static const int kFields[] = {kSummaryTitle, kSummarySubject, kSummaryAuthor, kSummaryKeywords, kSummaryComments,
                                  kSummaryUnits};
    int32_t ok = 1;
    for (int k = 0; k < 5 && ok; ++k) {
        // Field offsets count characters, and each field ends where the next begins, with
        // kSummaryUnits closing the last. The same offset is a byte position in one-byte text and
        // is doubled for 16-bit text.
        int32_t at = kFields[k], units = kFields[k + 1] - at;
        wchar_t text[kSummaryUnits + 1];
        if (wide) {
            // UTF-16 text, swapped with the file's numbers.
            int32_t length = 0;
            // Stops at the first 0 or at the end of the field, so a text that fills its whole room
            // does not run into the next one. The buffer can hold the whole summary and a
            // terminator, and so any single field.
            for (; length < units; ++length) {
                const uint8_t* u = raw + 2 * (at + length);
                wchar_t c = wchar_t(doc->byteSwapped ? LoadU16BE(u) : LoadU16(u));
                if (!c) break;
                text[length] = c;
            }
            text[length] = 0;
        } else {
            WidenNativeText(CP_ACP, raw + at, units, text, units + 1);
        }
        // Empty fields are set too, which replaces earlier text. The first failure ends the loop
        // and becomes the result.
        ok = SetSummaryText(doc, at, text);
    }
    FreeMem(raw);
    return ok;
}

namespace {

constexpr int32_t kStringUnits = 103;  // texts of the list are cut to this
constexpr int32_t kOldStringBytes = 100;

// A negative index from the string list means that the text could not be placed.
bool AddListText(Document* doc, const wchar_t* text) { return FindOrAddDocumentString(doc, text) >= 0; }

}  // namespace

// The old list: kinds, items and data per entry; entries of kind below
// 0x4000 with bit 0 carry a text at the start of their data, which the
// document's string list takes.
int32_t ReadOldStringEntry(Document* doc, FileObject* file) {
    // Three words: the kind, the number of 4-byte items and the number of data bytes. The items
    // are skipped, and the data is read whole even if it is not used, so that the file ends up at
    // the next entry.
    uint8_t head[6];
    if (!ReadBytesOrReport(file, head, 6)) return 0;
    if (doc->byteSwapped) SwapWordBytes(head, 3);
    uint16_t kind = LoadU16(head), n = LoadU16(head + 2), m = LoadU16(head + 4);
    if (!NativeSkip(file, 4 * int64_t(n))) return 0;
    if (int64_t(m) > NativeBytesLeft(file)) return ReportNativeShortRead();
    auto* data = static_cast<uint8_t*>(AllocMem(uint32_t(m) + 1));
    if (!data || !ReadBytesOrReport(file, data, m)) {
        FreeMem(data);
        return 0;
    }
    bool ok = true;
    // Kind 0x0003 carries a text; 0x0002 lacks bit 0 and 0x4001 is too high, so their data is
    // dropped.
    if (kind < 0x4000 && (kind & 1)) {
        wchar_t text[kOldStringBytes + 1];
        WidenNativeText(CP_ACP, data, m < kOldStringBytes ? m : kOldStringBytes, text, kOldStringBytes + 1);
        ok = AddListText(doc, text);
    }
    FreeMem(data);
    return ok ? 1 : 0;
}

// The count is not checked against the file beforehand; no table is sized by it, and the first
// entry that cannot be read ends the list with 0.
int32_t ReadOldStringList(Document* doc, FileObject* file) {
    uint16_t flags = 0, count = 0;
    if (!ReadU16(doc, file, &flags) || !ReadU16(doc, file, &count)) return 0;
    doc->strings.byteValue = flags & 0xFF;
    for (uint16_t i = 0; i < count; ++i)
        if (!ReadOldStringEntry(doc, file)) return 0;
    return 1;
}

// From 310 on the list has 32-bit flags and count, then texts with a 16-bit length each; older
// files go to ReadOldStringList. Texts are added to those the list already holds, and a failure
// keeps the ones added so far.
int32_t ReadStringList(Document* doc, FileObject* file) {
    bool wide = doc->fileVersion >= 315;
    SortedStringList& list = doc->strings;
    if (doc->fileVersion >= 310) {
        uint32_t flags = 0, count = 0;
        if (!ReadU32(doc, file, &flags) || !ReadU32(doc, file, &count)) return 0;
        // Every text has its length word at least.
        if (!NativeEntriesFit(file, count, 2)) return ReportNativeShortRead();
        list.byteValue = flags;
        // Makes room for the stored number of pointers in one go and never shrinks the list.
        // Capacity and pointer change only after the memory was obtained.
        if (count > uint32_t(list.capacity)) {
            uint32_t bytes = count * sizeof(wchar_t*);
            void* grown = list.strings ? ReallocDocumentBlock(list.strings, bytes) : AllocDocumentSmallBlock(doc, bytes);
            if (!grown) return 0;
            list.strings = static_cast<wchar_t**>(grown);
            list.capacity = int32_t(count);
        }
        for (uint32_t i = 0; i < count; ++i) {
            uint16_t length = 0;
            if (!ReadU16(doc, file, &length)) return 0;
            int64_t bytes = int64_t(length) * (wide ? 2 : 1);
            if (bytes > NativeBytesLeft(file)) return ReportNativeShortRead();
            uint8_t raw[2 * kStringUnits];
            // Keeps at most 103 units of 16-bit text or 100 bytes of one-byte text and skips the
            // rest. A 16-bit text of 150 units has 300 bytes: 206 are read, exactly filling raw,
            // and 94 are skipped.
            int32_t keep = int32_t(length) < (wide ? kStringUnits : kOldStringBytes) ? length
                                                                                   : (wide ? kStringUnits : kOldStringBytes);
            int32_t keptBytes = keep * (wide ? 2 : 1);
            if (!ReadBytesOrReport(file, raw, keptBytes) || !NativeSkip(file, bytes - keptBytes)) return 0;
            wchar_t text[kStringUnits + 1];
            if (wide) {
                // A stored 0 ends the text early; the units behind it have already been read, so
                // the file position is not affected.
                int32_t n = 0;
                for (; n < keep; ++n) {
                    wchar_t c = wchar_t(doc->byteSwapped ? LoadU16BE(raw + 2 * n) : LoadU16(raw + 2 * n));
                    if (!c) break;
                    text[n] = c;
                }
                text[n] = 0;
            } else {
                WidenNativeText(CP_ACP, raw, keep, text, kStringUnits + 1);
            }
            if (!AddListText(doc, text)) return 0;
        }
        return 1;
    }
    return ReadOldStringList(doc, file);
}

// One comment; 0 when the file ended inside it (what was read stands).
int32_t ReadComment(Document* doc, Comment* comment, FileObject* file) {
    // The head is ten 32-bit numbers: three for each of the two anchors, then frame, time, author
    // and the cell count. It starts cleared and is unpacked before the result of the read is
    // tested, so a head that is cut off leaves zeros in place of what is missing.
    uint8_t head[40] = {};
    bool whole = ReadBytes(file, head, 40) != 0;
    if (doc->byteSwapped) ReverseDwordBytes(head, 10);
    Comment& c = *comment;
    c.start = TextAnchor{LoadI32(head), LoadI32(head + 4), LoadI32(head + 8)};
    c.end = TextAnchor{LoadI32(head + 12), LoadI32(head + 16), LoadI32(head + 20)};
    c.frame = LoadI32(head + 24);
    c.time = LoadI32(head + 28);
    c.author = LoadI32(head + 32);
    if (!whole) return 0;
    uint32_t k = LoadU32(head + 36);
    // Each cell takes 8 bytes. The product is formed in 64 bits, and the check comes before memory
    // is sized by the count.
    if (int64_t(k) * 8 > NativeBytesLeft(file)) return 0;
    if (k > 0) {
        c.cells = static_cast<CommentCell*>(AllocDocumentBlock(doc, k * sizeof(CommentCell)));
        if (!c.cells) {
            // Without memory the cells are passed over.
            if (!NativeSkip(file, int64_t(k) * 8)) return 0;
        } else {
            for (uint32_t j = 0; j < k; ++j) {
                uint8_t cell[8];
                if (!ReadBytes(file, cell, 8)) return 0;
                if (doc->byteSwapped) ReverseDwordBytes(cell, 2);
                c.cells[j] = CommentCell{LoadI32(cell), LoadI32(cell + 4)};
                // Raised with each cell, so if the file ends among them the count covers just the
                // cells that were filled.
                c.cellCount = int32_t(j + 1);
            }
        }
    }
    // Initials are stored from 316 on; with an older file they keep the zeros that ReadComments
    // cleared them to.
    if (doc->fileVersion >= 316) {
        uint8_t raw[20] = {};
        if (!ReadBytes(file, raw, 20)) return 0;
        for (int u = 0; u < kCommentInitialsUnits; ++u)
            c.initials[u] = wchar_t(doc->byteSwapped ? LoadU16BE(raw + 2 * u) : LoadU16(raw + 2 * u));
    }
    return 1;
}

int32_t ReadComments(Document* doc, FileObject* file) {
    if (doc->fileVersion < 312) return 1;
    uint32_t count = 0;
    if (!ReadU32(doc, file, &count)) return 0;
    // This value cannot be taken for a count: it announces three display settings, and the real
    // count follows them. Without the marker the document's display settings stay as they are.
    if (count == 0xFFFFFFFF) {
        // The display settings come first when the marker stands there.
        uint32_t values[3];
        for (uint32_t& v : values)
            if (!ReadU32(doc, file, &v)) return 0;
        doc->commentDisplay = int32_t(values[0]);
        doc->commentAreaWidth = int32_t(values[1]);
        doc->commentColourFixed = int32_t(values[2]);
        if (!ReadU32(doc, file, &count)) return 0;
    }
    // Reading inside a comment never fails the record: what could be read
    // stands. The table has room for what the file can hold.
    int64_t fits = NativeBytesLeft(file) / 40;
    // A comment takes at least 40 bytes, so 1000 bytes left allow no more than 25. A larger count
    // is cut down here and not rejected, which also bounds the memory asked for below.
    if (int64_t(count) > fits) count = uint32_t(fits);
    DocTable<Comment>& table = doc->comments;
    // The cells are reached only through the items, so they have to be freed before the item table
    // is.
    for (int32_t i = 0; i < table.count; ++i) PoolFree(table.items[i].cells);
    if (table.items) PoolFree(table.items);
    table.items = nullptr;
    table.count = 0;
    if (count == 0) return 1;
    auto* items = static_cast<Comment*>(AllocDocumentSmallBlock(doc, count * sizeof(Comment)));
    if (!items) return 1;  // the table stays empty
    memset(items, 0, count * sizeof(Comment));
    table.items = items;
    // The count is set before reading. If the file ends early, the comments not reached stay in
    // the table as cleared entries.
    table.count = int32_t(count);
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadComment(doc, &items[i], file)) break;
    return 1;
}
