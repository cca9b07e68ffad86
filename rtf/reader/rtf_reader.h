// The RTF reader's context: one RtfReader per import, a stack of group
// states (one per open group, each a copy of its parent's), the control
// word being handled, and the internal operations that the tokenizer, the
// group loop, the tables, the commits and the keyword handlers share.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"

class PictureRecord;
struct ListStyle;

struct Document;
struct InlineObject;
class DrawObject;
struct FileObject;
struct Paragraph;
struct Section;
struct Story;
struct Table;
struct TableObject;

// Keyword indices of list 15015 that the reader names in code.
enum RtfKeyword : int {
    kRtfIgnorable = 0,
    kRtfBin = 51,
    kRtfCell = 79,
    kRtfCellx = 80,
    kRtfChftn = 88,
    kRtfColortbl = 128,
    kRtfCs = 137,
    kRtfFonttbl = 273,
    kRtfFootnote = 279,
    kRtfIntbl = 320,
    kRtfItap = 322,
    kRtfListoverridetable = 371,
    kRtfListtable = 374,
    kRtfNestcell = 396,
    kRtfNestrow = 397,
    kRtfNesttableprops = 398,
    kRtfNonesttables = 399,
    kRtfPar = 424,
    kRtfRow = 551,
    kRtfS = 561,
    kRtfStylesheet = 608,
    kRtfTrowd = 637,
    kRtfUd = 650,
    kRtfUpr = 657,
};

// Words the reader knows beyond the shared list (which the writer indexes
// by position too): numbered from 1000, found by FindRtfReaderWord.
enum RtfReaderWord : int {
    kRtfWidctlpar = 1000,
    kRtfBrdrnone,  // also brdrnil and brdrtbl: the side has no line
    kRtfFtnalt,    // the note is an endnote
    kRtfAenddoc,
    kRtfAendnotes,
    kRtfAftnnar,
    kRtfAftnnalc,
    kRtfAftnnauc,
    kRtfAftnnrlc,
    kRtfAftnnruc,
    kRtfAftnnchi,
    kRtfAftnrstcont,
    kRtfAftnrestart,
    kRtfAftnstart,
    kRtfLinex,  // line numbers' distance from the text
    kRtfRtlrow,  // the row's cells run from the right
    kRtfLtrrow,
    kRtfAspalpha,  // space between East Asian text and Latin letters
    kRtfAspnum,    // and between it and digits
    kRtfStextflow,  // the section's text flow: 1 runs down the page
    kRtfContextualspace,  // no space toward a paragraph of the same style
    kRtfChcbpat,  // the text's shading colour
    kRtfTrql,     // the row stands at the left, centre or right of its column
    kRtfTrqc,
    kRtfTrqr,
    kRtfFfsize,  // a check box's size: 0 its text's, 1 the half points of ffhps
    kRtfChshdng,  // the text's shading percentage (hundredths), in its pattern colour
    kRtfChcfpat,
};

constexpr int kRtfKeywordCount = 680;      // entries the lookup searches
constexpr int kRtfKeywordSlots = 2048;     // the lookup's hash table (IndexRtfKeywords), a power of two
constexpr int kRtfStylePatternEntry = 680;  // "%d" pattern of numbered style names
constexpr int kRtfTocSwitchEntry = 681;
constexpr int kRtfInputBufferSize = 65536;
constexpr int kRtfTokenCapacity = 130;
constexpr int kRtfMaxTextToken = 128;
constexpr int kRtfNameCapacity = 128;
constexpr int kRtfColourMapSize = 1024;
constexpr int kRtfMaxTabs = 24;
constexpr int kRtfMaxCells = 200;
// Groups deeper than this are counted and skipped whole, never copied:
// writers nest a few dozen deep, and every level costs a group state.
constexpr int kRtfMaxGroupDepth = 500;
// Past these the tables map further entries to what exists, so that the
// document's 16-bit indices stay in range and each entry costs little.
constexpr int kRtfMaxDocumentFonts = 4000;
constexpr int kRtfMaxDocumentStyles = 4000;
constexpr int kRtfParagraphCommitLength = 40001;
constexpr int kRtfPathUnits = 261;

// Destination kinds of a group.
enum RtfDestination : uint16_t {
    kDestText = 0,
    kDestFontTable = 1,
    kDestColourTable = 2,
    kDestStylesheet = 3,
    kDestFooter = 4,
    kDestHeader = 5,
    kDestPicture = 6,
    kDestInfo = 7,
    kDestKeycode = 8,
    kDestBookmark = 9,
    kDestFootnote = 10,
    kDestField = 11,
    kDestFieldInst = 12,
    kDestFieldResult13 = 13,
    kDestIndexEntry = 14,
    kDestFieldResult15 = 15,
    kDestObjectData = 16,
    kDestSkipped = 17,
    kDestObjectResult = 18,
    kDestCalculation = 19,
    kDestLegacyNumbering = 21,
    kDestIgnored = 22,
    kDestFormFieldText = 23,
    kDestAnnotation = 25,
    kDestShapeInstance = 28,
    kDestShapeProperty = 29,
    kDestShapeName = 30,
    kDestShapeValue = 31,
    kDestShapeText = 32,
    kDestDrawingObject = 34,
    kDestDrawingText = 35,
    kDestAnnotationInitials = 45,
    kDestAnnotationAuthor = 46,
    kDestAnnotationTime = 47,
    kDestAnnotationDate = 48,
    kDestAnnotationStart = 49,
    kDestAnnotationEnd = 50,
    kDestAnnotationReference = 51,
    kDestListTable = 36,
    kDestList = 37,
    kDestListLevel = 38,
    kDestOverrideTable = 39,
    kDestOverride = 40,
    kDestOverrideLevel = 41,
    kDestSectionNumberingLevel = 42,
    kDestNumberTextBefore = 43,
    kDestNumberTextAfter = 44,
    kDestRevisionTable = 52,
    kDestOldCharProps = 53,
    kDestOldParaProps = 54,
};
// The state of a field group whose result is read as document text.
constexpr uint16_t kRtfResultAsText = 20;


struct RtfControlWord {
    wchar_t name[kRtfNameCapacity];
    int32_t parameter;
    uint8_t parameterAbsent;
};

// Associated character properties of one script class.
struct RtfAssociatedRecord {
    int32_t bold, italic, caps, smallCaps, strike, outline, shadow, underline, doubleUnderline, shift, colour,
        spacing;
    int16_t font;
    int16_t size;
    int16_t language;
    uint16_t setMask;
};
enum RtfScriptClass { kRtfLowAnsi = 0, kRtfHighAnsi = 1, kRtfDoubleByte = 2, kRtfLeftToRight = 3, kRtfRightToLeft = 4 };

