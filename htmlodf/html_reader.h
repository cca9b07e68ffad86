// The state of one HTML import and the steps its parts share: byte input
// and decoding, the tokenizer and tag parser, the pending paragraph text,
// the formatting property sets with their style rules and stack, the
// conversion into document formats, lists, tables, pictures and forms.
#pragma once
#include <cstdint>
#include <string>

#include "htmlodf/html_vocabulary.h"

struct Document;
struct FileObject;
struct MemPool;
struct Paragraph;
struct Story;
struct CharFormat;
struct InlineObject;
struct PictureRecord;

// Property bits of HtmlStyleProps::set (a property is meaningful in a rule
// or restore record only with its bit).
enum : uint64_t {
    kPropFont = 1ull << 0,
    kPropHeight = 1ull << 1,
    kPropTextColour = 1ull << 2,
    kPropCharFlags = 1ull << 3,
    kPropWeight = 1ull << 4,
    kPropFontSize = 1ull << 5,
    kPropSmallCaps = 1ull << 6,
    kPropLeftMargin = 1ull << 7,
    kPropRightMargin = 1ull << 8,
    kPropFirstIndent = 1ull << 9,
    kPropSpaceBefore = 1ull << 10,
    kPropSpaceAfter = 1ull << 11,
    kPropLineHeight = 1ull << 12,
    kPropAlignment = 1ull << 13,
    kPropTextBackground = 1ull << 14,
    kPropBorder0 = 1ull << 15,  // five bits: all sides, top, right, bottom, left
    kPropPadding = 1ull << 20,
    kPropCellPadding = 1ull << 21,
    kPropCellBorder0 = 1ull << 22,  // five bits: all sides, left, top, right, bottom
    kPropCellBackground = 1ull << 27,
    kPropBlockBackground = 1ull << 28,
    kPropWidth = 1ull << 29,
    kPropHyperlink = 1ull << 30,
    kPropBaselineShift = 1ull << 31,
    kPropUnderline = 1ull << 32,
    kPropNoShade = 1ull << 33,
    kPropValign = 1ull << 34,
    kPropRowSpan = 1ull << 35,
    kPropColSpan = 1ull << 36,
    kPropParaStyle = 1ull << 37,
    // A font size relative to the parent's (em, %, larger, smaller): the
    // merge turns it into a font size.
    kPropFontScale = 1ull << 38,
    kPropWhiteSpace = 1ull << 39,
    kPropDisplay = 1ull << 40,
    kPropFloat = 1ull << 41,
    kPropClear = 1ull << 42,
    kPropTextTransform = 1ull << 43,
};

// The character sets an ISO-2022-JP page shifts between by its escapes.
constexpr int32_t kIso2022Ascii = 0;
constexpr int32_t kIso2022Kanji = 1;     // JIS X 0208, two bytes a character
constexpr int32_t kIso2022Katakana = 2;  // JIS X 0201's half-width katakana
constexpr int32_t kIso2022Other = 3;     // JIS X 0212 and others not read

// CSS text-transform besides uppercase (the capitals flag): the letters
// are changed as the text is read.
constexpr int32_t kTransformNone = 0;
constexpr int32_t kTransformLower = 1;
constexpr int32_t kTransformCapitalize = 2;

// CSS white-space (inherited) and display (the element's own; block and
// inline change how an element stands in the text, none hides it).
enum : int32_t { kWhiteSpaceNormal = 0, kWhiteSpacePre = 1, kWhiteSpaceNowrap = 2, kWhiteSpacePreLine = 3 };
enum : int32_t { kDisplayAsTag = 0, kDisplayBlock = 1, kDisplayInline = 2 };

// The sides a block clears of the floats before it.
constexpr int32_t kHtmlClearLeft = 1;
constexpr int32_t kHtmlClearRight = 2;

// Character flag bits of the property set.
constexpr uint16_t kHtmlItalic = 0x80;
constexpr uint16_t kHtmlStrike = 0x800;
constexpr uint16_t kHtmlCapitals = 0x200;
constexpr uint16_t kHtmlHidden = 0x2000;
constexpr uint16_t kHtmlBlink = 0x400;

struct HtmlBorderSpec {
    uint8_t style;  // 0 none, 1 solid, 2 double
    int16_t width;
    int16_t colour;
};

