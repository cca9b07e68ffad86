// Folding of 8-bit words into the alphabet of the hyphenation patterns of
// their language.
#pragma once

// Source and target may be the same buffer.
void FoldWordForHyphenation(const char* source, char* target, int languageId);
