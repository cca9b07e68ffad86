#include "datasources/text_source.h"

#include <cstring>
#include <new>

#include "base/file_layer.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "base/code_pages.h"
#include "services/locale_defaults.h"
#include "datasources/merge_text_codes.h"

namespace {

constexpr int32_t kBlockBytes = 65536;
// The check of the first bytes: the separator must come within them.
constexpr int32_t kSeparatorWindow = 4097;

// Bytes of the file through a block buffer. Every byte is taken through
// the bounds-checked reader over the block in memory.
struct ByteCursor {
    FileObject* file = nullptr;
    uint8_t* block = nullptr;
    int32_t blockStart = 0;
    int32_t blockLength = 0;
    MemoryReader reader{nullptr, 0};
};

bool Refill(ByteCursor& c, int32_t position) {
    c.blockStart = position;
    c.blockLength = 0;
    if (FileSeek(c.file, position, 0) >= 0) {
        const int32_t n = FileRead(c.block, 1, kBlockBytes, c.file);
        if (n > 0) c.blockLength = n;
    }
    c.reader = MemoryReader(c.block, c.blockLength);
    return c.blockLength > 0;
}

int GetByte(ByteCursor& c) {
    uint8_t b;
    if (c.reader.ReadU8(&b)) return b;
    if (!Refill(c, c.blockStart + c.blockLength)) return -1;
    return c.reader.ReadU8(&b) ? b : -1;
}

int32_t Position(const ByteCursor& c) { return c.blockStart + c.reader.GetPosition(); }

void SeekTo(ByteCursor& c, int32_t position) {
    if (position >= c.blockStart && position <= c.blockStart + c.blockLength && c.blockLength > 0)
        c.reader.Seek(position - c.blockStart);
    else
        Refill(c, position);
}

void PutBack(ByteCursor& c) { SeekTo(c, Position(c) - 1); }

struct ByteBuffer {
    uint8_t* bytes = nullptr;
    int32_t length = 0;
    int32_t capacity = 0;
};

bool AppendByte(ByteBuffer& b, uint8_t value) {
    if (b.length + 1 >= b.capacity) {
        const int32_t grown = b.capacity ? b.capacity * 2 : 256;
        auto* more = static_cast<uint8_t*>(ReallocMem(b.bytes, uint32_t(grown), kMemNoZero));
        if (!more) return false;
        b.bytes = more;
        b.capacity = grown;
    }
    b.bytes[b.length++] = value;
    b.bytes[b.length] = 0;
    return true;
}

// Characters of the lines: bytes through a table, or UTF-8.
enum class TextCoding { Table, Utf8 };

}  // namespace

struct TextSourceReader {
    ByteCursor cursor;
    int32_t dataStart;     // 3 after a UTF-8 byte-order mark
    uint32_t* lineStarts;  // recordCount + 1 entries: the last is the end
    wchar_t** values;
    wchar_t* line;
    int32_t lineCapacity;
    wchar_t** names;
    wchar_t* headerLine;
    wchar_t separator;
    TextCoding coding;
    wchar_t chars[256];
    ByteBuffer raw;
    int32_t mode;
};