// Border spec slots.
enum { kBorderAll = 0, kBorderTop = 1, kBorderRight = 2, kBorderBottom = 3, kBorderLeft = 4 };
enum { kCellBorderAll = 0, kCellBorderLeft = 1, kCellBorderTop = 2, kCellBorderRight = 3, kCellBorderBottom = 4 };

struct HtmlStyleProps {
    uint64_t set;
    int16_t font;
    HtmlLength height;
    int16_t textColour;
    uint16_t charFlags;
    uint16_t weight;
    int16_t fontSize;
    int16_t smallCaps;
    HtmlLength leftMargin, rightMargin, firstIndent, spaceBefore, spaceAfter, lineHeight;
    int16_t alignment;
    int16_t textBackground;
    HtmlBorderSpec border[5];
    int32_t padding[4];      // CSS left, top, right, bottom
    int32_t cellPadding[4];  // the same order
    HtmlBorderSpec cellBorder[5];
    int16_t cellBackground;
    int16_t blockBackground;
    HtmlLength width;
    int16_t hyperlink;
    int32_t baselineShift;
    uint16_t underline;
    int32_t noShade;
    int32_t valign;
    int32_t rowSpan, colSpan;
    // Copied whenever property sets are merged.
    int32_t listKind, listNumberStyle, listStart, listValue4, listValue5;
    int16_t paraStyle;
    int32_t fontScale;  // per mille of the parent's font size
    int32_t whiteSpace;
    int32_t display;
    int32_t floatSide;  // CSS float of the element itself: 0 none, 1 left, 2 right
    int32_t clearSides;  // CSS clear of the element itself: kHtmlClearLeft | kHtmlClearRight
    int32_t textTransform;  // inherited, kTransform*
};

constexpr int kHtmlClassUnits = 64;
// One compound of a selector's context: a tag (0 any) and the classes
// (ids as "#id") an element must all have, blank-separated (empty: any).
struct HtmlSelectorPart {
    int32_t tagId;
    wchar_t classes[kHtmlClassUnits];
};
constexpr int kHtmlMaxSelectorContext = 6;
struct HtmlStyleRule {
    int32_t tagId;  // 0: any tag
    // The classes the element must all have, blank-separated; one class
    // alone also names the paragraph style the rule makes.
    wchar_t className[254];
    HtmlStyleProps props;
    // A descendant rule ("div.note ul li") holds only inside open elements
    // that match its context, outermost first, each inside the one before.
    int32_t contextCount;
    HtmlSelectorPart context[kHtmlMaxSelectorContext];
    // The property bits its declarations marked !important: a later rule
    // without that mark does not change them.
    uint64_t important;
};

struct HtmlStyleStackEntry {
    int32_t removed;
    int32_t block;  // an inline element shown as a block: its end ends the paragraph
    int32_t shownInline;  // a block element shown inline: its ends end no paragraph
    int32_t implicit;     // the p that text outside any block opens
    int32_t closeTagId;
    HtmlStyleProps restore;
    // The element that opened the entry, for descendant rules.
    int32_t tagId;
    wchar_t classes[kHtmlClassUnits];
    int32_t serial;  // which element of the page: every entry pushed has its own
};

// A block that floats (CSS float on a div and blocks like it), while it is
// read into the body: when it ends, its paragraphs go into a box at the
// column's side if they can, as a floating table's rows do.
struct HtmlFloatBlock {
    int32_t side;   // 0 none, 1 left, 2 right
    int32_t width;  // its box's width, 0 when the page gives none
    int32_t entry;  // its style entry's place on the stack and serial
    int32_t serial;
    Paragraph* before;  // the body's last paragraph before it
    int32_t drawingsBefore;  // the body's floating objects before it
};
// Where a float stood: the blocks after it in the same element give up
// the part of a margin on its side that made room for it (as wide as the
// float), since the text beside a box starts at the box's side and a float
// that stays in the text stands above them.
struct HtmlFloatRoom {
    int32_t side;  // 0 none
    int32_t width;
    int32_t depth;         // the stack depth its siblings open at
    int32_t parentSerial;  // the serial of the element around it, 0 none
};