// An old-style numbering level of the paragraph being read.
struct RtfLegacyLevel {
    int32_t kind;  // 0 decimal, 1 upper Roman, 2 lower Roman, 3 upper letter, 4 lower letter, 5-7 ordinals, 23 bullet
    int32_t start;
    int32_t indent;  // twips
    int32_t fontNumber;
    int32_t fontGiven;
    // the label's own attributes: given, and their values
    int32_t boldGiven, bold, italicGiven, italic, capsGiven, caps, smallCapsGiven, smallCaps;
    int32_t strikeGiven, strike, underlineGiven, underline;  // underline 0 none, 1 single, 2 dotted, 3 double, 4 words
    int32_t colourGiven, colour, sizeGiven, size;  // size in half-points
    int32_t usePrevious;  // the label starts with the level above's
    wchar_t textBefore[32];
    wchar_t textAfter[32];
};

// A revision mark of the group's characters or paragraphs: the file's
// author number (into the revision table) and its packed date-time.
struct RtfRevisionMark {
    int32_t present;
    int32_t author;
    uint32_t dateTime;
};

// A paragraph-numbering revision: the old numbering's values, byte by
// byte into the array that the start word selects.
struct RtfNumberingRevision {
    int32_t present;
    int32_t notFlag;
    int32_t selectedArray;  // 0 label text, 1 number positions, 2 number formats, 3 numbers
    int32_t index;
    int32_t author;
    uint32_t dateTime;
    uint8_t labelText[64];
    uint8_t numberPositions[9];
    uint8_t numberFormats[18];
    uint8_t numbers[36];
};

// Group-state flags beside bit 0: a group inside an embedded object, and
// inside that object's result (whose text stays).
constexpr uint16_t kRtfInObject = 2;
constexpr uint16_t kRtfInObjectResult = 8;
// Inside a picture group, and inside a shape property's picture value.
constexpr uint16_t kRtfInPicture = 4;
constexpr uint16_t kRtfInShapePicture = 0x10;

struct RtfReaderGroupState {
    uint16_t flags;  // bit 0: skip the next group opened inside this one
    CharFormat charFormat;
    // the text's colour is a colour table entry's own, not the automatic
    // colour (which shows white on a dark shading)
    int32_t textColourGiven;
    // the text's shading: the percentage of its pattern colour over its
    // background colour (0 none)
    int32_t runShadingPercent;
    int16_t runPatternColour;
    int32_t languages[4];
    int32_t unicodeSkip;
    RtfAssociatedRecord associated[5];
    int32_t associatedSelector;
    ParaFormat paraFormat;
    // The paragraph said for itself that it has no widow control (a style
    // entry keeps that against the document's widow control).
    int32_t widowControlGiven;
    BorderFormat borders;
    int32_t tabCount;
    int16_t tabPositions[kRtfMaxTabs];
    uint8_t tabKinds[kRtfMaxTabs];
    uint8_t tabLeaders[kRtfMaxTabs];
    int16_t pendingTabKind;
    int16_t pendingTabLeader;
    NumberingDef numbering;
    RtfLegacyLevel legacy;
    int32_t legacyLevel;  // 0 none, 1-9 a level, 10 body, 11 bullet, 12 continuation
    int32_t listOverride;  // the ls number + 1, 0 none
    int32_t listLevel;
    int32_t destinationStart;
    uint16_t destination;
    uint16_t destinationState;
    void* destinationData;
    // The destination the record of destinationData was made for; a group
    // whose destination changed since reads the inherited record as that
    // kind only (RtfDestinationRecord).
    uint16_t destinationDataKind;
    // tracked changes of the group's text and paragraphs
    RtfRevisionMark insertion, deletion, formatChange;
    CharFormat oldCharFormat;  // the format before a format change
    RtfRevisionMark paraChange;
    int32_t paraChangeOldFormat;  // the old paragraph format index, -1 none
    RtfNumberingRevision numberingRevision;
    RtfReaderGroupState* outer;
};

// Destination records of the tables.
struct RtfFontEntryRecord {
    int16_t number;
    int16_t charset;
    int16_t charsetGiven;  // the entry named its character set
    int16_t family;  // of the family words: 1 roman, 2 swiss, 3 modern, 4 script, 5 decorative
};
struct RtfColourEntryRecord {
    uint8_t red, green, blue;
    uint16_t given;
    uint16_t entryNumber;
};
struct RtfStyleEntryRecord {
    int16_t number;
    int16_t basedOn;
    int16_t next;
    uint16_t modifiers;
    int32_t paragraphStyle;
    int32_t additive;
    int32_t keyCode;
    int32_t numberGiven;
};
struct RtfInfoRecord {
    int32_t item;  // 1 title, 2 subject, 3 author, 4 keywords, 5 comments, 6 operator
};

// Number maps: RTF number to document index, sorted by number for
// binary search, grown geometrically.
struct RtfNumberMapEntry {
    int32_t number;
    int32_t value;
    int32_t record;  // index into the record array, -1 none
};
struct RtfNumberMap {
    RtfNumberMapEntry* entries;
    int32_t count;
    int32_t capacity;
};
struct RtfParaStyleRecord {
    ParaFormat format;
    int32_t basedOn;
    int32_t next;
    int32_t widowControlGiven;
};
struct RtfCharStyleRecord {
    CharFormat format;
    int32_t basedOn;
};

// The row being defined and the table being built.
struct RtfCellDefinition {
    ObjectFormat format;
    uint16_t cellFlags;  // 0x1 first of a vertical merge, 0x2 merged into the cell above, 0x4 width in percent
    uint16_t alignment;  // bits 8-9 vertical alignment
    int16_t padding[4];  // slots: top, left, right, bottom (flags 0x4, 0x1, 0x8, 0x2)
    uint8_t paddingFlags;
};
struct RtfTableState {
    int32_t inTable;          // intbl seen for the paragraph being read
    int32_t rowCellCount;     // cellx read for the row being defined
    RtfCellDefinition cells[kRtfMaxCells];
    // each defined cell's width from the boundaries (document units) and
    // its clwWidth (tenths of a percent for a width in percent); kept
    // across row definitions, each overwritten by its own word
    int32_t cellWidths[kRtfMaxCells];
    int32_t cellPreferredWidths[kRtfMaxCells];
    int16_t rowLeft;
    int16_t rowGap;
    int16_t rowHeight;
    uint16_t rowFlags;  // kRowHeading (trhdr), kRowKeptBit (trkeep), kRowRightToLeft (rtlrow)
    uint8_t rowAlignment;  // 0 left (trql), 1 centre (trqc), 2 right (trqr)
    int16_t rowPadding[4];  // slots: left, top, right, bottom (flags 0x4, 0x1, 0x8, 0x2)
    uint8_t rowPaddingFlags;
    struct RtfTableBuilder* builder;  // tables being built, by nesting level
    int32_t nestingLevel;       // itap of the paragraph being read
    int32_t noNestedTables;     // the first par after nonesttables is swallowed
    int32_t nestedRow;          // a row of a nested table is open (itap above 1 until nestrow)
    // a finished nested table waiting to be placed in its outer cell
    struct TableObject* pendingTable;
    int32_t pendingAlignment;  // its first row's rowAlignment
    int32_t mergeStart, mergeEnd, mergeCount;  // a horizontally merged group of cells
    // the nesting level whose row definition the fields above hold (0 for
    // 1), and the row definitions of the other levels, kept until they are
    // read again
    int32_t stateLevel;
    struct RtfSavedTableState* savedStates;
};
// A nesting level's row definition, kept while another level's is read.
struct RtfSavedTableState {
    RtfTableState block;
    int32_t level;
    RtfSavedTableState* link;
};

