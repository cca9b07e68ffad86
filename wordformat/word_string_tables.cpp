/*
 * Holds three kinds of table in memory between a read and a write of their stored bytes: strings
 * with optional extra data, font records kept inside such a string table, and fixed-size records
 * behind a count. A read fetches the whole range with ReadStreamRange and a parser for the stored
 * form fills the table. Opened for writing, a table only notes its stream and offset. Edits set
 * dirty, and Flush then packs the table and writes it at that offset. The font table adds the path
 * from a stored record to the name of an installed font, with the answers cached by name.
 */
#include "wordformat/word_string_tables.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/compound_stream.h"
#include "base/string_functions.h"
#include "docmodel/font_table.h"
#include "graphics/measure_contexts.h"
#include "wordformat/word_code_pages.h"
#include "wordformat/word_stream_bytes.h"

// A null stream keeps the one from an earlier call. The entries go before anything can fail, so a
// failed read never leaves old text beside the new offset and length.
int WordStringTable::ReadCommon(uint32_t offset, uint32_t length, CompoundStream* from, std::vector<uint8_t>* bytes) {
    streamOffset = offset;
    byteLength = length;
    if (from) stream = from;
    entries.clear();
    if (!stream) return 0;
    return ReadStreamRange(stream, offset, length, bytes);
}

// The caller has checked that count characters lie in bytes. The text gets one unit more than
// count, so it is terminated even for count 0, which makes an empty string rather than no text.
int WordStringTable::TakeText(Entry* entry, const uint8_t* bytes, uint32_t count, bool wide) const {
    entry->count = uint16_t(count);
    entry->text.assign(count + 1, 0);
    if (count == 0) return 1;
    if (wide) {
        for (uint32_t i = 0; i < count; ++i) entry->text[i] = wchar_t(LoadU16(bytes + 2 * i));
        return 1;
    }
    // Raw entries are binary data: each byte becomes one unit unchanged, and Pack takes the low
    // byte back.
    if (raw) {
        for (uint32_t i = 0; i < count; ++i) entry->text[i] = wchar_t(bytes[i]);
        return 1;
    }
    std::vector<char> narrow(count);
    for (uint32_t i = 0; i < count; ++i)
        narrow[i] = char(charsetMode == kMacCharset ? MapHighCharacter(bytes[i]) : bytes[i]);
    // A multi-byte code page can give fewer units than bytes: 4 bytes may become 2 characters. The
    // text then ends at unit 2 while entry->count keeps the stored 4. A failed conversion leaves
    // an empty text.
    int units = MultiByteToWide(0, narrow.data(), int(count), entry->text.data(), int(count));
    if (units < 0) units = 0;
    entry->text[units] = 0;
    return 1;
}

