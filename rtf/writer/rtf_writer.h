// Writing a document as RTF: the writer's state for one export, the output
// primitives every part of the writer goes through, and the parts that
// write the prologue, lists, text, formats and tables. Control words are
// never spelled in the program: each is a position in the language file's
// RTF word list (the list the reader looks words up in), named below.
// Operations return 0 for success and 1 for failure unless said otherwise;
// a failure is passed straight up and ends the export.
#pragma once
#include <cstdint>
#include <string>

#include "base/ref_counted.h"

struct Document;
class DrawObject;
struct FileObject;
struct Paragraph;
struct Story;
struct Table;
struct TableRow;
struct TableCell;
struct InlineObject;
struct BorderLine;
struct BorderFormat;
struct Shading;
struct TabList;
struct ParaFormat;
struct CharAttributeSet;
struct ObjectList;
struct PtrArray;
struct TextPosition;
class PictureFrameObject;
class ShapePropertySet;
class BlipStore;

// 1 when the file was written, 0 when not (the user has been told why; no
// file is left at `path`). Mode 0 writes an RTF file, 1 RTF that another
// program inserts where its user pastes (the clipboard), 2 the Pocket Word
// form.
constexpr int32_t kRtfFile = 0, kRtfForPasting = 1, kRtfPocketWord = 2;
int ExportRtf(Document* doc, const wchar_t* path, int32_t mode);

// Fields of a character attribute set, which follow the character format's
// own order (field 0 is the character style).
constexpr int kSetWesternFont = 1, kSetWesternSize = 2;

