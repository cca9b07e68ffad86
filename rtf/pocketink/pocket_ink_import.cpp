#include "rtf/pocketink/pocket_ink_import.h"

#include <cstring>

#include "base/file_layer.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "docmodel/text_escapes.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "rtf/text/plain_text_import.h"
#include "rtf/writer/rtf_writer.h"

namespace {

constexpr uint8_t kMagic[8] = {0x7B, 0x5C, 0x70, 0x77, 0x69, 0x15, 0x00, 0x00};
constexpr int kHeaderBytes = 52;
constexpr int kFontRecordBytes = 80;
constexpr int kBlockABytes = 168;
constexpr int kBlockBBytes = 24;
constexpr int kEntryBytes = 8;
constexpr int kParagraphHeaderBytes = 28;
constexpr int kReadBufferBytes = 4096;
constexpr uint16_t kImportedOption = 0x4000;
constexpr int16_t kBulletIndent = 300;
// A record longer than a paragraph holds goes on in a further paragraph;
// the room left takes the format instructions that carry the format over.
constexpr int kSplitUnits = kMaxParagraphUnits - 64;

// File colour numbers to document colour indices.
constexpr int16_t kColourMap[16] = {0, 14, 15, 7, 5, 3, 1, 2, 4, 6, 12, 10, 8, 9, 11, 13};

// The file, read through one buffer; blocks larger than it bypass it.
struct InkFile {
    FileObject* file = nullptr;
    uint8_t buffer[kReadBufferBytes];
    int32_t fill = 0;
    int32_t position = 0;
};

// Opens the file for reading through the buffer; false when it cannot.
bool OpenPocketWordInkFile(const wchar_t* path, InkFile& f) {
    f.file = FileOpen(path, L"rb");
    f.fill = f.position = 0;
    return f.file != nullptr;
}

void ClosePocketWordInkFile(InkFile& f) {
    if (f.file) FileClose(f.file);
    f.file = nullptr;
}

// The number of whole items of `size` bytes read.
int32_t ReadPocketWordInkBytes(InkFile& f, void* out, int32_t size, int32_t count) {
    const int32_t n = size * count;
    if (n <= 0) return 0;
    auto* target = static_cast<uint8_t*>(out);
    int32_t done = 0;
    while (done < n) {
        if (f.position >= f.fill) {
            if (n - done >= kReadBufferBytes) {
                const int32_t got = FileRead(target + done, 1, n - done, f.file);
                if (got > 0) done += got;
                break;
            }
            f.fill = FileRead(f.buffer, 1, kReadBufferBytes, f.file);
            f.position = 0;
            if (f.fill <= 0) {
                f.fill = 0;
                break;
            }
        }
        int32_t take = f.fill - f.position;
        if (take > n - done) take = n - done;
        std::memcpy(target + done, f.buffer + f.position, size_t(take));
        f.position += take;
        done += take;
    }
    return done / size;
}

// True when all of the bytes were there to be passed over.
bool SkipInkBytes(InkFile& f, int32_t count) {
    uint8_t scratch[256];
    while (count > 0) {
        const int32_t step = count < int32_t(sizeof scratch) ? count : int32_t(sizeof scratch);
        if (ReadPocketWordInkBytes(f, scratch, step, 1) != 1) return false;
        count -= step;
    }
    return true;
}

// The attributes that format codes after the first character write, in
// the order of `current` below.
constexpr uint8_t kTrackedIds[8] = {1, 2, 3, 8, 9, 12, 13, 17};

// One paragraph being decoded.
struct InkParagraph {
    CharFormat base;
    ParaFormat format;
    bool bulleted = false;
    bool started = false;  // the first character was met: the base format is fixed
    int paraFormatIndex = 0;
    int32_t current[8] = {};
    uint8_t written = 0;  // bit per tracked attribute written since the start
};

struct Import {
    Document* doc;
    InkFile file;
    int* fonts = nullptr;  // document font index by font record
    int fontCount = 0;
    uint16_t* units = nullptr;
    int unitCount = 0;
    int unitCapacity = 0;
    Paragraph* last = nullptr;
    int added = 0;
};

bool ReserveUnits(Import& im, int more) {
    if (im.unitCount + more <= im.unitCapacity) return true;
    int capacity = im.unitCapacity ? im.unitCapacity * 2 : 1024 * 2;
    while (capacity < im.unitCount + more) capacity *= 2;
    auto* grown = static_cast<uint16_t*>(ReallocMem(im.units, uint32_t(capacity) * 2, 0));
    if (!grown) return false;
    im.units = grown;
    im.unitCapacity = capacity;
    return true;
}

int FontIndex(const Import& im, int number) {
    if (im.fontCount == 0) return 0;
    if (number <= 0) number = 1;
    if (number > im.fontCount) number = 1;
    return im.fonts[number - 1];
}

int TrackedSlot(int id) {
    for (int i = 0; i < 8; ++i)
        if (kTrackedIds[i] == id) return i;
    return 0;
}

void SetBaseAttribute(CharFormat& f, int id, int value) {
    switch (id) {
    case 1: f.westernFont = int16_t(value); break;
    case 2: f.westernSize = int16_t(value); break;
    case 3: f.textColour = int16_t(value); break;
    case 8: f.attrFlags = uint16_t((f.attrFlags & ~0x000F) | value); break;
    case 9: f.attrFlags = uint16_t((f.attrFlags & ~0x0030) | (value ? 0x0010 : 0)); break;
    case 12: f.attrFlags = uint16_t((f.attrFlags & ~0x0080) | (value ? 0x0080 : 0)); break;
    case 13: f.attrFlags = uint16_t((f.attrFlags & ~0x0800) | (value ? 0x0800 : 0)); break;
    case 17: f.backgroundColour = int16_t(value); break;
    default: break;
    }
}

bool AppendInstruction(Import& im, InkParagraph& p, const FormatInstruction& instruction) {
    if (!ReserveUnits(im, 4)) return false;
    WriteFormatInstruction(instruction.attribute, instruction.value, im.units + im.unitCount);
    im.unitCount += 4;
    const int slot = TrackedSlot(instruction.attribute);
    p.current[slot] = instruction.value;
    p.written = uint8_t(p.written | (1u << slot));
    return true;
}

// A format code: before the first character it changes the paragraph's
// base format, after it it becomes an instruction in the text.
bool ApplyCode(Import& im, InkParagraph& p, int id, int value) {
    if (!p.started) {
        SetBaseAttribute(p.base, id, value);
        return true;
    }
    return AppendInstruction(im, p, {uint8_t(id), uint16_t(value)});
}

// Interns the base format and the paragraph format; false without memory.
bool FixParagraphFormat(Import& im, InkParagraph& p) {
    p.started = true;
    const int cf = FindOrAddCharFormat(im.doc, &p.base, -1);
    if (cf < 0) return false;
    p.format.markFormat = int16_t(cf);
    if (p.bulleted) {
        NumberingDef def;
        std::memset(&def, 0, sizeof def);
        def.type = 2;
        def.indent = kBulletIndent;
        def.attributeSet = int16_t(CompareCharFormatsByIndex(im.doc, cf, cf));
        const int n = AddNumberingDef(im.doc, &def);
        if (n < 0) return false;
        p.format.numberingDef = int16_t(n);
        p.format.firstLineIndent = int16_t(p.format.firstLineIndent + kBulletIndent);
    }
    const int pf = FindOrAddParaFormat(im.doc, &p.format, -1);
    if (pf < 0) return false;
    p.paraFormatIndex = pf;
    return true;
}

bool InsertPocketWordParagraph(Import& im, const InkParagraph& p) {
    Paragraph* para = AppendTextParagraph(im.doc, im.last, im.last->next, im.units, im.unitCount);
    if (!para) return false;
    para->paraFormat = uint16_t(p.paraFormatIndex);
    im.last = para;
    ++im.added;
    im.unitCount = 0;
    return true;
}

// A full text buffer: what is there becomes a paragraph, and the next one
// starts with the instructions that were in effect.
bool SplitParagraph(Import& im, InkParagraph& p) {
    if (!InsertPocketWordParagraph(im, p)) return false;
    for (int i = 0; i < 8; ++i)
        if ((p.written & (1u << i)) &&
            !AppendInstruction(im, p, {uint8_t(kTrackedIds[i]), uint16_t(p.current[i])}))
            return false;
    return true;
}

bool AppendCharacter(Import& im, InkParagraph& p, uint16_t c) {
    // The text stream's own codes (terminator and escapes) never come from a file.
    if (c <= kEscMarker) return true;
    if (c != 9 && !p.started && !FixParagraphFormat(im, p)) return false;
    if (im.unitCount >= kSplitUnits && !SplitParagraph(im, p)) return false;
    if (!ReserveUnits(im, 1)) return false;
    im.units[im.unitCount++] = c;
    return true;
}

// A two-byte character: six bits of the lead byte below the trail byte's
// value; the en space is the file's word space.
uint16_t DecodePocketWordChar(uint8_t lead, uint8_t trail) {
    const uint16_t code = uint16_t(trail * 64 + (lead & 0x3F));
    return code == 0x2002 ? 0x20 : code;
}

// Decodes the text bytes of one paragraph record; false without memory.
bool DecodeText(Import& im, InkParagraph& p, const uint8_t* bytes, int32_t length) {
    MemoryReader in(bytes, length);
    uint8_t b = 0, c = 0;
    uint16_t v = 0;
    while (in.ReadU8(&b)) {
        bool ok = true;
        if (b < 0x80) {
            ok = AppendCharacter(im, p, b);
        } else {
            switch (b) {
            case 0xC1:
                if (!in.ReadU8(&c)) return true;
                ok = AppendCharacter(im, p, c);
                break;
            case 0xC2: in.Seek(in.GetPosition() + 2); break;
            case 0xC4:
                if (!in.ReadU8(&c)) return true;
                if (c == 4) ok = AppendCharacter(im, p, 9);
                break;
            case 0xE5:
            case 0xE6:
            case 0xE7:
            case 0xE8:
                if (!in.ReadU16(&v)) return true;
                if (b == 0xE5) {
                    ok = ApplyCode(im, p, 1, FontIndex(im, v));
                } else if (b == 0xE6) {
                    // Sizes past what the format's field holds are kept at its top.
                    const int points = v > 1638 ? 1638 : v;
                    if (points) ok = ApplyCode(im, p, 2, MulDivRound(points, 1200, 72));
                } else if (b == 0xE7) {
                    ok = ApplyCode(im, p, 3, v < 16 ? kColourMap[v] : 0);
                } else {
                    ok = ApplyCode(im, p, 8, v > 4 ? 7 : 4);
                }
                break;
            case 0xE9:
            case 0xEA:
            case 0xEB:
            case 0xEC:
                if (!in.ReadU8(&c)) return true;
                if (b == 0xE9) ok = ApplyCode(im, p, 12, c ? 1 : 0);
                else if (b == 0xEA) ok = ApplyCode(im, p, 9, c ? 1 : 0);
                else if (b == 0xEB) ok = ApplyCode(im, p, 13, c ? 1 : 0);
                else if (c || p.started) ok = ApplyCode(im, p, 17, c ? 7 : 0);
                break;
            case 0xEF: in.Seek(in.GetPosition() + 3); break;
            case 0xF1: in.Seek(in.GetPosition() + 7); break;
            default: {
                // A lead byte in the last position has no character.
                if (!in.ReadU8(&c)) return true;
                ok = AppendCharacter(im, p, DecodePocketWordChar(b, c));
                break;
            }
            }
        }
        if (!ok) return false;
    }
    return true;
}

// The font records; false when the file ends within them or without memory.
bool ReadFonts(Import& im, int count) {
    if (count == 0) return true;
    im.fonts = static_cast<int*>(AllocMem(uint32_t(count) * sizeof(int)));
    if (!im.fonts) return false;
    uint8_t record[kFontRecordBytes];
    for (int i = 0; i < count; ++i) {
        if (ReadPocketWordInkBytes(im.file, record, kFontRecordBytes, 1) != 1) return false;
        MemoryReader in(record, kFontRecordBytes);
        wchar_t name[kFontRecordBytes / 2 + 1];
        int n = 0;
        uint16_t u = 0;
        while (n < kFontRecordBytes / 2 && in.ReadU16(&u) && u) name[n++] = wchar_t(u);
        name[n] = 0;
        const int index = FindOrAddFont(im.doc, name);
        if (index < 0) return false;
        im.fonts[i] = index;
        im.fontCount = i + 1;
    }
    return true;
}

// The number of paragraph records the entry table announces; -1 when the
// file ends within the tables.
int32_t ReadEntryTable(Import& im) {
    uint8_t block[kBlockBBytes];
    if (!SkipInkBytes(im.file, kBlockABytes) || ReadPocketWordInkBytes(im.file, block, kBlockBBytes, 1) != 1) return -1;
    MemoryReader b(block, kBlockBBytes);
    uint16_t entries = 0;
    b.Seek(2);
    b.ReadU16(&entries);
    int32_t records = 0;
    for (int i = 0; i < entries; ++i) {
        uint8_t entry[kEntryBytes];
        if (ReadPocketWordInkBytes(im.file, entry, kEntryBytes, 1) != 1) return -1;
        MemoryReader e(entry, kEntryBytes);
        uint16_t has = 0;
        e.Seek(6);
        e.ReadU16(&has);
        if (has) ++records;
    }
    return SkipInkBytes(im.file, 4) ? records : -1;
}

// Reads and inserts one paragraph record; false when the import ends
// (the file ended or memory ran out; what was read whole stays).
bool ReadParagraphRecord(Import& im, uint8_t** data, int32_t* dataCapacity) {
    uint8_t header[kParagraphHeaderBytes];
    if (ReadPocketWordInkBytes(im.file, header, kParagraphHeaderBytes, 1) != 1) return false;
    MemoryReader h(header, kParagraphHeaderBytes);
    uint16_t length = 0, items = 0, left = 0, right = 0;
    int16_t first = 0;
    uint8_t bullet = 0, alignment = 0;
    h.Seek(6);
    h.ReadU16(&length);
    h.ReadU16(&items);
    h.Seek(16);
    h.ReadI16(&first);
    h.ReadU16(&left);
    h.ReadU16(&right);
    h.ReadU8(&bullet);
    h.ReadU8(&alignment);

    if (length > *dataCapacity) {
        auto* grown = static_cast<uint8_t*>(ReallocMem(*data, length, 0));
        if (!grown) return false;
        *data = grown;
        *dataCapacity = length;
    }
    if (length && ReadPocketWordInkBytes(im.file, *data, length, 1) != 1) return false;

    InkParagraph p;
    std::memset(&p.base, 0, sizeof p.base);
    p.base.westernFont = int16_t(FontIndex(im, 1));
    p.base.westernSize = 167;
    p.base.attrByteB = 50;
    p.base.attrByteC = 50;
    std::memset(&p.format, 0, sizeof p.format);
    p.format.flags = uint16_t(((alignment == 1 || alignment == 2) ? alignment : 0) | 4);
    p.format.leftIndent = int16_t(MulDivRound(left, 200, 72));
    p.format.rightIndent = int16_t(MulDivRound(right, 200, 72));
    p.format.firstLineIndent = int16_t(MulDivRound(first, 200, 72));
    p.format.lineSpacing = 100;
    p.bulleted = bullet != 0;
    im.unitCount = 0;
    // A paragraph without characters keeps what its header and codes give.
    if (!DecodeText(im, p, *data, length) || (!p.started && !FixParagraphFormat(im, p)) || !InsertPocketWordParagraph(im, p))
        return false;
    const int32_t padding = 4 - length % 4;
    return SkipInkBytes(im.file, padding + 4 + int32_t(items) * 10 + 4 + ((items & 1) ? 2 : 0));
}

}  // namespace

