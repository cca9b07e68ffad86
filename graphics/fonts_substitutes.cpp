#include "graphics/fonts_substitutes.h"

#include <cwchar>
#include <cwctype>
#include <initializer_list>

namespace {

// Faces met in documents, each with the installed faces that stand in for
// it, best first. Metric-compatible faces come first where one exists;
// otherwise a face of the same kind whose letters are about as wide.
struct KnownFace {
    const wchar_t* name;
    FaceSubstitute choices[2];
};

constexpr int kHeavy = 900;

const KnownFace kKnownFaces[] = {
    {L"Calibri", {{L"Carlito", 0}, {L"Liberation Sans Narrow", 0}}},
    {L"Calibri Light", {{L"Carlito", 0}, {L"Liberation Sans Narrow", 0}}},
    {L"Cambria", {{L"Caladea", 0}, {L"Liberation Serif", 0}}},
    {L"Cambria Math", {{L"Caladea", 0}, {L"Liberation Serif", 0}}},
    {L"Candara", {{L"Carlito", 0}, {L"Liberation Sans", 0}}},
    {L"Corbel", {{L"Carlito", 0}, {L"Liberation Sans", 0}}},
    {L"Constantia", {{L"Caladea", 0}, {L"Liberation Serif", 0}}},
    {L"Arial Narrow", {{L"Liberation Sans Narrow", 0}, {L"DejaVu Sans Condensed", 0}}},
    {L"Helvetica Narrow", {{L"Liberation Sans Narrow", 0}, {L"DejaVu Sans Condensed", 0}}},
    {L"Helvetica Condensed", {{L"Liberation Sans Narrow", 0}, {L"DejaVu Sans Condensed", 0}}},
    {L"Univers Condensed", {{L"Liberation Sans Narrow", 0}, {L"DejaVu Sans Condensed", 0}}},
    {L"Impact", {{L"Liberation Sans Narrow", kHeavy}, {L"DejaVu Sans Condensed", kHeavy}}},
    {L"Haettenschweiler", {{L"Liberation Sans Narrow", kHeavy}, {L"DejaVu Sans Condensed", kHeavy}}},
    {L"Arial Black", {{L"DejaVu Sans", kHeavy}, {L"Liberation Sans", kHeavy}}},
    {L"Verdana", {{L"DejaVu Sans", 0}, {L"Liberation Sans", 0}}},
    {L"Geneva", {{L"DejaVu Sans", 0}, {L"Liberation Sans", 0}}},
    {L"Lucida Sans", {{L"DejaVu Sans", 0}, {L"Liberation Sans", 0}}},
    {L"Lucida Sans Unicode", {{L"DejaVu Sans", 0}, {L"Liberation Sans", 0}}},
    {L"Lucida Grande", {{L"DejaVu Sans", 0}, {L"Liberation Sans", 0}}},
    {L"MS Reference Sans Serif", {{L"DejaVu Sans", 0}, {L"Liberation Sans", 0}}},
    {L"Tahoma", {{L"DejaVu Sans Condensed", 0}, {L"Liberation Sans", 0}}},
    // A geometric face with round letters, wider than the common sans.
    {L"Century Gothic", {{L"DejaVu Sans", 0}, {L"Liberation Sans", 0}}},
    {L"Georgia", {{L"DejaVu Serif Condensed", 0}, {L"Liberation Serif", 0}}},
    {L"Book Antiqua", {{L"DejaVu Serif Condensed", 0}, {L"Liberation Serif", 0}}},
    {L"Palatino", {{L"DejaVu Serif Condensed", 0}, {L"Liberation Serif", 0}}},
    {L"Palatino Linotype", {{L"DejaVu Serif Condensed", 0}, {L"Liberation Serif", 0}}},
    {L"Century", {{L"DejaVu Serif Condensed", 0}, {L"Liberation Serif", 0}}},
    {L"Century Schoolbook", {{L"DejaVu Serif Condensed", 0}, {L"Liberation Serif", 0}}},
    {L"New Century Schoolbook", {{L"DejaVu Serif Condensed", 0}, {L"Liberation Serif", 0}}},
    {L"Bookman Old Style", {{L"DejaVu Serif", 0}, {L"Liberation Serif", 0}}},
    {L"Bookman", {{L"DejaVu Serif", 0}, {L"Liberation Serif", 0}}},
    {L"Lucida Console", {{L"Liberation Mono", 0}, {L"DejaVu Sans Mono", 0}}},
    // Older faces made to the metrics of the three core faces.
    {L"Thorndale", {{L"Liberation Serif", 0}, {L"DejaVu Serif Condensed", 0}}},
    {L"Thorndale AMT", {{L"Liberation Serif", 0}, {L"DejaVu Serif Condensed", 0}}},
    {L"Albany", {{L"Liberation Sans", 0}, {L"DejaVu Sans Condensed", 0}}},
    {L"Albany AMT", {{L"Liberation Sans", 0}, {L"DejaVu Sans Condensed", 0}}},
    {L"Cumberland", {{L"Liberation Mono", 0}, {L"DejaVu Sans Mono", 0}}},
    {L"Cumberland AMT", {{L"Liberation Mono", 0}, {L"DejaVu Sans Mono", 0}}},
    {L"Consolas", {{L"Liberation Mono", 0}, {L"DejaVu Sans Mono", 0}}},
};

// Faces of pictures and symbols: a text face in their place would show
// letters where the document has signs.
const wchar_t* const kSymbolFaces[] = {L"Symbol", L"Wingdings", L"Wingdings 2", L"Wingdings 3", L"Webdings",
                                       L"Marlett", L"MT Extra", L"ZapfDingbats", L"Zapf Dingbats",
                                       L"Monotype Sorts", L"MS Outlook", L"Bookshelf Symbol 7"};

// Faces of Chinese, Japanese and Korean text, by the start of their names:
// their own half-width Latin letters are no kin of any Latin face's.
const wchar_t* const kCjkFaces[] = {L"MS Mincho", L"MS Gothic", L"MS PMincho", L"MS PGothic", L"MS UI Gothic",
                                    L"MS Song", L"SimSun", L"NSimSun", L"SimHei", L"KaiTi", L"FangSong", L"MingLiU",
                                    L"PMingLiU", L"DFKai", L"Batang", L"Gulim", L"Dotum", L"Gungsuh", L"Malgun",
                                    L"Meiryo", L"Yu Mincho", L"Yu Gothic", L"HG", L"Microsoft YaHei",
                                    L"Microsoft JhengHei", L"@"};

const FaceSubstitute kSerif = {L"Liberation Serif", 0};
const FaceSubstitute kSans = {L"Liberation Sans", 0};
const FaceSubstitute kMono = {L"Liberation Mono", 0};
const FaceSubstitute kNarrow = {L"Liberation Sans Narrow", 0};
// The CJK face the set-up installs (and links to the other faces): a CJK
// face the machine lacks is set in it, so that its lines take the CJK
// face's height and its Latin letters the CJK face's widths.
const FaceSubstitute kCjk = {L"WenQuanYi Micro Hei", 0};

bool Same(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a, b) == 0; }