// The absolute position of the paragraph being read (a positioned frame),
// lengths in document units.
struct RtfFramePosition {
    int32_t present;
    int32_t width;
    int32_t height;  // negative: exact
    int32_t x;
    int32_t y;
    uint8_t horizontalReference;  // 1 margin, 2 page, 3 column
    uint8_t horizontalAlignment;  // 0 at x, 1 centred, 2 inside, 3 outside, 4 right, 5 left
    uint8_t verticalReference;    // 1 margin, 2 page, 4 paragraph
    uint8_t verticalAlignment;    // 0 at y, 1 centred, 2 inside, 4 bottom, 5 top
    int32_t distanceX;
    int32_t distanceY;
    int32_t wrap;  // 0 none, 1 around, 2 overlay
};

struct RtfReader {
    // input
    uint8_t* inputBuffer;
    uint8_t* readPointer;
    uint8_t* bufferEnd;
    int32_t fileSize;
    int32_t fileOffset;
    int32_t progressPercent;
    wchar_t progressFormat[73];  // text 16288, loaded on the first progress shown
    int32_t busyEntered;         // the busy state began with it
    uint16_t lastChar;
    int32_t charPushedBack;
    int32_t pendingBackslash;  // a "\\" goes before the pushed-back character
    FileObject* inputFile;
    int32_t charCount;
    int32_t prescanning;
    // where the five table words stand (the file offset of their
    // backslash, -1 absent), found by one scan of the file
    int32_t tableOffsets[5];
    int32_t tablesLocated;
    int32_t inputFailed;  // a read error was reported; the input has ended
    int32_t messageShown;
    int32_t tokenIsUnicode;  // the last text token came from a Unicode escape
    uint8_t pendingLeadByte;  // a double-byte lead byte waiting for its trail byte

    Document* document;
    int32_t fromHtmlConverter;
    // The merge fields' names that the data source lacks, numbered in the
    // order they came (owned; made at the first).
    std::vector<std::wstring>* mergeFieldNames;

    // word lists
    wchar_t** controlWords;
    int32_t controlWordCount;  // the words the lookup searches
    int32_t fullWordCount;     // entries of the list, the patterns after the words included
    int16_t keywordSlots[kRtfKeywordSlots];  // the lookup's hash table of the words
    void* controlWordBlock;

    // dispatch
    int32_t keywordIndex;
    RtfControlWord* currentWord;
    int32_t afterFootnoteMark;

    // groups
    RtfReaderGroupState* groupState;
    // States of closed groups kept for the next ones (linked by outer).
    RtfReaderGroupState* spareGroups;
    int32_t groupDepth;
    RtfReaderGroupState outermost;

    // paragraph text
    uint16_t* textBuffer;
    int32_t textLength;
    int32_t textCapacity;
    int32_t atParagraphStart;
    int32_t bodyNeedsFirst;
    Paragraph* lastBodyParagraph;
    // The body's paragraphs counted so far, up to and with this one: while
    // the body is read it only grows at its end, so each count goes on from
    // the last instead of walking the whole body for each object.
    const Paragraph* countedBodyParagraph;
    int32_t countedBodyParagraphs;

    // character commit state
    CharFormat lastEmitted;
    CharFormat paragraphStart;
    int32_t defaultFontNumber;
    int32_t defaultFontKnown;
    int32_t defaultLanguage;
    int32_t defaultFarEastLanguage;
    int32_t timesFontIndex;  // index + 1 of "Times New Roman", 0 not looked up
    int32_t* defaultFontFormats;
    int32_t defaultFontFormatCount;

    // document defaults
    int16_t pageWidth, pageHeight, marginLeft, marginTop, marginRight, marginBottom;
    int32_t codePageSet;  // 0 ANSI, 1 Macintosh, 2 PC
    int32_t defaultCodePage;
    // The document fonts whose entry named the ANSI set itself (a bit for
    // each): their text is in the ANSI code page, whatever the header's.
    uint8_t ansiFonts[kRtfMaxDocumentFonts / 8 + 1];
    int32_t widowControl;
    int32_t defaultTabDistance;
    int32_t lastNumberStyle;  // of old-style numbering, afresh with every import
    int32_t leftIndentGiven, firstIndentGiven;
    uint32_t borderSides;
    int32_t dropCapState;
    int32_t dropCapKind;
    // the dropped letter kept from its own paragraph for the next one,
    // its distance from the text and its character format
    uint16_t dropCapLetter;
    int32_t dropCapDistance;
    int32_t dropCapFormat;
    // positioned paragraphs: this one's and the previous one's position,
    // and the story of the text box they go to
    RtfFramePosition framePosition;
    RtfFramePosition previousFramePosition;
    Story* frameStory;
    Story* frameHome;  // the story the frame's paragraphs stand in for
    int16_t headerDistance, footerDistance;
    int16_t pageNumberStart;
    // the page numbering of the section being read: 0 as the document's,
    // -1 continued, else the number it restarts at
    int32_t sectionPageNumberStart;
    int32_t firstSectionPageNumberStart;

