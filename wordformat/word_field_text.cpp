/*
 * Handles the text of Word fields in independent groups of functions that share only constant
 * tables. One group pulls the result out of a field, which is marked by 0x13 at its start, 0x14
 * before the result and 0x15 at its end, and follows nested fields by recursion. Another maps
 * field keywords to type numbers and document property names to rows. The last converts date
 * pictures from and to Word's notation, where the main work is exchanging M and m and quoting
 * literal letters.
 */
#include "wordformat/word_field_text.h"

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace {

// Counts characters. It bounds the length of a nested field that Extract accepts and the size up
// to which nested text is added to a result.
constexpr int kNestedLimit = 4096;
// Results of fields nested deeper than this are left out: the nesting is
// followed by recursion, which must not go as deep as a file asks.
constexpr int kMaxFieldNesting = 32;

// The row number is the value the lookups exchange, so rows must keep their order. An empty first
// name means that the row is known by its second name only.
const wchar_t* const kPropertyNames[kDocPropertyNameRows][2] = {
    {L"None", L"None"}, {L"NumPages", L"AnzSeiten"}, {L"NumWords", L"AnzW\u00f6rter"}, {L"NumChars", L"AnzZeichen"},
    {L"Author", L"Autor"}, {L"FileSize", L"Dateigr\u00f6sse"}, {L"FileName", L"Dateiname"}, {L"Template", L"DokVorlage"},
    {L"PrintDate", L"DruckDat"}, {L"CreateDate", L"ErstellDat"}, {L"LastSavedBy", L"GespeichertVon"},
    {L"Comments", L"Kommentar"}, {L"SaveDate", L"SpeicherDat"}, {L"Keywords", L"Stichw\u00f6rter"},
    {L"Subject", L"Thema"}, {L"Title", L"Titel"}, {L"RevNum", L"\u00dcberarbeitungsnummer"},
    {L"Paragraphs", L"Abs\u00e4tze"}, {L"", L"Anwendungsname"}, {L"", L"Bytes"}, {L"", L"Erstelldatum"},
    {L"Company", L"Firma"}, {L"", L"HyperlinkBasis"}, {L"Category", L"Kategorie"}, {L"Manager", L"Manager"},
    {L"Reserved21", L"Reserviert21"}, {L"Protection", L"Schutz"}, {L"Pages", L"Seiten"}, {L"Words", L"W\u00f6rter"},
    {L"Characters", L"Zeichen"}, {L"Characters with spaces", L"Zeichen mit Leerzeichen"}, {L"Lines", L"Zeilen"},
    {L"LastPrinted", L"ZuletztGedruckt"}, {L"LastSavedTime", L"ZuletztGespeichertZeit"},
};

// The characters of the nested field starting at text[i] (its 0x13) up to
// its matching 0x15; false when it does not end or is too long.
bool GatherNested(const wchar_t* text, size_t i, std::wstring* nested, size_t* end, bool toEndAllowed) {
    // Counts open fields, so the 0x15 of an inner field does not end the outer one. The gathered
    // text includes both outer marks.
    int depth = 0;
    nested->clear();
    for (size_t j = i; text[j]; ++j) {
        if (text[j] == 0x13) ++depth;
        if (text[j] == 0x15) --depth;
        nested->push_back(text[j]);
        // The limit applies only to callers that insist on a proper end; the lenient one takes
        // text of any length.
        if (!toEndAllowed && nested->size() > kNestedLimit) return false;
        if (depth == 0) {
            *end = j;
            return true;
        }
    }
    *end = i + nested->size() - 1;
    // Without a matching end, the lenient caller gets all the remaining text, and end points to
    // its last character.
    return toEndAllowed;
}

bool Extract(const wchar_t* field, std::wstring* result, int32_t room, int depth = 0) {
    // The field's own marks are taken off here, so each further 0x13 in the loop opens a nested
    // field. A field of 0x13, PAGE, 0x14, 12, 0x15 gives 12.
    size_t i = field[0] == 0x13 ? 1 : 0;
    size_t length = wcslen(field);
    if (length > i && field[length - 1] == 0x15) --length;
    bool begun = false;
    for (; i < length && int32_t(result->size()) < room; ++i) {
        wchar_t c = field[i];
        if (c == 0x15) break;
        if (c == 0x13) {
            std::wstring nested;
            size_t end = 0;
            // A nested field that never ends or is too long fails the whole extraction, also from
            // inside the recursion.
            if (!GatherNested(field, i, &nested, &end, false)) return false;
            // Nested fields before the separator belong to the instruction, so they are stepped
            // over and add nothing.
            if (begun && depth < kMaxFieldNesting) {
                std::wstring inner;
                if (!Extract(nested.c_str(), &inner, kNestedLimit, depth + 1)) return false;
                for (wchar_t k : inner)
                    if (result->size() < kNestedLimit) result->push_back(k);
            }
            // Leaves i on the nested end mark; the loop's own step then moves past it.
            i = end;
            continue;
        }
        // Only the first separator starts the result; a later one is copied like any other
        // character.
        if (c == 0x14 && !begun) {
            begun = true;
            continue;
        }
        if (begun) result->push_back(c);
    }
    return true;
}

// Like Extract, but notes for each result character where it stood, counting field[0] as base.
// With base 100 and the characters 0x13, P, 0x14, X, 0x15, the X is reported at 103.
bool ExtractWithPositions(const wchar_t* field, std::wstring* result, std::vector<int32_t>* positions, int32_t room,
                          int32_t base, int depth = 0) {
    size_t i = 0;
    size_t length = wcslen(field);
    bool begun = false;
    for (; i < length && int32_t(result->size()) < room; ++i) {
        wchar_t c = field[i];
        if (c == 0x13 && i > 0) {
            std::wstring nested;
            size_t end = 0;
            // The answer is not needed: in this mode a nested field without an end is accepted and
            // runs to the end of the text.
            GatherNested(field, i, &nested, &end, true);
            if (begun && depth < kMaxFieldNesting) {
                std::wstring inner;
                std::vector<int32_t> innerPositions;
                // The nested field's text after its own 0x13, positioned absolutely.
                if (!ExtractWithPositions(nested.c_str() + 1, &inner, &innerPositions, room - int32_t(result->size()),
                                          base + int32_t(i) + 1, depth + 1))
                    return false;
                // Text and positions must grow together, since the caller reads a position for
                // each character it copies.
                result->append(inner);
                positions->insert(positions->end(), innerPositions.begin(), innerPositions.end());
            }
            i = end;
            continue;
        }
        if (c == 0x13) continue;
        if (c == 0x15) break;
        if (c == 0x14 && !begun) {
            begun = true;
            continue;
        }
        if (begun) {
            result->push_back(c);
            positions->push_back(base + int32_t(i));
        }
    }
    return true;
}

bool EqualsNoCase(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a, b) == 0; }

