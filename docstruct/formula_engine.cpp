// Tokenizer and grammar of the formula engine, evaluation of whole
// expressions and calculation fields, error texts and the document's
// variables.
#include <cmath>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "services/shell_text.h"
#include "docmodel/document.h"
#include "docstruct/formula.h"
#include "docstruct/formula_internal.h"
#include "services/char_classes.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"
#include "docstruct/document_data_source.h"

// Working state shared by the tokenizer, the grammar and the helper functions. EvaluateFormula
// resets it and reads the first token. After that each grammar function expects its first token
// already loaded and leaves the token after its operand loaded on success. Comparison calls Sum,
// Sum calls Product and Product calls Primary, which comes back to Comparison for parentheses and
// arguments. Values are computed on the way up, so there is no syntax tree. The first error stays
// here and makes the levels return one after another.
FormulaEngine gFormula;

namespace {

// One node of the singly linked list that hangs on the document. The name holds up to 16
// characters and its terminator. The value is kept as text whatever its kind was, so
// GetFormulaVariable decides between number and string again at each read.
struct FormulaVariable {
    FormulaVariable* next;
    wchar_t name[17];
    wchar_t value[kFormulaStringMax + 1];
};

// The index in this table is the function id that CallFormulaFunction receives, ABS being 0 and
// SUM 21. The kFunction constants have to agree with these positions, so inserting or moving a
// name means changing them too.
constexpr const wchar_t* kFunctionNames[] = {
    L"ABS",  L"ASC",   L"AT",  L"CHR",   L"DAY",   L"DTON",  L"IF",    L"INT",  L"LEFT",
    L"LEN",  L"LOWER", L"LTRIM", L"MONTH", L"NTOD", L"RIGHT", L"ROUND", L"RTRIM", L"SQRT",
    L"STR",  L"STRING", L"SUBSTR", L"SUM", L"TODAY", L"TRIM", L"TRUNC", L"UPPER", L"USER",
    L"VAL",  L"YEAR",  L"POW",  L"MIN",  L"MAX",   L"AVG",   L"PROD",  L"COUNT"};
constexpr int kFunctionTotal = int(sizeof kFunctionNames / sizeof kFunctionNames[0]);
// These ids also index kFunctionNames in FindRangeFunction. The functions listed here may take
// cells, named objects and direction keywords as unevaluated arguments.
constexpr int kRangeFunctionOrder[] = {kFunctionSum, kFunctionMin, kFunctionMax,
                                       kFunctionProd, kFunctionAvg, kFunctionCount};
// The order must match the consecutive tokens from kTokAbove to kTokRight, because ClassifyName
// adds the index to kTokAbove and FunctionCall subtracts it again.
constexpr const wchar_t* kRangeKeywords[] = {L"ABOVE", L"BELOW", L"LEFT", L"RIGHT"};
// Counts the digits on both sides of the decimal separator, leading zeros included.
constexpr int kMaxNumberDigits = 18;

// Lies outside gFormula, so the setting survives the reset at the start of each evaluation.
bool gEmptyMergeDateDefault = false;

// The list lives in the document's field record; null without one.
FormulaVariable* VariableHead(const Document* doc) {
    return doc ? static_cast<FormulaVariable*>(doc->formulaVariables) : nullptr;
}

int Position(const wchar_t* p) { return int(p - gFormula.start); }
bool Failed() { return gFormula.error != 0; }

// Line breaks count as blanks, so an expression may run over several lines.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
bool IsNameStart(wchar_t c) { return IsLetterChar(c) != 0; }

// ---- Tokenizer

void ClassifyName(const wchar_t* after) {
    FormulaEngine& e = gFormula;
    // The token is kTokMergeField here when the name was written with "~". Such a name skips the
    // object, keyword and function tests, so a merge field called YEAR can still be reached as
    // ~YEAR.
    const bool preset = e.token != kTokName;
    if (!preset) {
        // Without a following parenthesis, named objects come first and the direction keywords
        // second. LEFT( is therefore the string function, while LEFT alone is the direction in a
        // call such as SUM(LEFT). ReadName has already skipped blanks, so "LEFT (" counts as a
        // call too.
        if (*after != L'(') {
            int length = 0;
            if (MatchNamedObject(e.doc, e.tokenText, &length) >= 0) {
                e.token = kTokNamedObject;
                return;
            }
            for (int i = 0; i < 4; ++i)
                if (CompareWideStrings(e.tokenText, kRangeKeywords[i], 0) == 0) {
                    e.token = kTokAbove + i;
                    return;
                }
        }
        if (FindFormulaFunction(e.tokenText) >= 0) {
            e.token = kTokFunction;
            return;
        }
    }
    if (!preset || e.token == kTokMergeField) {
        const int count = GetDataFieldNameCount(e.doc);
        const size_t length = wcslen(e.tokenText);
        for (int k = 0; k < count; ++k) {
            const wchar_t* name = GetDataFieldNameAt(e.doc, k);
            if (wcslen(name) == length && CompareWideStrings(name, e.tokenText, 0) == 0) {
                // The field's name gives way to its index in decimal digits, which Primary turns
                // back into a number for ReadMergeField. A name that matches nothing in this
                // function stays kTokName and is looked up as a variable.
                swprintf(e.tokenText, kFormulaStringMax + 1, L"%u", unsigned(k));
                e.token = kTokMergeField;
                return;
            }
        }
    }
}

void ReadName(int presetKind) {
    FormulaEngine& e = gFormula;
    e.token = presetKind;
    int n = 0;
    wchar_t* p = e.pos;
    while (*p && n < kFormulaStringMax) {
        const wchar_t c = *p;
        // "$" and "#" belong to a name only directly after a dot, as in T.#A1. Anywhere else they
        // end the name and begin a new token.
        const bool taken = IsLetterChar(c) || IsDigitChar(c) || c == L'_' || c == L':' || c == L'.' ||
                           ((c == L'$' || c == L'#') && n > 0 && e.tokenText[n - 1] == L'.');
        if (!taken) break;
        if (c == L':') e.token = kTokColonName;
        e.tokenText[n++] = c;
        *p = UpperWide(c);  // names are matched in upper case from here on
        ++p;
    }
    e.tokenText[n] = 0;
    while (IsBlank(*p)) ++p;
    e.pos = p;
    if (e.token == kTokName || e.token == kTokMergeField) ClassifyName(p);
}

// Called with the position just after the opening quote. The text may have at most 100 characters;
// a longer one is an error and is not cut. The end of the expression closes the literal as well as
// a quote does.
void ReadStringLiteral() {
    FormulaEngine& e = gFormula;
    e.token = kTokString;
    int n = 0;
    wchar_t* p = e.pos;
    for (; *p && *p != L'"'; ++p) {
        if (n >= kFormulaStringMax) {
            SetFormulaError(kFormulaErrorLongString);
            return;
        }
        e.tokenText[n++] = *p;
    }
    e.tokenText[n] = 0;
    if (*p == L'"') ++p;
    e.pos = p;
}

void ReadNumber() {
    FormulaEngine& e = gFormula;
    e.token = kTokNumber;
    const wchar_t dec = gLocaleSettings.decimalSeparator;
    const wchar_t sep = gLocaleSettings.thousandsSeparator;
    int n = 0, digits = 0;
    wchar_t* p = e.pos;
    for (; *p; ++p) {
        if (*p >= L'0' && *p <= L'9') {
            if (++digits > kMaxNumberDigits) {
                SetFormulaError(kFormulaErrorSyntax);
                return;
            }
        } else if (*p == sep && sep != dec) {
            continue;
        } else if (*p != dec) {
            break;
        }
        if (n < kFormulaStringMax) e.tokenText[n++] = *p;
    }
    e.tokenText[n] = 0;
    e.pos = p;
}

// Reads the next token into the engine state.
void NextFormulaToken() {
    FormulaEngine& e = gFormula;
    // After an error the tokenizer stands still. The token, position and span keep the values they
    // had, so the reported span still points at the failing place.
    if (Failed()) return;
    while (IsBlank(*e.pos)) ++e.pos;
    e.previousTokenStart = e.tokenStart;
    e.tokenStart = Position(e.pos);
    e.tokenText[0] = 0;
    // Primary uses this count to recognise a name that is the very first token, the only place
    // where "=" assigns.
    ++e.tokensRead;
    wchar_t* p = e.pos;
    const wchar_t c = *p;
    // The position is not moved past the terminator, so further reads keep returning kTokEnd.
    if (!c) {
        e.token = kTokEnd;
    } else {
        // Steps over the first character before the choice. Two-character operators step once
        // more, while numbers and plain names step back so that their readers see the whole token.
        // The prefixes "$", "#" and "~" and the opening quote stay out of the token text.
        e.pos = ++p;
        switch (c) {
            case L'(': e.token = kTokOpen; break;
            case L')': e.token = kTokClose; break;
            case L';': e.token = kTokSeparator; break;
            case L'*': e.token = kTokMultiply; break;
            case L'/': e.token = kTokDivide; break;
            case L'%': e.token = kTokModulo; break;
            case L'+': e.token = kTokPlus; break;
            case L'-': e.token = kTokMinus; break;
            case L'&': e.token = kTokAnd; break;
            case L'|': e.token = kTokOr; break;
            case L'!':
                if (*p == L'=') {
                    e.token = kTokNotEqual;
                    ++e.pos;
                } else {
                    e.token = *p ? kTokNot : kTokInvalid;
                }
                break;
            case L'<':
                if (!*p) e.token = kTokEnd;
                else if (*p == L'=') e.token = kTokLessEqual, ++e.pos;
                else if (*p == L'>') e.token = kTokNotEqual, ++e.pos;
                else e.token = kTokLess;
                break;
            case L'>':
                if (!*p) e.token = kTokEnd;
                else if (*p == L'=') e.token = kTokGreaterEqual, ++e.pos;
                else e.token = kTokGreater;
                break;
            case L'=':
                if (!*p) e.token = kTokEnd;
                else if (*p == L'=') e.token = kTokEqual, ++e.pos;
                else e.token = kTokAssign;
                break;
            case L'$':
            case L'#':
            case L'~':
                if (IsNameStart(*p)) ReadName(c == L'$' ? kTokCellText : c == L'#' ? kTokCellNumber : kTokMergeField);
                else e.token = kTokEnd;
                break;
            case L'"': ReadStringLiteral(); break;
            default:
                if (c >= L'0' && c <= L'9') {
                    e.pos = p - 1;
                    ReadNumber();
                } else if (IsNameStart(c)) {
                    e.pos = p - 1;
                    ReadName(kTokName);
                } else {
                    e.token = kTokInvalid;
                }
        }
    }
    if (!Failed()) {
        // The span runs from the start of the previous token to the end of the current one,
        // because most errors show up only after the token following the operand has been read. In
        // "1/0" the division fails with the end token loaded, so the span is 2 to 3 and covers the
        // "0".
        e.spanStart = e.previousTokenStart;
        e.spanEnd = Position(e.pos);
    }
}

// ---- Grammar

void Comparison(FormulaValue* out);

bool IsNumber(const FormulaValue* v) { return v->kind == kFormulaValueNumber; }
bool IsString(const FormulaValue* v) { return v->kind == kFormulaValueString; }
// A number is true when it is not zero, a string when it is not empty. The string "0" is therefore
// true.
bool Truth(const FormulaValue* v) { return IsNumber(v) ? v->number != 0 : v->text[0] != 0; }

// Appends an argument's text to the joined arguments unless the total
// would pass the limit.
void AppendArgument(wchar_t* joined, int* length, const wchar_t* text, bool first) {
    const int n = int(wcslen(text));
    // The 2 leaves room for the separator in front and the terminator behind.
    if (*length + n + 2 > kArgumentTextMax) return;
    if (!first) joined[(*length)++] = kArgumentSeparator;
    for (int i = 0; i < n; ++i) joined[(*length)++] = text[i];
    joined[*length] = 0;
}

// The suffix part of a named-object token without its leading ".", "#" or "$".
void RangeObjectText(const wchar_t* token, wchar_t* out) {
    int nameLength = 0;
    MatchNamedObject(gFormula.doc, token, &nameLength);
    int n = 0;
    // Builds the object's name, one dot and the suffix. For a matched name of one character, T.#A1
    // becomes T.A1. The limits keep the result within 100 characters plus terminator.
    for (int i = 0; i < nameLength && n < kFormulaStringMax - 1; ++i) out[n++] = token[i];
    out[n++] = L'.';
    const wchar_t* suffix = token + nameLength;
    while (*suffix == L'.' || *suffix == L'#' || *suffix == L'$') ++suffix;
    for (; *suffix && n < kFormulaStringMax; ++suffix) out[n++] = *suffix;
    out[n] = 0;
}

// Collects the arguments as one text with separators between them and hands it to
// CallFormulaFunction. The joined text is a local array, so a call inside an argument, as in
// MAX(1;MIN(2;3)), does not disturb the outer list.
void FunctionCall(FormulaValue* out) {
    FormulaEngine& e = gFormula;
    // Both lookups must come before the next token is read, since that overwrites the token text
    // with the name in it.
    const int id = FindFormulaFunction(e.tokenText);
    const bool rangeFunction = FindRangeFunction(e.tokenText) >= 0;
    NextFormulaToken();
    if (e.token != kTokOpen) {
        SetFormulaError(kFormulaErrorSyntax);
        return;
    }
    NextFormulaToken();
    wchar_t joined[kArgumentTextMax + 2] = {};
    int length = 0;
    if (e.token != kTokClose) {
        for (bool first = true;; first = false) {
            if (Failed()) return;
            wchar_t text[kFormulaStringMax + 2];
            // Range functions get objects, directions and cells as names, not as values. Such a
            // token has to be the whole argument: SUM(#A1*2) ends in a syntax error at "*", while
            // SUM(2*#A1) starts with a number and is evaluated as an expression.
            if (rangeFunction && e.token == kTokNamedObject) {
                RangeObjectText(e.tokenText, text);
                NextFormulaToken();
            } else if (rangeFunction && (e.token >= kTokAbove && e.token <= kTokRight)) {
                wcscpy(text, kRangeKeywords[e.token - kTokAbove]);
                NextFormulaToken();
            } else if (rangeFunction && (e.token == kTokCellText || e.token == kTokCellNumber)) {
                wcscpy(text, e.tokenText);
                NextFormulaToken();
            } else {
                FormulaValue v;
                Comparison(&v);
                if (Failed()) return;
                if (IsNumber(&v)) FormatGeneralNumber(text, v.number);
                else if (IsString(&v) && v.text[0]) wcscpy(text, v.text);
                else text[0] = kEmptyArgument, text[1] = 0;
            }
            AppendArgument(joined, &length, text, first);
            if (e.token != kTokSeparator) break;
            NextFormulaToken();
        }
    }
    if (Failed()) return;
    if (e.token != kTokClose) {
        SetFormulaError(kFormulaErrorSyntax);
        return;
    }
    NextFormulaToken();
    if (Failed()) return;
    if (id < 0) {
        SetFormulaError(kFormulaErrorSyntax);
        return;
    }
    const int error = CallFormulaFunction(id, joined, out);
    if (error) SetFormulaError(error);
}

// Reads one operand with at most one sign before it. The sign binds tighter than any operator, so
// -7%3 is (-7)%3, and a second sign, as in --2, is an operand error.
void Primary(FormulaValue* out) {
    FormulaEngine& e = gFormula;
    ClearFormulaValue(out);
    if (Failed()) return;
    int sign = 0;
    if (e.token == kTokPlus || e.token == kTokMinus || e.token == kTokNot) {
        sign = e.token;
        NextFormulaToken();
        if (Failed()) return;
    }
    switch (e.token) {
        case kTokNumber:
            SetNumberValue(out, ParseLocaleNumber(e.tokenText));
            NextFormulaToken();
            break;
        case kTokString:
            SetStringValue(out, e.tokenText);
            NextFormulaToken();
            break;
        case kTokMergeField:
            ReadMergeField(int(wcstoul(e.tokenText, nullptr, 10)), out);
            NextFormulaToken();
            break;
        case kTokOpen:
            NextFormulaToken();
            Comparison(out);
            if (Failed()) return;
            if (e.token != kTokClose) {
                SetFormulaError(kFormulaErrorParenthesis);
                return;
            }
            NextFormulaToken();
            break;
        case kTokName: {
            wchar_t name[kFormulaStringMax + 1];
            // Copied because reading the next token, needed to see whether "=" follows, replaces
            // the token text.
            wcscpy(name, e.tokenText);
            const bool firstToken = e.tokensRead == 1;
            NextFormulaToken();
            if (Failed()) return;
            // Only a leading name is assigned to. A=5 sets A, (A=5) compares, and B=A=5 gives B
            // the result 1 or 0 of comparing A with 5.
            if (firstToken && e.token == kTokAssign) {
                NextFormulaToken();
                Comparison(out);
                if (Failed()) return;
                if (!SetFormulaVariable(out, name)) SetFormulaError(kFormulaErrorAssignment);
                return;
            }
            if (!GetFormulaVariable(out, name))
                SetFormulaError(e.token == kTokOpen ? kFormulaErrorNoFunction : kFormulaErrorNoVariable);
            break;
        }
        case kTokCellText:
        case kTokCellNumber: {
            // The token is passed on before the tokenizer advances. On an error it does not
            // advance, so the span still ends with the cell.
            const int error = ReadCellOfStoryTable(e.tokenText, e.token == kTokCellText, out);
            if (error) {
                SetFormulaError(error);
                return;
            }
            NextFormulaToken();
            break;
        }
        case kTokNamedObject: {
            const int error = ReadNamedObjectToken(e.tokenText, out);
            if (error) {
                SetFormulaError(error);
                return;
            }
            NextFormulaToken();
            break;
        }
        case kTokFunction: FunctionCall(out); break;
        default: SetFormulaError(kFormulaErrorOperand); return;
    }
    if (Failed() || !sign) return;
    if (!IsNumber(out)) {
        SetFormulaError(kFormulaErrorNotNumber);
        return;
    }
    if (sign == kTokMinus) out->number = -out->number;
    else if (sign == kTokNot) out->number = out->number == 0 ? 1 : 0;
}

// Handles "*", "/", "%" and "&" on one level, from left to right. "&" thus binds tighter than "|",
// which belongs to Sum.
void Product(FormulaValue* out) {
    FormulaEngine& e = gFormula;
    Primary(out);
    while (!Failed() && (e.token == kTokMultiply || e.token == kTokDivide || e.token == kTokModulo ||
                         e.token == kTokAnd)) {
        const int op = e.token;
        NextFormulaToken();
        FormulaValue b;
        Primary(&b);
        if (Failed()) return;
        if (op == kTokAnd) {
            if (out->kind != b.kind || (!IsNumber(out) && !IsString(out))) {
                SetFormulaError(kFormulaErrorKinds);
                return;
            }
            // Both sides have been evaluated by now, as there is no short circuit: 0&(1/0) reports
            // the division error.
            SetNumberValue(out, Truth(out) && Truth(&b) ? 1 : 0);
            continue;
        }
        if (!IsNumber(out) || !IsNumber(&b)) {
            SetFormulaError(kFormulaErrorNotNumber);
            return;
        }
        if (op == kTokMultiply) {
            out->number *= b.number;
        } else if (b.number == 0) {
            SetFormulaError(kFormulaErrorDivision);
            return;
        } else if (op == kTokDivide) {
            out->number /= b.number;
        } else {
            // The result takes the sign of the dividend: -7%3 is -1.
            out->number = std::fmod(out->number, b.number);
        }
    }
}

void Sum(FormulaValue* out) {
    FormulaEngine& e = gFormula;
    Product(out);
    while (!Failed() && (e.token == kTokPlus || e.token == kTokMinus || e.token == kTokOr)) {
        const int op = e.token;
        NextFormulaToken();
        FormulaValue b;
        Product(&b);
        if (Failed()) return;
        if (op == kTokMinus) {
            if (!IsNumber(out) || !IsNumber(&b)) {
                SetFormulaError(kFormulaErrorNotNumber);
                return;
            }
            out->number -= b.number;
            continue;
        }
        // "+" and "|" need two numbers or two strings. Adding a number to a string is an error;
        // nothing is converted.
        if (out->kind != b.kind || (!IsNumber(out) && !IsString(out))) {
            SetFormulaError(kFormulaErrorKinds);
            return;
        }
        if (op == kTokOr) {
            SetNumberValue(out, Truth(out) || Truth(&b) ? 1 : 0);
        } else if (IsNumber(out)) {
            out->number += b.number;
        } else {
            size_t n = wcslen(out->text);
            // A joined string is cut at 100 characters without an error.
            for (const wchar_t* p = b.text; *p && n < kFormulaStringMax; ++p) out->text[n++] = *p;
            out->text[n] = 0;
        }
    }
}

bool IsComparison(int token) {
    // Relies on the tokens from kTokLess to kTokNotEqual being consecutive. A single "=" that was
    // not used up as an assignment compares for equality.
    return (token >= kTokLess && token <= kTokNotEqual) || token == kTokAssign;
}

// The weakest level, also evaluated from left to right. 3>2>1 is 1>1, hence 0. In 1<2&3<4 the "&"
// is taken first, giving 1<1<4, then 0<4, hence 1; comparisons to be joined by "&" need
// parentheses.
void Comparison(FormulaValue* out) {
    FormulaEngine& e = gFormula;
    Sum(out);
    while (!Failed() && IsComparison(e.token)) {
        const int op = e.token;
        NextFormulaToken();
        FormulaValue b;
        Sum(&b);
        if (Failed()) return;
        int order;
        if (IsNumber(out) && IsNumber(&b)) {
            order = out->number < b.number ? -1 : out->number > b.number ? 1 : 0;
        } else if (IsString(out) && IsString(&b)) {
            order = CompareWideStrings(out->text, b.text, 1);
        } else {
            SetFormulaError(kFormulaErrorKinds);
            return;
        }
        bool result = false;
        switch (op) {
            case kTokLess: result = order < 0; break;
            case kTokLessEqual: result = order <= 0; break;
            case kTokGreater: result = order > 0; break;
            case kTokGreaterEqual: result = order >= 0; break;
            case kTokNotEqual: result = order != 0; break;
            default: result = order == 0; break;
        }
        SetNumberValue(out, result ? 1 : 0);
    }
}

// A number that does not fit leaves the output empty, while a string is cut to the capacity. A
// value without a kind gives an empty text.
void WriteResult(const FormulaValue* v, wchar_t* output, int capacity, int numberFormat, int flags) {
    if (capacity <= 0) return;
    output[0] = 0;
    if (IsNumber(v)) {
        wchar_t text[kGeneralNumberRoom];
        if (numberFormat == kFormulaGeneralFormat) {
            FormatGeneralNumber(text, v->number);
            if (int(wcslen(text)) >= capacity) return;  // never a cut number
            wcscpy(output, text);
        } else if (!FormatFixedNumber(output, capacity, numberFormat, v->number)) {
            output[0] = 0;
            return;
        }
        if (flags & kFormulaThousands) InsertThousandsSeparators(output, capacity);
    } else if (IsString(v)) {
        int i = 0;
        for (; v->text[i] && i < capacity - 1; ++i) output[i] = v->text[i];
        output[i] = 0;
    }
}

}  // namespace