constexpr int kHtmlMaxAttributes = 15;
struct HtmlTagRecord {
    wchar_t* text;  // the reader's; the names and values point into it
    wchar_t* name;
    wchar_t* attrName[kHtmlMaxAttributes];
    wchar_t* attrValue[kHtmlMaxAttributes];
};

struct HtmlListLevel {
    int32_t kind;         // 10 numbered, 2 disc, 5 circle, 7 square
    int32_t numberStyle;  // 0 decimal, 2 A, 3 a, 4 I, 5 i
    int32_t start;
    int32_t itemValue;
    int32_t itemCount;
    int32_t itemHasText;  // a paragraph of the open item ended: the next ones take no label
};
constexpr int kHtmlMaxListLevels = 19;

struct HtmlTableCell {
    HtmlLength height, width;
    int32_t rowSpan, colSpan;
    int16_t objectFormat;
    int16_t margins[4];  // left, top, right, bottom
    int32_t valign;
    Story* story;
};
struct HtmlTableRow {
    HtmlTableCell* cells;
    int32_t cellCount;
    int32_t cellCapacity;
    HtmlLength height;
    uint16_t flags;
};
constexpr int kHtmlMaxColumnWidths = 64;
struct HtmlTableLevel {
    Story* returnStory;
    Paragraph* returnLast;
    HtmlTableRow* rows;
    int32_t rowCount;
    int32_t rowCapacity;
    int32_t cellTotal;
    int32_t cellOpen;
    int32_t rowOpen;
    HtmlLength height, width;
    int32_t headerRows;
    int32_t cellTag;    // td or th whose style entry is open, 0 none
    int32_t rowPushed;  // the open row's style entry is on the stack
    int32_t captionOpen;  // the caption's text goes before the table
    int32_t topMargin;    // the block margin pending where the table began
    int32_t alignment;    // the table's own align attribute (its place on the line), -1 none
    // cellspacing: the model's cells have no room between them, so each
    // cell takes half of it beside its text on the left and the right.
    int32_t cellSpacing;
    // The story's last paragraph before the table's caption, if any.
    Paragraph* beforeCaption;
    // The lists open around the table: its cells start outside any list
    // (their text takes no label or list indent), and the lists go on
    // after it.
    int32_t listDepth;
    int32_t listsTooDeep;
    int32_t inListItem;
    HtmlListLevel lists[kHtmlMaxListLevels];
    // The widths that col and colgroup give the first columns, for cells
    // without a width of their own.
    HtmlLength columnWidths[kHtmlMaxColumnWidths];
    int32_t columnCount;
    HtmlLength groupWidth;  // of the open colgroup, for the col elements inside it without one
    int32_t groupHasCols;
};
// Tables nest to 19 levels; a deeper table's rows and cells join the 19th.
constexpr int kHtmlMaxTableLevels = 19;

struct HtmlFormControl {
    Story* returnStory;
    Paragraph* returnLast;
    InlineObject* object;
    Story* story;
    int32_t kind;  // 0 none, 1 text box, 10 check box, 11 drop-down
    wchar_t name[34];
    wchar_t value[101];
};