int WordStringTable::Read(uint32_t offset, uint32_t length, CompoundStream* from, int write, int word6,
                          uint16_t mode, uint16_t extra, int extended) {
    word6Form = word6;
    groupForm = 0;
    charsetMode = mode;
    writeMode = write;
    fExtend = (!word6 && extended) ? 0xFFFF : 0;
    cbExtra = extra;
    // Entries already held stay, so a table can be given a new place to be written to.
    if (write) {
        streamOffset = offset;
        if (from) stream = from;
        return 1;
    }
    if (!from && !stream) return 0;
    // Length 0 is a valid empty table here; the parsers would reject it for want of a header.
    if (length == 0) {
        entries.clear();
        streamOffset = offset;
        byteLength = 0;
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (!ReadCommon(offset, length, from, &bytes)) return 0;
    return word6 ? ParseWord6(bytes.data(), length) : ParseWord97(bytes.data(), length);
}

// File names are text, so raw is switched off for this one read and restored after it. The 8 bytes
// of extra data per name must be passed for Word 6/95, whose form does not store that size; for
// later versions ParseWord97 takes it from the header.
int WordStringTable::ReadFileNames(uint32_t offset, uint32_t length, CompoundStream* from, int write, int word6,
                                   uint16_t mode) {
    int wasRaw = raw;
    raw = 0;
    int result = Read(offset, length, from, write, word6, mode, word6 ? 8 : 0, 0);
    raw = wasRaw;
    return result;
}

// This form has no header and no extra data, just counted strings up to the end of the range.
// Length 0 needs no case of its own, since ParseGroup then finds nothing to take and succeeds.
int WordStringTable::ReadAuthors(uint32_t offset, uint32_t length, CompoundStream* from, int write, int word6) {
    word6Form = word6;
    groupForm = 1;
    charsetMode = 0;
    writeMode = write;
    cbExtra = 0;
    if (write) {
        streamOffset = offset;
        if (from) stream = from;
        return 1;
    }
    if (!from && !stream) return 0;
    std::vector<uint8_t> bytes;
    if (!ReadCommon(offset, length, from, &bytes)) return 0;
    return ParseGroup(bytes.data(), length);
}

// The header is an optional 0xFFFF marker, the entry count and the size of the extra data. The
// marker means 16-bit counts and characters: FF FF 02 00 00 00 announces two wide entries without
// extra data. What is stored replaces the fExtend and cbExtra that Read set. A failure midway
// returns 0 with the entries taken so far still in the table.
int WordStringTable::ParseWord97(const uint8_t* bytes, uint32_t length) {
    entries.clear();
    if (length < 4) return 0;
    uint32_t at = 0;
    uint16_t first = LoadU16(bytes);
    at += 2;
    uint32_t count;
    if (first == 0xFFFF) {
        fExtend = 0xFFFF;
        if (length < 6) return 0;
        count = LoadU16(bytes + at);
        at += 2;
    } else {
        fExtend = 0;
        count = first;
    }
    cbExtra = LoadU16(bytes + at);
    at += 2;
    const bool wide = fExtend == 0xFFFF;
    const uint32_t countSize = wide ? 2 : 1;
    // Each entry holds at least its count and its extra data.
    if (count > (length - at) / (countSize + cbExtra)) return 0;
    // The test above bounds this allocation by the bytes present: with 14 bytes left, wide counts
    // and no extra data, more than 7 entries are refused.
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (length - at < countSize) return 0;
        uint32_t n = wide ? LoadU16(bytes + at) : bytes[at];
        at += countSize;
        // At most 65535 * 2, so this cannot overflow.
        uint32_t textBytes = n * (wide ? 2 : 1);
        if (textBytes > length - at) return 0;
        Entry entry;
        TakeText(&entry, bytes + at, n, wide);
        at += textBytes;
        if (cbExtra) {
            if (cbExtra > length - at) return 0;
            entry.extra.assign(bytes + at, bytes + at + cbExtra);
            at += cbExtra;
        }
        entries.push_back(std::move(entry));
    }
    return 1;
}

// The first word is the length of the whole table, itself included, and must match the range: 07
// 00 04 and four characters make 7 bytes when there is no extra data. No entry count is stored, so
// entries are taken until the bytes run out, and cbExtra must have been set beforehand.
int WordStringTable::ParseWord6(const uint8_t* bytes, uint32_t length) {
    entries.clear();
    if (length < 2) return 0;
    uint32_t total = LoadU16(bytes);
    if (total != length) return 0;
    uint32_t at = 2;
    while (at < total) {
        uint32_t n = bytes[at++];
        if (n > total - at) return 0;
        Entry entry;
        TakeText(&entry, bytes + at, n, false);
        at += n;
        if (cbExtra) {
            if (cbExtra > total - at) return 0;
            entry.extra.assign(bytes + at, bytes + at + cbExtra);
            at += cbExtra;
        }
        if (entries.size() == 0xFFFF) return 0;
        entries.push_back(std::move(entry));
    }
    return 1;
}

// Word 6/95 stores byte counts and narrow text, later versions 16-bit counts and wide text, with
// no marker to tell them apart, so word6Form must be right before the call.
int WordStringTable::ParseGroup(const uint8_t* bytes, uint32_t length) {
    entries.clear();
    const bool wide = !word6Form;
    const uint32_t countSize = wide ? 2 : 1;
    uint32_t at = 0;
    while (at < length) {
        if (length - at < countSize) return 0;
        uint32_t n = wide ? LoadU16(bytes + at) : bytes[at];
        at += countSize;
        if (n * countSize > length - at) return 0;
        Entry entry;
        int wasRaw = raw;
        uint16_t wasMode = charsetMode;
        charsetMode = 0;
        TakeText(&entry, bytes + at, n, wide);
        raw = wasRaw;
        charsetMode = wasMode;
        at += n * countSize;
        entries.push_back(std::move(entry));
    }
    return 1;
}

