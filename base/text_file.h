// Line-oriented text files in six encodings, the encoding of a file being
// read taken from its byte-order mark; characters are UTF-16 units. Also
// the East Asian line-break classes, accent folding and the text test.
#pragma once
#include <cstdint>

struct FileObject;

enum TextEncoding : uint32_t {
    kTextAnsi = 0,
    kTextUtf8 = 1,
    kTextUtf16Le = 2,
    kTextUtf16Be = 3,
    kTextUtf32Le = 4,
    kTextUtf32Be = 5,
};

// Open flags.
constexpr uint32_t kTextEncodingMask = 0xF;
constexpr uint32_t kTextModeMask = 0xF0;
constexpr uint32_t kTextRead = 0;
constexpr uint32_t kTextWrite = 0x10;
constexpr uint32_t kTextAppend = 0x20;
constexpr uint32_t kTextLfOnly = 0x100;
constexpr uint32_t kTextNoLineEnd = 0x200;
constexpr uint32_t kTextDos = 0x400;
constexpr uint32_t kTextRaw = 0x800;

constexpr int kTextBufferSize = 8192;

struct TextFile {
    FileObject* file;
    uint32_t flags;
    uint32_t encoding;
    uint8_t buffer[kTextBufferSize];
    int32_t fill;
    int32_t readIndex;
    int32_t writeCount;
    uint16_t pushedBack;
    int32_t hasPushedBack;
    int32_t base;
    uint32_t codePage;
    int32_t writeFailed;  // a buffer write fell short since the last flush
};

TextFile* OpenTextFile(const wchar_t* path, uint32_t flags);
int32_t CloseTextFile(TextFile* file);
int32_t FlushTextFile(TextFile* file);
int32_t GetTextFileError(TextFile* file);
uint16_t ReadTextChar(TextFile* file);
int UngetTextChar(TextFile* file, uint16_t c);
int ReadTextLine(wchar_t* buffer, int capacity, TextFile* file);
int32_t TextFileTell(TextFile* file);
int32_t TextFileSeek(TextFile* file, int32_t offset);
int WriteTextChar(wchar_t c, TextFile* file);
int EncodeText(const wchar_t* text, int count, TextFile* file);
int WriteTextLine(const wchar_t* text, TextFile* file);
int WriteLineEnd(TextFile* file);
int IsTextFile(TextFile* file);
uint32_t GetTextFileCodePage(TextFile* file);
void SetTextFileCodePage(TextFile* file, uint32_t codePage);
int IsNoLineStartChar(wchar_t c);
int IsNoLineEndChar(wchar_t c);
wchar_t FoldAccentUpper(wchar_t c);
