// The number format codes of Word list levels, Word 6/95 automatic numbers
// and RTF list levels (one list of codes in all three) and the number style
// of a NumberingDef that shows each.
#pragma once

// Where a code was read. The sources agree on the codes the model shows
// and keep their own answer for the rest.
enum class NumberFormatSource { WordListLevel, WordAutoNumber, RtfListLevel };

// The numberStyle that shows the code; -1 for the bullet code 23.
int NumberStyleOfFormatCode(int code, NumberFormatSource source);