int SetFormulaError(int error) {
    // The first error wins, since later ones are usually its consequences. The return value is the
    // error passed in, not the stored one.
    if (!gFormula.error) gFormula.error = error;
    return error;
}

void ClearFormulaValue(FormulaValue* value) {
    value->kind = kFormulaValueNone;
    value->number = 0;
    value->text[0] = 0;
}

void SetNumberValue(FormulaValue* value, double number) {
    value->kind = kFormulaValueNumber;
    value->number = number;
}

void SetStringValue(FormulaValue* value, const wchar_t* text) {
    value->kind = kFormulaValueString;
    int i = 0;
    for (; text[i] && i < kFormulaStringMax; ++i) value->text[i] = text[i];
    value->text[i] = 0;
}

int FindFormulaFunction(const wchar_t* name) {
    for (int i = 0; i < kFunctionTotal; ++i)
        if (CompareWideStrings(name, kFunctionNames[i], 0) == 0) return i;
    return -1;
}

int FindRangeFunction(const wchar_t* name) {
    for (int id : kRangeFunctionOrder)
        if (CompareWideStrings(name, kFunctionNames[id], 0) == 0) return id;
    return -1;
}

int EvaluateFormula(Document* doc, Story* story, wchar_t* expression, wchar_t* output, int capacity, int* span,
                    int numberFormat, int flags) {
    FormulaEngine& e = gFormula;
    e = FormulaEngine{};
    e.doc = doc;
    e.story = story;
    e.start = e.pos = expression;
    e.flags = flags;
    // Must come before the first token, because ClassifyName already compares names with the data
    // field names.
    EnsureDataFieldNames(doc);
    NextFormulaToken();
    FormulaValue value;
    Comparison(&value);
    // Comparison stops at the first token it cannot use. In "1 2" the second number is left over,
    // which makes the whole expression a syntax error.
    if (!Failed() && e.token != kTokEnd) SetFormulaError(kFormulaErrorSyntax);
    if (Failed()) {
        if (span) {
            span[0] = e.spanStart;
            span[1] = e.spanEnd;
        }
        return e.error;
    }
    WriteResult(&value, output, capacity, numberFormat, flags);
    return 0;
}