// An entry added without characters has no text and gives null, while a stored entry of count 0
// gives an empty string. The pointer holds until the entry or the list changes.
const wchar_t* WordStringTable::GetEntry(uint32_t index) const {
    if (index >= entries.size() || entries[index].text.empty()) return nullptr;
    return entries[index].text.data();
}

const uint8_t* WordStringTable::GetExtraData(uint32_t index) const {
    if (index >= entries.size() || entries[index].extra.empty()) return nullptr;
    return entries[index].extra.data();
}

// Null is searched for as the empty string, which also matches entries without text. The first
// match wins, so duplicates further on are not reached.
int32_t WordStringTable::FindEntry(const wchar_t* text) const {
    const wchar_t* wanted = text ? text : L"";
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const wchar_t* own = entries[i].text.empty() ? L"" : entries[i].text.data();
        if (CompareWideStrings(own, wanted, 1) == 0) return int32_t(i);
    }
    return -1;
}

// The characters need no terminator. A non-null extra must hold cbExtra bytes; null replaces the
// entry's earlier extra data with zeros.
int WordStringTable::SetEntry(uint32_t index, const wchar_t* characters, uint16_t count, const uint8_t* extra) {
    if (index >= entries.size() || !characters) return 0;
    Entry& entry = entries[index];
    entry.count = count;
    entry.text.assign(characters, characters + count);
    entry.text.push_back(0);
    if (cbExtra) entry.extra = extra ? std::vector<uint8_t>(extra, extra + cbExtra) : std::vector<uint8_t>(cbExtra, 0);
    dirty = true;
    return 1;
}

// The limit keeps the number of entries within the 16-bit count of the stored form. Null
// characters make an entry without text and with count 0.
int WordStringTable::AddEntry(const wchar_t* characters, uint16_t count, const uint8_t* extra, int32_t* index) {
    if (entries.size() >= 0xFFFF) return 0;
    Entry entry;
    if (characters) {
        entry.count = count;
        entry.text.assign(characters, characters + count);
        entry.text.push_back(0);
    }
    if (cbExtra) entry.extra = extra ? std::vector<uint8_t>(extra, extra + cbExtra) : std::vector<uint8_t>(cbExtra, 0);
    entries.push_back(std::move(entry));
    if (index) *index = int32_t(entries.size() - 1);
    dirty = true;
    return 1;
}

// Must agree with what Pack writes, since the Word 6/95 form stores this number. For texts of 3
// and 5 characters with 2 bytes of extra data each, Word 6/95 takes 2 + 6 + 8 = 16 bytes and the
// wide form 6 + 10 + 14 = 30. An empty table counts as 0, without a header.
uint32_t WordStringTable::GetByteSize() const {
    if (entries.empty()) return 0;
    uint32_t total = 0;
    if (groupForm) {
        for (const Entry& e : entries) total += (uint32_t(e.count) + 1) * (word6Form ? 1 : 2);
        return total;
    }
    if (word6Form) {
        total = 2;
        for (const Entry& e : entries) total += uint32_t(e.count) + 1 + cbExtra;
        return total;
    }
    bool wide = fExtend == 0xFFFF;
    total = wide ? 6 : 4;
    for (const Entry& e : entries) total += (wide ? 2 * uint32_t(e.count) + 2 : uint32_t(e.count) + 1) + cbExtra;
    return total;
}

