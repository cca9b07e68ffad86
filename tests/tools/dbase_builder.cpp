/*
 * Composes table and memo bytes in memory, with multi-byte numbers stored low byte first. Add
 * turns field texts into fixed-width records, and Bytes later puts the header and one descriptor
 * per field before them, so the fields must be set before the first Add and stay unchanged
 * afterwards. The memo functions stand apart from the table: their block numbers match it only if
 * the caller puts the same numbers in the M fields.
 */
#include "dbase_builder.h"

namespace {

void PutU16(std::string& s, size_t at, uint32_t v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}
void PutU32(std::string& s, size_t at, uint32_t v) {
    PutU16(s, at, v & 0xFFFF);
    PutU16(s, at + 2, v >> 16);
}

}  // namespace

void TestTable::Add(const std::vector<std::string>& values, bool deleted) {
    std::string record(1, deleted ? '*' : ' ');
    for (size_t i = 0; i < fields.size(); ++i) {
        const TestField& f = fields[i];
        std::string v = i < values.size() ? values[i] : "";
        if (v.size() > size_t(f.length)) v.resize(size_t(f.length));
        const std::string pad(size_t(f.length) - v.size(), ' ');
        // Missing values become blanks and long ones are cut, so the record keeps its width: 1.5
        // in an N field of 6 becomes three blanks and 1.5.
        record += f.type == 'N' || f.type == 'F' || f.type == 'M' ? pad + v : v + pad;
    }
    records.push_back(record);
}

std::string TestTable::Bytes() const {
    const size_t headerLength = 32 + 32 * fields.size() + 1;
    std::string s(headerLength, '\0');
    s[0] = char(version);
    s[1] = 124;
    s[2] = 5;
    s[3] = 17;
    int recordLength = 1;
    for (const TestField& f : fields) recordLength += f.length;
    // An override replaces just the header's number; the descriptors and records keep their real
    // sizes.
    PutU32(s, 4, uint32_t(countOverride >= 0 ? countOverride : int32_t(records.size())));
    PutU16(s, 8, uint32_t(headerLengthOverride >= 0 ? headerLengthOverride : int32_t(headerLength)));
    PutU16(s, 10, uint32_t(recordLengthOverride >= 0 ? recordLengthOverride : recordLength));
    s[29] = char(language);
    for (size_t i = 0; i < fields.size(); ++i) {
        const size_t at = 32 + 32 * i;
        for (size_t k = 0; k < fields[i].name.size() && k < 11; ++k) s[at + k] = fields[i].name[k];
        s[at + 11] = fields[i].type;
        s[at + 16] = char(fields[i].length);
        s[at + 17] = char(fields[i].decimals);
    }
    s[headerLength - 1] = 0x0D;
    for (const std::string& r : records) s += r;
    s += '\x1A';
    return s;
}

std::string Dbase3Memo(const std::vector<std::pair<int, std::string>>& memos) {
    std::string s(512, '\0');
    for (const auto& [block, text] : memos) {
        // Blocks must ascend, since this only pads forward: 1200 characters and two end marks at
        // block 1 end at 1714, rounded up to 2048, where block 4 begins.
        if (s.size() < size_t(block) * 512) s.resize(size_t(block) * 512, '\0');
        s += text + "\x1A\x1A";
        s.resize((s.size() + 511) / 512 * 512, '\0');
    }
    PutU32(s, 0, uint32_t(s.size() / 512));
    return s;
}

std::string Dbase4Memo(int blockSize, const std::vector<std::pair<int, std::string>>& memos) {
    // Size 0 still lays the blocks out by 512 while the header says 0.
    const size_t unit = blockSize > 0 ? size_t(blockSize) : 512;
    std::string s(unit, '\0');
    for (const auto& [block, text] : memos) {
        if (s.size() < size_t(block) * unit) s.resize(size_t(block) * unit, '\0');
        std::string head("\xFF\xFF\x08\x00\0\0\0\0", 8);
        PutU32(head, 4, uint32_t(text.size() + 8));
        s += head + text;
        s.resize((s.size() + unit - 1) / unit * unit, '\0');
    }
    PutU32(s, 0, uint32_t(s.size() / unit));
    PutU16(s, 20, uint32_t(blockSize));
    return s;
}