int EvaluateFormulaField(Document* doc, Story* story, const wchar_t* expression, wchar_t* output, int capacity,
                         int numberFormat, int thousands) {
    constexpr int kWorkingCopy = 1024;
    // Evaluation turns letters in the expression to upper case, so the caller's constant text must
    // be copied. Only the first 1023 characters are taken over.
    auto* copy = static_cast<wchar_t*>(AllocMem(kWorkingCopy * sizeof(wchar_t), 0));
    if (!copy || capacity <= 0) {
        FreeMem(copy);
        return 0;
    }
    int i = 0;
    for (; expression && expression[i] && i < kWorkingCopy - 1; ++i) copy[i] = expression[i];
    copy[i] = 0;
    wchar_t result[kFormulaStringMax * 6] = {};
    // 6 is kFormulaAssign with kFormulaStore; 7 adds kFormulaThousands. The result goes to a local
    // buffer first, so the output is written only once the outcome is known.
    const int error = EvaluateFormula(doc, story, copy, result, int(sizeof result / sizeof result[0]), nullptr,
                                      numberFormat, thousands ? 7 : 6);
    FreeMem(copy);
    if (!error) {
        CopyWideText(output, result, capacity);
        return 1;
    }
    wchar_t message[256] = {};
    GetFormulaErrorText(error, message, 256);
    // Two braces and the terminator take three units: a capacity of 10 leaves 7 for the message.
    // Below 3 not even "{}" fits, and the output becomes empty.
    const int room = capacity - 3 < 0 ? 0 : capacity - 3;
    if (capacity < 3) {
        output[0] = 0;
        return 0;
    }
    int n = 0;
    output[n++] = L'{';
    for (int k = 0; message[k] && k < room; ++k) output[n++] = message[k];
    output[n++] = L'}';
    output[n] = 0;
    return 0;
}