int WordStringTable::Pack(std::vector<uint8_t>* out) const {
    out->clear();
    if (entries.empty()) return !word6Form || groupForm;
    auto put16 = [out](uint16_t v) { out->push_back(uint8_t(v)); out->push_back(uint8_t(v >> 8)); };
    // Writes exactly e.count bytes whatever the conversion gives, so that the count byte and
    // GetByteSize stay true: for 3 characters, a result of 2 bytes is filled up with a zero and
    // one of 5 is cut to 3.
    auto putNarrow = [&](const Entry& e) {
        if (raw) {
            for (uint32_t i = 0; i < e.count; ++i) out->push_back(uint8_t(e.text[i]));
            return 1;
        }
        std::vector<char> narrow(size_t(e.count) * 2 + 2);
        int n = e.count ? WideToMultiByte(0, e.text.data(), e.count, narrow.data(), int(narrow.size())) : 0;
        if (n < 0) return 0;
        for (int i = 0; i < e.count; ++i) out->push_back(uint8_t(i < n ? narrow[i] : 0));
        return 1;
    };
    // Extra data is filled up with zeros, because readers step over a fixed cbExtra bytes per
    // entry.
    auto putExtra = [&](const Entry& e) {
        for (uint32_t i = 0; i < cbExtra; ++i) out->push_back(i < e.extra.size() ? e.extra[i] : 0);
    };
    if (groupForm) {
        for (const Entry& e : entries) {
            if (word6Form) {
                out->push_back(uint8_t(e.count));
                if (!putNarrow(e)) return 0;
            } else {
                put16(e.count);
                for (uint32_t i = 0; i < e.count; ++i) put16(uint16_t(e.text[i]));
            }
        }
        return 1;
    }
    if (word6Form) {
        put16(uint16_t(GetByteSize()));
        for (const Entry& e : entries) {
            out->push_back(uint8_t(e.count));
            if (!putNarrow(e)) return 0;
            putExtra(e);
        }
        return 1;
    }
    bool wide = fExtend == 0xFFFF;
    // Readers tell wide entries from narrow ones by this marker alone.
    if (wide) put16(0xFFFF);
    put16(uint16_t(entries.size()));
    put16(cbExtra);
    for (const Entry& e : entries) {
        if (wide) {
            put16(e.count);
            for (uint32_t i = 0; i < e.count; ++i) put16(uint16_t(e.text[i]));
        } else {
            out->push_back(uint8_t(e.count));
            if (!putNarrow(e)) return 0;
        }
        putExtra(e);
    }
    return 1;
}

// Without changes, or when not opened for writing, this succeeds and reports the last known
// length. A failed write leaves dirty set and byteLength as it was, so the call can be repeated.
int WordStringTable::Flush(uint32_t* reported) {
    if (!dirty || !writeMode) {
        if (reported) *reported = byteLength;
        return 1;
    }
    std::vector<uint8_t> bytes;
    // An empty Word 6/95 table has no stored form.
    if (!Pack(&bytes) || (word6Form && !groupForm && bytes.empty())) return 0;
    int written = WriteStreamRange(stream, streamOffset, bytes.data(), uint32_t(bytes.size()));
    dirty = !written;
    if (written) byteLength = uint32_t(bytes.size());
    if (reported) *reported = byteLength;
    return written;
}

// The entries are binary font records, which a code page conversion would alter, so raw is set
// before the read.
int WordFontTable::ReadFontTable(uint32_t offset, uint32_t length, CompoundStream* from, int write, int word6,
                                 uint16_t mode, uint16_t extra, int extended) {
    raw = 1;
    cache.clear();
    haveCache = !write;
    return Read(offset, length, from, write, word6, mode, extra, extended);
}

// The string table took the record's leading length byte as the character count. It is put back in
// front here, so that a 40-byte record, held as 39 units, is unpacked from 40 bytes. Counts of 256
// and up would not fit that byte or the buffer.
int WordFontTable::GetFontEntry(FontNameRecord* ffn, uint32_t index) const {
    if (!ffn || index >= entries.size()) return 0;
    const Entry& entry = entries[index];
    if (entry.count == 0 || entry.count >= 256) return 0;
    uint8_t stored[256];
    stored[0] = uint8_t(entry.count);
    for (uint32_t i = 0; i < entry.count; ++i) stored[1 + i] = uint8_t(entry.text[i]);
    uint32_t used = word6Form ? UnpackFontNameRecord6(ffn, stored, entry.count + 1u)
                              : UnpackFontNameRecord97(ffn, stored, entry.count + 1u);
    return used != 0;
}

int WordFontTable::SetFontEntry(uint32_t index, const FontNameRecord* ffn) {
    if (!ffn) return 0;
    uint8_t packed[2 * 256 + 2];
    uint32_t size = 0;
    if (!PackFontNameRecord(ffn, packed, sizeof(packed), &size, word6Form ? 6 : 8, 0)) return 0;
    wchar_t units[sizeof(packed)];
    // One unit per byte is the form raw entries have in memory.
    for (uint32_t i = 0; i < size; ++i) units[i] = wchar_t(packed[i]);
    return SetEntry(index, units, ffn->cbFfnM1, nullptr);
}

