// Writing a document as one HTML page in UTF-8: the writer's state for one
// export and the steps its parts share (output primitives, the style
// sheet, character formats, paragraphs and lists, tables, objects and
// pictures). Every step returns 0 for success and 1 for failure; the first
// failure ends the export.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Document;
struct FileObject;
struct Paragraph;
struct Story;
struct Table;
struct TableCell;
struct InlineObject;
struct TabList;
struct CharFormat;
struct ParaFormat;
struct BorderLine;
struct Shading;

// 1 when the page was written completely, 0 otherwise; then *failureText
// (when given) is the text id that says why (16017 the file could not be
// made, 16019 it could not be written whole; nothing is left at path), for
// the caller to show: the clipboard's rendering, which another program
// waits for, shows nothing. With asClipboard the page is written in the
// clipboard's "HTML Format": a header of byte offsets, the pictures
// referenced by "file:///" addresses in a temporary folder that stays.
int WriteHtml(Document* doc, const wchar_t* path, int32_t asClipboard, uint32_t* failureText = nullptr);

// The clipboard header: five lines of fixed width, 105 bytes in all.
constexpr int kHtmlClipboardHeaderBytes = 105;

// What a style sheet rule set, for comparing inline formats against it.
struct HtmlStyleValues {
    uint16_t font;
    int32_t size;
    uint16_t colour;
    uint16_t charFlags;
    int32_t lengthKind[5];  // left, right, first-line indent, space before, after
    int32_t length[5];
    int32_t lineKind;  // 1 percent, 2 exact height
    int32_t lineValue;
    uint8_t spacing;  // 50 normal
    uint16_t paraFlags;
    uint16_t shading;
};

struct HtmlStyleEntry {
    wchar_t className[255];
    uint16_t paraStyle;
    int32_t tagId;  // p or h1 to h6 for the styles written as their tag, else 0
    HtmlStyleValues values;
};

// Open inline tags.
enum HtmlOpenTag { kOpenSpan, kOpenB, kOpenI, kOpenU, kOpenSup, kOpenSub, kOpenA, kOpenDiv, kOpenForm, kOpenBlink, kOpenS,
                   kOpenTagCount };

constexpr int kHtmlListLevels = 9;
constexpr int kHtmlGridSize = 50;

struct HtmlWriter {
    Document* document = nullptr;
    wchar_t pictureFolder[261] = {};
    wchar_t tempPictureFolder[261] = {};
    wchar_t pictureFolderName[261] = {};
    // Attribute text collected for the next tag that takes attributes.
    std::wstring pendingAttributes;
    FileObject* file = nullptr;
    int32_t lastParaFormat = -1;
    int32_t lastCharFormat = -1;
    int32_t wantedCharFormat = 0;
    int32_t open[kOpenTagCount] = {};
    // The inline tags in the order they were opened, each with the
    // attributes it was opened with: closing one below others closes those
    // and opens them again, so that elements always nest.
    std::vector<int> inlineOrder;
    std::wstring inlineAttributes[kOpenTagCount];
    // The border format of the open border box.
    int32_t divBorder = -1;
    int32_t listKind = 0;  // 0 none, 1 ol, 2 ul
    int32_t listDepth = 0;
    uint16_t listStack[kHtmlListLevels + 1] = {};
    uint16_t currentStyle = 0;
    int32_t indentDepth = 0;
    int32_t inTable = 0;
    int32_t gridStale = 0;
    int32_t tableDepth = 0;
    // The side ("left", "right") the next table floats to, else null.
    const wchar_t* floatingTableSide = nullptr;
    int32_t column = 0;
    bool lastWrittenBlank = false;  // the paragraph's last character was a blank or a break
    int32_t cellLeft = 0;
    int32_t grid[kHtmlGridSize] = {};
    HtmlStyleEntry* styleEntries = nullptr;
    uint32_t styleCount = 0;
    const TabList* tabList = nullptr;
    int32_t asClipboard = 0;
    // Screen resolution, read once.
    int32_t dpiX = 96, dpiY = 96;
    // Picture file numbers handed out so far, so that no two pictures of one
    // page share a file.
    int32_t nextPicture = 0;
    // The body paragraph being written (its index; -1 in other stories) and
    // whether it is the body's last.
    int32_t bodyParagraph = -1;
    int32_t bodyParagraphLast = 0;
};