int FormulaErrorStringId(int error) {
    // Indexed by error - 1. The ids are not consecutive: error 14 is 16346, error 15 is 16348.
    // Error 5 has an entry although the header defines no constant for it, which keeps the later
    // errors in place.
    static const int kIds[] = {TEXT_ID(16333), TEXT_ID(16334), TEXT_ID(16335), TEXT_ID(16336),
                               TEXT_ID(16337), TEXT_ID(16338), TEXT_ID(16339), TEXT_ID(16340),
                               TEXT_ID(16341), TEXT_ID(16342), TEXT_ID(16343), TEXT_ID(16344),
                               TEXT_ID(16345), TEXT_ID(16346), TEXT_ID(16348), TEXT_ID(16349)};
    if (error < 1 || error > 16) return -1;
    return kIds[error - 1];
}

int GetFormulaErrorText(int error, wchar_t* buffer, int capacity) {
    if (capacity <= 0) return 0;
    buffer[0] = 0;
    const int id = FormulaErrorStringId(error);
    return id < 0 ? 0 : GetLanguageString(uint32_t(id), buffer, capacity);
}

int SetFormulaVariable(const FormulaValue* value, wchar_t* name) {
    FormulaEngine& e = gFormula;
    // Without the assign flag the expression still yields the assigned value, but the document's
    // list stays unchanged.
    if (!(e.flags & kFormulaAssign) || !e.doc) return 1;
    UpperWide(name);
    FormulaVariable* v = VariableHead(e.doc);
    wchar_t cut[17];
    CopyWideText(cut, name, 17);
    for (; v; v = v->next)
        if (CompareWideStrings(v->name, cut, 1) == 0) break;
    if (!v) {
        v = e.doc ? static_cast<FormulaVariable*>(AllocMem(sizeof(FormulaVariable), 0)) : nullptr;
        if (!v) return 1;  // the assignment goes on without its variable
        wcscpy(v->name, cut);
        // The initial value counts when kFormulaAssign is set without kFormulaStore: a new
        // variable then reads as 0, and an existing one keeps its value.
        wcscpy(v->value, L"0");
        v->next = static_cast<FormulaVariable*>(e.doc->formulaVariables);
        e.doc->formulaVariables = v;
    }
    if (e.flags & kFormulaStore) {
        if (value->kind == kFormulaValueNumber) FormatGeneralNumber(v->value, value->number);
        else if (value->kind == kFormulaValueString) CopyWideText(v->value, value->text, kFormulaStringMax + 1);
        else v->value[0] = 0;
    }
    return 1;
}

