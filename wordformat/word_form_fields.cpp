/*
 * Reads and writes the settings record of a form field and the entry list of a drop-down field,
 * each in a wide and an 8-bit form. Unpacking tells the forms apart by a marker of 0xFF bytes at
 * the start and refuses data that ends too early. Packing builds the bytes in a vector first and
 * hands them to one shared helper, which reports the size and copies. The 8-bit list also needs a
 * table of offsets, which the size calculation fills in before the packer writes it.
 */
#include "wordformat/word_form_fields.h"

#include <cstring>

#include "base/byte_append.h"
#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/memory_stream.h"

namespace {

// The buffer has two units for each byte plus two spare. A failed conversion gives an empty
// string, the same as no bytes at all.
std::wstring FromBytes(const uint8_t* bytes, uint32_t n) {
    if (n == 0) return std::wstring();
    std::vector<wchar_t> out(n * 2 + 2, 0);
    int got = MultiByteToWide(0, reinterpret_cast<const char*>(bytes), int(n), out.data(), int(out.size()));
    return got > 0 ? std::wstring(out.data(), size_t(got)) : std::wstring();
}

// The limit is applied twice, to the characters and then to the bytes, because one character may
// convert to more than one byte. Callers pass 255 so that the length fits the count byte in front
// of the text.
std::vector<uint8_t> ToBytes(const std::wstring& text, size_t limit) {
    std::wstring cut = text.substr(0, limit);
    if (cut.empty()) return {};
    std::vector<char> out(cut.size() * 2 + 2, 0);
    int got = WideToMultiByte(kGuessCodePage, cut.c_str(), int(cut.size()), out.data(), int(out.size()));
    if (got <= 0) return {};
    if (size_t(got) > limit) got = int(limit);
    return std::vector<uint8_t>(out.begin(), out.begin() + got);
}

// An undefined result is stored as 25 in bits 2 to 6, with the other bits kept: flags 0x0001
// become 0x0065. Unpacking marks results from 25 to 31 as undefined, so a 30 that was read is
// written back as 25.
uint16_t StoredFlags(const FormFieldData* ffd) {
    uint16_t flags = ffd->flags;
    if (ffd->fResUndefined) flags = uint16_t((flags & ~(31 << 2)) | (25 << 2));
    return flags;
}

// With partial set, a short buffer receives the front of the data and the result is still 1, so
// the caller has to compare size with its capacity. Without it a short buffer gets nothing and the
// result is 0. A null buffer only asks for the size.
int Finish(const std::vector<uint8_t>& built, uint8_t* buffer, uint32_t capacity, uint32_t* size, bool partial) {
    if (size) *size = uint32_t(built.size());
    if (buffer) {
        uint32_t n = uint32_t(built.size()) < capacity ? uint32_t(built.size()) : capacity;
        if (!partial && n < built.size()) return 0;
        std::memcpy(buffer, built.data(), n);
    }
    return 1;
}

}  // namespace

void ResetFormFieldData(FormFieldData* ffd) { *ffd = FormFieldData{}; }
// Clears the strings and their marks; the flags and the numbers stay until ResetFormFieldData.
void FreeFormFieldData(FormFieldData* ffd) {
    for (int i = 0; i < kFormFieldStrings; ++i) {
        ffd->strings[i].clear();
        ffd->present[i] = false;
    }
}