// Positions in the RTF word list (language list 15015).
namespace rtfkw {
constexpr int kStar = 0, kAb = 1, kAf = 9, kAfs = 10, kAi = 13, kAlang = 14, kAlt = 15, kAnsi = 17, kAnsicpg = 18;
constexpr int kAtrfend = 29, kAtrfstart = 30, kAuthor = 37, kB = 38, kBgbdiag = 39, kBlue = 58;
constexpr int kBkmkend = 54, kBkmkstart = 55;
constexpr int kBrdrb = 60, kBrdrcf = 62, kBrdrdb = 63, kBrdrl = 66, kBrdrr = 67, kBrdrs = 68, kBrdrt = 70;
constexpr int kBrdrw = 73, kBrsp = 74, kCaps = 76, kCbpat = 78, kCell = 79, kCellx = 80, kCf = 81, kCfpat = 82;
constexpr int kCharscalex = 83, kChatn = 84, kClbrdrb = 103, kClbrdrl = 104, kClbrdrr = 105, kClbrdrt = 106;
constexpr int kClcbpat = 107, kClcfpat = 108, kClftsWidth = 109, kClpadb = 112, kClpadfb = 113, kClpadfl = 114;
constexpr int kClpadfr = 115, kClpadft = 116, kClpadl = 117, kClpadr = 118, kClpadt = 119, kClshdng = 120;
constexpr int kClvertalb = 121, kClvertalc = 122, kClvertalt = 123, kClvmgf = 124, kClvmrg = 125, kClwWidth = 126;
constexpr int kColortbl = 128, kCrauth = 134, kCrdate = 135, kCreatim = 136, kCs = 137, kCtrl = 138, kDbch = 140;
constexpr int kDeff = 141, kDeflang = 142, kDeleted = 145, kDfrmtxtx = 148, kDfrmtxty = 149, kDn = 154;
constexpr int kDoccomm = 162, kDropcapli = 240, kDropcapt = 241, kDxfrtext = 242, kDy = 243, kEnddoc = 247;
constexpr int kEndnotes = 249, kExpndtw = 250, kF = 251, kFacingp = 252, kFcharset = 253, kFdecor = 254, kFi = 264;
constexpr int kField = 265, kFldinst = 268, kFldrslt = 269, kFmodern = 270, kFnil = 272, kFonttbl = 273;
constexpr int kFormProtection = 281, kFroman = 283, kFs = 284, kFscript = 285, kFswiss = 286, kFtnbj = 288;
constexpr int kFtnnalc = 289, kFtnnar = 290, kFtnnauc = 291, kFtnnchi = 292, kFtnnrlc = 293, kFtnnruc = 294;
constexpr int kFtnrestart = 295, kFtnrstcont = 296, kFtnrstpg = 297, kFtnstart = 300, kGreen = 302, kGutter = 303;
constexpr int kHich = 310, kHighlight = 312, kHr = 313, kHyphpar = 316, kHyphMode = 315, kI = 317, kIlvl = 318;
constexpr int kInfo = 319, kIntbl = 320, kItap = 322, kJclisttab = 323, kKeep = 325, kKeepn = 326, kKeycode = 327;
constexpr int kKeywords = 328, kLang = 330, kLevel = 335, kLevelfollow = 336, kLevelindent = 337, kLeveljc = 338;
constexpr int kLevelnfc = 341, kLevelnorestart = 343, kLevelnumbers = 344, kLevelspace = 348, kLevelstartat = 349;
constexpr int kLeveltext = 350, kLi = 353, kLine = 354, kList = 362, kListid = 364, kListlevel = 365;
constexpr int kListname = 366, kListoverride = 367, kListoverridecount = 368, kListoverridetable = 371;
constexpr int kListsimple = 373, kListtable = 374, kListtemplateid = 375, kListtext = 376, kLoch = 378, kLs = 380;
constexpr int kLtrch = 381, kLtrpar = 382, kMargb = 385, kMargl = 387, kMargmirror = 389, kMargr = 390;
constexpr int kMargt = 392, kMin = 394, kMo = 395, kNestcell = 396, kNestrow = 397, kNesttableprops = 398;
constexpr int kNonesttables = 399, kNowidctlpar = 404, kOldcprops = 416, kOldpprops = 417, kOperator = 418;
constexpr int kPage = 420, kPagebb = 421, kPaperh = 422, kPaperw = 423, kPar = 424, kPard = 425, kPhpg = 444;
constexpr int kPlain = 459, kPrauth = 525, kPrdate = 526, kPrintim = 527, kPvpara = 529, kPwd = 531, kQc = 532;
constexpr int kQj = 533, kQl = 534, kQr = 535, kRed = 537, kRevauth = 539, kRevauthdel = 540, kRevdttm = 542;
constexpr int kRevdttmdel = 543, kRevised = 544, kRevtbl = 548, kRevtim = 549, kRi = 550, kRow = 551, kRtf = 558;
constexpr int kRtlch = 559, kRtlpar = 560, kS = 561, kSa = 562, kSb = 563, kSbasedon = 564, kScaps = 570;
constexpr int kSec = 571, kShading = 575, kShift = 576, kSl = 602, kSlmult = 603, kSnext = 605, kStrike = 607;
constexpr int kStylesheet = 608, kSubject = 610, kTab = 613, kTitle = 615, kTldot = 617, kTlhyph = 619;
constexpr int kTlth = 620, kPrivateMarker = 622, kTqc = 623, kTqdec = 624, kTqr = 625;
constexpr int kTrgaph = 633, kTrhdr = 634, kTrkeep = 635, kTrleft = 636, kTrowd = 637, kTrpaddb = 638;
constexpr int kTrpaddfb = 639, kTrpaddfl = 640, kTrpaddfr = 641, kTrpaddft = 642, kTrpaddl = 643;
constexpr int kTrpaddr = 644, kTrpaddt = 645, kTrrh = 646, kTrwWidth = 647, kTx = 648, kUc = 649, kUl = 651;
constexpr int kUldb = 653, kUlnone = 654, kUlw = 655, kUp = 656, kV = 666, kAfterDeflang = 676, kXe = 678;
constexpr int kYr = 679;
// Sections, headers and footers.
constexpr int kColno = 127, kCols = 129, kColsr = 130, kColsx = 131, kColw = 133, kFooter = 274, kFooterf = 275;
constexpr int kFooterl = 276, kFooterr = 277, kFootery = 278, kHeader = 305, kHeaderf = 306, kHeaderl = 307;
constexpr int kHeaderr = 308, kHeadery = 309, kGuttersxn = 304, kLinebetcol = 355, kLndscpsxn = 377;
constexpr int kMargbsxn = 386, kMarglsxn = 388, kMargrsxn = 391, kMargtsxn = 393, kPghsxn = 428, kPgncont = 429;
constexpr int kPgnstarts = 435, kPgwsxn = 441, kSbkeven = 566, kSbknone = 567, kSbkodd = 568, kSbkpage = 569;
constexpr int kSect = 572, kSectd = 573, kTitlepg = 616;
// Fields, notes, bookmarks and comments.
constexpr int kAnnotation = 16, kAtnauthor = 23, kAtndate = 24, kAtnid = 26, kAtnref = 27, kChdate = 85;
constexpr int kChftn = 88, kChpgn = 89, kChtime = 90, kFootnote = 279, kSectnum = 574;
// Pictures.
constexpr int kBin = 51, kBlipuid = 57, kDibitmap = 153, kEmfblip = 245, kJpegblip = 324, kMacpict = 384;
constexpr int kPiccropb = 446, kPiccropl = 447, kPiccropr = 448, kPiccropt = 449, kPich = 450, kPichgoal = 451;
constexpr int kPicscalex = 454, kPicscaley = 455, kPict = 456, kPicw = 457, kPicwgoal = 458, kPngblip = 470;
constexpr int kWbmbitspixel = 673, kWbmplanes = 674, kWbmwidthbytes = 675, kWmetafile = 677;
// Form fields.
constexpr int kDatafield = 139, kFfdefres = 255, kFfdeftext = 256, kFfhaslistbox = 257, kFfhps = 258, kFfl = 259;
constexpr int kFfname = 260, kFftype = 262, kFftypetxt = 263, kFormfield = 280;
constexpr int kWordCount = 680;        // entries that are control words
constexpr int kStylePattern = 680;     // "%d" pattern of numbered style names
constexpr int kContentsSwitch = 681;   // switch text of the contents field
}  // namespace rtfkw