// An M after one of these letters belongs to AM or PM and must not be exchanged as a month or
// minute.
bool IsAmPmLetter(wchar_t c) { return c == L'a' || c == L'A' || c == L'p' || c == L'P'; }

}  // namespace

// On entry room is the capacity with the terminator, on return the length without it. A null out
// asks for the length only, yet the room given still limits how far the field is read. On failure
// room keeps its value.
int ExtractFieldResult(const wchar_t* field, wchar_t* out, int32_t* room) {
    if (!field || !room || *room < 1) return 0;
    std::wstring result;
    if (!Extract(field, &result, *room)) return 0;
    // A result that is a single character with a code below 4 is replaced by a space.
    if (result.size() == 1 && result[0] < 4) result[0] = L' ';
    if (out) {
        // The result may be longer than the buffer, as nested text is added without regard to
        // room. With room 5 at most 4 characters are copied, then the terminator.
        size_t n = result.size() < size_t(*room - 1) ? result.size() : size_t(*room - 1);
        wmemcpy(out, result.data(), n);
        out[n] = 0;
        *room = int32_t(n);
    } else {
        *room = int32_t(result.size());
    }
    return 1;
}

// Needs an output buffer, unlike ExtractFieldResult, and does not turn a lone control character
// into a space. The positions array may be null; otherwise it needs an entry for each character
// copied.
int ExtractFieldResultWithPositions(const wchar_t* field, wchar_t* out, int32_t* room, int32_t base,
                                    int32_t* positions) {
    if (!field || !out || !room || *room < 1) return 0;
    std::wstring result;
    std::vector<int32_t> where;
    if (!ExtractWithPositions(field, &result, &where, *room - 1, base)) return 0;
    size_t n = result.size() < size_t(*room - 1) ? result.size() : size_t(*room - 1);
    wmemcpy(out, result.data(), n);
    out[n] = 0;
    if (positions)
        for (size_t i = 0; i < n; ++i) positions[i] = where[i];
    *room = int32_t(n);
    return 1;
}