struct HtmlReader {
    // Input.
    FileObject* file;
    uint8_t* buffer;
    int32_t bufferSize;
    int32_t bufferFill;
    int32_t bufferPos;
    int32_t hasPushBack;
    uint16_t pushBackChar;
    int32_t pushBackEscaped;
    uint16_t lastTokenChar;
    uint16_t pendingLow;  // the second half of a character beyond 16 bits
    // The tokenizer is inside a tag: a reference without its ";" there
    // counts only when nothing can continue it (a query's "&copy=2").
    int32_t readingTag;
    // A page read from memory (a UTF-16 page turned into UTF-8) instead of
    // the file.
    const uint8_t* memory;
    uint32_t memorySize;
    uint32_t memoryPos;
    // Decoding.
    int32_t encoding;  // 0 bytes as characters, 1 code page, 2 UTF-8, 3 ISO-2022-JP
    uint32_t codePage;
    int32_t iso2022Set;  // ISO-2022-JP's set shifted to: kIso2022*
    // Progress.
    uint32_t fileSize;
    uint32_t bytesRead;
    int64_t lastProgress;
    int32_t lastPercent;  // the percentage shown last
    wchar_t progressFormat[81];
    int32_t busyEntered;
    // Text collection.
    MemPool* pool;
    wchar_t* title;
    int32_t titleLength;
    wchar_t* styleText;
    int32_t styleLength;
    uint16_t* pending;
    int32_t pendingLength;
    int32_t pendingCapacity;
    int32_t pendingLastChar;  // the last character unit appended, -1 none
    Story* story;  // null between the cells of a table
    Paragraph* storyLast;
    // Flags.
    int32_t collectingStyle;
    int32_t framesNoticed;
    int32_t collectingTitle;
    int32_t inScript;
    int32_t quoteDepth;  // q elements open: the outer ones quote with double marks, the next with single
    int32_t preformatted;
    int32_t inBody;
    // A tag has been read: from then on text that shows starts the body.
    int32_t seenTag;
    // An XHTML page (its XML declaration, or the XHTML namespace on its
    // root): an element closed in its own tag (<div/>) holds nothing.
    int32_t xhtml;
    int32_t paragraphStarted;
    int32_t inListItem;
    // The top margin of blocks opened since the last paragraph, which the
    // next paragraph takes (collapsed with the one above it).
    int32_t blockTopMargin;
    // Preformatted text: the line break right after the opening tag is
    // not content; tabs advance to the next multiple of eight columns.
    int32_t preFresh;
    int32_t preColumn;
    // white-space: pre-line: blanks collapse, line breaks in the text stay.
    // Breaks at the end of the text read so far wait for the text after
    // them, so that the ones that end a paragraph make no empty line.
    int32_t keepLines;
    int32_t waitingBreaks;
    // A declaration of display: inline has been read (a rule or a style
    // attribute): only then can a block element stand inside a line.
    int32_t inlineDisplaySeen;
    // The body's paragraphs counted so far (up to and with countedTo), for
    // the anchors of floating pictures.
    Paragraph* countedTo;
    int32_t countedParagraphs;
    // The sides that the body's next paragraph clears of the floats before
    // it (<br clear>, a block's clear).
    int32_t pendingClear;
    Document* document;
    int16_t pageColour;
    int16_t textColour;
    // The page's own folder with its trailing backslash.
    wchar_t folder[261];
    // The local folder a base element names, in full with its trailing
    // backslash: relative addresses of pictures and style sheets start
    // there (empty: the page's own).
    wchar_t baseFolder[261];
    // The folder of the style sheet being read (empty: none), where the
    // relative addresses inside it start.
    wchar_t sheetFolder[261];
    int32_t baseSeen;
    // The document's page before any @page rule named a size (sizeSeen 0:
    // none did yet): a rule that names only an orientation turns it.
    int32_t pageSizeSeen;
    int16_t defaultPageWidth, defaultPageHeight;
    // Form control being read.
    HtmlFormControl form;
    // Formatting.
    HtmlStyleRule* rules;
    int32_t ruleCount;
    int32_t stylesMade;
    HtmlStyleStackEntry* stack;
    int32_t stackCount;
    int32_t stackCapacity;
    int32_t entrySerial;
    HtmlFloatBlock floatBlock;
    HtmlFloatRoom floatRoom;
    // Entries of the stack per closing tag: a closing tag (or a block's
    // start, which closes p and headings) whose element is not open is
    // known at once, where on a stack of hundreds of open tables looking
    // for it cost more than reading the tags.
    int32_t openEntries[kHtmlTagCount + 1];
    HtmlStyleProps props;
    // The class attribute of the element being opened, until its style
    // entry is pushed.
    wchar_t elementClasses[kHtmlClassUnits];
    // The property bits that !important rules gave the element being
    // opened: its later rules and style attribute leave them.
    uint64_t elementImportant;
    int32_t paraFormat;
    int32_t charFormat;
    // The document's style of p and of each heading level, once looked up
    // (0 not yet, else the index + 1; -1 none).
    int32_t headingStyles[7];
    // Lists and tables.
    HtmlListLevel lists[kHtmlMaxListLevels];
    int32_t listDepth;
    // Lists opened past the deepest level, which stand at it: their ends
    // close none of the levels kept.
    int32_t listsTooDeep;
    HtmlTableLevel tables[kHtmlMaxTableLevels];
    int32_t tableDepth;
    // The record of the tag being handled and its text, made again for
    // every tag (one tag is handled at a time).
    HtmlTagRecord tag;
    wchar_t* tagText;
    uint32_t tagTextUnits;
    // The formats made last, for the next paragraph or cell of the same
    // formatting (most of a page's paragraphs and cells): interning them
    // again compares them with every format of the document.
    struct {
        int32_t valid;
        int32_t forStyle, paraIn, charIn;
        HtmlStyleProps props;
        int32_t paraOut, charOut;
    } paraMemo[8];
    int32_t paraMemoNext;
    // A paragraph format with another space before, by the same rule.
    struct {
        int32_t format, before, result;  // the result's index + 1, 0 empty
    } collapseMemo[8];
    int32_t collapseMemoNext;
    struct {
        int32_t valid;
        HtmlBorderSpec borders[5];
        int16_t background, pageColour;
        int32_t format;
    } cellMemo;
};