// One open "{": what was in force at it, restored at its "}".
struct RtfGroupState {
    int32_t lastParaFormat;
    int32_t lastCharFormat;
    int32_t lastPageFormat;
    int32_t lastSection;
    int32_t unicodeSkip;
    int32_t ucGroup;  // opened only to carry a fallback-count word
};

// A font-table entry: the RTF font number is the entry's position.
struct RtfFontEntry {
    int32_t documentFont;
    int32_t charset;
    wchar_t name[64];
};

struct RtfListParagraph {
    const Paragraph* paragraph;
    int32_t listNumber;
};

struct RtfReferenceTarget {
    uint8_t kind;  // 0 bookmark, 1 note, 2 named object
    const void* target;
    const Story* story;
    const Paragraph* paragraph;
    int32_t offset;
    wchar_t name[20];
    int32_t generated;
};

// A numbered drawing object of the export: its shape identifier, its
// order in its drawing page (top-level objects) and whether it belongs to
// a header or footer.
struct RtfNumberedShape {
    const DrawObject* object;
    int32_t shapeId;
    int32_t zOrder;
    int32_t inHeader;
};

constexpr int kRtfOutputBufferSize = 65536;
constexpr int kRtfMaxNestLevels = 128;

struct RtfWriter {
    Document* document;
    int32_t groupCount;
    RtfGroupState* groupStack;
    int32_t needParagraphReset;
    int32_t mirrorMargins;
    int32_t lastPageFormat, lastSection, lastParaFormat, lastCharFormat;
    void* keywordBlock;
    const wchar_t* const* keywords;
    int32_t keywordCount;
    int32_t delimited;
    FileObject* outputFile;
    int32_t inTable;
    int32_t column;
    Story* currentStory;
    Story* bodyStory;
    void* fieldWordBlock;
    const wchar_t* const* fieldWords;
    int32_t fieldWordCount;
    int32_t mode;
    // Table nesting.
    int32_t nestLevel, previousNestLevel, nestGroupOpen, nestSpare, lastWasObjectParagraph;
    void* shapeWords;
    int32_t shapeWordCount;
    // Lists.
    int32_t* listNumbers;
    int32_t listNumberCount;
    RtfListParagraph* listParagraphs;
    int32_t listParagraphCount, listParagraphCapacity;
    int32_t unicodeSkip;
    RtfFontEntry* fonts;
    int32_t fontCount, fontCapacity;
    RtfReferenceTarget* referenceTargets;
    int32_t referenceTargetCount;
    // Text, formats and tables.
    int32_t wantedCharFormat;
    int32_t intblWritten;
    int32_t tableLeftFormat;
    int32_t tableHolderFormats[kRtfMaxNestLevels];
    uint32_t outerFieldState, tocFieldState;
    int32_t highlightOpen, highlightNumber;
    int32_t annotationMarkPending;
    int32_t revisionGroupOpen;
    int32_t paraRevisionWritten;
    int32_t openHyperlink;
    int32_t* commentIds;  // one per comment while the body is written
    int32_t defaultLanguage;
    int32_t codePage;  // the system ANSI code page
    // Output: bytes go through this buffer to the file.
    char* buffer;
    int32_t bufferUsed;
    int32_t writeFailed;
    // The paragraph of the body or of a header or footer being written: its
    // number and whether it is the last; the header or footer story whose
    // section's objects go with it, with its side (0 both or odd pages, 1
    // even pages) and whether it is a footer.
    int32_t bodyParagraphIndex;
    int32_t bodyParagraphLast;
    Story* objectStory;
    int32_t objectSection, objectSlot, objectFooter;
    int32_t shapeIdCounter;  // the last shape identifier given
    // Drawing objects, collected before the text is written: those of the
    // body's text, and those of headers, footers and text frames of
    // drawings; the numbered objects (children too) in numbering order,
    // and the same sorted by object for look-ups.
    ObjectList* mainObjects;
    ObjectList* secondaryObjects;
    PtrArray* mainShapeItems;
    PtrArray* secondaryShapeItems;
    RtfNumberedShape* numberedShapes;
    int32_t numberedShapeCount;
    // The floating objects to write at the paragraph being written.
    ObjectList* paragraphObjects;
    // The drop-cap letter the paragraph being written leaves out (its
    // unit offset + 1; 0 none): the drop-cap paragraph before it has it.
    int32_t dropCapLetterAt;
    // The body's pages that begin without text, each with the paragraph
    // after which it is made again and the objects fixed on it
    // (PageObjectAnchor entries).
    PtrArray* pageObjectAnchors;
    // The inline object whose drawing is being drawn into a picture.
    InlineObject* renderingInlineObject;
};