    // sections
    uint32_t sectionFlags;  // 0x4 page break before, 0x80 column break, 0x20 first section pending
    int32_t sectionPending;  // sect read: the next body paragraph starts a section
    int32_t sectionStart;     // sbk kind for the next section (0 even, 1 odd, 2 new page, 3 none)
    int16_t sectionPageWidth, sectionPageHeight;
    int16_t sectionMargins[4];
    int32_t sectionLandscape;
    int32_t sectionVertical;  // \stextflow1: lines run down the page from the right
    // The first section's own page words, kept at its break (the first
    // section is filled at the import's end).
    // Notes: how many of each kind, and the endnote words read.
    int32_t footnoteCount, endnoteCount;
    uint8_t endnotePlacement, endnoteRestart;
    int16_t endnoteFirstNumber, endnoteNumberFormat;
    int32_t firstSectionClosed;
    int16_t firstSectionPageWidth, firstSectionPageHeight;
    int16_t firstSectionMargins[4];
    int32_t firstSectionLandscape;
    int32_t firstSectionVertical;
    int32_t landscape;
    int32_t titlePage;
    int32_t inHeaderFooter;
    int32_t currentSection;
    int32_t sectionStartIndex;  // a section made for the next body paragraph to start
    // the columns of the page format under construction: count, spacing,
    // the line between them, and the widths and spaces of columns 1 to 15
    // by the current column number when they are not of equal width
    int16_t columnCount;
    int16_t columnSpacing;
    int16_t columnLine;
    // Section line numbering: the step (0: none), distance from the text,
    // first number and restart kind (page format flag bits).
    int16_t lineNumberStep, lineNumberDistance, lineNumberStart;
    uint16_t lineNumberRestart;
    int16_t columnsUneven;
    int16_t columnNumber;
    int16_t columnWidths[16];
    int16_t columnSpaces[16];
    int32_t columnsChanged;   // the next body paragraph takes a new page format
    int32_t pageFormatIndex;  // of the body paragraphs, -1 before the first

    // tables of numbers
    RtfNumberMap fontMap;
    uint16_t colourMap[kRtfColourMapSize];
    uint8_t colourGiven[kRtfColourMapSize];  // the entry has a colour (not the automatic one)
    int32_t colourCount;
    RtfNumberMap paraStyleMap;
    RtfParaStyleRecord* paraStyleRecords;
    int32_t paraStyleRecordCount;
    RtfNumberMap charStyleMap;
    RtfCharStyleRecord* charStyleRecords;
    int32_t charStyleRecordCount;

    // tables
    RtfTableState table;

    // the commit snapshot: the state as the latest character commit began
    int32_t snapshotAtStart;
    CharFormat snapshotLastEmitted;
    CharFormat snapshotParagraphStart;
    int32_t snapshotLength;

    // lists: the list being read, the list ids of the document's list
    // styles and the override numbers
    struct RtfListState* lists;

    // fields: the field words (loaded on first use), the hyperlink of the
    // field being read (applied to its result text), the section's
    // page-number format
    void* fieldWordBlock;
    wchar_t** fieldWords;
    int32_t fieldWordCount;
    int32_t fieldWordsTried;
    int32_t hyperlinkIndex;  // into the document's hyperlinks, 0 none
    int32_t hyperlinkActive;
    int32_t pageNumberFormat;  // 0 arabic, 1 upper roman, 2 lower roman
    // words inside instructions (list 15017), the include path of the field
    // being read, the hyperlink the attribute fields give, and an alignment
    // for the next paragraph format (alignment + 1, 0 none)
    void* instructionWordBlock;
    wchar_t** instructionWords;
    int32_t instructionWordCount;
    wchar_t includePath[kRtfPathUnits];
    int32_t includePathSet;
    // The linked picture file of an include-picture field, taken from
    // includePath when the field's group ends.
    wchar_t picFileName[kRtfPathUnits];
    int32_t includeSuppressed;
    int32_t attributeHyperlink;
    int32_t pendingAlignment;
    int32_t defaultTextColour;  // colour index + 1 of the plain reset, 0 automatic

    // annotations read so far and their range marks (rtf_annotations.cpp)
    struct RtfAnnotationState* annotations;

    // tracked changes: document author indices by the file's author
    // number; the paragraph mark revisions that the next paragraph takes
    int32_t* revisionAuthors;
    int32_t revisionAuthorCount;
    RtfRevisionMark pendingInsertion, pendingDeletion;
    int32_t committingOldFormat;
    struct RtfNumberingRevisionCache* numberingRevisionStyles;

    // the form field being collected (rtf_form_date_words.cpp)
    int32_t formFieldResult;  // check-box state or selected entry
    int32_t formFieldEntryCount;
    int32_t formFieldTextSelector;  // 1 default text, 2 list entry, 3 name
    wchar_t* formFieldText;         // default text, or the zero-terminated entries
    int32_t formFieldTextLength;
    wchar_t formFieldName[34];
    int32_t formFieldExactSize;   // the check box takes formFieldHalfPoints
    int32_t formFieldHalfPoints;

    // shapes and older drawing objects being read (rtf_shapes.cpp,
    // rtf_drawing_objects.cpp)
    struct RtfShapeState* shapeReader;
    // top-level drawing objects of the body and of headers and footers, kept
    // here while the file is read and moved onto their pages at its end
    struct DrawingPage* bodyObjects;
    struct DrawingPage* headerObjects;
    // a shape is open (shp or shpgrp until its result or its instance's
    // end): an object read meanwhile is the shape's, not the text's
    int32_t shapeOpen;
    // the embedded or linked object being read: its kind (0 embedded, 1
    // linked, 2 automatic link), size (document units) and scale (percent),
    // the site made from its data, and the frame placed for it, waiting
    // for the picture of its result
    int32_t objKind, objWidth, objHeight, objScaleX, objScaleY;
    struct OleObjectSite* objSite;
    int32_t objInserted;
    class DrawObject* objFrame;
    int32_t objPictureDone;
    struct RtfNameTable* nameTable;
    // text collected outside the paragraph: a shape property's value
    wchar_t* collectBuffer;
    int32_t collectLength, collectCapacity;
    struct RtfDrawingState* drawings;

    // old-style numbering: the section-wide levels, and the list styles
    // made for numbered headings and for the body with the numbering
    // definition of each of their levels (0 not built yet)
    RtfLegacyLevel sectionLevels[9];
    int32_t headingListStyle, bodyListStyle;
    int32_t headingLevelDefs[9], bodyLevelDefs[9];

    // pairs of localised and standard style names (list 15000), loaded at
    // the first style entry
    void* styleNamePairs;
    int32_t styleNamePairCount;
    int32_t styleNamePairsTried;
};