// Reader input and paragraphs.
uint16_t NextHtmlChar(HtmlReader* r, int flags, int* escaped);
// The next text or tag token into `token`; false at the end of the input.
bool NextHtmlToken(HtmlReader* r, std::wstring* token, int* isTag);
// The reader's tag record filled from the token (valid until the next
// tag is parsed); null without memory or for no tag.
HtmlTagRecord* ParseHtmlTag(HtmlReader* r, const std::wstring& token);
int FinishHtmlImport(HtmlReader* r);
void AppendHtmlText(HtmlReader* r, const uint16_t* units, int count);
Paragraph* EndHtmlParagraph(HtmlReader* r);
// End the pending paragraph when it holds more than blanks; 1 on failure.
int EndHtmlPendingParagraph(HtmlReader* r);
bool HtmlPendingHasContent(const HtmlReader* r);
void CloseHtmlStory(HtmlReader* r, int force);
void FlushHtmlText(HtmlReader* r);
void ShowHtmlProgress(HtmlReader* r);
// Makes the story current; `last` is its last paragraph (null: found).
void SetHtmlStory(HtmlReader* r, Story* story, Paragraph* last);
// Appends an object item {2, 0, handle, 2} to the pending text, or puts it
// at its start (a picture floating in a cell stands at its paragraph's
// top); false when the object could not be registered (the caller frees it).
bool AppendHtmlObject(HtmlReader* r, InlineObject* object, bool atParagraphStart = false);

// Style properties and rules.
void MergeHtmlStyleProps(HtmlReader* r, HtmlStyleProps* target, const HtmlStyleProps* source, HtmlStyleProps* flags);
// The restore record of a tag: a copy of the current properties, no bits.
void BeginHtmlRestore(HtmlReader* r, HtmlStyleProps* restore);
// `important`, when given, gets the property bits of the declarations
// marked !important.
void ApplyCssDeclarations(HtmlReader* r, int tagId, wchar_t* declarations, HtmlStyleProps* out,
                          uint64_t* important = nullptr);