namespace {

TextSourceReader* ReaderOf(DataSource* source) { return static_cast<TextSourceReader*>(source->reader); }

// Passes one line end at the current position: CR LF, a lone CR or a lone
// LF, where an LF followed by a CR and a CR LF followed by a CR take that
// CR with them. Counting, positioning and reading in sequence all use this
// one rule, so a record is the same however it is reached.
void PassLineEnd(ByteCursor& c, int first) {
    if (first == '\r') {
        const int next = GetByte(c);
        if (next != '\n') {
            if (next >= 0) PutBack(c);
            return;
        }
    }
    const int next = GetByte(c);
    if (next >= 0 && next != '\r') PutBack(c);
}

// Reads one record's bytes (into out when given) up to and past its line
// end. In a field that begins with a double quote, a line end inside the
// quotes belongs to the field as one line feed. 0 when the file ended
// before any byte, else 1.
int ReadRecordBytes(TextSourceReader* r, ByteBuffer* out) {
    ByteCursor& c = r->cursor;
    bool any = false, fieldStart = true, quotedField = false, inQuotes = false;
    if (out) out->length = 0;
    for (;;) {
        const int b = GetByte(c);
        if (b < 0) return any ? 1 : 0;
        any = true;
        if (b == '\r' || b == '\n') {
            PassLineEnd(c, b);
            if (!(quotedField && inQuotes)) return 1;
            if (out && !AppendByte(*out, '\n')) return 0;
            continue;
        }
        if (b == int(r->separator) && !inQuotes) {
            fieldStart = true;
            quotedField = false;
        } else {
            if (fieldStart) quotedField = b == '"';
            fieldStart = false;
            if (b == '"') inQuotes = !inQuotes;
        }
        if (out && !AppendByte(*out, uint8_t(b))) return 0;
    }
}

// The record's characters into the current line buffer (or the header's).
// Control bytes other than tab and the line feed of a quoted line end
// never become characters.
wchar_t* DecodeLine(TextSourceReader* r, const ByteBuffer& raw) {
    auto* text = static_cast<wchar_t*>(AllocMem(uint32_t(raw.length + 1) * sizeof(wchar_t), kMemNoZero));
    if (!text) return nullptr;
    int32_t n = 0;
    for (int32_t i = 0; i < raw.length;) {
        const uint8_t b = raw.bytes[i];
        if (b < 32 && b != '\t' && b != '\n') {
            ++i;
            continue;
        }
        if (r->coding == TextCoding::Utf8 && b >= 0x80) {
            int used = 1;
            text[n++] = DecodeUtf8Char(raw.bytes + i, &used);
            i += used > 0 ? used : 1;
        } else {
            text[n++] = r->chars[b];
            ++i;
        }
    }
    text[n] = 0;
    return text;
}

// Splits the field that starts at text, writing its unquoted characters
// over it; the characters consumed, the separator included (*bySeparator
// then set: another field follows, even an empty one).
int32_t SplitField(wchar_t* text, wchar_t separator, bool* bySeparator) {
    int32_t i = 0, j = 0;
    bool inQuotes = false;
    *bySeparator = false;
    for (;;) {
        const wchar_t c = text[i];
        if (c == 0) {
            text[j] = 0;
            return i;
        }
        ++i;
        if (c == separator && !inQuotes) {
            text[j] = 0;
            *bySeparator = true;
            return i;
        }
        if (c == L'"') {
            if (inQuotes && text[i] == L'"') {
                text[j++] = L'"';
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
        } else if (c >= 32 || c == L'\t' || c == L'\n') {
            text[j++] = c;
        }
    }
}

// Reads the record that starts at the cursor as the current record.
bool ReadRecord(DataSource* source) {
    TextSourceReader* r = ReaderOf(source);
    if (!ReadRecordBytes(r, &r->raw)) return false;
    wchar_t* text = DecodeLine(r, r->raw);
    if (!text) return false;
    FreeMem(r->line);
    r->line = text;
    wchar_t* p = text;
    bool more = *p != 0;
    for (int i = 0; i < source->fieldCount; ++i) {
        r->values[i] = more ? p : nullptr;
        if (!more) continue;
        p += SplitField(p, r->separator, &more);
    }
    return true;
}

bool SeekToRecord(DataSource* source, int32_t record) {
    TextSourceReader* r = ReaderOf(source);
    if (record < 1 || record > source->recordCount) return false;
    SeekTo(r->cursor, int32_t(r->lineStarts[record - 1]));
    return true;
}

int FindField(DataSource* source, DataFieldKey field) {
    TextSourceReader* r = ReaderOf(source);
    if (!field.name) return field.index >= 0 && field.index < source->fieldCount ? field.index : -1;
    for (int i = 0; i < source->fieldCount; ++i)
        if (r->names[i] && wcscmp(r->names[i], field.name) == 0) return i;
    return -1;
}

void FreeReader(TextSourceReader* r) {
    if (!r) return;
    if (r->cursor.file) FileClose(r->cursor.file);
    FreeMem(r->cursor.block);
    FreeMem(r->lineStarts);
    FreeMem(r->values);
    FreeMem(r->names);
    FreeMem(r->line);
    FreeMem(r->headerLine);
    FreeMem(r->raw.bytes);
    r->~TextSourceReader();
    FreeMem(r);
}

// The separator must come within the first bytes, before any control byte.
bool LooksDelimited(TextSourceReader* r) {
    for (int32_t i = 0; i < kSeparatorWindow; ++i) {
        const int b = GetByte(r->cursor);
        if (b < 0) return false;
        if (b == int(r->separator)) return true;
        if (b < 32 && b != '\t' && b != '\n' && b != '\r') return false;
    }
    return false;
}

}  // namespace

int OpenTextSource(DataSource* source, int type) {
    void* memory = AllocMem(sizeof(TextSourceReader));
    if (!memory) return 0;
    auto* r = new (memory) TextSourceReader();
    const bool tab = type == kSourceTextTab || type == kSourceTextOemTab;
    r->separator = tab ? L'\t' : gCountrySettings.listSeparator[0] ? gCountrySettings.listSeparator[0] : L';';
    BuildByteCharTable(r->chars, type == kSourceTextOemList || type == kSourceTextOemTab, 0);
    // Read only: a source is never written, and read-only files open.
    r->cursor.file = FileOpen(source->path, L"rbF");
    r->cursor.block = static_cast<uint8_t*>(AllocMem(kBlockBytes, kMemNoZero));
    if (!r->cursor.file || !r->cursor.block) {
        FreeReader(r);
        return 0;
    }
    Refill(r->cursor, 0);
    // A byte-order mark says UTF-8; the mark is no part of the first name.
    if (GetByte(r->cursor) == 0xEF && GetByte(r->cursor) == 0xBB && GetByte(r->cursor) == 0xBF) {
        r->dataStart = 3;
        r->coding = TextCoding::Utf8;
    }
    SeekTo(r->cursor, r->dataStart);
    if (!LooksDelimited(r)) {
        FreeReader(r);
        return 0;
    }
    // Count the lines, noting where each begins.
    SeekTo(r->cursor, r->dataStart);
    int32_t count = 0, capacity = 0;
    for (;;) {
        const int32_t start = Position(r->cursor);
        if (count + 1 >= capacity) {
            capacity = capacity ? capacity * 2 : 1024;
            auto* more = static_cast<uint32_t*>(ReallocMem(r->lineStarts, uint32_t(capacity) * 4, kMemNoZero));
            if (!more) {
                FreeReader(r);
                return 0;
            }
            r->lineStarts = more;
        }
        r->lineStarts[count] = uint32_t(start);
        if (!ReadRecordBytes(r, nullptr)) break;
        ++count;
    }
    // Count the fields of the first line: every split counts.
    SeekTo(r->cursor, r->dataStart);
    int32_t fields = 0;
    wchar_t* header = nullptr;
    if (count > 0 && ReadRecordBytes(r, &r->raw) && (header = DecodeLine(r, r->raw)) != nullptr) {
        // Every split counts: a line that ends with a separator has an
        // empty last field.
        bool more = header[0] != 0;
        for (wchar_t* p = header; more; ++fields) p += SplitField(p, r->separator, &more);
        FreeMem(header);
    }
    if (count == 0 || fields == 0 || fields > 32767) {
        FreeReader(r);
        return 0;
    }
    r->values = static_cast<wchar_t**>(AllocMem(uint32_t(fields) * sizeof(wchar_t*)));
    r->names = static_cast<wchar_t**>(AllocMem(uint32_t(fields) * sizeof(wchar_t*)));
    if (!r->values || !r->names) {
        FreeReader(r);
        return 0;
    }
    source->reader = r;
    source->fieldCount = int16_t(fields);
    source->recordCount = count;
    source->currentRecord = 1;
    source->sourceType = int16_t(type);
    SeekTo(r->cursor, r->dataStart);
    if (!ReadRecord(source)) {
        source->reader = nullptr;
        FreeReader(r);
        return 0;
    }
    // The reader keeps the first line for the names.
    r->headerLine = r->line;
    r->line = nullptr;
    std::memcpy(r->names, r->values, uint32_t(fields) * sizeof(wchar_t*));
    std::memset(r->values, 0, uint32_t(fields) * sizeof(wchar_t*));
    SeekTo(r->cursor, r->dataStart);
    return 1;
}

void CloseTextSource(DataSource* source) {
    FreeReader(ReaderOf(source));
    source->reader = nullptr;
}

int GoToTextRecord(DataSource* source, int mode) {
    TextSourceReader* r = ReaderOf(source);
    SeekTo(r->cursor, r->dataStart);
    r->mode = mode;
    if (mode <= 0) return 1;
    const int32_t first = mode == kRecordsRange ? source->rangeFirst : 1;
    if (!SeekToRecord(source, first) || !ReadRecord(source)) return 0;
    source->currentRecord = first;
    return 1;
}

int NextTextRecord(DataSource* source) {
    TextSourceReader* r = ReaderOf(source);
    if (r->mode == kRecordsRange ? source->currentRecord >= source->rangeLast
                                 : source->currentRecord >= source->recordCount)
        return 0;
    if (!SeekToRecord(source, source->currentRecord + 1) || !ReadRecord(source)) return 0;
    ++source->currentRecord;
    return 1;
}

int GetTextFieldText(DataSource* source, DataFieldKey field, wchar_t* buffer, int size) {
    if (size <= 0) return 0;
    buffer[0] = 0;
    const int i = FindField(source, field);
    if (i < 0) return 0;
    const wchar_t* text = ReaderOf(source)->values[i];
    if (!text) return 0;
    int n = 0;
    while (n < size - 1 && text[n]) {
        buffer[n] = text[n];
        ++n;
    }
    buffer[n] = 0;
    return n;
}

int GetTextFieldLength(DataSource* source, DataFieldKey field) {
    const int i = FindField(source, field);
    if (i < 0) return field.name ? 0 : -1;
    const wchar_t* text = ReaderOf(source)->values[i];
    return text && text[0] ? int(wcslen(text)) + 1 : 0;
}

void ForEachTextField(DataSource* source, DataFieldCallback callback, void* context, int record) {
    TextSourceReader* r = ReaderOf(source);
    if (record <= 0) {
        for (int i = 0; i < source->fieldCount; ++i)
            if (!callback(context, i, nullptr, 0, nullptr)) break;
        return;
    }
    if (SeekToRecord(source, record) && ReadRecord(source)) {
        for (int i = 0; i < source->fieldCount; ++i) {
            const wchar_t* text = r->values[i] ? r->values[i] : L"";
            DataField* value = NewDataField(text, -1, kDataTextSource);
            const int go = callback(context, i, text, 0, value);
            FreeMem(value);
            if (!go) break;
        }
    }
    // Back to the current record.
    if (SeekToRecord(source, source->currentRecord)) ReadRecord(source);
}