// The field being read, shared by the field group and its sub-groups.
constexpr int kRtfInstructionUnits = 500;
struct RtfFieldRecord {
    int32_t skipResult;  // the instruction built the field: the result group is skipped
    wchar_t instruction[kRtfInstructionUnits];
    int32_t fieldKind;
    wchar_t includePath[kRtfPathUnits];  // the file an include or import instruction names
    // A reference field built from the instruction: its text position + 1
    // (0 none); the result group's text becomes its stored result.
    int32_t referenceStart;
    // An equation field (EQ): where its result begins + 1 (0 none). A
    // result without text leaves the equation's own text in its place.
    int32_t equationResultStart;
};
// Run when the instruction group `inst` closes; its text is the instruction.
int ParseRtfFieldInstruction(RtfReader* r, RtfReaderGroupState* inst);
int FindFieldSwitch(const wchar_t* text, const wchar_t* word, wchar_t* value, int capacity);
// The file name of an include instruction (picture: the include-picture
// word, else the import word); empty when it names none.
void ExtractIncludePath(const wchar_t* instruction, wchar_t* path, int capacity, int picture);
// Ends the field group: what the field left stays, its hyperlink ends,
// the include path it named is consumed.
int EndRtfField(RtfReader* r, RtfReaderGroupState* g);
// The picture file an include field named, as a linked picture frame at
// the end of the text (an empty frame when it cannot be read): 0, or 1
// without memory (rtf_included_pictures.cpp).
int PlaceRtfIncludedPicture(RtfReader* r);
// A picture frame of the given display size (1/1200 inch) at the text
// position; crop in ten-thousandths of the picture, null for none; a
// linked name marks a picture read from a file. The picture is the frame's
// (freed here when the frame is not made); 1 only without memory. The
// object takes the name given (its first units).
int PlaceRtfPicture(RtfReader* r, PictureRecord* picture, const wchar_t* linkedName, int32_t width,
                          int32_t height, const int32_t* crop, const wchar_t* objectName = nullptr);

// The picture group being read (destination record of kDestPicture).
struct RtfPictureState {
    int32_t picKind;     // picture kind; 0 leaves it to the bytes
    int32_t picMapMode;  // of a metafile; 98 marks a device-dependent bitmap
    int32_t picWidth, picHeight;          // the picture's own size, unconverted
    int32_t picGoalWidth, picGoalHeight;  // 1/1200 inch
    // taken off the four sizes above at the group's end; each size word
    // clears its own
    int32_t picGoalWidthBase, picGoalHeightBase, picWidthBase, picHeightBase;
    int32_t picScaleX, picScaleY;         // percent
    int32_t picCropLeft, picCropTop, picCropRight, picCropBottom;  // 1/1200 inch
    int32_t picBitsPerPixel, picPlanes;
    int32_t picHasBinary;
    // the picture's own properties (its property group): a picture frame
    // without line; made when the group opens, the picture's when it ends
    class ShapePropertySet* picProperties;
    int32_t stopped;  // the data ended (a foreign character, a bad run)
    int32_t halfPending, half;
    uint8_t* data;
    int32_t length, capacity;
};
// Hexadecimal text of a picture group; binary runs of the bin word, checked
// against what is left of the input; the group's end (rtf_pictures.cpp).
int AppendRtfPictureHex(RtfReader* r, const wchar_t* text);
void ReadRtfPictureBinary(RtfReader* r, int32_t count);
// The bytes of pairs of hexadecimal digits (line breaks passed over) up to
// the first other character: their count; at most outSize stored in out.
int32_t DecodeRtfHexBytes(const wchar_t* text, int32_t count, uint8_t* out, int32_t outSize);
// An enhanced metafile as a placeable WMF drawn against the screen: its
// size (0 when it does not convert); at most outSize bytes into out.
int32_t ConvertEmfToPlaceableWmf(const uint8_t* emf, int32_t size, uint8_t* out, int32_t outSize);
// A picture written as a property value's text (its kind and size words,
// then the data in hexadecimal or a binary run); null without data.
constexpr uint32_t kRtfPictureWordList = 15019;
PictureRecord* ParseRtfPictureValue(const wchar_t* text, int32_t count);
int EndRtfPictureGroup(RtfReader* r, RtfReaderGroupState* g);
// The property set of the picture group being read; null outside one.
class ShapePropertySet* RtfPictureProperties(RtfReader* r);
// Object data: bytes from pairs of hexadecimal digits of the input (white
// space passed over); reading stops before the group's closing brace or at
// another character. The number of bytes stored.
int32_t ReadRtfObjectDataBytes(RtfReader* r, uint8_t* buffer, int32_t length);
// The end of an object's data group: the object goes into the text as an
// OLE frame (rtf_pictures.cpp); 1 without memory.
int EndRtfObjectData(RtfReader* r, RtfReaderGroupState* g);
// Binary data: skipped, or copied raw to out (count bytes of room); the
// number of bytes taken before the file's end (rtf_groups.cpp).
void SkipRtfBinary(RtfReader* r, int32_t count);
int32_t CopyRtfBinary(RtfReader* r, int32_t count, uint8_t* out);
void LoadRtfInstructionWords(RtfReader* r);
void FreeRtfInstructionWords(RtfReader* r);
// The special-character fields; 1 when the escape could not be built or appended.
int InsertRtfDateTimeField(RtfReader* r);
int InsertRtfPageNumberField(RtfReader* r, int which, int format);
int InsertRtfFileNameField(RtfReader* r);
int InsertRtfDocumentCountField(RtfReader* r);
void FreeRtfFieldWords(RtfReader* r);

// Destination data records are freed by the group that made them.
int SetRtfDestination(RtfReader* r, int kind);
int AllocRtfDestinationData(RtfReader* r, int size);
// The group's destination record when it was made for destination `kind`
// (or `otherKind`), else null.
void* RtfDestinationRecord(const RtfReaderGroupState* g, int kind, int otherKind = -1);

// Input and tokens.
// The next character of the input, NUL bytes passed over; 0 at the end of
// the input, 0xFFFF after a read error. Most characters come straight from
// the buffer; refilling it, a pushed-back character and the end go the
// long way.
uint16_t ReadRtfCharSlow(RtfReader* r);
inline uint16_t ReadRtfChar(RtfReader* r) {
    if (r->readPointer && !(r->charPushedBack | r->pendingBackslash | r->inputFailed)) {
        const uint8_t c = *r->readPointer;
        if (c) {
            if (++r->readPointer >= r->bufferEnd) r->readPointer = nullptr;
            ++r->charCount;
            r->lastChar = c;
            return c;
        }
    }
    return ReadRtfCharSlow(r);
}
// Passes over the buffered bytes up to the next backslash or brace (none
// while a character is pushed back): what a pass by bytes need not look at.
void SkipRtfPlainBytes(RtfReader* r);
// The next byte of the file as it stands (NUL too); -1 at its end.
int ReadRtfRawByte(RtfReader* r);
int UnreadRtfChar(RtfReader* r);
int RtfHexDigit(uint16_t c);
int ShowRtfProgress(RtfReader* r);
int ReadRtfToken(RtfReader* r, wchar_t* buffer);
void SplitRtfControlWord(const wchar_t* token, RtfControlWord* word);
// The hash of a control word's name as it stands (FindRtfKeyword's and
// FindRtfReaderWord's tables).
uint32_t HashRtfName(const wchar_t* name);
// A hash table of the list's words for FindRtfKeyword: kRtfKeywordSlots
// entry numbers, -1 in the free slots.
void IndexRtfKeywords(wchar_t* const* list, int count, int16_t* slots);
// The entry of the sorted list that is the name (upper case matched as
// lower), else -1; with `slots` (IndexRtfKeywords) found by its hash
// instead of the binary search.
int FindRtfKeyword(wchar_t* const* list, int count, const wchar_t* name, const int16_t* slots = nullptr);
// The index of one of the reader's own words (RtfReaderWord), else -1.
int FindRtfReaderWord(const wchar_t* name);
int InsertRtfText(RtfReader* r, const wchar_t* text, int commit);
// The text's bytes as they are (Mac and OEM ones mapped to the ANSI code
// page), for a font name that its entry reads in its own code page.
int AppendRtfUnconvertedText(RtfReader* r, const wchar_t* text);
void ReportRtfReadError(RtfReader* r);

