#include "docmodel/heading_styles.h"

#include <cstring>
#include <cwchar>

#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/styles.h"
#include "docmodel/view_notifications.h"
#include "services/language_file.h"

namespace {

constexpr uint32_t kTextHeadingPattern = TEXT_ID(16262);

struct HeadingRow {
    int16_t size;  // 1/1200 inch
};
// Levels 1 to 5; deeper levels take the last row.
constexpr HeadingRow kHeadingRows[5] = {{300}, {267}, {233}, {200}, {167}};
constexpr uint16_t kWeightBold = 7;
constexpr uint16_t kShortcutAlt = 0x0400;

// The heading name of a level: the pattern with its "%d" replaced by the
// level. False without the text.
bool HeadingName(int level, wchar_t* out, int capacity) {
    if (level == 0) {
        out[0] = 0;
        return GetLanguageString(kTextDefaultStyle, out, capacity) > 0 && out[0];
    }
    wchar_t pattern[kStyleNameLength + 1] = {};
    if (GetLanguageString(kTextHeadingPattern, pattern, kStyleNameLength + 1) <= 0 || !pattern[0]) return false;
    const wchar_t* mark = std::wcsstr(pattern, L"%d");
    wchar_t number[8];
    std::swprintf(number, 8, L"%d", level);
    if (!mark) {
        std::swprintf(out, size_t(capacity), L"%ls %ls", pattern, number);
        return true;
    }
    std::swprintf(out, size_t(capacity), L"%.*ls%ls%ls", int(mark - pattern), pattern, number, mark + 2);
    return true;
}

}  // namespace

int GetHeadingStyle(Document* doc, int level) {
    if (level < 0) return -1;
    // A style the file names its built-in heading of the level by its
    // identifier is that heading whatever its name.
    if (level >= 1 && level <= 9) {
        const int marked = doc->builtinHeadingStyles[level] - 1;
        if (marked >= 0 && marked < doc->paraStyles.count && !(doc->paraStyles.items[marked].flags & kStyleFree))
            return marked;
    }
    wchar_t name[kStyleNameLength + 1];
    if (!HeadingName(level, name, kStyleNameLength + 1)) return -1;
    // The name without regard to case: "heading 1" of a file is Heading 1.
    for (int i = 0; i < doc->paraStyles.count; ++i) {
        const ParagraphStyle& s = doc->paraStyles.items[i];
        if (!(s.flags & kStyleFree) && CompareWideStrings(s.name, name, 0) == 0) return i;
    }
    if (doc->paraStyles.count <= 0) return -1;

    ParagraphStyle style = doc->paraStyles.items[0];
    const int baseFormat = style.paraFormat >= 0 && style.paraFormat < doc->paraFormats.count ? style.paraFormat : 0;
    ParaFormat pf = doc->paraFormats.items[baseFormat];
    if (level != 0) {
        const HeadingRow& row = kHeadingRows[level <= 5 ? level - 1 : 4];
        CharFormat cf{};
        if (pf.markFormat >= 0 && pf.markFormat < doc->charFormats.count) cf = doc->charFormats.items[pf.markFormat];
        cf.westernSize = cf.asianSize = cf.complexSize = row.size;
        cf.attrFlags = uint16_t((cf.attrFlags & ~0x000F & ~0x0080) | kWeightBold);  // bold, not italic
        const int arial = FindOrAddFont(doc, L"Arial");
        const int simsun = FindOrAddFont(doc, L"SimSun");
        if (arial < 0 || simsun < 0) return -1;
        cf.westernFont = cf.complexFont = int16_t(arial);
        cf.asianFont = int16_t(simsun);
        const int charFormat = FindOrAddCharFormat(doc, &cf, -1);
        if (charFormat < 0) return -1;
        pf.markFormat = int16_t(charFormat);
    }
    pf.outlineLevel = uint8_t(level);
    pf.paraStyle = int16_t(doc->paraStyles.count);
    pf.spaceAfter = 100;
    pf.flags |= 0x0080 | 0x0100;
    if (level > 1) {
        wchar_t above[kStyleNameLength + 1];
        std::wcscpy(above, name);
        const size_t n = std::wcslen(above);
        if (n) --above[n - 1];
        const int base = FindParagraphStyle(doc, above);
        if (base >= 0) style.baseStyle = int16_t(base);
    }
    const int format = FindOrAddParaFormat(doc, &pf, -1);
    if (format < 0) return -1;
    std::wcscpy(style.name, name);
    style.shortcutKey = level == 0 ? style.shortcutKey : uint16_t(kShortcutAlt + 0x30 + (level <= 5 ? level : 5));
    style.paraFormat = int16_t(format);
    style.flags = 0;
    const int added = AddParagraphStyle(doc, &style);
    if (added > 0) GetViewNotifications().buildDocumentKeyTable(doc);
    return added;
}

int CreateDefaultHeadingStyles(Document* doc) {
    for (int level = 1; level <= 3; ++level)
        if (GetHeadingStyle(doc, level) < 0) return 0;
    return 1;
}

int GetParagraphSpacingFactor(const Document* doc, const Paragraph* p) {
    // A paragraph with neither a heading level nor a depth (body text before
    // the first heading) is indented by two steps, like a paragraph at depth 2.
    if (OutlineLevel(p) == 0 && OutlineDepth(p) == 0) return doc->outlineSpacingFactor * 2;
    return doc->outlineSpacingFactor * OutlineDepth(p);
}