// Output primitives.
int WriteRtfControlWord(RtfWriter* w, int index, int hasValue, int32_t value);
inline int WriteRtfWord(RtfWriter* w, int index) { return WriteRtfControlWord(w, index, 0, 0); }
// A word the shared list does not hold, by its name.
int WriteRtfNamedWord(RtfWriter* w, const char* word, int hasValue, int32_t value);
inline int WriteRtfWordValue(RtfWriter* w, int index, int32_t value) { return WriteRtfControlWord(w, index, 1, value); }
int WriteRtfByte(RtfWriter* w, int byte);
int WriteRtfBytes(RtfWriter* w, const wchar_t* text);
int WriteRtfAsciiBytes(RtfWriter* w, const char* text);
int WriteRtfNumber(RtfWriter* w, int32_t value);
int WriteRtfDelimiter(RtfWriter* w);
int WriteRtfChar(RtfWriter* w, wchar_t c, int delimiter);
int WriteRtfText(RtfWriter* w, const wchar_t* text);
int WriteRtfHexByte(RtfWriter* w, int value);  // "\'" and two lower-case digits
// One byte as it is: no escape, no line-break conversion.
int WriteRtfRawByte(RtfWriter* w, int byte);
// Text formatted beforehand (a picture group): its units' low bytes as
// they are, except that CR LF (or LF) is the output's line break.
int WriteRtfPreparedText(RtfWriter* w, const uint16_t* units, int32_t count);
int OpenRtfGroup(RtfWriter* w);
int CloseRtfGroup(RtfWriter* w);
// The field-word list (language list 15016), loaded once; 1 when missing.
int LoadRtfFieldWords(RtfWriter* w);
int BeginRtfField(RtfWriter* w, int fieldWord, const wchar_t* argument);
int EndRtfField(RtfWriter* w);
void EnterRtfTable(RtfWriter* w);
void LeaveRtfTable(RtfWriter* w);
int OpenRtfNestedTableGroup(RtfWriter* w);
int CloseRtfNestedTableGroup(RtfWriter* w);
// Writes the block to the file in one write: 1, or 0 when it failed (and
// after an earlier failure), which marks the export failed for its one
// message; nothing is shown here.
int WriteBlockOrReportError(RtfWriter* w, const void* bytes, int32_t length);
int FlushRtfOutput(RtfWriter* w);
// Counts (buffer null) or copies the plain characters of a paragraph's
// text from `start`; with a buffer the result is 0.
int CopyParagraphPlainText(const Paragraph* para, int start, wchar_t* buffer);
inline int TwipsFromUnits(int units);

