// The encoding of a text file without a byte-order mark, from its bytes:
// UTF-16 in either byte order (Latin text leaves every other byte zero),
// UTF-8 (valid sequences, at least one of them long), or, for text whose
// letters are mostly bytes above 127, the code page whose decoding gives
// the letters of one script (Cyrillic of Windows or DOS, Japanese
// Shift-JIS, Chinese GB18030). Anything else stays in the ANSI code page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct GuessedTextEncoding {
    uint32_t encoding;  // a TextEncoding: kTextAnsi, kTextUtf8, kTextUtf16Le or kTextUtf16Be
    uint32_t codePage;  // with kTextAnsi: the code page, 0 for the ANSI code page
};

GuessedTextEncoding GuessUnmarkedTextEncoding(const uint8_t* bytes, size_t count);
// The bytes decoded as guessed; false when they cannot be.
bool DecodeGuessedText(const uint8_t* bytes, size_t count, GuessedTextEncoding guess, std::wstring* out);