uint32_t UnpackFormFieldData(FormFieldData* ffd, const uint8_t* bytes, uint32_t available) {
    if (!ffd || !bytes) return 0;
    ResetFormFieldData(ffd);
    MemoryReader r(bytes, int32_t(available > 0x7FFFFFFF ? 0x7FFFFFFF : available));
    uint32_t version = 0;
    bool wide = r.ReadU32(&version) && version == 0xFFFFFFFFu;
    // Without the marker the first four bytes already belong to the record, so the reader goes
    // back and reads them again as flags and cch.
    if (!wide) r.Seek(0);
    uint8_t head[8];
    // The 8-bit head has two more bytes than the wide one. They are read over here and written as
    // zero by PackFormFieldData6.
    if (!r.Read(head, wide ? 6 : 8)) return 0;
    ffd->flags = LoadU16(head);
    ffd->cch = LoadU16(head + 2);
    ffd->hps = LoadU16(head + 4);
    ffd->fResUndefined = ffd->Result() >= 25;
    const uint32_t unit = wide ? 2 : 1;
    for (int item = 0; item < kFormFieldStrings; ++item) {
        // Types 1 and 2 store the two-byte wDef in the place of the second string. Both packers
        // make the same choice, and the three must agree or the later items shift.
        if (item == 1 && (ffd->Type() == 1 || ffd->Type() == 2)) {
            uint8_t w[2];
            if (!r.Read(w, 2)) return 0;
            ffd->wDef = LoadU16(w);
            continue;
        }
        uint8_t c[2] = {0, 0};
        if (!r.Read(c, unit)) return 0;
        uint32_t count = unit == 2 ? LoadU16(c) : c[0];
        // A terminating unit follows the text and is not in the count, even when the text is
        // empty. A wide string of 3 units therefore takes 2 bytes of count and 8 of text.
        std::vector<uint8_t> text((count + 1) * unit);
        if (!r.Read(text.data(), int32_t(text.size()))) return 0;
        if (count) {
            if (wide) {
                std::wstring s;
                for (uint32_t i = 0; i < count; ++i) s += wchar_t(LoadU16(&text[2 * i]));
                ffd->strings[item] = s;
            } else {
                ffd->strings[item] = FromBytes(text.data(), count);
            }
            ffd->present[item] = true;
        }
    }
    return uint32_t(r.GetPosition());
}

int PackFormFieldData97(const FormFieldData* ffd, uint8_t* buffer, uint32_t capacity, uint32_t* size) {
    if (!ffd) return 0;
    std::vector<uint8_t> b = {0xFF, 0xFF, 0xFF, 0xFF};
    AppendU16(&b, StoredFlags(ffd));
    AppendU16(&b, ffd->cch);
    AppendU16(&b, ffd->hps);
    for (int item = 0; item < kFormFieldStrings; ++item) {
        if (item == 1 && (ffd->Type() == 1 || ffd->Type() == 2)) {
            AppendU16(&b, ffd->wDef);
            continue;
        }
        const std::wstring& s = ffd->strings[item];
        size_t n = s.size() > 0xFFFF ? 0xFFFF : s.size();
        AppendU16(&b, uint16_t(n));
        for (size_t i = 0; i < n; ++i) AppendU16(&b, uint16_t(s[i]));
        AppendU16(&b, 0);
    }
    return Finish(b, buffer, capacity, size, true);
}

// With a buffer, size covers the items that went in before the stop; pass a null buffer to learn
// the full size.
int PackFormFieldData6(const FormFieldData* ffd, uint8_t* buffer, uint32_t capacity, uint32_t* size) {
    if (!ffd) return 0;
    std::vector<uint8_t> b;
    AppendU16(&b, StoredFlags(ffd));
    AppendU16(&b, ffd->cch);
    AppendU16(&b, ffd->hps);
    AppendU16(&b, 0);
    for (int item = 0; item < kFormFieldStrings; ++item) {
        std::vector<uint8_t> one;
        if (item == 1 && (ffd->Type() == 1 || ffd->Type() == 2)) {
            AppendU16(&one, ffd->wDef);
        } else {
            std::vector<uint8_t> text = ToBytes(ffd->strings[item], 255);
            one.push_back(uint8_t(text.size()));
            one.insert(one.end(), text.begin(), text.end());
            one.push_back(0);
        }
        if (buffer && b.size() + one.size() > capacity) break;  // stops at the first item that does not fit
        b.insert(b.end(), one.begin(), one.end());
    }
    return Finish(b, buffer, capacity, size, true);
}

void ResetDropDownList(DropDownList* list) { *list = DropDownList{}; }
void FreeDropDownList(DropDownList* list) { ResetDropDownList(list); }

int AddDropDownEntry(DropDownList* list, const wchar_t* text) {
    if (!list || !text) return 0;
    list->entries.push_back(text);
    return 1;
}

