// The two symbol faces documents use for signs, bullets and Greek: their
// codes (a byte, or its 0xF0xx private-use form) and the Unicode
// characters that look like them. Text in these faces is measured and
// drawn as those characters in a text face, since systems differ in the
// symbol faces they have and some draw nothing for these codes.
#pragma once
#include <cstdint>

enum SymbolFaceKind : uint8_t {
    kNoSymbolFace = 0,
    kSymbolFace = 1,
    kWingdingsFace = 2,
};

SymbolFaceKind SymbolFaceKindOf(const wchar_t* face);
// The look-alike of the code in a face of that kind, 0 when there is none.
wchar_t SymbolCodeLookAlike(SymbolFaceKind kind, uint32_t code);
// The installed text face that draws the look-alikes.
extern const wchar_t kSymbolLookAlikeFace[];
