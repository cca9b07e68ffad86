// The writer's output primitives: control words by list position, bytes
// with their line breaks and escapes, text with its Unicode fallbacks,
// groups that save and restore the formats in force, field brackets and
// the bookkeeping of nested tables. The output is 7-bit: every byte of
// 0x80 or more goes out as a hexadecimal escape.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/code_pages.h"
#include "base/file_layer.h"
#include "docmodel/story.h"
#include "rtf/writer/rtf_writer.h"
#include "services/language_file.h"

namespace {

// Checked at control words and delimiters, not at each character, so lines can grow longer than
// this.
constexpr int kLineLimit = 220;
constexpr int kStackConversion = 2048;

// Makes room before storing. FlushRtfOutput empties the buffer even when the write fails, so the
// index stays within bounds.
void PutRaw(RtfWriter* w, char c) {
    if (w->bufferUsed == kRtfOutputBufferSize) FlushRtfOutput(w);
    w->buffer[w->bufferUsed++] = c;
}

const char kHexDigits[] = "0123456789abcdef";

}  // namespace

// Returns 1 for success and 0 for failure, the reverse of the other functions here. After the
// first failure nothing more is sent to the file.
int WriteBlockOrReportError(RtfWriter* w, const void* bytes, int32_t length) {
    if (length <= 0) return 1;
    if (w->writeFailed) return 0;
    if (FileWrite(bytes, 1, length, w->outputFile) == length) return 1;
    // The export says once, when it ends, that the file could not be written.
    w->writeFailed = 1;
    return 0;
}

// PutRaw flushes just when the buffer is full, so the last bytes of an export reach the file
// through a call to this.
int FlushRtfOutput(RtfWriter* w) {
    if (w->bufferUsed > 0) WriteBlockOrReportError(w, w->buffer, w->bufferUsed);
    w->bufferUsed = 0;
    return w->writeFailed;
}

// Does not escape a backslash or brace; callers with free text must do so first. A line feed
// becomes CR LF and starts a new column count.
int WriteRtfByte(RtfWriter* w, int byte) {
    byte &= 0xFF;
    if (byte == 10) {
        PutRaw(w, 13);
        PutRaw(w, 10);
        w->column = 0;
        return 0;
    }
    if (byte >= 0x80) return WriteRtfHexByte(w, byte);
    w->column += 1;
    PutRaw(w, char(byte));
    return 0;
}

// Writes two digits even for small values, so 10 becomes 0a. The delimiter flag is left alone:
// after a control word, call WriteRtfDelimiter first if a blank is wanted.
int WriteRtfHexByte(RtfWriter* w, int value) {
    value &= 0xFF;
    PutRaw(w, '\\');
    PutRaw(w, '\'');
    PutRaw(w, kHexDigits[value >> 4]);
    PutRaw(w, kHexDigits[value & 15]);
    w->column += 4;
    return 0;
}

// Passes the byte through without the line break and hexadecimal handling of WriteRtfByte.
int WriteRtfRawByte(RtfWriter* w, int byte) {
    PutRaw(w, char(byte));
    w->column += 1;
    return 0;
}

int WriteRtfPreparedText(RtfWriter* w, const uint16_t* units, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // WriteRtfByte makes CR LF out of the line feed alone; sending this CR as well would
        // double it.
        if (units[i] == 13 && i + 1 < count && units[i + 1] == 10) continue;
        WriteRtfByte(w, units[i] & 0xFF);
    }
    // Text that ends in a group's brace or a line break needs no delimiter
    // before what follows (a blank there would be read as text, and some
    // readers refuse a document whose object data end in one); one ending
    // in a control word does.
    const uint16_t last = count > 0 ? units[count - 1] : 0;
    w->delimited = last == '}' || last == '{' || last == 10 ? 1 : 0;
    return w->writeFailed;
}

int WriteRtfAsciiBytes(RtfWriter* w, const char* text) {
    for (; *text; ++text) WriteRtfByte(w, uint8_t(*text));
    return w->writeFailed;
}

int WriteRtfBytes(RtfWriter* w, const wchar_t* text) {
    const int n = int(std::wcslen(text));
    if (n == 0) return w->writeFailed;
    // Plain ASCII needs no conversion.
    bool ascii = true;
    for (int i = 0; i < n && ascii; ++i) ascii = text[i] < 0x80;
    if (ascii) {
        for (int i = 0; i < n; ++i) WriteRtfByte(w, int(text[i]));
        return w->writeFailed;
    }
    char stackBuffer[kStackConversion * 2];
    // Allows two bytes per character, as double-byte code pages need. Up to 2048 characters fit
    // the stack buffer, longer texts go to the heap.
    const int room = n * 2;
    char* bytes = room <= int(sizeof stackBuffer) ? stackBuffer : static_cast<char*>(std::malloc(size_t(room)));
    if (!bytes) return 1;
    const int made = WideToMultiByte(uint32_t(w->codePage), text, n, bytes, room);
    for (int i = 0; i < made; ++i) WriteRtfByte(w, uint8_t(bytes[i]));
    if (bytes != stackBuffer) std::free(bytes);
    return w->writeFailed;
}