// The placeholder gives SetFontEntry an index to fill. If the record cannot be packed, it is still
// the last entry and is taken off again.
int WordFontTable::AddFontEntry(const FontNameRecord* ffn, int32_t* index) {
    int32_t at = -1;
    if (!AddEntry(L"TEMP", 4, nullptr, &at)) return 0;
    if (!SetFontEntry(uint32_t(at), ffn)) {
        entries.pop_back();
        return 0;
    }
    if (index) *index = at;
    return 1;
}

namespace {

// Returning 0 ends the enumeration after the first font. The target must hold kFfnNameUnits units;
// wcsncpy does not terminate a name that fills its limit, hence the zero after it.
int CALLBACK TakeFirstFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM target) {
    wchar_t* name = reinterpret_cast<wchar_t*>(target);
    wcsncpy(name, font->lfFaceName, kFfnNameUnits - 1);
    name[kFfnNameUnits - 1] = 0;
    return 0;
}

int32_t FindInstalled(const wchar_t* name) {
    int count = 0;
    const FontEntry* fonts = GetInstalledFonts(&count);
    for (int i = 0; i < count; ++i)
        if (CompareWideStrings(fonts[i].name, name, 0) == 0) return i;
    return -1;
}

// The list is fetched anew on each call, so an index kept in the cache is checked against the
// current count.
const wchar_t* InstalledName(int32_t index) {
    int count = 0;
    const FontEntry* fonts = GetInstalledFonts(&count);
    return index >= 0 && index < count ? fonts[index].name : nullptr;
}

}  // namespace

// Returns the name's length, 0 for an empty name and -1 for an entry that cannot be read. In write
// mode the name is the stored one; otherwise an installed font's name takes its place when one is
// found.
int WordFontTable::ResolveFontEntry(uint32_t index, wchar_t* buffer, uint32_t capacity) {
    FontNameRecord ffn;
    if (!GetFontEntry(&ffn, index)) return -1;
    wchar_t name[kFfnNameUnits] = {};
    // Copies past the first zero too, because the alternate name lies further on, at ixchSzAlt.
    // The last unit is left zero as terminator.
    for (uint32_t i = 0; i + 1 < kFfnNameUnits; ++i) {
        wchar_t c = ffn.xszFfn[i];
        // Raw reading skipped the Mac mapping of TakeText, so it is done here.
        if (word6Form && charsetMode == kMacCharset) c = wchar_t(MapHighCharacter(uint8_t(c)));
        name[i] = c;
    }
    const wchar_t* result = name;
    if (!writeMode) {
        // A font once found always answers with the installed font's own
        // form of its name, the first time too.
        int32_t installed = -1;
        bool cached = false;
        for (const CachedName& entry : cache)
            if (entry.name == name) {
                installed = entry.installed;
                cached = true;
                break;
            }
        if (!cached) {
            installed = FindInstalled(name);
            // The alternate name is tried only after the font's own; an ixchSzAlt of 0 counts as
            // none.
            if (installed < 0 && ffn.ixchSzAlt >= 1 && ffn.ixchSzAlt < 64 && name[ffn.ixchSzAlt])
                installed = FindInstalled(name + ffn.ixchSzAlt);
            if (installed < 0 && name[0]) {
                wchar_t face[kFfnNameUnits];
                // Starting from the name itself means that an enumeration finding nothing just
                // repeats the failed search and leaves -1.
                wcscpy(face, name);
                HDC screen = GetDC(nullptr);
                if (screen) {
                    EnumFontsW(screen, name, TakeFirstFace, reinterpret_cast<LPARAM>(face));
                    ReleaseDC(nullptr, screen);
                }
                installed = FindInstalled(face);
            }
            // Misses are kept as -1 as well, which spares repeating the enumeration.
            cache.push_back(CachedName{name, installed});
        }
        if (installed >= 0 && InstalledName(installed)) result = InstalledName(installed);
    }
    int length = int(wcslen(result));
    if (buffer && capacity && length) {
        // Without a buffer the full length is returned, with one the length copied: 12 characters
        // into a capacity of 8 give 7 and a zero, and the result is 7. An empty name leaves the
        // buffer untouched.
        uint32_t n = uint32_t(length) < capacity ? uint32_t(length) : capacity - 1;
        wmemcpy(buffer, result, n);
        buffer[n] = 0;
        if (uint32_t(length) >= capacity) length = int(capacity - 1);
    }
    return length;
}