// Output primitives.
int WriteHtmlString(HtmlWriter* w, const wchar_t* text);
int WriteHtmlStringN(HtmlWriter* w, const wchar_t* text, int count);
int WriteHtmlText(HtmlWriter* w, const wchar_t* text);
int WriteHtmlChar(HtmlWriter* w, int character);
int WriteHtmlNewline(HtmlWriter* w);
int WriteHtmlNbsp(HtmlWriter* w);
int WriteHtmlTag(HtmlWriter* w, int tagId, int newlineBefore, int newlineAfter, int withAttributes);
// Appends one attribute (asAttribute) or one CSS declaration to target;
// quote 0 none, 1 double, 2 single. Attribute values are escaped for their
// quotes, so no value can end the attribute or start markup.
int WriteHtmlAttribute(HtmlWriter* w, int attributeId, const wchar_t* value, std::wstring* target, int asAttribute,
                       int quote);
// Writes the text with entities (or appends it to target when given).
int WriteHtmlEscapedText(HtmlWriter* w, const wchar_t* text, std::wstring* target);
wchar_t* FormatInteger(int64_t value, wchar_t* out, int radix);
wchar_t* FormatHalfPoints(wchar_t* out, int halfPoints);
// Lengths in 1/1200 inch: as points ("12.0pt"), as screen pixels.
wchar_t* FormatHtmlPoints(wchar_t* out, int length);
int HtmlPixelsX(const HtmlWriter* w, int length);
int HtmlPixelsY(const HtmlWriter* w, int length);
// A text for a place where entities are not decoded (the style sheet):
// the characters that could end it or start markup are left out.
std::wstring HtmlCssSafe(const wchar_t* text);

// Style sheet.
int WriteHtmlStyles(HtmlWriter* w);
int WriteHtmlStyleRule(HtmlWriter* w, int charFormat, const ParaFormat* pf, HtmlStyleValues* values);
void RemoveBlanks(wchar_t* text);
uint32_t StyleValueDiffMask(const CharFormat* f, const HtmlStyleValues* values);
const HtmlStyleEntry* CurrentHtmlStyleEntry(const HtmlWriter* w);

// Character formatting.
int FlushHtmlCharFormat(HtmlWriter* w);
int WriteHtmlCharFormat(HtmlWriter* w, int charFormat, int withTags);
int CloseHtmlInlineTags(HtmlWriter* w);
// Opens an inline tag with the pending attributes, or closes it.
int OpenHtmlInlineTag(HtmlWriter* w, int slot);
int CloseHtmlInlineTag(HtmlWriter* w, int slot);
void BuildHyperlinkTarget(const Document* doc, int hyperlink, std::wstring* out);
void MakeFileLink(std::wstring* out, const wchar_t* target, const wchar_t* documentPath);
// Widths of the format's font on the screen in 1/1200 inch: the average
// character and the no-break space; false when no font could be made.
bool MeasureHtmlFont(HtmlWriter* w, const CharFormat* f, int* average, int* nbsp);
const CharFormat* HtmlCharFormatAt(const HtmlWriter* w, int index);

// Paragraphs and lists.
int WriteHtmlStory(HtmlWriter* w, Story* story);
int WriteHtmlParagraphText(HtmlWriter* w, Story* story, Paragraph* para);
int WriteHtmlParaFormat(HtmlWriter* w, Paragraph* para);
int OpenHtmlList(HtmlWriter* w, int numberingDef);
int CloseHtmlLists(HtmlWriter* w);
int WriteHtmlParagraphBorder(HtmlWriter* w, int paraFormat);
int CloseHtmlBorderBox(HtmlWriter* w);
int BuildHtmlBorderStyle(HtmlWriter* w, const BorderLine* lines, const Shading* shading, const int16_t* distances);
void FormatHtmlBorderLine(HtmlWriter* w, const BorderLine* line, std::wstring* out);
int CountTabSpaces(HtmlWriter* w, const CharFormat* f);

// Tables.
int WriteHtmlTable(HtmlWriter* w, InlineObject* object, Table* table);
int BuildHtmlColumnGrid(HtmlWriter* w, const Table* table);

// Objects and pictures.
int WriteHtmlObject(HtmlWriter* w, InlineObject* object);
// The drawings of the document's layer anchored to the body's paragraph of
// this index (the last paragraph: to it or any later one), as pictures;
// each counts in *written. With floatingTables only the tables that float
// there (boxes that hold a table), else everything but them.
int WriteHtmlAnchoredDrawings(HtmlWriter* w, int paragraph, int last, int* written, bool floatingTables = false);
int NeedsPictureConversion(const wchar_t* name);
int CopyFileRaw(const wchar_t* source, const wchar_t* target);
int ConvertPictureFile(const wchar_t* source, const wchar_t* target, const wchar_t* format);
int DeleteFolderFiles(const wchar_t* folder, int enabled);
int MoveFolderFiles(const wchar_t* source, const wchar_t* target);