int ClassifyFieldKeyword(const wchar_t* word) {
    if (!word) return 0;
    std::wstring w(word);
    while (!w.empty() && iswspace(w.front())) w.erase(w.begin());
    while (!w.empty() && iswspace(w.back())) w.pop_back();
    // Compared before the cut to four characters, which this word would not survive.
    if (EqualsNoCase(w.c_str(), L"shape")) return 95;
    // After the cut, longer words can match only the four-letter keys: Private becomes priv and
    // gives 77, while a word such as exact becomes exac, matches nothing and gives 76.
    w = w.substr(0, 4);
    for (const wchar_t* k : {L"xe", L"ex", L"e"})
        if (EqualsNoCase(w.c_str(), k)) return 4;
    for (const wchar_t* k : {L"tc", L"te", L"inha"})
        if (EqualsNoCase(w.c_str(), k)) return 9;
    if (EqualsNoCase(w.c_str(), L"rd")) return 11;
    if (EqualsNoCase(w.c_str(), L"ta")) return 74;
    if (EqualsNoCase(w.c_str(), L"priv")) return 77;
    return 76;
}

// A row out of range gives an empty string and not null, so the result can be used directly.
const wchar_t* GetDocPropertyFieldName(int row, int german) {
    return row >= 0 && row < kDocPropertyNameRows ? kPropertyNames[row][german ? 1 : 0] : L"";
}

// Searches both name columns without regard to case. The answer 0 stands for None as well as for a
// null or unknown name.
int FindDocPropertyFieldName(const wchar_t* name) {
    if (!name) return 0;
    for (int row = 0; row < kDocPropertyNameRows; ++row)
        for (int form = 0; form < 2; ++form) {
            const wchar_t* candidate = kPropertyNames[row][form];
            // The empty names are passed over, or an empty search text would match the first row
            // that lacks a name.
            if (candidate[0] && EqualsNoCase(candidate, name)) return row;
        }
    return 0;
}

// Rewrites the picture in place and needs no size: AM/PM shrinks from five characters to two and
// every other change is one for one, so the result never outgrows the input.
void ConvertDatePicture(wchar_t* picture, int languageId) {
    if (!picture) return;
    std::wstring p(picture);
    for (size_t i = 0; i + 5 <= p.size(); ++i)
        if (_wcsnicmp(p.c_str() + i, L"AM/PM", 5) == 0) {
            p.replace(i, 5, p[i] == L'A' ? L"AM" : L"am");
            break;
        }
    // Only these two language identifiers get the German letters.
    const bool german = languageId == 1031 || languageId == 2055;
    // French Word writes the day as j (jour) and the year as a (annee); an
    // a before m is the morning marker left by the AM/PM step above.
    const bool french = (languageId & 0x3FF) == 0x0C;
    for (size_t i = 0; i < p.size(); ++i) {
        wchar_t& c = p[i];
        // A backslash makes the next character literal, so both are stepped over unchanged.
        if (c == L'\\') {
            ++i;
            continue;
        }
        if (c == L'\'') {
            // Quoted text is skipped as a whole. An apostrophe without a partner is passed alone,
            // and the text after it is converted.
            size_t close = p.find(L'\'', i + 1);
            if (close != std::wstring::npos) i = close;
            continue;
        }
        // Looks at the previous character after its own conversion, as p is changed in place.
        const bool afterMarker = i > 0 && IsAmPmLetter(p[i - 1]);
        // Letters are turned into d and y, and M and m change places: TT.MM.JJJJ becomes
        // dd.mm.yyyy.
        if (german) {
            if (c == L'J' || c == L'j') c = L'y';
            else if (c == L'T' || c == L't') c = L'd';
            else if (c == L'S' || c == L's') c = L'S';
            else if (c == L'M' && !afterMarker) c = L'm';
            else if (c == L'm' && !afterMarker) c = L'M';
        } else {
            // The French a is a year letter unless an m follows, so jj/MM/aaaa becomes dd/mm/yyyy
            // while a trailing am is kept.
            const bool marker = (c == L'a' || c == L'A') && i + 1 < p.size() && (p[i + 1] == L'm' || p[i + 1] == L'M');
            if (french && (c == L'J' || c == L'j')) c = L'd';
            else if (french && (c == L'A' || c == L'a') && !marker) c = L'y';
            else if (c == L'D' || c == L'd') c = L'd';
            else if (c == L'Y' || c == L'y') c = L'y';
            else if (c == L'S' || c == L's') c = L'S';
            else if (c == L'M' && !afterMarker) c = L'm';
            else if (c == L'm' && !afterMarker) c = L'M';
        }
    }
    wcscpy(picture, p.c_str());
}

