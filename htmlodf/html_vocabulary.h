// The fixed vocabulary of HTML pages that the reader and the writer share:
// tag ids, attribute and CSS property ids, keyword values, the named
// colours, the character entities, the font-size table, and the parsers
// that turn attribute and CSS values into lengths and colour indexes.
#pragma once
#include <cstdint>

struct Document;

// Tag ids: a closing tag's id is its opening tag's id + 1.
enum HtmlTag : int {
    kTagA = 1, kTagAddress = 3, kTagB = 5, kTagBasefont = 7, kTagBig = 8, kTagBlink = 10, kTagBody = 12,
    kTagBr = 14, kTagCenter = 15, kTagCite = 17, kTagDiv = 19, kTagDd = 21, kTagDl = 23, kTagDt = 25, kTagEm = 27,
    kTagFont = 29, kTagForm = 31, kTagFrame = 33, kTagH1 = 34, kTagH6 = 44, kTagHead = 46, kTagHr = 48,
    kTagHtml = 49, kTagI = 51, kTagImg = 53, kTagInput = 55, kTagLi = 56, kTagLink = 58, kTagMeta = 59,
    kTagNoframes = 60, kTagOption = 62, kTagOl = 64, kTagP = 66, kTagPre = 68, kTagS = 70, kTagScript = 72,
    kTagSelect = 74, kTagSmall = 76, kTagSpan = 78, kTagStrong = 80, kTagStyle = 82, kTagSub = 84, kTagSup = 86,
    kTagTable = 88, kTagTd = 90, kTagTextarea = 92, kTagTh = 94, kTagThead = 96, kTagTitle = 98, kTagTr = 100,
    kTagU = 102, kTagUl = 104,
    // Tags the reader knows beyond the shared vocabulary (the writer
    // writes none of them).
    kTagBlockquote = 106, kTagCode = 108, kTagTt = 110, kTagKbd = 112, kTagSamp = 114, kTagVar = 116,
    kTagDfn = 118, kTagIns = 120, kTagDel = 122, kTagStrike = 124, kTagCaption = 126, kTagFigure = 128,
    kTagFigcaption = 130, kTagSection = 132, kTagArticle = 134, kTagHeader = 136, kTagFooter = 138,
    kTagNav = 140, kTagMain = 142, kTagAside = 144, kTagTbody = 146, kTagTfoot = 148, kTagDir = 150,
    kTagMenu = 152, kTagQ = 154, kTagMark = 156, kTagCol = 158, kTagColgroup = 160, kTagBase = 162,
};
constexpr int kHtmlTagCount = 163;

// Attribute and CSS property ids (one id space).
enum HtmlAttribute : int {
    kAttrAlign = 1, kAttrAlink = 2, kAttrAlt = 3, kAttrBackground = 4, kAttrBgcolor = 5, kAttrBorder = 6,
    kAttrBorderStyle = 7, kAttrBorderTop = 8, kAttrBorderLeft = 9, kAttrBorderRight = 10, kAttrBorderBottom = 11,
    kAttrPadding = 12, kAttrBordercolor = 13, kAttrCellspacing = 14, kAttrCellpadding = 15, kAttrClass = 16,
    kAttrColor = 17, kAttrColspan = 18, kAttrContent = 19, kAttrFace = 20, kAttrFontFamily = 21,
    kAttrFontSize = 22, kAttrFontStyle = 23, kAttrFontVariant = 24, kAttrFontWeight = 25, kAttrHeight = 26,
    kAttrHref = 27, kAttrHspace = 28, kAttrLetterSpacing = 29, kAttrLineHeight = 30, kAttrLink = 31,
    kAttrMargin = 32, kAttrMarginTop = 33, kAttrMarginBottom = 34, kAttrMarginLeft = 35, kAttrMarginRight = 36,
    kAttrName = 37, kAttrMsoStyleName = 38, kAttrNoshade = 39, kAttrPointSize = 40, kAttrRel = 41,
    kAttrRowspan = 42, kAttrSize = 43, kAttrSrc = 44, kAttrStart = 45, kAttrStyle = 46, kAttrText = 47,
    kAttrTextDecoration = 48, kAttrTextIndent = 49, kAttrTextAlign = 50, kAttrTextTransform = 51, kAttrType = 52,
    kAttrValign = 53, kAttrValue = 54, kAttrVlink = 55, kAttrVspace = 56, kAttrWidth = 57,
    kAttrListStyleType = 58, kAttrHttpEquiv = 59, kAttrDisplay = 60, kAttrBlink = 61,
};

struct HtmlTagRow {
    const wchar_t* name;
    int16_t id;
    int16_t indentStep;  // the writer's indentation change
};
struct HtmlAttributeRow {
    const wchar_t* name;
    int32_t id;
};

// {kind 0 none, 1 relative in tenths of a percent, 2 absolute in 1/1200 inch, value}
struct HtmlLength {
    int32_t kind;
    int32_t value;
};
constexpr int32_t kLengthNone = 0;
// The value of a length of kind none that was written "auto" (a table's
// auto side margins place it).
constexpr int32_t kLengthAutoValue = 1;
constexpr int32_t kLengthRelative = 1;
constexpr int32_t kLengthAbsolute = 2;

// HTML font sizes 1 to 7 in 1/1200 inch.
extern const int16_t kHtmlFontSizes[7];
// The heading table: tag id of p and h1 to h6 by level 0 to 6.
extern const int16_t kHtmlHeadingTags[7];

int FindHtmlTag(const wchar_t* name);
const HtmlTagRow* GetHtmlTagName(int tagId);
int GetHtmlCloseTag(int tagId);
int FindHtmlAttribute(const wchar_t* name);
const HtmlAttributeRow* GetHtmlAttributeName(int attributeId);
int FindHtmlKeyword(int group, const wchar_t* text);
const wchar_t* GetHtmlKeyword(int group, int value);

// The text from "&" up to and including ";": its character (a code point,
// beyond 16 bits too, control characters too), 0 when not decoded.
uint32_t DecodeHtmlEntity(const wchar_t* text);
// A byte or code 0x80-0x9F as the Windows-1252 character it stands for in
// the old pages (the code itself where that code page has none); other
// codes unchanged.
uint16_t HtmlWindows1252Char(uint32_t code);
// Writes the character's entity text when the table has one; else the
// character itself with `literal` set, or "&#n;". out takes 12 units;
// the number of units written.
int WriteHtmlEntity(uint16_t character, wchar_t* out, int literal);
int ParseHexDigit(wchar_t first, wchar_t second);

// A colour name, "#RRGGBB" or "rgb(r,g,b)": its colour index (custom
// colours go into the selected document colour list), or -1.
int ParseHtmlColour(const wchar_t* text);
// The colour's HTML text (a name or "#RRGGBB") into out (at least 8 units).
void FindHtmlColour(wchar_t* out, int colourIndex, int intensityPercent);

// Font sizes, border widths, box values: a length in 1/1200 inch, 0 when
// not recognised. The text is lower-cased in place.
int16_t ParseCssSize(wchar_t* text, int currentSize);
int ParseCssLength(const wchar_t* text, HtmlLength* out);
int16_t ParseHtmlPixels(const wchar_t* text);

// The screen's pixels per inch along LOGPIXELSX or LOGPIXELSY (96 when
// the screen cannot say).
int HtmlScreenDpi(int axis);
