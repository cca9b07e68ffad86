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

std::string BuildNativeFile(const NativeFileSpec& spec) {
    NativeBytes header(spec.swapped);
    header.U32(0);  // the magic, written below byte by byte
    header.U16(spec.blockOffset).U16(spec.kind).U16(spec.minor).U16(spec.major);
    std::string file = header.Bytes();
    const char magic[4] = {0x4D, 0x56, char(spec.swapped ? 1 : 0), char(0xFF)};
    file.replace(0, 4, magic, 4);
    if (file.size() < spec.blockOffset) file.resize(spec.blockOffset, '\0');
    else file.resize(spec.blockOffset);

    size_t count = spec.records.size();
    int64_t dataAt = int64_t(spec.blockOffset) + 10 + 8 * int64_t(count);
    NativeBytes block(spec.swapped);
    block.U32(spec.checkWord).U16(spec.major).U16(spec.minor);
    block.U16(uint16_t(spec.countOverride >= 0 ? spec.countOverride : int32_t(count)));
    std::string payload;
    for (const NativeRecord& r : spec.records) {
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