// Prologue and document tables.
int WriteRtfPrologue(RtfWriter* w);
int WriteRtfFontTable(RtfWriter* w);
int WriteRtfColourTable(RtfWriter* w);
int WriteRtfStylesheet(RtfWriter* w);
int WriteRtfAuthorTable(RtfWriter* w);
int WriteRtfInfoGroup(RtfWriter* w);
int WriteRtfPageSize(RtfWriter* w);
int WriteRtfTimeWords(RtfWriter* w, int32_t time);
int AddRtfFontEntry(RtfWriter* w, int documentFont, int charset, const wchar_t* name);
int FindRtfFontEntry(RtfWriter* w, int documentFont, int charset, int matchName, int* notFound);
int RtfColourNumber(RtfWriter* w, int colourIndex);
int RtfColourCount(RtfWriter* w);  // built-in plus document colours
// The number a colour word takes: 1 for a colour beyond the table.
int RtfColourWordNumber(RtfWriter* w, int colourIndex);

// Lists.
int NumberRtfListStyles(RtfWriter* w);
int WriteRtfListTable(RtfWriter* w);
int WriteRtfLevelCharFormat(RtfWriter* w, const CharAttributeSet* set);
// The bullet character of a bullet numbering type (2-9), 0 for none.
int RtfBulletOfType(int type, int ownCharacter);
int FindRtfListParagraph(const RtfWriter* w, const Paragraph* para);  // its list number, 0 = none

// Cross-reference targets.
void CollectRtfReferenceTargets(RtfWriter* w);
int FindRtfReferenceTarget(const RtfReferenceTarget* entries, int count, int kind, const void* key,
                           const Paragraph* paragraph, int offset);