// Groups.
int PushRtfGroup(RtfReader* r);
int ReadRtfGroup(RtfReader* r, int nested);
int PrescanRtfDestination(RtfReader* r, int keywordIndex);
// Consumes the rest of the current group up to (not including) its closing
// brace, byte by byte without forming tokens; binary runs are skipped by
// their count. 1 at the end of the input.
int SkipRtfGroupBytes(RtfReader* r);
int EndRtfGroup(RtfReader* r);

// Tables of fonts, colours and styles.
int ReadRtfFontEntry(RtfReader* r);
int ReadRtfColorEntry(RtfReader* r);
int ReadRtfStyleEntry(RtfReader* r);
int GetRtfFontIndex(RtfReader* r, int number);
int RtfParagraphStyleIndex(RtfReader* r, int number, RtfParaStyleRecord* out);
int RtfCharacterStyleIndex(RtfReader* r, int number, RtfCharStyleRecord* out);
int FindRtfNumberMapEntry(const RtfNumberMap* map, int number, int* position);
int SetRtfNumberMapEntry(RtfNumberMap* map, int number, int value, int* position);
void FreeRtfNumberMap(RtfNumberMap* map);
uint16_t RtfColourAt(const RtfReader* r, int number);
// The colour index of a red, green and blue value: the built-in colour
// that has it (a standard one also at 127 for 128), else the document's.
uint16_t RtfColourIndexOf(uint8_t red, uint8_t green, uint8_t blue);

// Character commit.
int CommitRtfCharacterFormat(RtfReader* r);
int ResetRtfCharacterFormat(RtfReader* r);
int ResolveRtfScriptVariants(RtfReader* r, CharFormat* format);
int AppendRtfFormatInstruction(RtfReader* r, int id, int value);
int MappedDefaultFont(RtfReader* r);
int ApplyRtfDefaultFont(RtfReader* r);

// Paragraph commit.
int AppendRtfTextUnit(RtfReader* r, uint16_t unit);
int AppendRtfText(RtfReader* r, const uint16_t* units, int count);
Paragraph* CommitRtfParagraph(RtfReader* r);
// The group whose story a paragraph ending in g goes to: the one around
// the field results g stands in, else g.
RtfReaderGroupState* RtfParagraphHome(RtfReaderGroupState* g);
int CommitRtfParagraphFormat(RtfReader* r, int fromGroup, int* charFormatOut);
Paragraph* AppendRtfParagraph(RtfReader* r, Story* story, int makeFirst, const uint16_t* units, int count);
int ResetRtfParagraphFormat(RtfReader* r);
int InitRtfBorderLine(BorderLine* line);
// Makes the section that a section break announced (once); its index. A
// continuous break met at a body paragraph (fromBody 1) between sections
// whose pages are alike continues the section before.
int StartRtfSection(RtfReader* r, int fromBody);
// The first section's page: the document's, with the section words it
// gave itself before its break (or up to now while it is the current one).
void ApplyRtfFirstSectionPage(const RtfReader* r, Section* s);
// Keeps the first section's own page words at its break.
void CloseRtfFirstSection(RtfReader* r);
// The columns of the page format under construction back to one column.
void ResetRtfColumns(RtfReader* r);
void ResetRtfLineNumbering(RtfReader* r);
// Line numbering in a page format's flags: on, and the restart kind.
constexpr uint16_t kRtfLinesOn = 0x0400;
constexpr uint16_t kRtfLinesRestartMask = 0x3000;
constexpr uint16_t kRtfLinesPerSection = 0x0000;
constexpr uint16_t kRtfLinesPerPage = 0x1000;
constexpr uint16_t kRtfLinesContinuous = 0x2000;

// Headers and footers: the story of the current header or footer group,
// made on first use in the section being read; null for the first-page
// kinds, which are read and dropped.
struct RtfHeaderFooterRecord {
    int32_t hfIsHeader;   // 1 header, 0 footer
    int32_t hfFirstPage;  // the first-page variant
    int32_t hfSide;       // -1 first page, 1 left pages, 0 right or all pages
    // 0 while the first-page variant of its own kind is read and its text
    // box is not made yet; 1 once it is (and for the other variants)
    int32_t hfHeaderFlag, hfFooterFlag;
    Paragraph* hfLastParagraph;  // the last paragraph filed into the story
    Story* story;
};
// The record's slot: 0 first-page header, 1 first-page footer, 2 header,
// 3 footer, 4 left header, 5 left footer.
inline int RtfHeaderFooterSlot(const RtfHeaderFooterRecord* hf) {
    if (hf->hfFirstPage) return hf->hfIsHeader ? 0 : 1;
    return 2 + 2 * (hf->hfSide > 0 ? 1 : 0) + (hf->hfIsHeader ? 0 : 1);
}
Story* GetRtfHeaderFooterStory(RtfReader* r);
// The story of the section's first-page header or footer text box, made on
// the document's object layer at first use; null without a title page or
// memory (rtf_frames.cpp).
Story* GetRtfFirstPageStory(RtfReader* r, int section, bool header);