// Compares with what ResolveFontEntry answers, so outside write mode an entry is found by its
// installed font's name, which may differ from the stored one.
int32_t WordFontTable::FindFontByName(const wchar_t* name) {
    if (!name || !*name) return -1;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        wchar_t resolved[kFfnNameUnits] = {};
        // An entry that cannot be resolved is passed over; later fonts are
        // still found.
        if (ResolveFontEntry(i, resolved, kFfnNameUnits) <= 0) continue;
        if (CompareWideStrings(resolved, name, 0) == 0) return int32_t(i);
    }
    return -1;
}

int32_t WordFontTable::FindFontByNameStripped(const wchar_t* name) {
    if (!name) return -1;
    // The suffix is stripped in a writable copy, leaving the caller's name as it is.
    std::vector<wchar_t> copy(name, name + wcslen(name) + 1);
    wchar_t* spaceAt = nullptr;
    StripCharsetSuffix(&spaceAt, copy.data());
    return FindFontByName(copy.data());
}

// Either length or size may be 0, but not both: the missing one is worked out from the stored
// count. Opening for writing starts with no records.
int WordRecordTable::Read(uint32_t offset, uint32_t length, uint32_t size, CompoundStream* from, int write) {
    if (!from || (length == 0 && size == 0)) return 0;
    stream = from;
    streamOffset = offset;
    byteLength = length;
    recordSize = size;
    writeMode = write;
    records.clear();
    count = 0;
    if (write) return 1;
    std::vector<uint8_t> bytes;
    if (size && length == 0) {
        // The length follows from the stored count.
        if (!ReadStreamRange(from, offset, 4, &bytes)) return 0;
        // A count of 5 and records of 12 bytes give 64. The product is taken in 64 bits because it
        // can exceed 32.
        uint64_t whole = uint64_t(LoadU32(bytes.data())) * size + 4;
        if (whole > 0xFFFFFFFFu) return 0;
        length = uint32_t(whole);
    }
    if (!ReadStreamRange(from, offset, length, &bytes)) return 0;
    return ParseBytes(bytes.data(), length);
}

// With no record size given, it is the space after the count divided by the count: 64 bytes and 5
// records give 60 / 5 = 12. Bytes after the last record are ignored and left out of byteLength.
int WordRecordTable::ParseBytes(const uint8_t* bytes, uint32_t length) {
    records.clear();
    count = 0;
    if (!bytes || length < 4) return 0;
    uint32_t n = LoadU32(bytes);
    if (n == 0) return recordSize != 0 || length >= 4;
    if (recordSize == 0) recordSize = (length - 4) / n;
    // A count larger than the bytes present makes the derived size 0 and is refused here; dividing
    // keeps the test from overflowing.
    if (recordSize == 0 || n > (length - 4) / recordSize) return 0;
    byteLength = n * recordSize + 4;
    records.assign(bytes + 4, bytes + 4 + size_t(n) * recordSize);
    count = n;
    return 1;
}

// An empty table still takes 4 bytes for its count.
uint32_t WordRecordTable::GetByteSize() {
    byteLength = count * recordSize + 4;
    return byteLength;
}

// The pointer holds until records are added or read again, as either can move the storage.
const uint8_t* WordRecordTable::GetRecord(uint32_t index) const {
    return index < count ? records.data() + size_t(index) * recordSize : nullptr;
}

int WordRecordTable::SetRecord(uint32_t index, const uint8_t* bytes) {
    if (!writeMode || index >= count || !bytes) return 0;
    std::memcpy(records.data() + size_t(index) * recordSize, bytes, recordSize);
    dirty = true;
    return 1;
}

// The record size must be known by now: a table read as empty without one takes no records.
int WordRecordTable::AddRecord(const uint8_t* bytes, int32_t* index) {
    if (!writeMode || !bytes || recordSize == 0) return 0;
    records.insert(records.end(), bytes, bytes + recordSize);
    if (index) *index = int32_t(count);
    ++count;
    dirty = true;
    return 1;
}

// The count is written even when it is 0. The table stays dirty if the write fails, so a later
// call tries again.
int WordRecordTable::Flush() {
    if (!dirty || !writeMode) return 1;
    std::vector<uint8_t> bytes(4 + records.size());
    StoreU32(bytes.data(), count);
    if (!records.empty()) std::memcpy(bytes.data() + 4, records.data(), records.size());
    int written = WriteStreamRange(stream, streamOffset, bytes.data(), uint32_t(bytes.size()));
    dirty = !written;
    return written;
}