// Drawing objects.
ObjectList* CopyObjectList(ObjectList* list, const ObjectList* source, int reverse);
// Sorts the drawing objects of the document's and the sections' pages into
// the two collections and numbers them: the secondary ones from 1025, the
// main ones from the next block of 1024.
void CollectRtfDrawingObjects(RtfWriter* w);
void FreeRtfDrawingObjects(RtfWriter* w);
// A page of the body that begins without text: after `paragraph` the
// writer breaks the page and writes the objects fixed on it.
struct PageObjectAnchor {
    int32_t page;
    Paragraph* paragraph;
    ObjectList objects;
};
// Lists the pages of the body that begin without text of their own.
void CollectRtfPageObjectAnchors(RtfWriter* w);
// Releases the entry's objects and the entry.
void FreeRtfPageObjectAnchor(PageObjectAnchor* entry);
// The numbered entry of an object, or null.
const RtfNumberedShape* FindRtfNumberedShape(const RtfWriter* w, const DrawObject* object);
// The floating objects anchored at paragraph `para` (number `paragraph`)
// of the body or of the header or footer being written (the last paragraph
// takes those anchored past it too), and, for a body paragraph that begins
// a page, the objects fixed on that page; null when there are none. The
// caller owns the list.
ObjectList* CollectRtfParagraphObjects(RtfWriter* w, Story* story, const Paragraph* para, int paragraph, int last);
// The objects of a section's header (`header` 1) or footer of one side,
// for a header or footer without text of its own; null when there are none.
ObjectList* CollectHeaderFooterObjects(RtfWriter* w, int section, int slot, int header);
// Writes and empties `paragraphObjects`: each object as a shape group, or
// as a drawing-object group where it is no shape.
int WriteRtfAnchoredShapes(RtfWriter* w);

// Where a shape goes: the words of its shape group, from its host item.
struct RtfShapePlacement {
    int32_t shapeId;
    int32_t left, top, right, bottom;  // twips
    int32_t zOrder;
    int32_t inHeader;
    int32_t horizontalRelation;  // 0 margin, 1 page, 2 column, 3 character
    int32_t verticalRelation;    // 0 margin, 1 page, 2 paragraph
    int32_t horizontalAlignment, verticalAlignment;
    int32_t wrapKind;  // 1 to 4
    int32_t wrapSide;  // 0 to 3
    int32_t behindText;
    int32_t lockAnchor;
    int32_t isGroup;
};
// With `forceAbsolute` aligned places become their offsets.
void ComputeRtfShapePlacement(const InlineObject* host, const DrawObject* object, RtfShapePlacement* out, int inHeader,
                              int isGroup, int32_t zOrder, int forceAbsolute);

// Text.
int WriteRtfTextList(RtfWriter* w, Story* story, int endWord);
int WriteRtfParagraphText(RtfWriter* w, Paragraph* para, int endWord);
int SyncRtfCharFormat(RtfWriter* w);
int UpdateRtfGeneratedFields(RtfWriter* w, uint16_t paragraphFlags);
int StepRtfGeneratedFieldState(uint32_t* state, int wanted);

// Fields, notes, bookmarks, comments and hyperlinks. A field escape is
// written by its type; *asText asks the walk to write the field's present
// text instead.
int WriteRtfFieldEscape(RtfWriter* w, Paragraph* para, uint16_t* record, int* asText);
int BuildRtfCommentIds(RtfWriter* w);
// The range marks of the comments that start and end at the unit offset,
// each ending comment with its text; *endedAny when one ended there.
int WriteRtfCommentMarks(RtfWriter* w, Paragraph* para, int offset, int* endedAny);
int WriteRtfComment(RtfWriter* w, int comment, int id);
// An ignorable destination holding a text: {\* word text}.
int WriteRtfNamedDestination(RtfWriter* w, int word, const wchar_t* text);
int WriteRtfHyperlink(RtfWriter* w, int hyperlink);
int EndRtfHyperlink(RtfWriter* w);

// The text of a note or comment inside its destination: no section words,
// formats written afresh.
int WriteRtfInnerStory(RtfWriter* w, Story* story);
// The oldest format a chain of format changes leads back to (-1 none):
// `revisionOf` gives the format-change revision of a format index, or -1
// for an index that is no format.
int FollowRtfFormatChanges(const RtfWriter* w, int index, int (*revisionOf)(const RtfWriter*, int));