int WriteRtfNumber(RtfWriter* w, int32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(value));
    return WriteRtfAsciiBytes(w, digits);
}

int WriteRtfControlWord(RtfWriter* w, int index, int hasValue, int32_t value) {
    if (index < 0 || index >= w->keywordCount) return 1;
    const wchar_t* word = w->keywords[index];
    const int length = int(std::wcslen(word));
    // Decided before the word is written, and without counting its value. At column 215 a word of
    // five letters gives 221 and is followed by a line break, which ends the word in place of a
    // blank.
    const bool breakAfter = w->column + length + 1 > kLineLimit;
    WriteRtfByte(w, '\\');
    if (WriteRtfBytes(w, word)) return 1;
    if (hasValue && WriteRtfNumber(w, value)) return 1;
    if (breakAfter) {
        WriteRtfByte(w, 10);
        w->delimited = 1;
    } else {
        // Leaves the blank owing: text or a brace gets one through WriteRtfDelimiter, while
        // another control word follows directly.
        w->delimited = 0;
    }
    return w->writeFailed;
}

int WriteRtfNamedWord(RtfWriter* w, const char* word, int hasValue, int32_t value) {
    WriteRtfByte(w, '\\');
    if (WriteRtfAsciiBytes(w, word)) return 1;
    if (hasValue && WriteRtfNumber(w, value)) return 1;
    w->delimited = 0;
    return w->writeFailed;
}

int WriteRtfDelimiter(RtfWriter* w) {
    if (!w->delimited) {
        WriteRtfByte(w, w->column > kLineLimit ? 10 : ' ');
        w->delimited = 1;
    }
    return w->writeFailed;
}

// Characters up to 0xFF go out as single bytes. Others become a Unicode word with a fallback in
// the writer's code page, or a question mark if there is none: 0x4E2D starts with the number
// 20013.
int WriteRtfChar(RtfWriter* w, wchar_t c, int delimiter) {
    if (delimiter) WriteRtfDelimiter(w);
    if (c <= 0xFF) return WriteRtfByte(w, int(c));
    char number[16];
    std::snprintf(number, sizeof number, "\\u%u", unsigned(uint16_t(c)));
    WriteRtfAsciiBytes(w, number);
    char fallback[4] = {};
    int n = WideToMultiByte(uint32_t(w->codePage), &c, 1, fallback, 2);
    if (n <= 0) {
        fallback[0] = '?';
        n = 1;
    }
    // The blank ends the number; without it a fallback digit would be read as part of it. A
    // fallback byte of 0x80 or more begins with a backslash, which ends the number by itself.
    if (uint8_t(fallback[0]) < 0x7F) WriteRtfByte(w, ' ');
    for (int i = 0; i < n; ++i) WriteRtfByte(w, uint8_t(fallback[i]));
    return w->writeFailed;
}

int WriteRtfText(RtfWriter* w, const wchar_t* text) {
    WriteRtfDelimiter(w);
    if (!text) return w->writeFailed;
    // Names go out as they are, but RTF's own characters behind a
    // backslash, so that a name cannot end or open a group.
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'\\' || *p == L'{' || *p == L'}') WriteRtfByte(w, '\\');
        if (WriteRtfChar(w, *p, 0)) return 1;
    }
    return w->writeFailed;
}

// Remembers the formats in force, because a reader drops a group's formatting at its closing
// brace. Each call needs a matching CloseRtfGroup.
int OpenRtfGroup(RtfWriter* w) {
    if (WriteRtfChar(w, L'{', 1)) return 1;
    auto* grown = static_cast<RtfGroupState*>(std::realloc(w->groupStack, sizeof(RtfGroupState) * size_t(w->groupCount + 1)));
    if (!grown) return 1;
    w->groupStack = grown;
    RtfGroupState& g = grown[w->groupCount];
    g.lastParaFormat = w->lastParaFormat;
    g.lastCharFormat = w->lastCharFormat;
    g.lastPageFormat = w->lastPageFormat;
    g.lastSection = w->lastSection;
    g.unicodeSkip = w->unicodeSkip;
    g.ucGroup = 0;
    ++w->groupCount;
    return 0;
}