// The sides a clear value names (CSS clear, br's clear attribute): left,
// right, both or all, none; -1 for any other value.
int ParseHtmlClear(const wchar_t* value);
// The side an img or a table floats to, as the cascade gives it: its align
// (left, right), then the sheet's rules for the tag and its classes, then
// its style attribute; 0 none, 1 left, 2 right.
int HtmlFloatSide(HtmlReader* r, int tagId, const HtmlTagRecord* tag);
// The width of the body's column (the first section's page less its
// margins and gutter).
int32_t HtmlBodyColumnWidth(const Document* doc);
// Floating tables and blocks are at least this wide (narrower ones would
// stand their words letter by letter).
constexpr int32_t kHtmlNarrowestFloat = 600;
// A block element (div and those like it) that floats by the page's style
// (its rules, its style attribute; align only aligns its text) is
// followed while it is read: OpenHtmlFloatBlock after its entry is pushed,
// CloseHtmlFloatBlock after any such block's entry is popped. `width` is
// the block's own width (0 none).
void OpenHtmlFloatBlock(HtmlReader* r, int tagId, const HtmlTagRecord* tag, int32_t width);
void CloseHtmlFloatBlock(HtmlReader* r);
// The part of a margin on a float's side that a block after the float
// made room for it with goes (the block's element, its restore record,
// before it is pushed).
void DropHtmlFloatRoom(HtmlReader* r, HtmlStyleProps* restore);
// The paragraphs from `first` on, reckoned at the width, as their height;
// stops counting past the limit.
int64_t ReckonedHtmlParagraphsHeight(Document* doc, const Paragraph* first, int32_t width, int64_t limit);
// Takes the paragraphs after `keep` off the end of the current story
// (all of them without it); the count of the body's paragraphs for the
// anchors of floats goes back to before them.
void DetachHtmlParagraphs(HtmlReader* r, Paragraph* keep);
// A table with align=left or right floats to that side of the body's
// column in a box of the width given: the story its rows go into (empty),
// null when it cannot float (it then stands in the text).
Story* FloatHtmlTable(HtmlReader* r, int side, int32_t width);
// A block that starts takes its clear to the next paragraph.
void TakeHtmlBlockClear(HtmlReader* r);
void ApplyHtmlStyleAttribute(HtmlReader* r, int tagId, int attributeId, const wchar_t* value, HtmlStyleProps* flags);
void ApplyHtmlTagAttributes(HtmlReader* r, int tagId, const HtmlTagRecord* tag, HtmlStyleProps* flags);
void ApplyHtmlTagRules(HtmlReader* r, int tagId, HtmlStyleProps* flags);
// The id attribute to ApplyHtmlStyleAttribute (no id of the vocabulary's):
// its rules are those of the class "#" and the id.
constexpr int kHtmlIdAttribute = 1000;
// The rules of body that its text inherits (face, size, colours, look).
void ApplyHtmlBodyRules(HtmlReader* r, HtmlStyleProps* flags);
// Takes back what the body's attributes set of its own box (margins,
// padding, borders, width), as its rules' is never taken: the page's
// margins stand for it.
void DropHtmlBodyBox(HtmlReader* r, HtmlStyleProps* flags);
// The float that the sheet's rules give an element of the tag and classes
// (the tag's rules, then its classes' rules, in the cascade's order): 0
// none, 1 left, 2 right; -1 when no rule says.
// The property bits the page's rules for the tag without a class set, those
// that hold in the open elements around it included.
uint64_t HtmlTagRuleBits(HtmlReader* r, int tagId);
int HtmlRuleFloat(HtmlReader* r, int tagId, const wchar_t* classes);
// The properties of the rule that decides the property for an element of
// the tag and classes (the tag's rule, then its classes' rules, later
// rules over earlier ones); null when none sets it.
const HtmlStyleProps* HtmlRuleSetting(HtmlReader* r, int tagId, const wchar_t* classes, uint64_t property);
int FindHtmlStyleRule(HtmlReader* r, int tagId, const wchar_t* className);
void ParseCssText(HtmlReader* r, const wchar_t* text, int length);
void ApplyHtmlStyleText(HtmlReader* r);
void AppendHtmlStyleText(HtmlReader* r, const wchar_t* text, int length);
int ReadLinkedStyleSheet(HtmlReader* r, const wchar_t* address);
void PushHtmlStyle(HtmlReader* r, const HtmlStyleProps* restore, int tagId);
void SyncHtmlWhiteSpace(HtmlReader* r);
// The entry's block flag, or 0 when none was open.
int PopHtmlStyle(HtmlReader* r, int closeTagId);
// An inline element whose display is block and that does not float: the
// paragraph before it ends and its own entry (pushed last) ends the
// paragraph it holds.
int OpenHtmlDisplayBlock(HtmlReader* r, int tagId, const HtmlTagRecord* tag);
int CloseHtmlInlineElement(HtmlReader* r, int closeTagId);
// A block element (p, div, a heading and the like) whose rules and
// attributes say display: inline stands in the line as a span does: it
// ends no paragraph, takes no margins and keeps the paragraph's format.
// Both return whether the tag was taken so.
bool OpenHtmlBlockShownInline(HtmlReader* r, int tagId, const HtmlTagRecord* tag);
bool CloseHtmlBlockShownInline(HtmlReader* r, int closeTagId);
void CloseHtmlBlockStyles(HtmlReader* r);
void CloseHtmlListItemStyles(HtmlReader* r, int withList);
void SetHtmlDefaultFont(HtmlReader* r);
int FindHtmlFontFamily(Document* doc, const wchar_t* list);
int FindHtmlFont(HtmlReader* r, const wchar_t* name);
void FreeHtmlStyles(HtmlReader* r);
void ParseCssBorder(const wchar_t* value, HtmlBorderSpec* spec);