int GetFormulaVariable(FormulaValue* value, const wchar_t* name) {
    if (!gFormula.doc) return 0;
    for (FormulaVariable* v = VariableHead(gFormula.doc); v; v = v->next) {
        if (CompareWideStrings(v->name, name, 0) != 0) continue;
        // The kind is worked out from the stored text, so a string that IsNumericText accepts
        // comes back as a number even if it was assigned as a string. An empty value stays a
        // string.
        if (v->value[0] && IsNumericText(v->value)) SetNumberValue(value, ParseLocaleNumber(v->value));
        else SetStringValue(value, v->value);
        return 1;
    }
    return 0;
}

void FreeFormulaVariables(Document* doc) {
    if (!doc) return;
    auto* v = static_cast<FormulaVariable*>(doc->formulaVariables);
    while (v) {
        // The link must be read before its node is released.
        FormulaVariable* next = v->next;
        FreeMem(v);
        v = next;
    }
    // With the head cleared, later lookups find an empty list and a second call does nothing.
    doc->formulaVariables = nullptr;
}

void ForEachFormulaVariable(Document* doc, void (*callback)(const wchar_t* name, void* user), void* user) {
    // The link is read after the callback returns, so the callback must not free the variables.
    // One added during the walk goes to the head and is not visited.
    for (FormulaVariable* v = VariableHead(doc); v; v = v->next) callback(v->name, user);
}

void SetEmptyMergeDateDefault(bool on) { gEmptyMergeDateDefault = on; }
bool EmptyMergeDateDefault() { return gEmptyMergeDateDefault; }