// The reverse direction, where the picture can grow; room is the capacity with the terminator and
// the result is cut to fit. For example, dd.mm.yyyy HH:MM becomes dd.MM.yyyy HH:mm.
void ConvertDatePictureToWord(wchar_t* picture, int32_t room) {
    if (!picture || room <= 0) return;
    std::wstring p(picture);
    // The markers outside quoted text.
    auto outsideQuotes = [&](size_t at) {
        bool quoted = false;
        // Either kind of quote toggles the same state, and the count restarts from the beginning
        // because p changes between searches.
        for (size_t i = 0; i < at; ++i)
            if (p[i] == L'\'' || p[i] == L'"') quoted = !quoted;
        return !quoted;
    };
    size_t amAt = std::wstring::npos;
    for (size_t i = 0; i + 2 <= p.size(); ++i)
        if (_wcsnicmp(p.c_str() + i, L"AM", 2) == 0 && outsideQuotes(i)) {
            p.replace(i, 2, p[i] == L'A' ? L"AM/PM" : L"am/pm");
            // Remembered so that the search for PM below passes over the one just written, three
            // characters further on.
            amAt = i;
            break;
        }
    for (size_t i = 0; i + 2 <= p.size(); ++i)
        if (_wcsnicmp(p.c_str() + i, L"PM", 2) == 0 && outsideQuotes(i) && !(amAt != std::wstring::npos && i == amAt + 3)) {
            p.replace(i, 2, p[i] == L'P' ? L"AM/PM" : L"am/pm");
            break;
        }
    std::wstring out;
    for (size_t i = 0; i < p.size(); ++i) {
        wchar_t c = p[i];
        if (c == L'"' || c == L'\'') {
            // Double quotes become apostrophes, and a quote left open is closed at the end of the
            // picture.
            size_t close = p.find(c, i + 1);
            out += L'\'';
            if (close == std::wstring::npos) {
                out += p.substr(i + 1);
                out += L'\'';
                break;
            }
            out += p.substr(i + 1, close - i - 1);
            out += L'\'';
            i = close;
        } else if (c == L'\\') {
            // The backslash form is turned into quotes: a backslash before d becomes 'd'.
            out += L'\'';
            if (i + 1 < p.size()) out += p[++i];
            out += L'\'';
        } else if (c == L'D' || c == L'Y' || c == L's') {
            // D, Y and s are put in quotes so that they come out as literal text.
            out += L'\'';
            out += c;
            out += L'\'';
        } else if ((c == L'M' || c == L'm') && !(i > 0 && IsAmPmLetter(p[i - 1]))) {
            // Tests the neighbour in p, which stays unchanged in this loop, so the M in AM and PM
            // is left alone.
            out += c == L'M' ? L'm' : L'M';
        } else {
            out += c;
        }
    }
    // One place is kept for the terminator; with room 1 the picture becomes empty.
    size_t n = out.size() < size_t(room - 1) ? out.size() : size_t(room - 1);
    wmemcpy(picture, out.data(), n);
    picture[n] = 0;
}