// Formats.
void MakeHtmlCharFormat(HtmlReader* r, CharFormat* out);
int MakeHtmlParaFormat(HtmlReader* r, int forStyle);
void StartHtmlParagraphFormat(HtmlReader* r);
void EmitHtmlFormatChange(HtmlReader* r);
void LoadHtmlCharState(HtmlReader* r, HtmlStyleProps* flags);
void AppendHtmlFormatInstruction(HtmlReader* r, int id, int value);
int32_t GetAbsoluteLength(const HtmlLength& length);
void SetAbsoluteLength(HtmlLength* length, int32_t value);
struct BorderLine;
void MakeBorderLine(const HtmlBorderSpec& spec, BorderLine* line);
// Selects the document style of a level (0 p, 1 to 6 headings) as the
// current formats and reloads the properties from it; false without one.
bool SelectHtmlHeadingStyle(HtmlReader* r, int level, HtmlStyleProps* flags);

// The default look of elements (margins, indents, faces), applied after
// the style selection and the page's rule of the tag, before the tag's
// attributes.
void ApplyHtmlDefaultLook(HtmlReader* r, int tagId, HtmlStyleProps* flags);
// The restore record of an element, and its formatting in order: the
// style selection and the page's rule of the tag, the default look, the
// tag's own attributes (class, style, align).
void BeginHtmlElement(HtmlReader* r, int tagId, const HtmlTagRecord* tag, HtmlStyleProps* restore);
// The vertical margin of a block tag at the current font size, 0 for none.
int HtmlBlockMargin(const HtmlReader* r, int tagId);
// A block whose margin stands around its content: its top margin goes to
// the next paragraph made, its bottom margin to the last one made.
void OpenHtmlBlockMargin(HtmlReader* r, int margin);
void CloseHtmlBlockMargin(HtmlReader* r, int margin);
// A new paragraph's space before takes the pending block margin and
// collapses with the space after of the paragraph above.
void CollapseHtmlMargins(HtmlReader* r, Paragraph* para);

// The character set a page names (a meta tag, the XML declaration).
void SetHtmlCharset(HtmlReader* r, const wchar_t* name);

// Element handlers.
using HtmlTagHandler = int (*)(HtmlReader* r, int tagId, HtmlTagRecord* tag);
HtmlTagHandler GetHtmlTagHandler(int tagId);
int OnHtmlListTag(HtmlReader* r, int tagId, HtmlTagRecord* tag);
int OnHtmlTableTag(HtmlReader* r, int tagId, HtmlTagRecord* tag);
int OnHtmlImageTag(HtmlReader* r, int tagId, HtmlTagRecord* tag);
int OnHtmlBaseTag(HtmlReader* r, int tagId, HtmlTagRecord* tag);
int OnHtmlFormTag(HtmlReader* r, int tagId, HtmlTagRecord* tag);
int OnHtmlFormEndTag(HtmlReader* r, int tagId, HtmlTagRecord* tag);
// Lists.
int MakeHtmlNumbering(HtmlReader* r, const HtmlStyleProps* props, int* indent);
// Tables: what is still open at the end of the input is closed.
void CloseHtmlTablesAtEnd(HtmlReader* r);
void FreeHtmlTables(HtmlReader* r);
// Forms.
void FinishHtmlFormControl(HtmlReader* r);
void HtmlPathToFilePath(wchar_t* path);
// A local file the page refers to: a relative address from the page's
// folder (or its base's), a rooted one from that folder's drive, an
// absolute path or a "file:" address of this machine as it stands. 1 with
// the full path in out (261 units) when it passes the link check and is a
// disk file; 0 for anything else: network addresses, UNC paths and "file:"
// addresses with a host (another machine) included; a path onto a share
// only on the page's own.
int ResolveHtmlLocalFile(const HtmlReader* r, const wchar_t* address, wchar_t* out);
