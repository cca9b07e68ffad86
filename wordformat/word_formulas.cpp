/*
 * Converts formula text between Word's syntax, with English or German function names, and the
 * document's own. Each direction has a scanner that edits a copy of the text from left to right:
 * it gathers a token up to an operator, a parenthesis or another character, replaces the piece and
 * moves past it. Arguments in parentheses and right operands go through the same scanner by
 * recursion, under one depth count that both directions share. The operand finder and the list
 * splitter serve both scanners, and two tables supply the names. A call of a function without a
 * counterpart makes the conversion fail.
 */
#include "wordformat/word_formulas.h"

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "services/char_classes.h"

namespace {

// The first two names are matched when a Word formula is read, and the third is what replaces
// them. A null third name means there is no counterpart, and code that uses it must rule out those
// rows first.
struct WordFunction { const wchar_t* english; const wchar_t* german; const wchar_t* own; };
const WordFunction kWordFunctions[] = {
    {L"ABS", L"ABS", L"ABS"}, {L"AND", L"UND", L"&"}, {L"AVERAGE", L"MITTELWERT", L"AVG"},
    {L"COUNT", L"ANZAHL", L"COUNT"}, {L"DEFINED", L"DEFINIERT", nullptr}, {L"FALSE", L"FALSCH", L"0"},
    {L"IF", L"WENN", L"IF"}, {L"INT", L"INT", L"INT"}, {L"MIN", L"MIN", L"MIN"}, {L"MAX", L"MAX", L"MAX"},
    {L"MOD", L"REST", L"%"}, {L"NOT", L"NICHT", L"!"}, {L"OR", L"ODER", L"|"}, {L"PRODUCT", L"PRODUKT", L"PROD"},
    {L"ROUND", L"RUNDEN", L"ROUND"}, {L"SIGN", L"VORZEICHEN", nullptr}, {L"SUM", L"SUMME", L"SUM"},
    {L"TRUE", L"WAHR", L"1"},
};
// These are positions in the table above, so a row added or moved there changes them, as well as
// the 18 in the lookups below.
constexpr int kRowAnd = 1, kRowMod = 10, kRowOr = 12, kRowSum = 16, kRowDefined = 4, kRowSign = 15;

// The first name is the document's own and the second is Word's English one. A row whose second
// name is empty cannot be converted. ExamineOwnToken rewrites the POW and SQRT rows by shape and
// does not use their second column.
const wchar_t* const kOwnFunctions[35][2] = {
    {L"ABS", L"ABS"}, {L"ASC", L""}, {L"AT", L""}, {L"CHR", L""}, {L"DAY", L""}, {L"DTON", L""}, {L"IF", L"IF"},
    {L"INT", L"INT"}, {L"LEFT", L""}, {L"LEN", L""}, {L"LOWER", L""}, {L"LTRIM", L""}, {L"MONTH", L""},
    {L"NTOD", L""}, {L"POW", L"^"}, {L"RIGHT", L""}, {L"ROUND", L"ROUND"}, {L"RTRIM", L""}, {L"SQRT", L"^(1/2)"},
    {L"STR", L""}, {L"STRING", L""}, {L"SUBSTR", L""}, {L"SUM", L"SUM"}, {L"TODAY", L""}, {L"TRIM", L""},
    {L"TRUNC", L""}, {L"UPPER", L""}, {L"USER", L""}, {L"VAL", L""}, {L"YEAR", L""}, {L"MIN", L"MIN"},
    {L"MAX", L"MAX"}, {L"AVG", L"AVERAGE"}, {L"PROD", L"PRODUCT"}, {L"COUNT", L"COUNT"},
};
// Rows of kOwnFunctions. They are numbered apart from those of kWordFunctions: SUM is 22 here and
// 16 there.
constexpr int kOwnPow = 14, kOwnSqrt = 18, kOwnSum = 22;

// wcschr also finds the terminating zero of its string, so a zero character has to be ruled out by
// the second test.
bool IsOperatorChar(wchar_t c) { return wcschr(L"!%&*+-/<=>^|", c) && c; }
bool IsPair(wchar_t a, wchar_t b) { return (a == L'<' && (b == L'=' || b == L'>')) || (a == L'>' && b == L'='); }
bool IsAlnum(wchar_t c) { return IsLetterChar(c) || IsDigitChar(c); }

std::wstring Trim(const std::wstring& s) {
    size_t a = 0, b = s.size();
    while (a < b && iswspace(s[a])) ++a;
    while (b > a && iswspace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// Looks at the shape alone: a letter first, a digit last, and letters or digits between. "A1"
// passes, but so does a bookmark called "Total2", which is why callers also ask IsBookmark.
bool IsCellReference(const std::wstring& t) {
    if (t.empty() || !IsLetterChar(t[0]) || !IsDigitChar(t.back())) return false;
    for (wchar_t c : t)
        if (!IsAlnum(c)) return false;
    return true;
}

// Checks the characters and not the order, so "1,5" and "1/2" both pass. An empty token passes
// too; the callers deal with that case before they ask.
bool IsNumberToken(const std::wstring& t) {
    for (wchar_t c : t)
        if (!IsDigitChar(c) && c != L'.' && c != L',' && c != L'/' && c != L'-') return false;
    return true;
}

// Names are separated by line feeds and compared whole, without regard to case. The loop runs to
// at == size so that a last name without a line feed is also seen. The empty token is ruled out
// first because it would match a blank line.
bool IsBookmark(const std::wstring& t, const wchar_t* bookmarks) {
    if (!bookmarks || t.empty()) return false;
    std::wstring all = bookmarks;
    size_t at = 0;
    while (at <= all.size()) {
        size_t end = all.find(L'\n', at);
        if (end == std::wstring::npos) end = all.size();
        if (_wcsicmp(all.substr(at, end - at).c_str(), t.c_str()) == 0) return true;
        at = end + 1;
    }
    return false;
}

// The matching ')' of the '(' at i, or npos.
size_t MatchingClose(const std::wstring& s, size_t i) {
    int depth = 0;
    for (size_t j = i; j < s.size(); ++j) {
        if (s[j] == L'(') ++depth;
        if (s[j] == L')' && --depth == 0) return j;
    }
    return std::wstring::npos;
}

// The call whose opening parenthesis stands at open: where it closes, what
// stands between the two and the name before it; false when it never closes.
bool SplitCall(const std::wstring& s, size_t nameStart, size_t open, size_t* close, std::wstring* arg, std::wstring* name) {
    *close = MatchingClose(s, open);
    if (*close == std::wstring::npos) return false;
    *arg = s.substr(open + 1, *close - open - 1);
    *name = Trim(s.substr(nameStart, open - nameStart));
    return true;
}

// Splits at semicolons by asking for item 1, 2 and so on. The splitter returns 0 both for an empty
// item and past the end, so the next item is tried to tell them apart: "a;;b" gives "a", "" and
// "b".
std::vector<std::wstring> ListItems(const std::wstring& text) {
    std::vector<std::wstring> items;
    wchar_t buffer[4096];
    for (int n = 1;; ++n) {
        int got = GetFormulaListItem(n, text.c_str(), L';', buffer, 4096);
        if (got <= 0) {
            // an empty item in the middle still counts as one
            if (got == 0) {
                int more = GetFormulaListItem(n + 1, text.c_str(), L';', buffer, 4096);
                if (more > 0) {
                    items.push_back(L"");
                    continue;
                }
            }
            break;
        }
        items.push_back(buffer);
    }
    return items;
}

// The English word of a table keyword (ABOVE or ÜBER and the like), or none.
const wchar_t* TableKeyword(const std::wstring& t) {
    // Both languages lead to the English word, which is what a converted formula holds.
    static const wchar_t* const kKeywords[][2] = {
        {L"ABOVE", L"\u00dcBER"}, {L"BELOW", L"UNTER"}, {L"LEFT", L"LINKS"}, {L"RIGHT", L"RECHTS"}};
    for (const auto& k : kKeywords)
        if (_wcsicmp(t.c_str(), k[0]) == 0 || _wcsicmp(t.c_str(), k[1]) == 0) return k[0];
    return nullptr;
}

// Passed unchanged through the recursion. The bookmarks are a list separated by line feeds and may
// be null.
struct Context {
    bool inTable;
    const wchar_t* bookmarks;
};

bool ConvertToOwn(const std::wstring& expression, const Context& ctx, std::wstring* out);

// Parentheses are converted by recursion: an expression nested deeper than
// this is refused, however deep the file nests it.
constexpr int kMaxFormulaNesting = 64;
// Counts the converter calls in progress, in ConvertToOwn and ConvertToWord together.
int gFormulaNesting = 0;
struct FormulaNesting {
    FormulaNesting() { ++gFormulaNesting; }
    // The destructor takes the count back on each early return as well, so a failed conversion
    // does not use up depth for the next one.
    ~FormulaNesting() { --gFormulaNesting; }
    FormulaNesting(const FormulaNesting&) = delete;
    FormulaNesting& operator=(const FormulaNesting&) = delete;
    // The running call is already counted. The outermost expression is level 1, level 64 is still
    // converted and level 65 is refused.
    bool TooDeep() const { return gFormulaNesting > kMaxFormulaNesting; }
};

// A table SUM argument in one of its range and list forms; false when the
// argument has another shape; failed when a form is broken.
bool SumForms(const std::wstring& arg, std::wstring* replaced, bool* dropName, bool* failed) {
    *dropName = false;
    *failed = false;
    bool colon = arg.find(L':') != std::wstring::npos, semi = arg.find(L';') != std::wstring::npos;
    // Rewrites one range by the shape of its first end. Whole rows "2:5" become "#A2 ; #BK5",
    // whole columns "A:C" become "#A1 ; #C1000", and cells "A1:B3" become "#A1 ; #B3". Both ends
    // must have the same kind in the first two shapes, and r is written only on success.
    auto range = [](const std::wstring& item, std::wstring* r) {
        size_t c = item.find(L':');
        if (c == std::wstring::npos) return false;
        std::wstring a = Trim(item.substr(0, c)), b = Trim(item.substr(c + 1));
        if (a.empty() || b.empty()) return false;
        for (wchar_t ch : a + b)
            if (!IsAlnum(ch)) return false;
        if (IsDigitChar(a[0])) {
            if (!IsDigitChar(b[0])) return false;
            *r = L"#A" + a + L" ; #BK" + b;
        } else if (IsLetterChar(a.back())) {
            if (!IsLetterChar(b.back())) return false;
            *r = L"#" + a + L"1 ; #" + b + L"1000";
        } else {
            *r = L"#" + a + L" ; #" + b;
        }
        return true;
    };
    // With a colon and no semicolon the whole argument is a single range, and SUM keeps its name
    // around it.
    if (colon && !semi) return range(arg, replaced);
    if (!semi) return false;
    // A list turns into an addition, with a SUM of its own around each range. "A1;B2:B4" becomes
    // "#A1+SUM(#B2 ; #B4)", so the outer name has to go and dropName is set.
    std::vector<std::wstring> items = ListItems(arg);
    std::wstring joined;
    for (const std::wstring& raw : items) {
        std::wstring item = Trim(raw);
        std::wstring part;
        if (item.find(L':') != std::wstring::npos) {
            if (!colon || !range(item, &part)) return false;
            part = L"SUM(" + part + L")";
        } else {
            // An item that is no plain cell, such as the 5 in "A1;5", means that this is not one
            // of the forms. The caller then converts the argument in the ordinary way.
            if (item.empty() || !IsLetterChar(item[0]) || !IsDigitChar(item.back())) return false;
            part = L"#" + item;
        }
        joined += (joined.empty() ? L"" : L"+") + part;
    }
    // "A1;" has a semicolon but yields one item. This counts as a broken form, and the caller
    // fails instead of trying another way.
    if (items.size() < 2) {
        *failed = true;
        return true;
    }
    *replaced = joined;
    *dropName = true;
    return true;
}

// Step 7: the token s[start, end) trimmed, with the argument text that
// follows it in parentheses when there is one (argEnd past its ')').
bool ExamineToken(std::wstring& s, size_t start, size_t end, bool hasArgument, size_t argOpen, size_t argClose,
                  const Context& ctx, size_t* resume) {
    std::wstring raw = s.substr(start, end - start);
    std::wstring token = Trim(raw);
    *resume = hasArgument ? argClose + 1 : end;
    if (token.empty()) return true;
    // The replacement starts at the trimmed token, so blanks before it stay in the text.
    size_t tokenAt = start + raw.find(token);
    int row = FindWordFormulaFunction(token.c_str());
    if (row >= 0) {
        // Both rows have a null own name, which must not reach the string built from it further
        // down.
        if (row == kRowDefined || row == kRowSign) return false;
        // A call becomes an infix operation: "MOD(7;3)" gives "((7)%(3))". The caller has already
        // converted the argument. The outer parentheses hold the result together next to other
        // operators.
        if (row == kRowAnd || row == kRowOr || row == kRowMod) {
            if (!hasArgument) return false;
            std::vector<std::wstring> items = ListItems(s.substr(argOpen + 1, argClose - argOpen - 1));
            if (items.size() < 2) return false;
            const wchar_t* op = kWordFunctions[row].own;
            std::wstring r = L"((" + items[0] + L")" + op + L"(" + items[1] + L"))";
            // The scan resumes behind the new text. Going over it again would take the "%" for
            // Word's percent sign and turn it into a division by 100.
            s.replace(tokenAt, argClose + 1 - tokenAt, r);
            *resume = tokenAt + r.size();
            return true;
        }
        // Outside a table SUM is written out as an addition: "SUM(1;2;3)" becomes "(1+2+3)". A
        // range with a colon, or fewer than two items, has no such form and fails.
        if (row == kRowSum && !ctx.inTable && hasArgument) {
            std::wstring arg = s.substr(argOpen + 1, argClose - argOpen - 1);
            std::vector<std::wstring> items = ListItems(arg);
            if (Trim(arg).empty() || arg.find(L':') != std::wstring::npos || items.size() < 2) return false;
            std::wstring r = L"(";
            for (size_t i = 0; i < items.size(); ++i) r += (i ? L"+" : L"") + Trim(items[i]);
            r += L")";
            s.replace(tokenAt, argClose + 1 - tokenAt, r);
            *resume = tokenAt + r.size();
            return true;
        }
        std::wstring own = kWordFunctions[row].own;
        s.replace(tokenAt, token.size(), own);
        // The text behind the name has moved by the difference in length. MITTELWERT to AVG, 10
        // letters to 3, moves the end of the call back by 7.
        if (hasArgument) *resume = argClose + 1 + own.size() - token.size();
        else *resume = end + own.size() - token.size();
        return true;
    }
    if (hasArgument) return false;  // a call of no known function
    if (ctx.inTable) {
        // The inserted mark moves the end of the token by one, so resume grows by one as well. A
        // bookmark that looks like a cell stays as it is.
        if (IsCellReference(token) && !IsBookmark(token, ctx.bookmarks)) {
            s.insert(tokenAt, L"#");
            *resume = end + 1;
            return true;
        }
        // Numbers and bookmark names stand as they do outside tables.
        return IsNumberToken(token) || IsBookmark(token, ctx.bookmarks);
    }
    return IsNumberToken(token);
}

// Keeps s as the text being rewritten, i as the scan position and tokenStart as the start of the
// token not yet settled. What lies before tokenStart is already converted, so each replacement
// must set both again. On failure out is not touched.
bool ConvertToOwn(const std::wstring& expression, const Context& ctx, std::wstring* out) {
    const FormulaNesting nesting;
    if (nesting.TooDeep()) return false;
    std::wstring s = expression;
    size_t tokenStart = 0;
    size_t i = 0;
    while (i < s.size()) {
        wchar_t c = s[i];
        // Blanks belong to the token here and are trimmed when it is examined.
        if (IsAlnum(c) || c == L'.' || c == L',' || iswspace(c)) {
            ++i;
            continue;
        }
        // A matched ")" is jumped over together with its "(", so one that turns up here has no
        // partner.
        if (c == L'{' || c == L'}' || c == L')') return false;
        // "!", "&" and "|" are operators in the document's syntax but not in Word's. They fall
        // through to the last branch, which ends the token as a semicolon does.
        if (IsOperatorChar(c) && c != L'!' && c != L'&' && c != L'|') {
            size_t len = i + 1 < s.size() && IsPair(c, s[i + 1]) ? 2 : 1;
            // A cell reference before an operator gets its mark.
            std::wstring raw = s.substr(tokenStart, i - tokenStart);
            std::wstring token = Trim(raw);
            // In a table "A1+B1" becomes "#A1+#B1": the first mark is set here, and the second
            // comes from the last-token step after the loop. The position moves on by one so that
            // it still points at the operator.
            if (ctx.inTable && !token.empty() && !IsBookmark(token, ctx.bookmarks) && IsCellReference(token) &&
                FindWordFormulaFunction(token.c_str()) < 0) {
                s.insert(tokenStart + raw.find(token), L"#");
                ++i;
            }
            if (c == L'^' || c == L'%') {
                wchar_t left[4096];
                int32_t leftStart = 0;
                // The left operand comes from text already converted and is used as it stands. It
                // may reach back before tokenStart, for example over a whole call.
                int n = FindFormulaOperand(1, s.c_str(), int32_t(i), int32_t(len), &leftStart, left, 4096);
                if (n <= 0 || Trim(left).empty()) return false;
                std::wstring r;
                size_t replaceEnd = i + len;
                if (c == L'^') {
                    wchar_t right[4096];
                    int m = FindFormulaOperand(2, s.c_str(), int32_t(i), int32_t(len), nullptr, right, 4096);
                    if (m <= 0 || Trim(right).empty()) return false;
                    std::wstring rightOwn;
                    // The right operand has not been scanned yet, so it is converted by recursion.
                    // "2^3" becomes "POW(2;3)", and "2^3^2" becomes "POW(2;POW(3;2))".
                    if (!ConvertToOwn(right, ctx, &rightOwn)) return false;
                    r = L"POW(" + Trim(left) + L";" + Trim(rightOwn) + L")";
                    // m is the length of the operand as it stands in s, not of its converted text,
                    // which may be longer.
                    replaceEnd = i + len + size_t(m);
                } else {
                    // Word's "%" is a percent sign and takes no right operand: "50%" becomes
                    // "(50/100)".
                    r = L"(" + Trim(left) + L"/100)";
                }
                s.replace(size_t(leftStart), replaceEnd - size_t(leftStart), r);
                i = size_t(leftStart) + r.size();
            } else {
                i += len;
            }
            tokenStart = i;
            continue;
        }
        if (c == L'(') {
            std::wstring arg, token;
            size_t close = 0;
            if (!SplitCall(s, tokenStart, i, &close, &arg, &token)) return false;
            bool handled = false;
            // The range and list forms are recognised in the raw argument, so this has to happen
            // before the recursion puts marks into it.
            if (ctx.inTable && FindWordFormulaFunction(token.c_str()) == kRowSum) {
                std::wstring replaced;
                bool dropName = false, failed = false;
                if (SumForms(arg, &replaced, &dropName, &failed)) {
                    if (failed) return false;
                    s.replace(i + 1, close - i - 1, replaced);
                    close = i + 1 + replaced.size();
                    if (dropName) {
                        // "SUM(A1;B1)" ends up as "(#A1+#B1)". Removing the name moves both
                        // parentheses to the left by its length, and the scan goes on behind the
                        // closing one.
                        size_t at = tokenStart + s.substr(tokenStart, i - tokenStart).find(token);
                        s.erase(at, token.size());
                        i -= token.size();
                        close -= token.size();
                        tokenStart = close + 1;
                        i = close + 1;
                        continue;
                    }
                    i = close + 1;
                    tokenStart = i;
                    continue;  // SUM keeps its name in a table
                }
            }
            if (!handled) {
                std::wstring converted;
                // The argument is converted before the name is looked at, because ExamineToken may
                // split and rearrange it. The closing position is worked out again since the
                // length may have changed. Plain parentheses have an empty token and pass
                // unchanged.
                if (!ConvertToOwn(arg, ctx, &converted)) return false;
                s.replace(i + 1, close - i - 1, converted);
                close = i + 1 + converted.size();
            }
            size_t resume = 0;
            if (!ExamineToken(s, tokenStart, i, true, i, close, ctx, &resume)) return false;
            i = resume;
            tokenStart = i;
            continue;
        }
        // Any other character ends the token before it.
        size_t resume = 0;
        if (!ExamineToken(s, tokenStart, i, false, 0, 0, ctx, &resume)) return false;
        // resume points at the character that ended the token, in the text as it is now; adding
        // one steps over it.
        i = resume + 1;
        tokenStart = i;
    }
    // The last token.
    std::wstring token = Trim(s.substr(tokenStart));
    // The text behind the last operator or separator has nothing after it to trigger a check, so
    // it is settled here. A function name without an argument is replaced, as TRUE by "1".
    if (!token.empty()) {
        int row = FindWordFormulaFunction(token.c_str());
        // AND, OR and MOD need operands, and DEFINED and SIGN have a null own name that the
        // replacement below could not take.
        if (row == kRowAnd || row == kRowOr || row == kRowMod || row == kRowDefined || row == kRowSign) return false;
        size_t at = tokenStart + s.substr(tokenStart).find(token);
        const wchar_t* keyword = ctx.inTable ? TableKeyword(token) : nullptr;
        if (row >= 0) s.replace(at, token.size(), kWordFunctions[row].own);
        else if (keyword) s.replace(at, token.size(), keyword);
        else if (ctx.inTable && IsCellReference(token) && !IsBookmark(token, ctx.bookmarks)) s.insert(at, L"#");
    }
    *out = s;
    return true;
}

bool ConvertToWord(const std::wstring& expression, wchar_t extra1, wchar_t extra2, std::wstring* out);

// The counterpart of ExamineToken for the way back to Word. The argument has been converted
// already, s is edited in place and resume tells the scanner where to go on.
bool ExamineOwnToken(std::wstring& s, size_t start, size_t end, bool hasArgument, size_t argOpen, size_t argClose,
                     size_t* resume) {
    std::wstring raw = s.substr(start, end - start);
    std::wstring token = Trim(raw);
    *resume = hasArgument ? argClose + 1 : end;
    if (token.empty()) return true;
    size_t at = start + raw.find(token);
    int row = FindOwnFormulaFunction(token.c_str());
    // A name that is not in the table fails, with or without an argument; a number passes if no
    // parenthesis follows it.
    if (row < 0) return !hasArgument && IsNumberToken(token);
    // These calls have no Word function and become powers: "POW(2;3)" gives "(2^3)" and "SQRT(9)"
    // gives "(9^(1/2))". The parentheses keep the result one operand.
    if (row == kOwnPow || row == kOwnSqrt) {
        if (!hasArgument) return false;
        std::vector<std::wstring> items = ListItems(s.substr(argOpen + 1, argClose - argOpen - 1));
        std::wstring r;
        if (row == kOwnPow) {
            if (items.size() < 2) return false;
            r = L"(" + Trim(items[0]) + L"^" + Trim(items[1]) + L")";
        } else {
            if (items.empty()) return false;
            r = L"(" + Trim(items[0]) + L"^(1/2))";
        }
        s.replace(at, argClose + 1 - at, r);
        *resume = at + r.size();
        return true;
    }
    const wchar_t* word = kOwnFunctions[row][1];
    if (!word[0]) return false;
    // resume, set above from the old text, is then moved by the difference in length: AVG to
    // AVERAGE moves it by 4.
    s.replace(at, token.size(), word);
    *resume += wcslen(word) - token.size();
    return true;
}

// Works like ConvertToOwn, with s, i and tokenStart in the same roles and the same depth limit.
// extra1 and extra2 are further characters allowed inside a token; a zero switches them off.
bool ConvertToWord(const std::wstring& expression, wchar_t extra1, wchar_t extra2, std::wstring* out) {
    const FormulaNesting nesting;
    if (nesting.TooDeep()) return false;
    std::wstring s = expression;
    size_t tokenStart = 0, i = 0;
    auto tokenChar = [&](wchar_t c) { return IsAlnum(c) || c == L'.' || c == L',' || (extra1 && c == extra1) || (extra2 && c == extra2); };
    while (i < s.size()) {
        wchar_t c = s[i];
        if (tokenChar(c) || iswspace(c)) {
            ++i;
            continue;
        }
        if (c == L'{' || c == L'}' || c == L')') return false;
        // The mark is removed and the reference behind it is skipped, so "#A1" becomes "A1".
        // Moving tokenStart past it keeps the reference from being looked up as a function or a
        // number.
        if (c == L'#') {
            s.erase(i, 1);
            while (i < s.size() && IsAlnum(s[i])) ++i;
            tokenStart = i;
            continue;
        }
        if (IsOperatorChar(c)) {
            size_t len = i + 1 < s.size() && IsPair(c, s[i + 1]) ? 2 : 1;
            std::wstring op = s.substr(i, len);
            // There is no mapping for "^", so it makes the conversion fail; in this syntax a power
            // is a POW call.
            const wchar_t* word = MapOwnOperatorToWord(op.c_str());
            if (!word) return false;
            // Infix turns into a call: "7%3" becomes "MOD(7;3)", and "&" and "|" become AND and
            // OR. The left operand is already in Word's form, while the right one is converted by
            // recursion first.
            if (c == L'&' || c == L'|' || c == L'%') {
                wchar_t left[4096], right[4096];
                int32_t leftStart = 0;
                int n = FindFormulaOperand(1, s.c_str(), int32_t(i), 1, &leftStart, left, 4096);
                int m = FindFormulaOperand(2, s.c_str(), int32_t(i), 1, nullptr, right, 4096);
                if (n <= 0 || m <= 0) return false;
                std::wstring rightWord;
                if (!ConvertToWord(right, extra1, extra2, &rightWord)) return false;
                std::wstring r = std::wstring(word) + L"(" + Trim(left) + L";" + Trim(rightWord) + L")";
                // m is the length of the right operand before its conversion, so the replaced
                // stretch ends where the operand ends in s.
                s.replace(size_t(leftStart), i + 1 + size_t(m) - size_t(leftStart), r);
                i = size_t(leftStart) + r.size();
            } else if (c == L'!') {
                // When a parenthesis follows, just the sign is replaced. The position then stands
                // on the "(", and with tokenStart set to the same place the next round sees plain
                // parentheses. Otherwise it would look up NOT, which is not in the table of own
                // names.
                if (i + 1 < s.size() && s[i + 1] == L'(') {
                    s.replace(i, 1, L"NOT");
                    i += 3;
                } else {
                    // Without parentheses the operand is found, converted and wrapped: "!1"
                    // becomes "NOT(1)".
                    wchar_t right[4096];
                    int m = FindFormulaOperand(2, s.c_str(), int32_t(i), 1, nullptr, right, 4096);
                    if (m <= 0) return false;
                    std::wstring rightWord;
                    if (!ConvertToWord(right, extra1, extra2, &rightWord)) return false;
                    std::wstring r = L"NOT(" + Trim(rightWord) + L")";
                    s.replace(i, 1 + size_t(m), r);
                    i += r.size();
                }
            } else {
                s.replace(i, len, word);
                i += wcslen(word);
            }
            tokenStart = i;
            continue;
        }
        if (c == L'(') {
            std::wstring arg, token;
            size_t close = 0;
            if (!SplitCall(s, tokenStart, i, &close, &arg, &token)) return false;
            std::wstring converted;
            std::vector<std::wstring> items = ListItems(arg);
            // A marked cell: "#" and at least one letter or digit, with nothing else behind it.
            auto cell = [](const std::wstring& t) {
                if (t.size() < 2 || t[0] != L'#') return false;
                for (size_t k = 1; k < t.size(); ++k)
                    if (!IsAlnum(t[k])) return false;
                return true;
            };
            // Undoes the range form of SumForms. "SUM(#A1 ; #B3)" becomes "SUM(A1 : B3)", where
            // the semicolon between two marked cells stands for a range. The recursion would keep
            // the semicolon, so this case is tested first.
            if (FindOwnFormulaFunction(token.c_str()) == kOwnSum && arg.find(L';') != std::wstring::npos &&
                items.size() >= 2 && cell(Trim(items[0])) && cell(Trim(items[1]))) {
                converted = Trim(items[0]).substr(1) + L" : " + Trim(items[1]).substr(1);
            } else if (!ConvertToWord(arg, extra1, extra2, &converted)) {
                return false;
            }
            s.replace(i + 1, close - i - 1, converted);
            close = i + 1 + converted.size();
            // The name is handled after its argument, with the closing position taken from the
            // converted text.
            size_t resume = 0;
            if (!ExamineOwnToken(s, tokenStart, i, true, i, close, &resume)) return false;
            i = resume;
            tokenStart = i;
            continue;
        }
        size_t resume = 0;
        if (!ExamineOwnToken(s, tokenStart, i, false, 0, 0, &resume)) return false;
        i = resume + 1;
        tokenStart = i;
    }
    std::wstring token = Trim(s.substr(tokenStart));
    if (!token.empty()) {
        // The last token has no argument after it, so POW and SQRT cannot be written as powers and
        // fail. A name or number that is not in the table stays as it is.
        int row = FindOwnFormulaFunction(token.c_str());
        if (row == kOwnPow || row == kOwnSqrt) return false;
        if (row >= 0) {
            if (!kOwnFunctions[row][1][0]) return false;
            size_t at = tokenStart + s.substr(tokenStart).find(token);
            s.replace(at, token.size(), kOwnFunctions[row][1]);
        }
    }
    *out = s;
    return true;
}

}  // namespace

// The row found here is valid for kWordFunctions and the kRow constants, not for the other table.
// Both languages are tried without regard to case.
int FindWordFormulaFunction(const wchar_t* name) {
    if (!name || !name[0]) return -1;
    for (int i = 0; i < 18; ++i)
        if (_wcsicmp(name, kWordFunctions[i].english) == 0 || _wcsicmp(name, kWordFunctions[i].german) == 0) return i;
    return -1;
}

// Null stands for a row out of range and also for a function without a counterpart.
const wchar_t* GetOwnFormulaFunctionName(int row) { return row >= 0 && row < 18 ? kWordFunctions[row].own : nullptr; }

int FindOwnFormulaFunction(const wchar_t* name) {
    if (!name || !name[0]) return -1;
    for (int i = 0; i < 35; ++i)
        if (_wcsicmp(name, kOwnFunctions[i][0]) == 0) return i;
    return -1;
}

const wchar_t* GetWordFormulaFunctionName(int row) { return row >= 0 && row < 35 ? kOwnFunctions[row][1] : nullptr; }

// Gives the bare counterpart of one operator. It does not place operands: "^" becomes a function
// name, and its operands still have to go into parentheses.
const wchar_t* MapWordOperatorToOwn(const wchar_t* op) {
    if (!op) return nullptr;
    static const wchar_t* kSame[] = {L"+", L"-", L"*", L"/", L"=", L"<", L"<=", L">", L">=", L"<>"};
    for (const wchar_t* s : kSame)
        if (wcscmp(op, s) == 0) return s;
    if (wcscmp(op, L"%") == 0) return L"/100";
    if (wcscmp(op, L"^") == 0) return L"POW";
    return nullptr;
}

// "%" means modulo in this direction, while MapWordOperatorToOwn treats it as percent.
const wchar_t* MapOwnOperatorToWord(const wchar_t* op) {
    if (!op) return nullptr;
    static const wchar_t* kSame[] = {L"+", L"-", L"*", L"/", L"=", L"<", L"<=", L">", L">=", L"<>"};
    for (const wchar_t* s : kSame)
        if (wcscmp(op, s) == 0) return s;
    if (wcscmp(op, L"%") == 0) return L"MOD";
    if (wcscmp(op, L"&") == 0) return L"AND";
    if (wcscmp(op, L"|") == 0) return L"OR";
    if (wcscmp(op, L"!") == 0) return L"NOT";
    return nullptr;
}

// The classes rank how tightly operators bind for FindFormulaOperand, from 0 for comparisons to 5,
// with the logical ones at 2 between addition and multiplication. "%" has two ranks: 3, like "*",
// when modulo is set, and 5, above "^", when it is not.
int GetFormulaOperatorClass(const wchar_t* op, int modulo) {
    if (!op) return -1;
    for (const wchar_t* s : {L"<", L">", L"=", L"<=", L">=", L"<>"})
        if (wcscmp(op, s) == 0) return 0;
    if (wcscmp(op, L"+") == 0 || wcscmp(op, L"-") == 0) return 1;
    if (wcscmp(op, L"!") == 0 || wcscmp(op, L"|") == 0 || wcscmp(op, L"&") == 0) return 2;
    if (wcscmp(op, L"*") == 0 || wcscmp(op, L"/") == 0) return 3;
    if (wcscmp(op, L"^") == 0) return 4;
    if (wcscmp(op, L"%") == 0) return modulo ? 3 : 5;
    return -1;
}

// Finds the text that belongs to the operator at position, to its left for side 1 and to its right
// for side 2. The result is the length copied, and start receives the place in expression. It is
// -1 when there is no known operator, a parenthesis has no partner or the buffer is too small.
int FindFormulaOperand(int side, const wchar_t* expression, int32_t position, int32_t length, int32_t* start,
                       wchar_t* buffer, int32_t room) {
    if (!expression || !buffer || room < 1 || length < 1 || length > 2 || (side != 1 && side != 2) || position < 0 ||
        (side == 1 && position == 0))
        return -1;
    const std::wstring s = expression;
    if (size_t(position) + size_t(length) > s.size()) return -1;
    const int d = GetFormulaOperatorClass(s.substr(size_t(position), size_t(length)).c_str(), 0);
    if (d < 0) return -1;
    const bool logical = s[size_t(position)] == L'!' || s[size_t(position)] == L'|' || s[size_t(position)] == L'&';
    int32_t first = 0, last = 0;
    if (side == 1) {
        int32_t j = position - 1;
        first = 0;
        while (j >= 0) {
            wchar_t c = s[size_t(j)];
            // A group in parentheses is stepped over as a whole, and the letters before it are
            // then taken too. The left operand of "^" in "ABS(2)^2" is therefore "ABS(2)".
            if (c == L')') {
                int depth = 0;
                for (; j >= 0; --j) {
                    if (s[size_t(j)] == L')') ++depth;
                    if (s[size_t(j)] == L'(' && --depth == 0) break;
                }
                if (j < 0) return -1;
                --j;
                continue;
            }
            if (IsOperatorChar(c)) {
                // Going left, the second character of a pair such as "<=" is met first, so the one
                // before it is tested to get the whole operator.
                int32_t opStart = j;
                if (j > 0 && IsPair(s[size_t(j - 1)], c)) opStart = j - 1;
                int e = GetFormulaOperatorClass(s.substr(size_t(opStart), size_t(j - opStart + 1)).c_str(), 1);
                if (e < 0) return -1;
                // The scan goes on over operators that bind more tightly. In "2*3^2" it stops at
                // "*", as 3 is not above 4, and the operand is "3". A logical operator also goes
                // on over its own class.
                bool goOn = logical ? e >= d : e > d;
                if (!goOn) {
                    first = j + 1;
                    break;
                }
                j = opStart - 1;
                continue;
            }
            --j;
        }
        last = position;
    } else {
        int32_t j = position + length;
        last = int32_t(s.size());
        first = j;
        while (j < int32_t(s.size())) {
            wchar_t c = s[size_t(j)];
            if (c == L'(') {
                size_t close = MatchingClose(s, size_t(j));
                if (close == std::wstring::npos) return -1;
                j = int32_t(close) + 1;
                continue;
            }
            // An operator character directly behind the operator is taken as a sign and does not
            // end the operand: in "2^-3" the right operand is "-3".
            if (IsOperatorChar(c) && j > position + length) {
                int32_t len = j + 1 < int32_t(s.size()) && IsPair(c, s[size_t(j + 1)]) ? 2 : 1;
                int f = GetFormulaOperatorClass(s.substr(size_t(j), size_t(len)).c_str(), 0);
                if (f < 0) return -1;
                // An operator of the same class is taken into the right operand, so "2^3^2" gives
                // "3^2", while in "2^3*4" the scan stops at "*". For logical operators the same
                // class ends the operand.
                bool stop = logical ? f <= d : f < d;
                if (stop) {
                    last = j;
                    break;
                }
                j += len;
                continue;
            }
            ++j;
        }
    }
    int32_t n = last - first;
    // One unit is kept for the terminating zero, so n must stay below room. An empty operand gives
    // 0, which the converters treat as a failure.
    if (n < 0 || n >= room) return -1;
    wmemcpy(buffer, s.c_str() + first, size_t(n));
    buffer[n] = 0;
    if (start) *start = first;
    return n;
}

// Items are numbered from 1, and a separator of zero means a semicolon. The result is the item's
// length, 0 for an empty item as well as for one past the end, and -1 for bad arguments, an open
// quote or too small a buffer.
int GetFormulaListItem(int n, const wchar_t* text, wchar_t separator, wchar_t* buffer, int32_t room) {
    if (!text || !buffer || room < 1 || n < 1) return -1;
    if (!separator) separator = L';';
    // The added separator closes the last item, so it needs no step of its own after the loop.
    std::wstring s = std::wstring(text) + separator;
    int depth = 0, index = 1;
    size_t itemStart = 0;
    buffer[0] = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        wchar_t c = s[i];
        // Quoted text is skipped up to the same quote character, so separators and parentheses
        // inside it do not count.
        if (c == L'"' || c == L'\'') {
            size_t close = s.find(c, i + 1);
            if (close == std::wstring::npos) return -1;
            i = close;
            continue;
        }
        if (c == L'(') ++depth;
        if (c == L')') --depth;
        // Separators inside parentheses belong to the item: item 2 of "A;MAX(1;2);B" is
        // "MAX(1;2)", with length 8.
        if (c == separator && depth == 0) {
            if (index == n) {
                size_t len = i - itemStart;
                if (int32_t(len) >= room) return -1;
                wmemcpy(buffer, s.c_str() + itemStart, len);
                buffer[len] = 0;
                return int(len);
            }
            ++index;
            itemStart = i + 1;
        }
    }
    return 0;
}

// Row and column count from 0, and the buffer must hold 16 units. Column 25 is "Z" and column 26
// is "AA", so row 0 and column 27 give "#AB1". Two letters reach as far as column 701, "ZZ".
void FormatFormulaCellName(wchar_t* buffer, uint32_t row, uint32_t column) {
    if (column < 26) {
        swprintf(buffer, 16, L"#%c%u", wchar_t(L'A' + column), row + 1);
    } else {
        swprintf(buffer, 16, L"#%c%c%u", wchar_t(L'A' + column / 26 - 1), wchar_t(L'A' + column % 26), row + 1);
    }
}

int ConvertFormulaField(const wchar_t* expression, wchar_t* buffer, int32_t room, int inTable, const void*,
                        const wchar_t* bookmarks) {
    if (!expression || !buffer || room < 1) return -1;
    buffer[0] = 0;
    // A lone table keyword is answered at once, in English, without going through the scanner.
    if (inTable) {
        if (const wchar_t* keyword = TableKeyword(expression)) {
            int32_t n = int32_t(wcslen(keyword));
            if (n >= room) return -1;
            wcscpy(buffer, keyword);
            return n;
        }
    }
    std::wstring out;
    Context ctx{inTable != 0, bookmarks};
    if (!ConvertToOwn(expression, ctx, &out)) return -1;
    // A converted formula too long for the buffer is cut to room - 1 units and the shorter length
    // is returned; a keyword that does not fit gives -1.
    int32_t n = int32_t(out.size()) < room - 1 ? int32_t(out.size()) : room - 1;
    wmemcpy(buffer, out.c_str(), size_t(n));
    buffer[n] = 0;
    return n;
}

int ConvertFormulaToWord(const wchar_t* expression, wchar_t* buffer, int32_t room, wchar_t extra1, wchar_t extra2) {
    if (!expression || !buffer || room < 1) return 0;
    // A keyword is copied in the case it came in, and the result is then its length. After a
    // conversion the result is 1, so a caller should test for a value above 0.
    for (const wchar_t* k : {L"ABOVE", L"BELOW", L"LEFT", L"RIGHT"})
        if (_wcsicmp(expression, k) == 0) {
            int32_t n = int32_t(wcslen(expression));
            if (n >= room) return -1;
            wcscpy(buffer, expression);
            return n;
        }
    std::wstring out;
    if (!ConvertToWord(expression, extra1, extra2, &out)) return 0;
    // Unlike ConvertFormulaField, this does not shorten the text: a result that is empty or does
    // not fit gives 0 and leaves the buffer as it was.
    if (out.empty() || int32_t(out.size()) >= room) return 0;
    wcscpy(buffer, out.c_str());
    return 1;
}
