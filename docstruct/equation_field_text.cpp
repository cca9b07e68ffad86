#include "docstruct/equation_field_text.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "base/int_math.h"

namespace {

constexpr int kMaxDepth = 16;         // deeper groups keep their text flat
constexpr size_t kMaxUnits = 4096;   // as much as a field's collected text

struct Reader {
    const wchar_t* s;
    size_t at = 0;
    int pendingRaise = 0;  // \up and \do before the group they raise
    size_t units = 0;
    EquationText out{};

    wchar_t Peek() const {
        const wchar_t c = s[at];
        return c == 0x14 || c == 0x15 ? 0 : c;
    }

    void Add(wchar_t c, int raise) {
        if (units >= kMaxUnits) return;
        ++units;
        if (out.pieces.empty() || out.pieces.back().raisePoints != raise) out.pieces.push_back({L"", raise});
        out.pieces.back().text += c;
    }

    void SkipSpaces() {
        while (Peek() == L' ' || Peek() == L'\t') ++at;
    }

    int Number() {
        SkipSpaces();
        bool negative = false;
        if (Peek() == L'-') {
            negative = true;
            ++at;
        }
        int n = 0;
        while (Peek() >= L'0' && Peek() <= L'9') {
            if (n < 10000) n = n * 10 + (Peek() - L'0');
            ++at;
        }
        return negative ? -n : n;
    }

    // A format switch: \* followed by a word or a quoted text.
    void FormatSwitch() {
        SkipSpaces();
        if (Peek() == L'"') {
            ++at;
            while (Peek() && Peek() != L'"') ++at;
            if (Peek()) ++at;
            return;
        }
        std::wstring word;
        while (Peek() && Peek() != L' ' && Peek() != L'\\' && Peek() != L'(') word += wchar_t(std::towlower(s[at++]));
        if (word.size() > 3 && word.compare(0, 3, L"hps") == 0) out.raisedHalfPoints = _wtoi(word.c_str() + 3);
    }

    // At a backslash: an escaped character, a format switch or an equation
    // switch with its number.
    void Switch(int raise) {
        ++at;
        const wchar_t c = Peek();
        if (!c) return;
        if (c == L'*') {
            ++at;
            FormatSwitch();
            return;
        }
        if (!std::iswalpha(c)) {
            Add(c, raise);
            ++at;
            return;
        }
        std::wstring name;
        while (std::iswalpha(Peek())) name += wchar_t(std::towlower(s[at++]));
        if (name == L"up") pendingRaise += Number();
        else if (name == L"do") pendingRaise -= Number();
    }

    // The text up to the closing parenthesis of a group (or the end);
    // commas and semicolons part its arguments.
    void Group(int raise, int depth, bool top) {
        while (wchar_t c = Peek()) {
            if (c == L')' && !top) {
                ++at;
                return;
            }
            if (c == L'\\') {
                Switch(raise);
                continue;
            }
            if (c == L'(') {
                ++at;
                const int inner = raise + pendingRaise;
                pendingRaise = 0;
                if (depth < kMaxDepth) Group(inner, depth + 1, false);
                continue;
            }
            ++at;
            if (top && (c == L' ' || c == L'\t')) continue;  // between switches
            if (!top && (c == L',' || c == L';')) continue;
            Add(c, raise);
        }
    }
};

}  // namespace

EquationText ReadEquationFieldText(const wchar_t* instruction) {
    Reader r{instruction ? instruction : L""};
    if (r.s[0] == 0x13) ++r.at;
    r.SkipSpaces();
    while (std::iswalpha(r.Peek())) ++r.at;  // the field's word
    r.Group(0, 0, true);
    return r.out;
}

bool IsPhoneticGuide(const EquationText& shown, const wchar_t* instruction) {
    return shown.pieces.size() == 2 && shown.pieces[0].raisePoints > 0 && shown.pieces[1].raisePoints == 0 &&
           instruction && std::wcsstr(instruction, L"\\o");
}

void EquationPieceLook(const EquationText& shown, int raisePoints, int textSize, int* raisedSize, int* baselineShift) {
    *raisedSize = 100;
    if (shown.raisedHalfPoints > 0)
        *raisedSize = std::clamp(MulDivRound(shown.raisedHalfPoints, 1200 * 100, 144 * textSize), 10, 100);
    *baselineShift = std::clamp(MulDivRound(raisePoints, 1200 * 60, 72 * textSize), -100, 100);
}
