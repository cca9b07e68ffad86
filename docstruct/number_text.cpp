/*
 * Writes a number as a repeated letter or as a roman numeral into the caller's buffer; zero and
 * negative numbers give an empty text.
 */
#include "docstruct/number_text.h"

int FormatLetters(int number, wchar_t* out, int capacity) {
    if (capacity <= 0) return 0;
    int n = 0;
    if (number >= 1) {
        const wchar_t letter = wchar_t(L'A' + (number - 1) % 26);
        // For 28 the letter is 27 % 26 = 1, a B, and the count is 27 / 26 + 1 = 2, so the text is
        // BB.
        const int repeat = (number - 1) / 26 + 1;
        for (; n < repeat && n < capacity - 1; ++n) out[n] = letter;
    }
    out[n] = 0;
    return n;
}

int FormatRoman(int number, wchar_t* out, int capacity) {
    static const int kValues[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    static const wchar_t* const kDigits[] = {L"M", L"CM", L"D", L"CD", L"C", L"XC", L"L",
                                             L"XL", L"X", L"IX", L"V", L"IV", L"I"};
    if (capacity <= 0) return 0;
    int n = 0;
    for (int i = 0; i < 13 && number > 0; ++i) {
        while (number >= kValues[i]) {
            for (const wchar_t* d = kDigits[i]; *d; ++d) {
                if (n >= capacity - 1) {
                    // Part of a numeral would read as another number, so the text is emptied
                    // instead of cut.
                    out[0] = 0;
                    return 0;
                }
                out[n++] = *d;
            }
            number -= kValues[i];
        }
    }
    out[n] = 0;
    return n;
}