// A footnote being read: its frame, its mark, the reference escape for the
// body, and the state of the body saved while the note's text is read.
struct FrameObject;
// The body's commit state and table state, kept while the text of a note
// or an annotation is read into its own story.
struct RtfBodyState {
    int32_t atStart;
    CharFormat lastEmitted;
    CharFormat paragraphStart;
    RtfTableState table;
};
// Saves the body's state and starts the inner text at a paragraph start
// outside any table.
void SaveRtfBodyState(RtfReader* r, RtfBodyState* saved);
// The body's commit state (not its table state) back.
void RestoreRtfCommitState(RtfReader* r, const RtfBodyState& saved);
struct RtfFootnoteRecord {
    int32_t autoNumber;
    wchar_t markText[30];
    FrameObject* frame;
    int32_t markState;  // 1 waiting for the mark group, 2 mark taken, 0 first paragraph done
    int32_t built;      // the two reference escapes are made
    uint16_t escape[49];
    RtfBodyState saved;
    int32_t endnote;  // ftnalt: an endnote
};
int BeginRtfFootnote(RtfReader* r);
// The settings of the document's endnotes (kept apart from the footnotes').
void ApplyRtfEndnoteSettings(RtfReader* r);
int PrepareRtfFootnoteParagraph(RtfReader* r, Story** story);
int EndRtfFootnote(RtfReader* r);
void TrimRtfHeaderFooters(Document* doc);
// The objects read for the body and for headers and footers go onto the
// body's page and their sections' pages, by z-order.
void MoveRtfObjectsToPages(RtfReader* r);
// A section without its own header or footer of a kind gets a copy of
// the previous section's, with its objects.
void InheritRtfHeaderFooters(Document* doc);
void TrimRtfStory(Document* doc, Story* story);
int NoteDefaultFontFormat(RtfReader* r, int index);

// Annotations: the records and marks made by the annotation words, the
// group ends of their parts, and their comments after the main pass.
struct TextAnchor;
// Where an annotation or object being read attaches: the body paragraph's
// index with the character index before the current destination, or the
// cell being read; 1 without a place.
int GetRtfObjectAnchor(RtfReader* r, TextAnchor* out);
// The story of the annotation text being read; null outside one.
Story* GetRtfAnnotationStory(RtfReader* r);
// The time value of the last annotation; null before the first.
int32_t* GetRtfAnnotationTime(RtfReader* r);
int EndRtfAnnotationGroup(RtfReader* r, RtfReaderGroupState* g);
void FinishRtfAnnotations(RtfReader* r);
void FreeRtfAnnotations(RtfReader* r);
// A packed revision date-time (minutes, hours, day in the low word; month,
// years since 1900, weekday in the high word) as a time value.
int32_t RtfRevisionTimeToTimeValue(uint32_t packed);

// Tracked changes: the revision indices of the characters being committed
// and of the paragraph format (1 without memory), the group ends of the
// revision table and the old properties.
int ApplyRtfCharacterRevisions(RtfReader* r, CharFormat* f);
int ApplyRtfParagraphRevisions(RtfReader* r, ParaFormat* pf);
// A paragraph-numbering revision: a list style with the old numbering
// becomes the list style of the paragraph's old format; 1 without memory.
int CommitRtfNumberingRevision(RtfReader* r, int fromGroup, const ParaFormat* pf);
void ClearRtfRevisionMarks(RtfReaderGroupState* g);
void AppendRtfNumberingRevisionByte(RtfNumberingRevision* rec, int value);
int EndRtfRevisionGroup(RtfReader* r, RtfReaderGroupState* g);
void FreeRtfRevisions(RtfReader* r);

// Form fields, calculations: the group ends of their text groups, the
// object a form-field instruction of the kind (0 text, 1 check box, 2
// drop-down) makes from the data collected for it (0, or 1 when its item
// could not be appended), the calculation group's text.
int EndRtfFormFieldText(RtfReader* r, RtfReaderGroupState* g);
int CreateRtfFormFieldObject(RtfReader* r, int kind);
void FreeRtfFormField(RtfReader* r);
int AppendRtfCalculationText(RtfReader* r, const wchar_t* text);
int EndRtfCalculation(RtfReader* r, RtfReaderGroupState* g);

// Tables.
int EndRtfCell(RtfReader* r);
int EndRtfRow(RtfReader* r);
int EndRtfTable(RtfReader* r);
int RtfTableOpen(RtfReader* r);
// How far the cell being read starts right of its row's first cell, in a
// table of the main text (0 in its first cell, in a nested table or
// outside tables).
int32_t RtfCellOffsetInRow(const RtfReader* r);
// The shading of the table cell the text being read stands in, as its row
// definition gives it; null outside a table or before the definition.
const Shading* RtfCurrentCellShading(const RtfReader* r);
// The story of the cell being read, begun (with the tables of the levels
// out to it) when it is the cell's first paragraph; null without memory.
Story* BeginRtfCellStory(RtfReader* r);
// The row and cell being read in the outermost open table (0, 0 before
// its first cell).
void GetRtfTableCellPosition(RtfReader* r, int* row, int* cell);
void FreeRtfTables(RtfReader* r);
void ResetRtfRowDefinition(RtfReader* r);
// Saved row definitions by nesting level: save copies the row definition
// into the level's entry (made at the list's head when missing; 1 without
// memory), restore copies it back (1 when the level has none), drop
// unlinks and frees the entry.
RtfSavedTableState* FindSavedTableState(RtfReader* r, int level);
int SaveTableState(RtfReader* r, int level);
int RestoreTableState(RtfReader* r, int level);
void DropSavedTableState(RtfReader* r, int level);
void FreeSavedTableStates(RtfReader* r);
// Before a row definition is read or filed: when the paragraph's nesting
// level is not the one the definition holds, that one is saved under its
// level and the new level's is restored (a fresh one when none was kept).
// 0, or 1 without memory.
int SelectRtfTableLevel(RtfReader* r);

// Dispatch.
using RtfKeywordHandler = int (*)(RtfReader* r);
RtfKeywordHandler GetRtfKeywordHandler(RtfReader* r, int index);

// The handler families.
int HandleRtfIgnorableWord(RtfReader* r);
int HandleRtfAssociatedCharWord(RtfReader* r);
int HandleRtfCharacterWord(RtfReader* r);
int HandleRtfFontWord(RtfReader* r);
int HandleRtfColourWord(RtfReader* r);
int HandleRtfCharacterSetWord(RtfReader* r);
int HandleRtfParagraphWord(RtfReader* r);
int HandleRtfBreakWord(RtfReader* r);
int HandleRtfTabWord(RtfReader* r);
int HandleRtfBorderWord(RtfReader* r);
int HandleRtfParagraphShadingWord(RtfReader* r);
int HandleRtfCellShadingWord(RtfReader* r);
int HandleRtfCellMergeWord(RtfReader* r);
int HandleRtfPaddingWord(RtfReader* r);
int HandleRtfSpecialCharWord(RtfReader* r);
int HandleRtfSectionWord(RtfReader* r);
int HandleRtfPageSetupWord(RtfReader* r);
int HandleRtfDocumentOptionWord(RtfReader* r);
int HandleRtfFootnoteWord(RtfReader* r);
int HandleRtfInfoWord(RtfReader* r);
int HandleRtfStyleWord(RtfReader* r);
int HandleRtfListTableWord(RtfReader* r);
int CommitRtfListDefinition(RtfReader* r);
int EndRtfListLevel(RtfReader* r);
void FreeRtfLists(RtfReader* r);
int ApplyRtfListToParagraph(RtfReader* r, ParaFormat* pf);
// Old-style numbering: a numbering definition of type `type` from the
// level record (level 0-8 of `style` when given, whose label it builds;
// else the definition's own prefix and suffix); 1.
int BuildRtfNumberingDef(RtfReader* r, int type, const RtfLegacyLevel& record, NumberingDef* out, int level,
                         ListStyle* style, const CharFormat& base);