// Character and paragraph formats.
int WriteRtfCharFormat(RtfWriter* w, int format, int styleMode);
uint32_t PackRtfDateTime(int32_t time);
int WriteRtfParaFormat(RtfWriter* w, int format, Paragraph* para, int styleFlag);
int WriteRtfParaBorders(RtfWriter* w, const BorderFormat* borders);
int WriteRtfBorderLine(RtfWriter* w, const BorderLine* line, int sideWord, int colourNumber);
int WriteRtfShading(RtfWriter* w, const Shading* shading, int cell);
int WriteRtfTabStops(RtfWriter* w, const TabList* tabs);

// Form fields: kind 0 text (a frame holding its text), 1 check box,
// 2 drop-down list.
int WriteRtfFormField(RtfWriter* w, int kind, const InlineObject* object);

// Drawings in the text: picture frames as their pictures, or as the
// field that includes a linked file.
int WriteRtfInlineDrawing(RtfWriter* w, InlineObject* object);
// The picture of a picture or OLE frame: with `asShape` 1 as the shape
// picture with the frame's shape properties, 0 as the metafile picture for
// readers without shapes (a linked picture as the field that includes
// it), 2 as the plain picture group alone.
int WriteRtfPictureFrame(RtfWriter* w, PictureFrameObject* frame, int asShape);
// An OLE frame as an object group: kind, size and scale, class, its data
// as OLE 1 records in hexadecimal, and its picture as the result (both
// forms with `bothResults`, else the form `resultAsShape` names).
int WriteRtfOleObject(RtfWriter* w, DrawObject* object, int bothResults, int resultAsShape);
// The bytes of an embedded object's OLE 1 data that other readers take:
// the object record and the presentation record after it. Records after
// those (a class-id record) make some readers refuse the whole document;
// data of any other shape is given whole.
int32_t Ole1ObjectLength(const uint8_t* bytes, int32_t count);
// Every property pair of a shape that is no group (rtf_drawing_objects.cpp);
// without `withPicture` its picture is left out.
int WriteRtfShapeProperties(RtfWriter* w, DrawObject* object, int32_t width, int32_t height, int child, int withPicture);
// One pair, property `index` (1 to 298): the given number with `useGiven`,
// else its value in the set; nothing when the value is empty.
int WriteRtfShapeProperty(RtfWriter* w, const ShapePropertySet* set, BlipStore* store, int32_t width, int32_t height,
                          int index, int useGiven, int32_t given);
// Appends the value text of property `index`, or nothing where it has no
// value to write; 1 when the text is a picture group (written as it stands).
int FormatShapePropertyValue(RtfWriter* w, const ShapePropertySet& set, BlipStore* store, int32_t width, int32_t height,
                             int index, std::wstring* out);
void FormatShapePropertyText(const wchar_t* text, std::wstring* out);
// The shape's text group: a text box's text (the first box of a chain
// carries it), or an OLE frame's object.
int WriteRtfShapeText(RtfWriter* w, DrawObject* object);
// The result for readers without shapes: the drawing-object form, or that
// of a picture of the object.
int WriteRtfShapeResult(RtfWriter* w, DrawObject* object, const InlineObject* host, int inHeader, int32_t zOrder);

// Tables and inline objects.
int WriteRtfInlineObject(RtfWriter* w, const uint16_t* item);
int WriteRtfTable(RtfWriter* w, InlineObject* object, Table* table);
int WriteRtfRowDefinition(RtfWriter* w, const Table* table, const TableRow* row);
int WriteRtfCellBorders(RtfWriter* w, const BorderLine* lines);

// Sections, headers and footers.
int WriteRtfSectionChange(RtfWriter* w, int pageFormat, int section);
int WriteRtfHeadersFooters(RtfWriter* w, int section);
int WriteRtfHeaderFooterText(RtfWriter* w, InlineObject* frame, int word);
int WriteRtfDataSourceField(RtfWriter* w);

#include "base/int_math.h"
inline int TwipsFromUnits(int units) { return MulDivRound(units, 1440, 1200); }