// A first word of 0xFFFF marks the wide form; otherwise that word is the record's size less 10.
// When an entry runs past the end the result is 0, and the entries read before it stay in the
// list.
uint32_t UnpackDropDownList(DropDownList* list, const uint8_t* bytes, uint32_t available) {
    if (!list || !bytes) return 0;
    ResetDropDownList(list);
    if (available < 2) return 0;
    if (LoadU16(bytes) == 0xFFFF) {
        if (available < 6) return 0;
        uint32_t count = LoadU16(bytes + 2);
        uint32_t at = 6;
        for (uint32_t i = 0; i < count; ++i) {
            if (available - at < 2) return 0;
            uint32_t n = LoadU16(bytes + at);
            at += 2;
            // Dividing the bytes left, instead of doubling n, and keeping at within available
            // means that neither side of the test can wrap.
            if ((available - at) / 2 < n) return 0;
            std::wstring s;
            for (uint32_t k = 0; k < n; ++k) s += wchar_t(LoadU16(bytes + at + 2 * k));
            at += 2 * n;
            list->entries.push_back(s);
        }
        return at;
    }
    if (available < 10) return 0;
    list->sizeLess10 = LoadU16(bytes);
    uint32_t count = LoadU16(bytes + 2);
    list->countWord = LoadU32(bytes + 4);
    list->offsetsAt = LoadU16(bytes + 8);
    const uint32_t total = uint32_t(list->sizeLess10) + 10;
    // offsetsAt is compared with total first, so that the subtraction after it cannot go below
    // zero.
    if (total > available || list->offsetsAt > total || (total - list->offsetsAt) / 2 < count) return 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t offset = LoadU16(bytes + list->offsetsAt + 2 * i);
        list->offsets.push_back(offset);
        // Offsets count from the start of the offsets table, not of the record. With the table at
        // 10 and two entries, a first offset of 4 points to byte 14, just behind the table.
        uint32_t at = uint32_t(list->offsetsAt) + offset;
        if (at >= total) return 0;
        uint32_t n = bytes[at];
        if (total - at - 1 < n) return 0;
        list->entries.push_back(FromBytes(bytes + at + 1, n));
    }
    return total;
}

// For versions up to 7 this also rebuilds list->offsets. For "Yes" and "No", at one byte a letter,
// the offsets are 4 and 8 and the size is 10 + 11 = 21; the wide form takes 6 + 8 + 6 = 20.
uint32_t GetDropDownListSize(DropDownList* list, int version) {
    if (version > 7) {
        uint32_t size = 6;
        for (const std::wstring& s : list->entries) size += 2 + 2 * uint32_t(s.size());
        return size;
    }
    if (list->entries.empty()) return 10;
    list->offsets.clear();
    uint32_t at = 2 * uint32_t(list->entries.size());  // from the offsets table's start
    for (const std::wstring& s : list->entries) {
        // The cast can lose high bits in a very long list; PackDropDownList6 refuses such a list
        // by its total before it writes the offsets.
        list->offsets.push_back(uint16_t(at));
        at += 1 + uint32_t(ToBytes(s, 255).size());
    }
    return 10 + at;
}

int PackDropDownList97(DropDownList* list, uint8_t* buffer, uint32_t capacity, uint32_t* size) {
    if (!list) return 0;
    std::vector<uint8_t> b;
    AppendU16(&b, 0xFFFF);
    AppendU16(&b, uint16_t(list->entries.size()));
    AppendU16(&b, 0);
    for (const std::wstring& s : list->entries) {
        AppendU16(&b, uint16_t(s.size()));
        for (wchar_t c : s) AppendU16(&b, uint16_t(c));
    }
    return Finish(b, buffer, capacity, size, false);
}

int PackDropDownList6(DropDownList* list, uint8_t* buffer, uint32_t capacity, uint32_t* size) {
    if (!list || !buffer || capacity < 10) return 0;
    // This call must come before the writing, since it fills the offsets that are appended below.
    uint32_t total = GetDropDownListSize(list, 6);
    if (total > capacity || total - 10 > 0xFFFF) return 0;
    std::vector<uint8_t> b;
    AppendU16(&b, uint16_t(total - 10));
    AppendU16(&b, uint16_t(list->entries.size()));
    // These two words are what UnpackDropDownList reads as countWord; the 10 after them is where
    // the offsets table starts.
    AppendU16(&b, 0);
    AppendU16(&b, 0);
    AppendU16(&b, 10);
    for (uint16_t offset : list->offsets) AppendU16(&b, offset);
    for (const std::wstring& s : list->entries) {
        std::vector<uint8_t> text = ToBytes(s, 255);
        b.push_back(uint8_t(text.size()));
        b.insert(b.end(), text.begin(), text.end());
    }
    return Finish(b, buffer, capacity, size, false);
}