// Level `level` (0-8) of the reader's heading or body list style from the
// group's level record (heading) or the section-wide one; 1.
int BuildRtfListLevel(RtfReader* r, int styleIndex, int level, int allLevels, int heading, const CharFormat& base,
                      int leftIndent);
// The paragraph's old-style numbering: levels 1-9 give it a list style
// and level, the body, bullet and continuation levels its own numbering
// definition (*def); 1 when it has either.
int ApplyRtfLegacyNumbering(RtfReader* r, ParaFormat* pf, NumberingDef* def, const CharFormat& base);
int HandleRtfLegacyNumberingWord(RtfReader* r);
int HandleRtfFieldWord(RtfReader* r);
int HandleRtfBookmarkWord(RtfReader* r);
int HandleRtfIndexEntryWord(RtfReader* r);
int HandleRtfDestination55Word(RtfReader* r);
int HandleRtfFramePositionWord(RtfReader* r);
// Frames of positioned paragraphs (rtf_frames.cpp).
void ClearRtfFramePosition(RtfFramePosition* position);
// Ends the previous frame when this paragraph is not placed like it.
void CheckRtfFrameContinuity(RtfReader* r);
// A text box for the positioned paragraph that would go to `home`: on the
// body's object layer for the body and first-page headers and footers, on
// the section's drawing page for the other headers and footers. 0, or 1
// when none could be made.
int CreateRtfFrameTextBox(RtfReader* r, Story* home);
// The number of body paragraphs before the section's first one (all of
// them while that paragraph is still to come).
// A frame's text box: fill and outline from the shading and line (none
// when null), inner margins, the text-box word, growth and distances from
// the text (rtf_frames.cpp).
class TextBoxShape;
void SetRtfTextBoxFrame(TextBoxShape* box, const Shading* shading, const BorderLine* line, const int16_t* margins,
                        int32_t textBoxWord, int autoHeight, int autoWidth, const int16_t* distances);
int CountParagraphsToSection(const Document* doc, int section);

// The number of body paragraphs before the one being read; -1 for none.
int GetRtfAnchorParagraphIndex(RtfReader* r);
// The same, 0 for none.
int CountRtfBodyParagraphs(RtfReader* r);
void ResetRtfGroupBorders(RtfReaderGroupState* g);
// Drop caps: the letter of the drop cap's own paragraph (from `start` of
// the text buffer) is kept, and that paragraph goes; at the next pard the
// letter opens the following paragraph, which gets the drop cap's format
// record. 0, or 1 without memory.
void KeepRtfDropCapLetter(RtfReader* r, int start);
int AppendRtfDropCapLetter(RtfReader* r);
int AttachRtfDropCap(RtfReader* r, Paragraph* para);
int HandleRtfHeaderFooterWord(RtfReader* r);
int HandleRtfTableWord(RtfReader* r);
int HandleRtfRevisionWord(RtfReader* r);
int HandleRtfAnnotationWord(RtfReader* r);
int HandleRtfFormFieldWord(RtfReader* r);
int HandleRtfDateTimeWord(RtfReader* r);
int HandleRtfCalculationWord(RtfReader* r);
// Pictures, objects, shapes and older drawing objects.
int HandleRtfPictureWord(RtfReader* r);
int HandleRtfObjectWord(RtfReader* r);
int HandleRtfShapeWord(RtfReader* r);
int HandleRtfDrawingWord(RtfReader* r);
// The end of a shape's part (name, value, text, instance): 1 stops the import.
int EndRtfShapeGroup(RtfReader* r, RtfReaderGroupState* g);
// The text of a shape or a drawing object's text box goes into its frame:
// the group's destination (kind) is set and the body's state kept until
// the group ends; the story of the text being read (null outside one).
int BeginRtfTextFrameGroup(RtfReader* r, int kind, FrameObject* frame);
int EndRtfTextFrameGroup(RtfReader* r, RtfReaderGroupState* g);
Story* GetRtfTextFrameStory(RtfReader* r);
// A new frame's story loses the empty paragraph it is made with.
void EmptyRtfFrameStory(Document* doc, Story* story);
// A picture read as a shape property's value goes to the shape (1: taken
// or dropped, the picture is no longer the caller's); 0 for other pictures.
int TakeRtfShapePicture(RtfReader* r, RtfReaderGroupState* g, PictureRecord* picture);
// Default names for the unnamed objects the import placed; what the
// shapes kept goes.
// Object names (rtf_object_names.cpp): a name the file gives is noted by
// its base and trailing number; at the end, nameable objects without a
// name get their type label and the label's next number.
struct RtfNameTable;
void NoteRtfObjectName(RtfReader* r, const wchar_t* name);
int NameRtfInlineObject(Document* doc, InlineObject* object, void* table, void* unused);
int NameRtfDrawingObject(DrawObject* object, RtfNameTable* table);
void NameRtfObjects(RtfReader* r);
void FreeRtfNameTable(RtfReader* r);
void FreeRtfShapeState(RtfReader* r);
// Text boxes of the body's page that name a next box (its shape id) are
// linked to it, so that their text flows on; the first box's id is negated.
void LinkRtfTextBoxes(Document* doc);
// The end of a drawing-object group or its text; what the drawing objects
// kept goes.
int EndRtfDrawingGroup(RtfReader* r, RtfReaderGroupState* g);
void FreeRtfDrawings(RtfReader* r);

// Twips to document units.
int RtfTwips(int twips);
// The code page of a font character set; the header's code page (1252
// without one) for the ANSI set and for sets that name none.
uint32_t CodePageForCharsetOrDefault(const RtfReader* r, int charset);
inline int RtfParameter(const RtfReader* r) { return r->currentWord ? r->currentWord->parameter : 1; }
inline int RtfParameterAbsent(const RtfReader* r) { return r->currentWord ? r->currentWord->parameterAbsent : 1; }
