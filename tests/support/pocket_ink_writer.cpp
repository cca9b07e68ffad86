/*
 * Writes the file front to back into one string, padding the fixed-size blocks with zeros. Mark
 * notes the string's length after a block, so the recorded offsets rise in file order.
 */
#include "tests/support/pocket_ink_writer.h"

namespace {

void PutU16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void Mark(std::vector<size_t>* boundaries, const std::string& out) {
    if (boundaries) boundaries->push_back(out.size());
}

}  // namespace

std::string BuildPocketInkFile(const InkFileContent& content, std::vector<size_t>* boundaries) {
    std::string out("{\\pwi", 5);
    out += char(content.magicByte5);
    out += std::string(2, '\0');
    // The marker byte lands at offset 5 and the font count at offset 24 of the 52-byte header.
    out.resize(24, '\0');
    PutU16(out, uint16_t(content.fonts.size()));
    out.resize(52, '\0');
    Mark(boundaries, out);
    for (const std::wstring& font : content.fonts) {
        std::string record;
        for (wchar_t c : font) PutU16(record, uint16_t(c));
        // A name takes 40 units at most; a longer one is cut here.
        record.resize(80, '\0');
        out += record;
        Mark(boundaries, out);
    }
    out += std::string(168, '\0');
    Mark(boundaries, out);
    std::string blockB(2, '\0');
    PutU16(blockB, uint16_t(content.paragraphs.size()));
    blockB.resize(24, '\0');
    out += blockB;
    Mark(boundaries, out);
    for (size_t i = 0; i < content.paragraphs.size(); ++i) {
        out += std::string(6, '\0');
        PutU16(out, 1);
    }
    Mark(boundaries, out);
    out += std::string(4, '\0');
    Mark(boundaries, out);
    for (const InkParagraphSpec& p : content.paragraphs) {
        std::string header(6, '\0');
        PutU16(header, uint16_t(p.text.size()));
        PutU16(header, p.trailingItems);
        header.resize(16, '\0');
        PutU16(header, uint16_t(p.firstIndent));
        PutU16(header, p.leftIndent);
        PutU16(header, p.rightIndent);
        header += char(p.bulleted);
        header += char(p.alignment);
        header.resize(28, '\0');
        out += header;
        Mark(boundaries, out);
        out += p.text;
        Mark(boundaries, out);
        // Adds 1 to 4 bytes, never 0: a text of 5 bytes gets 3, one of 8 gets 4.
        out += std::string(4 - p.text.size() % 4, '\x55');
        out += std::string(4, '\0');
        out += std::string(size_t(p.trailingItems) * 10, '\x66');
        out += std::string(4, '\0');
        // Items take 10 bytes, so an odd number leaves the tail 2 short of a multiple of 4: 3
        // items make 30 and need 32.
        if (p.trailingItems & 1) out += std::string(2, '\0');
        Mark(boundaries, out);
    }
    return out;
}
