#include "tests/support/native_writer.h"

NativeBytes& NativeBytes::U8(uint8_t v) {
    data += char(v);
    return *this;
}

NativeBytes& NativeBytes::U16(uint16_t v) {
    if (swapped) {
        data += char(v >> 8);
        data += char(v & 0xFF);
    } else {
        data += char(v & 0xFF);
        data += char(v >> 8);
    }
    return *this;
}

NativeBytes& NativeBytes::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) data += char(swapped ? (v >> (24 - 8 * i)) & 0xFF : (v >> (8 * i)) & 0xFF);
    return *this;
}

NativeBytes& NativeBytes::Raw(const std::string& bytes) {
    data += bytes;
    return *this;
}

std::string BuildNativeFile(const NativeFileSpec& recipe) {
    NativeBytes header(recipe.swapped);
    header.U32(0);  // the magic, written below byte by byte
    header.U16(recipe.blockOffset).U16(recipe.kind).U16(recipe.minor).U16(recipe.major);
    std::string file = header.Bytes();
    const char magic[4] = {0x4D, 0x56, char(recipe.swapped ? 1 : 0), char(0xFF)};
    file.replace(0, 4, magic, 4);
    if (file.size() < recipe.blockOffset) file.resize(recipe.blockOffset, '\0');
    else file.resize(recipe.blockOffset);

    size_t count = recipe.records.size();
    int64_t dataAt = int64_t(recipe.blockOffset) + 10 + 8 * int64_t(count);
    NativeBytes block(recipe.swapped);
    block.U32(recipe.checkWord).U16(recipe.major).U16(recipe.minor);
    block.U16(uint16_t(recipe.countOverride >= 0 ? recipe.countOverride : int32_t(count)));
    std::string payload;
    for (const NativeRecord& r : recipe.records) {
        int64_t at = r.offset >= 0 ? r.offset : dataAt + int64_t(payload.size());
        block.U16(r.type).U16(r.parameter).U32(uint32_t(at));
        if (r.offset < 0) payload += r.bytes;
    }
    return file + block.Bytes() + payload;
}

std::string NativeProtectionRecord(uint8_t kind, const wchar_t* openPassword, const wchar_t* modifyPassword,
                                   int version, bool swapped) {
    bool wide = version >= 315;
    std::string r(wide ? 76 : 44, '\0');
    r[0] = char(kind);
    auto put = [&](const wchar_t* text, int wideAt, int narrowAt) {
        for (int i = 0; text && text[i] && i < 15; ++i) {
            if (wide) {
                uint16_t u = uint16_t(text[i]);
                r[size_t(wideAt + 2 * i)] = char(swapped ? u >> 8 : u & 0xFF);
                r[size_t(wideAt + 2 * i + 1)] = char(swapped ? u & 0xFF : u >> 8);
            } else {
                r[size_t(narrowAt + i)] = char(text[i]);
            }
        }
    };
    put(openPassword, 4, 2);
    put(modifyPassword, 36, 18);
    if (kind == 1) {
        // The default key of the scrambler, 5A 3C 96 E1, each byte plus
        // its position, over everything after the kind byte.
        const uint8_t key[4] = {0x5A, 0x3C, 0x96, 0xE1};
        for (size_t i = 1; i < r.size(); ++i) r[i] = char(uint8_t(r[i]) ^ uint8_t(key[(i - 1) % 4] + (i - 1)));
    }
    return r;
}