// Whether the name holds the word (case-blind, at a word's start).
bool HasWord(const wchar_t* name, const wchar_t* word) {
    const size_t n = wcslen(word);
    for (const wchar_t* p = name; *p; ++p) {
        if ((p == name || !iswalpha(p[-1])) && _wcsnicmp(p, word, n) == 0) return true;
    }
    return false;
}

// The kind of face the name's words tell, for faces of no declared family.
const FaceSubstitute* GuessFromName(const wchar_t* name) {
    for (const wchar_t* w : {L"Narrow", L"Condensed", L"Cond"})
        if (HasWord(name, w)) return &kNarrow;
    for (const wchar_t* w : {L"Mono", L"Courier", L"Typewriter", L"Console", L"Code", L"Fixed"})
        if (HasWord(name, w)) return &kMono;
    for (const wchar_t* w : {L"Sans", L"Gothic", L"Grotesk", L"Grotesque", L"Helvetica", L"Arial", L"Swiss"})
        if (HasWord(name, w)) return &kSans;
    for (const wchar_t* w : {L"Serif", L"Roman", L"Times", L"Antiqua", L"Garamond", L"Book", L"Century", L"Schoolbook",
                             L"Bodoni", L"Baskerville", L"Caslon", L"Minion", L"Goudy", L"Dutch"})
        if (HasWord(name, w)) return &kSerif;
    return nullptr;
}