int CloseRtfGroup(RtfWriter* w) {
    if (WriteRtfChar(w, L'}', 1)) return 1;
    if (w->groupCount <= 0) return 1;
    const RtfGroupState& g = w->groupStack[w->groupCount - 1];
    // What was set inside the group no longer holds after the brace, so later comparisons must be
    // made against the formats from before it.
    w->lastParaFormat = g.lastParaFormat;
    w->lastCharFormat = g.lastCharFormat;
    w->lastPageFormat = g.lastPageFormat;
    w->lastSection = g.lastSection;
    w->unicodeSkip = g.unicodeSkip;
    --w->groupCount;
    if (w->groupCount == 0) {
        // The next OpenRtfGroup starts again from a null pointer, which realloc treats as a new
        // allocation.
        std::free(w->groupStack);
        w->groupStack = nullptr;
    }
    return 0;
}

// Loads the words once and keeps them. After a failure the pointer is still null, so the next call
// tries again.
int LoadRtfFieldWords(RtfWriter* w) {
    if (w->fieldWords) return 0;
    int count = 0;
    w->fieldWordBlock = LoadLanguageStringList(LIST_ID(15016), &count);
    w->fieldWords = static_cast<const wchar_t* const*>(w->fieldWordBlock);
    w->fieldWordCount = w->fieldWords ? count : 0;
    return w->fieldWords ? 0 : 1;
}

// On success two groups stay open, the field and its result. The caller writes the result text and
// then calls EndRtfField, which closes both.
int BeginRtfField(RtfWriter* w, int fieldWord, const wchar_t* argument) {
    // The result needs no check: a failed load leaves the count at 0, and the range test below
    // then refuses the word.
    LoadRtfFieldWords(w);
    if (fieldWord < 0 || fieldWord >= w->fieldWordCount) return 1;
    if (OpenRtfGroup(w) || WriteRtfWord(w, rtfkw::kField)) return 1;
    if (OpenRtfGroup(w) || WriteRtfWord(w, rtfkw::kStar) || WriteRtfWord(w, rtfkw::kFldinst)) return 1;
    if (WriteRtfText(w, w->fieldWords[fieldWord])) return 1;
    if (argument) {
        if (WriteRtfByte(w, ' ') || WriteRtfText(w, argument)) return 1;
    }
    if (CloseRtfGroup(w) || OpenRtfGroup(w) || WriteRtfWord(w, rtfkw::kFldrslt)) return 1;
    return 0;
}

int EndRtfField(RtfWriter* w) {
    if (CloseRtfGroup(w) || CloseRtfGroup(w)) return 1;
    w->needParagraphReset = 1;
    // Must follow the closing of the groups, which put the earlier formats back; -1 marks that no
    // format is known to be in force.
    w->lastParaFormat = -1;
    w->lastCharFormat = -1;
    return 0;
}

// Going from level 1 to 2 leaves 1 as the previous level; LeaveRtfTable on the way back leaves 2.
void EnterRtfTable(RtfWriter* w) {
    if (!w->inTable || w->nestLevel < 0) return;
    w->intblWritten = 0;
    w->nestSpare = 0;
    w->previousNestLevel = w->nestLevel;
    ++w->nestLevel;
}

void LeaveRtfTable(RtfWriter* w) {
    if (!w->inTable || w->nestLevel <= 0) return;
    w->previousNestLevel = w->nestLevel;
    --w->nestLevel;
}

// The outermost table, level 1, needs no group. The flag keeps a second call from opening another
// one.
int OpenRtfNestedTableGroup(RtfWriter* w) {
    if (!w->inTable || w->nestGroupOpen || w->nestLevel < 2) return 0;
    if (WriteRtfWordValue(w, rtfkw::kItap, w->nestLevel) || OpenRtfGroup(w)) return 1;
    w->nestGroupOpen = 1;
    return 0;
}

// Call it while the level is still 2 or more, thus before LeaveRtfTable returns to level 1, where
// it does nothing.
int CloseRtfNestedTableGroup(RtfWriter* w) {
    if (!w->inTable || !w->nestGroupOpen || w->nestLevel < 2) return 0;
    if (CloseRtfGroup(w)) return 1;
    w->nestGroupOpen = 0;
    return 0;
}

// Called with a null buffer it returns the number of characters; called with a buffer it fills it
// and returns 0. The buffer needs one place more than that count, for the terminator.
int CopyParagraphPlainText(const Paragraph* para, int start, wchar_t* buffer) {
    int count = 0;
    const uint16_t* t = para->text;
    for (int i = start; i < para->length;) {
        const uint16_t u = t[i];
        if (u == 0) break;
        if (u == kEscFormat) {
            i += kFormatEscUnits;
        } else if (u == kEscObject) {
            i += kObjectEscUnits;
        } else if (u == kEscField) {
            // A field's escape carries its own length in the unit after the mark, so the field is
            // skipped whole and adds nothing to the text.
            i += (i + 1 < para->length ? t[i + 1] : 0) + kFieldEscOverhead;
        } else if (u == kEscMarker) {
            i += 1;
        } else {
            if (buffer) buffer[count] = wchar_t(u);
            ++count;
            ++i;
        }
    }
    if (!buffer) return count;
    buffer[count] = 0;
    return 0;
}
