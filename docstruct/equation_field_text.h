// The text an equation field (EQ) of Word's field language shows, for
// files that keep no result for it: the texts of its arguments in order,
// each with the raise that \s\up and \s\do give it. A phonetic guide
// (EQ \o\ad(\s\up 10(reading),base)) thus shows its reading raised above
// the line beside its base text; the format switch \* hpsN gives the size
// of the raised text. Overstruck arguments are shown one after another.
#pragma once
#include <string>
#include <vector>

struct EquationTextPiece {
    std::wstring text;
    int raisePoints;  // > 0 above the baseline, < 0 below
};

struct EquationText {
    std::vector<EquationTextPiece> pieces;
    int raisedHalfPoints;  // \* hpsN: size of raised pieces, 0 = the run's
};

// The instruction may start with the field begin (0x13) and end at the
// separator or the field end; "EQ" is its first word.
EquationText ReadEquationFieldText(const wchar_t* instruction);

// A phonetic guide, \o\ad(\s\up N(reading),base): the reading raised,
// then its base in the line.
bool IsPhoneticGuide(const EquationText& shown, const wchar_t* instruction);

// How text of the given size (1/1200 inch) shows a piece raised by
// `raisePoints`: its size in percent (the field's \* hpsN, else the
// text's own) and the layout's baseline shift (size * shift / 60).
void EquationPieceLook(const EquationText& shown, int raisePoints, int textSize, int* raisedSize, int* baselineShift);