namespace {

void Put16(std::string* s, uint16_t v, bool swapped) {
    *s += char(swapped ? v >> 8 : v & 0xFF);
    *s += char(swapped ? v & 0xFF : v >> 8);
}

void Put32(std::string* s, uint32_t v) {
    for (int i = 0; i < 4; ++i) *s += char((v >> (8 * i)) & 0xFF);
}

// The text units as a swapped file stores them: text as it is, the
// numbers of format instructions and field records swapped.
std::vector<uint16_t> StoredUnits(const std::vector<uint16_t>& text, bool swapped) {
    std::vector<uint16_t> t = text;
    if (!swapped) return t;
    auto sw = [](uint16_t v) { return uint16_t((v >> 8) | (v << 8)); };
    for (size_t i = 0; i < t.size();) {
        if (t[i] == 1 && i + 4 <= t.size()) {
            t[i + 2] = sw(t[i + 2]);
            t[i + 3] = sw(t[i + 3]);
            i += 4;
        } else if (t[i] == 2) {
            i += 5;
        } else if (t[i] == 3 && i + 2 < t.size()) {
            size_t n = text[i + 1];
            t[i + 1] = sw(t[i + 1]);
            if (i + n + 4 < t.size()) t[i + n + 4] = sw(t[i + n + 4]);
            i += n + 6;
        } else {
            ++i;
        }
    }
    return t;
}

std::string Utf8(uint16_t u) {
    std::string s;
    if (u < 0x80) {
        s += char(u);
    } else if (u < 0x800) {
        s += char(0xC0 | (u >> 6));
        s += char(0x80 | (u & 0x3F));
    } else {
        s += char(0xE0 | (u >> 12));
        s += char(0x80 | ((u >> 6) & 0x3F));
        s += char(0x80 | (u & 0x3F));
    }
    return s;
}

// The stored text bytes and the stored length in units.
std::string StoredText(const std::vector<uint16_t>& text, int version, bool swapped, bool compact, uint16_t* stored) {
    std::string s;
    if (version >= 315) {
        std::vector<uint16_t> t = StoredUnits(text, swapped);
        if (!compact) {
            for (uint16_t u : t) Put16(&s, u, false);
            *stored = uint16_t(t.size());
            return s;
        }
        for (size_t i = 0; i < t.size();) {
            uint16_t c = text[i];
            size_t units = c == 1 ? 4 : c == 2 ? 5 : c == 3 ? size_t(text[i + 1]) + 6 : c == 4 ? 1 : 0;
            if (units) {
                for (size_t k = 0; k < units; ++k) Put16(&s, t[i + k], false);
                i += units;
            } else {
                s += Utf8(c);
                ++i;
            }
        }
        if (s.size() % 2) s += char(0xFF);  // skipped by the reader
        *stored = uint16_t(s.size() / 2);
        return s;
    }
    // 8-bit form: format instruction 7 bytes, field record with a 4-byte
    // head and tail, characters as Latin-1 bytes.
    for (size_t i = 0; i < text.size();) {
        uint16_t c = text[i];
        if (c == 1) {
            s += char(1);
            s += char(text[i + 1] & 0xFF);
            s += char(swapped ? text[i + 2] >> 8 : text[i + 2] & 0xFF);
            s += char(swapped ? text[i + 2] & 0xFF : text[i + 2] >> 8);
            s += std::string(2, '\0');
            s += char(text[i + 3] & 0xFF);
            i += 4;
        } else if (c == 3) {
            // Text fields (types 15 and 16) carry their payload as bytes.
            size_t n = text[i + 1];
            s += char(3);
            s += char(swapped ? n >> 8 : n & 0xFF);
            s += char(swapped ? n & 0xFF : n >> 8);
            s += char(text[i + 2] & 0xFF);
            for (size_t k = 0; k < n; ++k) s += char(text[i + 3 + k] & 0xFF);
            s += char(255);
            s += std::string(2, '\0');
            s += char(3);
            i += n + 6;
        } else {
            s += char(c & 0xFF);
            ++i;
        }
    }
    *stored = uint16_t(s.size());
    return s;
}

}  // namespace

std::string NativeBodyText(const std::vector<NativeParagraph>& paragraphs, int version, bool swapped, bool compact,
                           bool withTable, uint32_t at) {
    std::vector<std::string> stored;
    for (const NativeParagraph& p : paragraphs) {
        uint16_t length = 0;
        std::string text = StoredText(p.text, version, swapped, compact && version >= 319, &length);
        std::string r;
        int headSize = version >= 319 ? 16 : version >= 200 ? 14 : 12;
        Put16(&r, p.flags, swapped);
        Put16(&r, p.storeEmptyAsFfff && p.text.empty() ? 0xFFFF : length, swapped);
        Put16(&r, uint16_t(p.runs.size()), swapped);
        Put16(&r, p.paraFormat, swapped);
        Put16(&r, p.pageFormat, swapped);
        Put16(&r, p.section, swapped);
        if (headSize >= 14) Put16(&r, p.flags2, false);
        if (headSize >= 16) Put16(&r, uint16_t(p.text.size()), false);
        r += text;
        for (const std::vector<uint16_t>& run : p.runs)
            for (int k = 0; k < 14; ++k) Put16(&r, k < int(run.size()) ? run[size_t(k)] : 0, swapped);
        stored.push_back(r);
    }
    std::string head;
    uint32_t count = uint32_t(paragraphs.size());
    Put16(&head, uint16_t(count & 0xFFFF), swapped);
    Put16(&head, 0, swapped);  // no stored page records
    Put16(&head, 0, swapped);
    if (version >= 200) {
        uint32_t tableAt = withTable ? at + 16 : 0;
        Put32(&head, 0);
        Put32(&head, tableAt);
        Put16(&head, uint16_t(count >> 16), false);
    }
    std::string body;
    uint32_t next = at + uint32_t(head.size()) + (withTable ? 4 * count : 0);
    std::string table;
    // With a table the paragraphs are stored in reverse order, so that
    // only the table finds them.
    if (withTable) {
        std::vector<uint32_t> offsets(paragraphs.size());
        for (size_t i = paragraphs.size(); i-- > 0;) {
            offsets[i] = next;
            next += uint32_t(stored[i].size());
            body += stored[i];
        }
        for (uint32_t o : offsets) Put32(&table, o);
    } else {
        for (const std::string& s : stored) body += s;
    }
    return head + table + body;
}