int ImportPocketWordInk(Document* doc, const wchar_t* path) {
    Import im;
    im.doc = doc;
    if (!OpenPocketWordInkFile(path, im.file)) return 0;
    uint8_t header[kHeaderBytes];
    if (ReadPocketWordInkBytes(im.file, header, kHeaderBytes, 1) != 1 || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        ClosePocketWordInkFile(im.file);
        return 0;
    }
    MemoryReader h(header, kHeaderBytes);
    uint16_t fontCount = 0;
    h.Seek(24);
    h.ReadU16(&fontCount);
    int result = 0;
    if (ReadFonts(im, fontCount) && PrepareImportBody(doc)) {
        result = 1;
        im.last = doc->body.first;
        const int32_t records = ReadEntryTable(im);
        uint8_t* data = nullptr;
        int32_t dataCapacity = 0;
        for (int32_t i = 0; i < records; ++i)
            if (!ReadParagraphRecord(im, &data, &dataCapacity)) break;
        FreeMem(data);
        if (im.added > 0) {
            Paragraph* old = doc->body.first;
            doc->body.first = old->next;
            old->next->prev = nullptr;
            FreeParagraph(doc, old);
        }
        doc->detectedFormat = 5;
        doc->optionsA = kImportedOption;
    }
    FreeMem(im.units);
    FreeMem(im.fonts);
    ClosePocketWordInkFile(im.file);
    return result;
}

int ExportPocketWord(Document* doc, const wchar_t* path) { return ExportRtf(doc, path, 2); }
