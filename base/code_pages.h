// Conversions between UTF-16 and 8-bit text: through the system's code-page
// functions, through the program's own UTF-8 encoder and decoder, and
// through fixed tables between the DOS code page 850 and Windows-1252.
// Also the mapping of font character sets to code pages and the script
// words that font names carry after their family name ("Arial CYR").
#pragma once
#include <cstdint>

// The code page of 8-bit text that names none: 1252 until start-up sets the
// system's ANSI code page. 0 or below selects UTF-8 where a caller offers
// the choice.
extern int32_t CurrentCodePage;

// Given to WideToMultiByte: guess the code page from the text.
constexpr uint32_t kGuessCodePage = 0xFFFF;
// What the decoder yields for bytes that are not well-formed UTF-8.
constexpr wchar_t kReplacementChar = 0xFFFD;

// Units written, as MultiByteToWideChar (flags 0) gives them; 0 on failure,
// the target then holding an empty string. Length -1: up to and with the
// terminator.
int MultiByteToWide(uint32_t codePage, const char* source, int sourceLength, wchar_t* target, int targetSize);
// Bytes written, as WideCharToMultiByte (flags 0, no default character).
int WideToMultiByte(uint32_t codePage, const wchar_t* source, int sourceLength, char* target, int targetSize);
uint32_t GuessCodePageOfWideText(const wchar_t* units, int count);

uint32_t CharsetToCodePage(int charset);
int GetDefaultCharset();
// 1 when the word after the last space is a script word, which is cut off
// by a terminator over that space. *spaceAt gets the last space (null
// without one), so that the caller can put it back.
int StripCharsetSuffix(wchar_t** spaceAt, wchar_t* fontName);
int ScriptNameToCharset(const wchar_t* word);
// Cuts a known script word off the face name and stores its character set;
// without one the character set becomes GetDefaultCharset().
void ApplyCharsetSuffix(wchar_t** spaceAt, wchar_t* faceName, uint8_t* charset);
const wchar_t* CharsetToScriptName(int charset);

// Codes 0 to 255 through the tables; larger codes come back unchanged.
// A byte of the Macintosh character set as the Windows-1252 byte of the
// same character (0x5F where 1252 has none); bytes below 0x80 stay.
uint8_t MacToAnsiByte(uint8_t byte);
uint32_t OemToAnsiChar(uint32_t code);
uint32_t AnsiToOemChar(uint32_t code);
char* OemToAnsiString(char* text);
char* AnsiToOemString(char* text);
wchar_t* OemToAnsiWide(wchar_t* text);
wchar_t* AnsiToOemWide(wchar_t* text);
char* OemToAnsiCopy(const char* source, char* target);
char* AnsiToOemCopy(const char* source, char* target);
// Every unit 0x0080 becomes the euro sign U+20AC.
wchar_t* FixEuroSign(wchar_t* text);

// UTF-8. The decoder never reads past a 0 byte or the given count; bytes
// that are not well-formed UTF-8 (stray continuation bytes, overlong forms,
// cut-off sequences, values above U+10FFFF) decode to U+FFFD.
//
// One 16-bit code from the bytes; *used gets the bytes consumed. A character
// beyond U+FFFF has no 16-bit code and gives U+FFFD (Utf8ToWide and
// DecodeUtf8InWideUnits write it as a surrogate pair).
wchar_t DecodeUtf8Char(const uint8_t* bytes, int* used);
// The same over units that each hold one byte; may decode in place (the
// target never runs ahead of the source). A negative count runs to the
// terminator, which is then written too. Units written.
int DecodeUtf8InWideUnits(wchar_t* target, const wchar_t* source, int count);
// 1 to 3 bytes and a 0 byte; the byte count. A lone surrogate unit has no
// UTF-8 form and is written as U+FFFD.
int EncodeUtf8Char(wchar_t code, uint8_t* target);
int EncodeByteAsUtf8(uint8_t byte, uint8_t* target);
// Target of at least 2 x length + 1 bytes.
char* Latin1ToUtf8(const char* source, char* target);
// UTF-8 bytes of at most n units (surrogate pairs take 4).
int GetUtf8Length(const wchar_t* text, int n);
// Never writes at or beyond target + size; a character whose bytes don't
// fit ends the conversion. Bytes written, terminator not counted.
int WideToUtf8(const wchar_t* text, char* target, int size);
// At most n units (negative: no limit); the target may be the source itself
// (single strings only, with room for byte length + 1 units). With the list
// flag, a list of strings ended by an empty one. Units written, terminator
// not counted.
int Utf8ToWide(const char* source, wchar_t* target, int n, int listFlag);