const FaceSubstitute* FromFamily(BYTE pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
        case FF_ROMAN:
        case FF_SCRIPT: return &kSerif;
        case FF_SWISS:
        case FF_DECORATIVE: return &kSans;
        case FF_MODERN: return &kMono;
        default: return (pitchAndFamily & 3) == FIXED_PITCH ? &kMono : nullptr;
    }
}

bool IsSymbolFace(const wchar_t* face, BYTE charset) {
    if (charset == SYMBOL_CHARSET) return true;
    for (const wchar_t* s : kSymbolFaces)
        if (Same(face, s)) return true;
    return false;
}

// A face of Chinese, Japanese or Korean text: by its character set, the
// script of its own name, or its name.
bool IsCjkFace(const wchar_t* face, BYTE charset) {
    switch (charset) {
        case SHIFTJIS_CHARSET:
        case HANGUL_CHARSET:
        case JOHAB_CHARSET:
        case GB2312_CHARSET:
        case CHINESEBIG5_CHARSET: return true;
        default: break;
    }
    for (const wchar_t* p = face; *p; ++p)
        if (*p >= 0x2E80) return true;
    for (const wchar_t* s : kCjkFaces)
        if (_wcsnicmp(face, s, wcslen(s)) == 0) return true;
    // Families of faces for all three scripts name them ("Noto Sans CJK SC",
    // "Source Han Serif").
    for (const wchar_t* p = face; *p; ++p)
        if (_wcsnicmp(p, L"CJK", 3) == 0 || _wcsnicmp(p, L"Source Han", 10) == 0) return true;
    return false;
}

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// The answers of the font enumeration, kept: a document asks for the same
// few faces again at every format.
struct InstalledAnswer {
    wchar_t name[LF_FACESIZE];
    bool installed;
};
InstalledAnswer gAnswers[128];
int gAnswerCount = 0;
int gNextAnswer = 0;

}  // namespace

bool IsFaceInstalled(HDC dc, const wchar_t* face) {
    if (!face || !face[0]) return false;
    for (int i = 0; i < gAnswerCount; ++i)
        if (Same(gAnswers[i].name, face)) return gAnswers[i].installed;
    LOGFONTW lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    HDC own = dc ? nullptr : CreateCompatibleDC(nullptr);
    EnumFontFamiliesExW(dc ? dc : own, &lf, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    if (own) DeleteDC(own);
    InstalledAnswer& slot = gAnswers[gNextAnswer];
    wcsncpy(slot.name, face, LF_FACESIZE - 1);
    slot.name[LF_FACESIZE - 1] = 0;
    slot.installed = found;
    gNextAnswer = (gNextAnswer + 1) % 128;
    if (gAnswerCount < 128) ++gAnswerCount;
    return found;
}

const FaceSubstitute* FindFaceSubstitute(HDC dc, const wchar_t* face, BYTE pitchAndFamily, BYTE charset) {
    if (!face || !face[0] || IsSymbolFace(face, charset) || charset == THAI_CHARSET || IsFaceInstalled(dc, face))
        return nullptr;
    if (IsCjkFace(face, charset)) return IsFaceInstalled(dc, kCjk.face) ? &kCjk : nullptr;
    for (const KnownFace& known : kKnownFaces) {
        if (!Same(known.name, face)) continue;
        for (const FaceSubstitute& choice : known.choices)
            if (IsFaceInstalled(dc, choice.face)) return &choice;
        break;
    }
    // A narrow face is narrow whatever family it declares.
    const FaceSubstitute* kind = GuessFromName(face);
    if (kind != &kNarrow) {
        const FaceSubstitute* declared = FromFamily(pitchAndFamily);
        if (declared) kind = declared;
    }
    if (!kind) kind = &kSans;
    return IsFaceInstalled(dc, kind->face) ? kind : nullptr;
}
