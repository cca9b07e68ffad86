// The working record of one Word import: the compound file and its streams,
// the FIB, the tables of the table stream, the property records of the
// current position and the state of the text walk; and the operations of
// the import that work on it (driver, property scan, format conversion,
// paragraphs, runs, characters, text walk and style mapping).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "docmodel/char_format.h"
#include "docstruct/comments.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_document_properties.h"
#include "wordformat/word_plex.h"
#include "wordformat/word_property_records.h"
#include "wordimport/word_text_boxes.h"

class CompoundFile;
class DrawObject;
class CompoundStream;
class FibReader;
class WordClx;
class WordFontTable;
class WordStylesheet;
class WordListTables;
class WordStringTable;
class ParagraphFkp;
class CharacterFkp;
struct Document;
struct Paragraph;
struct Story;
struct ParaFormat;
struct Section;
struct PageFormat;
struct CharAttributeSet;
struct Anlv;
class WordSprm;
class WordGrpprl;
struct Chp;
struct Pap;

// Results of WordImporter::Import besides the codes of the compound file.
constexpr int kWordImportOk = 0;
constexpr int kWordImportFailed = 2;
constexpr int kWordImportNoWordStream = 3;
constexpr int kWordImportNoMemory = 5;
constexpr int kWordImportStopped = 11;
constexpr int kWordImportProtected = -1;

constexpr int kWordStyleSlots = 4095;

// A cached formatted disk page with the stream offsets it covers.
struct WordPageCache {
    uint32_t first = 0, end = 0;
    bool loaded = false;
};

// A run's character properties as the scan gave them, for the runs after
// it with the same stored record, paragraph style and piece: most runs of
// a document repeat a few records.
struct KeptRunProperties {
    const WordStylesheet* stylesheet = nullptr;
    uint32_t generation = 0, page = 0;
    int32_t record = -1, piece = -1;  // the record's list on its page, -1 for none
    uint16_t istd = 0;
    bool used = false;
    Chp chp;
};
constexpr int kKeptRunSlots = 8;

// A run's conversion to a character format: everything it read (of the
// run's properties and of the reader's state), the document fonts whose
// character set and pitch it set on the way, and the format it gave.
constexpr int kConversionInputs = 32;
struct FontEntryWrite {
    int font = 0;
    uint8_t charset = 0, pitch = 0;
};
struct KeptConversion {
    bool used = false;
    uint32_t inputs[kConversionInputs] = {};
    int writeCount = 0;
    FontEntryWrite writes[4];
    CharFormat format = {};
};
constexpr int kKeptConversionSlots = 8;

// Which bytes lead a double-byte character in a code page, asked of the
// system once per code page instead of once per byte of 8-bit text.
struct LeadByteTable {
    uint32_t codePage = 0;
    bool used = false;
    bool any = false;  // none in a single-byte code page
    bool lead[256] = {};
};
constexpr int kLeadByteTables = 4;

// Disk pages read before and kept beside the current one: a paragraph
// whose properties stand on another page than its text sends the walk
// back and forth between the two, and each page read again was parsed
// again.
template <typename Page>
struct KeptDiskPages {
    static constexpr int kSlots = 16;
    std::unique_ptr<Page> pages[kSlots];
    WordPageCache caches[kSlots];
    int next = 0;
    void Clear() {
        for (std::unique_ptr<Page>& page : pages) page.reset();
        for (WordPageCache& cache : caches) cache = WordPageCache{};
        next = 0;
    }
};

// The frame of the positioned paragraphs being read.
struct OpenFrameState {
    int open = 0;
    int16_t dxaAbs = 0, dyaAbs = 0;
    uint32_t dxaWidth = 0;
    uint16_t height = 0;
    uint8_t wr = 0;
};

// A header or footer range that the walk imports after the main text.
struct DeferredHeaderFooter {
    Story* story = nullptr;
    uint32_t first = 0, end = 0;  // relative to the header/footer story
    int section = 0;
    int slotKind = 0;  // 0 even header, 1 odd header, 2 even footer, 3 odd footer, 4 first header, 5 first footer
    int evenFacing = 0;
    Sep sep;
};

// The anchor of one floating shape in the text: its FSPA, where it stands
// (paragraph, table row and cell, header or footer, section) and what the
// drawings' import assigns later (header shape and text box numbers).
struct ShapeAnchorEntry {
    ShapeAnchor fspa;
    int32_t paragraph = 0, row = 0, cell = 0;
    bool inTable = false;  // row and cell name the table being read
    int tableDepth = 0;    // its nesting: 1 for a table of the main text
    int inHeader = 0, section = 0, frameSelector = 0, footer = 0;
    int kind = -1;  // header/footer kind in PlcfHdd order, -1 in the main text
    int32_t headerShape = -1, textBox = -1;
    int32_t headerDistance = 0, footerDistance = 0;
};

// The rows of a table being read: each row's cell stories and the row's
// table properties; the cells of the row being read.
struct WordTableRow {
    std::vector<Story*> cells;
    Tap tap;
    // The row's properties before a tracked change of them, or none.
    std::shared_ptr<const Tap> tapOld;
};
struct WordTableLevel {
    std::vector<WordTableRow> rowTapHistory;
    std::vector<Story*> current;
    // Whether a paragraph of the table was committed yet, and whether the
    // first (its first cell's first) breaks the page before it.
    bool started = false, pageBreakBefore = false;
    // Whether each cell of the row being read is dark, looked up ahead at
    // the row's end mark for the row numbered darkCellsRow.
    int darkCellsRow = -1;
    std::vector<bool> darkCells;
};
constexpr int kMaxTableNesting = 64;

// Field state: levels 1..19 of open fields (index 0 unused).
constexpr int kFieldLevels = 19;
struct WordFieldStack {
    uint32_t depth = 0;
    uint32_t kinds[kFieldLevels + 1] = {};
    int32_t hyperlinks[kFieldLevels + 1] = {};
};
// The object an EMBED or LINK field's separator announced.
struct PendingEmbeddedObject {
    int consumed = 0, ole2 = 0, obj = 0;
    int32_t objectId = -1;
};
struct ShortBookmarkName {
    uint32_t index = 0;
    wchar_t name[20] = {};
};
// A note reference whose target form field is named after the text.
struct NoteReferenceEntry {
    Story* story = nullptr;
    int32_t paragraph = -1;
    int32_t position = 0;
    wchar_t bookmark[20] = {};
    wchar_t id[34] = {};
};
// An object of a drawing page with the key of its place in the drawing
// order (Word 6/95 files) and its section (-1 the body's page).
struct AnchoredObjectEntry {
    int32_t key = 0;
    int32_t section = -1;
    DrawObject* object = nullptr;
};
// The item in the text of a SHAPE field's shape: the shape's id, its
// section (-1 for the main text) and the drawing item the text holds.
struct DrawingInlineObject;
struct InlineShapeEntry {
    int32_t spid = 0;
    int32_t section = -1;
    DrawingInlineObject* object = nullptr;
};
// The list style that shows a list level's numbering before a tracked
// change of it.
struct NumberingRevisionEntry {
    int listStyle = 0;
    int level = 0;
    int oldStyle = 0;
};
struct FormFieldRange {
    Story* story = nullptr;
    uint32_t first = 0, end = 0;  // relative to the story kind
    int kind = 1;
};

// A cursor over one Office Drawing record of a stream: where its header
// starts, the header word (version bits 0-3, instance 4-15, type 16-31)
// and the content length.
struct EscherRecord {
    CompoundStream* stream = nullptr;
    uint32_t start = 0;
    uint32_t header = 0;
    uint32_t length = 0;

    // The record at the stream's position: its 8-byte header read; 0 when
    // the header does not read whole.
    int Open(CompoundStream* from);
    // The stream past the record's content.
    int Skip();
    uint16_t GetType() const { return uint16_t(header >> 16); }
    uint16_t GetInstance() const { return uint16_t((header >> 4) & 0xFFF); }
    uint32_t GetLength() const { return length; }
    void SetInstance(uint32_t value) { header = (header & ~0xFFF0u) | ((value & 0xFFF) << 4); }
    // The stream position has reached the record's end.
    int IsFinished() const;
};

class WordImporter {
public:
    WordImporter();
    ~WordImporter();
    WordImporter(const WordImporter&) = delete;
    WordImporter& operator=(const WordImporter&) = delete;

    int Import(Document* target, const wchar_t* sourcePath, int deleteSource, int nested);
    // The writing direction: the document as a Word file of the version
    // (7 Word 6/95, 9 Word 97, 11 later); 1 when written.
    int Export(Document* source, const wchar_t* targetPath, int targetVersion);
    void Reset();
    CompoundStream* GetTableStream();
    WordClx* ReadClx();

    // Source and job.
    wchar_t* path = nullptr;
    bool skipMissingPictures = false;  // the user said not to ask again in this import
    int deleteSourceWhenDone = 0;
    int nestedImport = 0;
    int version = 8;
    int cancelled = 0;
    Document* document = nullptr;

    // Storage and streams.
    CompoundFile* storage = nullptr;
    CompoundStream* wordDocumentStream = nullptr;
    CompoundStream* table0Stream = nullptr;
    CompoundStream* table1Stream = nullptr;
    CompoundStream* dataStream = nullptr;
    CompoundStream* tableStream = nullptr;

    // FIB and tables.
    FibReader* fib = nullptr;
    DocumentProperties dop;
    uint32_t dopLength = 0;
    WordClx* clx = nullptr;
    WordFontTable* fontTable = nullptr;
    // The document font each Word font index resolved to, with the entry's
    // character set and flags, by index (apart with the script suffix cut
    // off): run after run asks for the same few fonts.
    struct ResolvedFont {
        int font = -1;
        uint16_t ftc = 0;
        bool haveEntry = false;
        uint8_t charset = 0, flags = 0;
    };
    std::vector<ResolvedFont> resolvedFonts[2];
    WordStylesheet* stylesheet = nullptr;
    WordListTables* listTables = nullptr;
    WordStringTable* revisionAuthors = nullptr;
    std::unique_ptr<ParagraphFkp> paragraphPages;
    std::unique_ptr<CharacterFkp> characterPages;
    WordPageCache paragraphCache, characterCache;
    KeptDiskPages<ParagraphFkp> keptParagraphPages;
    KeptDiskPages<CharacterFkp> keptCharacterPages;
    KeptRunProperties keptRuns[kKeptRunSlots];
    int nextKeptRun = 0, lastKeptRun = 0;
    KeptConversion keptConversions[kKeptConversionSlots];
    int nextKeptConversion = 0, lastKeptConversion = 0;
    // While a conversion is kept, the font entries it sets are noted here.
    KeptConversion* notingFonts = nullptr;
    LeadByteTable leadByteTables[kLeadByteTables];
    int nextLeadByteTable = 0;
    // The code page of a run's 8-bit text last found by font [0] and by
    // language [1] (the font table does not change while a file is read).
    struct KeptCodePage {
        bool known = false;
        uint16_t asked = 0;
        uint32_t codePage = 0;
    };
    KeptCodePage keptCodePages[2];
    WordPlc plcfHdd, plcfFldHdr;
    WordPlc plcfBtePapx, plcfBteChpx, plcfSed, plcfFldMom, plcfBkf, plcffndRef, plcfendRef, plcfAtnBkf,
        plcfAtnBkl, plcfWkb;
    // Notes and comments: the texts' plexes and the field plexes of their stories.
    WordPlc plcffndTxt, plcfendTxt, plcfandRef, plcfandTxt, plcfFldFtn, plcfFldEdn, plcfFldAtn;
    // The field plexes of the text boxes' stories (main text, headers).
    WordPlc plcfFldTxbx, plcfFldHdrTxbx;
    // Comments: the authors and the names of the comment bookmarks.
    WordStringTable* commentAuthors = nullptr;
    WordStringTable* commentBookmarkNames = nullptr;

    // Format records of the current position.
    Sep sep;

    // Text walk.
    uint16_t* textBuffer = nullptr;
    int textLength = 0;
    int textCapacity = 0;
    int rereadProperties = 1;
    int emptyParagraph = 0;
    int replaceCountdown = 0;
    int columnBreakPending = 0;
    int pendingAnchors = 0;
    int inTable = 0;
    int tableDepth = 0;
    int sectionIndex = 0;
    int pageFormatIndex = 0;
    int sectionBreaks = 0;
    OpenFrameState openFrame;
    Story* currentTarget = nullptr;
    Paragraph* lastParagraph = nullptr;
    // Per story, the last paragraph committed, whether its space after is
    // "auto" and whether it is a list item: automatic spacing between
    // paragraphs collapses. Another story's paragraphs (a header, a text
    // box) may be committed between two of the body's.
    struct SpacedParagraph {
        Paragraph* committed = nullptr;
        bool autoAfter = false;
        bool listItem = false;
    };
    std::map<const Story*, SpacedParagraph> spacedParagraphs;
    std::vector<Story*> storyStack;
    std::vector<Paragraph*> paragraphStack;
    int16_t styleMap[kWordStyleSlots];
    wchar_t currentChar = 0;
    int lastCharFormat = 0;
    int lastParaFormat = 0;
    int currentCharFormat = 0;
    int currentParaFormat = 0;
    int insertionRevision = 0;
    int deletionRevision = 0;
    uint32_t progressShown = 0;
    // The stream bytes of the piece the text walk holds read, from stream
    // offset heldPieceFc: the search for a paragraph's mark looks there
    // before it reads the stream again.
    const uint8_t* heldPieceBytes = nullptr;
    uint32_t heldPieceFc = 0;
    uint32_t heldPieceCount = 0;
    // The main text's progress text (its format, loaded once a walk) and
    // when the walk last let window messages through.
    std::wstring progressFormat;
    uint32_t lastEscapePoll = 0;
    // The instructions last appended to the buffer, so that trailing ones
    // can be taken back.
    // Open fields: the kind of each level from 1 (19 recorded; deeper
    // levels are only counted) and the hyperlink each level's result carries.
    WordFieldStack fields;
    PendingEmbeddedObject pendingObject;
    // While set, ordinary characters of the text are dropped (an instruction,
    // or the stored result of a field the document rebuilds).
    int skipFieldText = 0;
    // fPrivateResult of the end of the field last collected.
    int fieldPrivateResult = 0;
    // Bookmark names, their short forms and the references waiting for the
    // form fields they name.
    WordStringTable* bookmarkNames = nullptr;
    std::vector<ShortBookmarkName> shortBookmarkNames;
    std::vector<NoteReferenceEntry> noteReferences;
    uint32_t noteReferenceCounter = 0;
    // Merge-field names that no data source knows, for stable indexes.
    std::vector<std::wstring> mergeFieldNames;
    // Text form fields whose result goes into their frame after the text.
    std::vector<FormFieldRange> formFieldRanges;
    // Form-field names: used names, and the name prefixes with the highest
    // number each was used with (at the same index).
    std::vector<std::wstring> usedObjectNames;
    std::vector<std::wstring> objectLabels;
    std::vector<int> objectLabelCounts;
    // Set while the results of text form fields are read into their frames.
    int formFieldPass = 0;
    int storyKind = 1;
    // Set while the comments' texts are read: their tables keep no
    // tracked changes.
    int commentPass = 0;
    // The drop-cap record that the letter of a drop-cap paragraph filled in,
    // for the paragraph its text joins (0 none).
    int pendingDropCap = 0;
    // Notes: the mark record the note text being read starts with, and the
    // notes read.
    int noteTextActive = 0;
    std::vector<uint16_t> noteMark;
    int footnoteCount = 0, endnoteCount = 0;
    // Comments: where each comment range start and end and each reference
    // landed, by plex element ({-1, -1, -1} for none).
    struct CommentAnchorLists {
        std::vector<TextAnchor> starts, ends, references;
    } commentAnchors;
    // The comments' dates, when the file keeps them, in comment order.
    std::vector<Dttm> commentDates;
    int instructionsStart = 0;
    int instructionsEnd = -1;
    CharFormat formatBeforeInstructions{};

    // Sections.
    int sectionPending = 0;
    int firstSectionPending = 0;
    uint32_t sectionStartCp = 0;
    int subText = 0;          // a story other than the main text is read
    int headerFooterPass = 0;
    uint16_t outlineCounters[9] = {};
    std::vector<DeferredHeaderFooter> deferredHeaderFooters;
    // The list style of each Word list definition, 0 for none.
    std::vector<uint16_t> listStyleOfList;
    // The list style of each list override that changes levels, 0 for the list's.
    std::vector<uint16_t> listStyleOfOverride;
    // The paragraph page offset of the paragraph whose properties are converted.
    uint32_t papxLookup = 0;
    // Open tables, the innermost last.
    std::vector<WordTableLevel> tableStack;
    // Master documents: the file-name table that names the subdocuments,
    // whether the file has any and whether the user chose links to them.
    WordStringTable* fileNames = nullptr;
    int masterDocument = 0;
    int subdocumentsAsLinks = 0;
    // The import whose subdocument this import reads (set before Import and
    // kept by Reset), so that a file never reads itself or a master above it.
    const WordImporter* master = nullptr;
    // Floating shapes: the anchor plexes of the main text and of the
    // headers and footers, the anchors met in text order, and the kind of
    // the header or footer range being read (-1 outside them) with the set
    // its story belongs to (1 for the even pages' set).
    WordPlc plcSpaMom, plcSpaHdr;
    std::vector<ShapeAnchorEntry> shapeAnchors;
    int headerFooterKind = -1;
    int headerFooterSet = 0;
    // The paragraph count last taken of a story, to go on from there.
    Story* countedStory = nullptr;
    Paragraph* countedParagraph = nullptr;
    int32_t countedIndex = 0;
    // The field plex of the story being walked.
    const WordPlc* fieldPlc = nullptr;
    uint32_t fieldPlcStart = 0;
    // Word 6/95 outline numbering: the list style of the outline paragraphs
    // being read, the one their headings share, and the numbering
    // definition of each level built so far (0: not yet).
    int outlineListStyle = 0;
    int headingListStyle = 0;
    int16_t outlineLevelDefs[9] = {};
    // Labels written into the text as characters (the main text walk sets
    // the mode): the counters of Word 6/95 numbering without an outline
    // level, each outline level's stored format, and the list override of
    // the last Word 97 list paragraph converted so.
    int literalListLabels = 0;
    int32_t levelCounters[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    Anld outlineLevelFormats[9];
    uint16_t lastListOverride = 0;
    // Tracked numbering changes met so far, by list style and level.
    std::vector<NumberingRevisionEntry> numberingRevisions;
    // Drawing-page objects with their drawing-order keys (Word 6/95 files).
    std::vector<AnchoredObjectEntry> anchoredObjects;
    // The shapes of SHAPE fields, by shape id, until the drawings are read.
    std::vector<InlineShapeEntry> inlineShapes;
    // Text boxes waiting for their texts, and the Word 6/95 drawing plexes.
    TextBoxStoryLists textBoxStories;
};

// The key and compare callbacks of the import's sorted lists: an item
// whose first 32-bit word is its key, a text-box story's key, and the
// order of two keys (ascending, descending).
const void* ItemAsKey(void* item, uintptr_t = 0);
const void* TextBoxStoryKey(void* item, uintptr_t = 0);
int CompareKeysAscending(const void* a, const void* b, uintptr_t = 0);
int CompareKeysDescending(const void* a, const void* b, uintptr_t = 0);

// The counter of an object-name prefix (compared without regard to case),
// made with the start value when new.
int& ObjectLabelCount(WordImporter* im, const std::wstring& label, int start);

// The tables of the importer by selector: comment authors (1) and comment
// bookmark names (3; the setter takes the table over); the shape anchors and Word 6/95 drawn objects of the
// main text (1) and the headers (3); the field plex of a story kind. Null
// (getters) or 0 (setters) for another selector.
WordStringTable* GetCommentStringTable(WordImporter* im, int selector);
int SetCommentStringTable(WordImporter* im, int selector, WordStringTable* table);
WordPlc* GetShapeAnchorPlc(WordImporter* im, int selector);
WordPlc* GetDrawnObjectPlc(WordImporter* im, int selector);
WordPlc* GetFieldPlc(WordImporter* im, int storyKind);
// The setters take the plex over (the one it replaces is released); 0 for
// a selector the importer holds no plex for.
int SetShapeAnchorPlc(WordImporter* im, int selector, WordPlc&& plc);
int SetDrawnObjectPlc(WordImporter* im, int selector, WordPlc&& plc);
int SetFieldPlc(WordImporter* im, int storyKind, WordPlc&& plc);

// Comments: the dates of the 18-byte records between the comment
// reference plex and the comment text plex, when there is one per comment.
int ReadCommentDates(WordImporter* im);

// Property scan.
int LoadParagraphFkpPage(WordImporter* im, uint32_t fc);
int LoadCharacterFkpPage(WordImporter* im, uint32_t fc);
int ScanParagraphProperties(WordImporter* im, uint32_t fc, int32_t piece, Pap* pap);
int ScanCharacterProperties(WordImporter* im, uint32_t fc, Pap* pap, int32_t piece, Chp* chp);
// Inside a TOC field: whether one is open, and a run's modifiers applied
// one by one (sprmCIstd of a missing or hyperlink style skipped); 0 when a
// modifier is missing from the list.
constexpr uint32_t kTocFieldKind = 13;
bool TocFieldOpen(const WordImporter* im);
int ApplyTocRunModifiers(WordImporter* im, const WordGrpprl* list, Pap* pap, Chp* chp);
// The piece's own modifiers of the wanted groups (bit 1 << sgc).
void ApplyPieceModifiers(WordImporter* im, int32_t piece, uint32_t groups, Pap* pap, Chp* chp);

// Character and paragraph formats.
int ConvertCharacterProperties(WordImporter* im, const Chp* chp, CharFormat* cf, int characterStyle);
uint16_t InternCharacterProperties(WordImporter* im, const Chp* chp, int characterStyle);
int ConvertTabStops(WordImporter* im, Pap* pap);
int ConvertParagraphBorders(WordImporter* im, const Pap* pap);
// The drop-cap record of a paragraph's drop cap (kind 1 in the text, 2 in
// the margin); 0 without one.
int ConvertDropCap(WordImporter* im, const Dcs& dcs, int dropCapCharFormat, int32_t dxaFromText,
                   int paragraphCharFormat);
// The run of a drop cap's letter: its font and size go into the drop-cap
// record of the paragraph's format, which the next paragraph takes. 1.
int ApplyDropCapFormat(WordImporter* im, const Pap* pap, Chp* chp, int paraFormat);
// The label character settings of a Word 6/95 numbering level put into
// the attribute set, each property it sets no longer marked not set; 0
// when either is missing.
int ApplyNumberLevelAttributes(WordImporter* im, CharAttributeSet* set, const Anlv* anlv);
// The level's character settings over a character format (colour 0 for
// a level without one); nothing for an empty level. 0 without arguments.
int ApplyNumberLevelFormat(WordImporter* im, CharFormat* cf, const Anlv* anlv);
// One character modifier of a list level's label applied to its attribute
// set; 0 when it is no character modifier with an operand or names a font
// the font table cannot resolve (the set is then unchanged).
int ApplyCharacterSprm(WordImporter* im, CharAttributeSet* set, const WordSprm* sprm);
uint16_t ConvertParagraphProperties(WordImporter* im, Pap* pap, int charFormat, int style, int withBorders,
                                    int fromPapx, int fromStyle);
int DocumentCharStyleOfDefault(const WordImporter* im);
int DocumentParagraphStyleOf(WordImporter* im, uint16_t istd);

// Paragraphs.
uint32_t FindParagraphMark(WordImporter* im, uint32_t fc, int32_t* piece);
int ReadParagraphProperties(WordImporter* im, uint32_t fc, Pap* pap, Chp* chp, int* paragraphCharFormat,
                            int* runCharFormat, int* paraFormat, int32_t piece);
int CommitParagraph(WordImporter* im, int charFormat, int paraFormat, const Pap* pap);
// A cell's last paragraph keeps no "auto" space after it.
void EndAutomaticSpacingInCell(WordImporter* im);
int RemoveParagraphAt(WordImporter* im, Story* story, int index);
// Links the paragraph in after the last one the import wrote; it becomes
// the last, also of the open story level.
void LinkImportedParagraph(WordImporter* im, Paragraph* para);

// Runs and characters.
// scanned: chp holds the run's properties as ScanCharacterProperties
// gives them for fc, pap and piece, read just before.
int ApplyRunFormat(WordImporter* im, uint32_t fc, int32_t piece, int paraFormat, Pap* pap, Chp* chp,
                   CharFormat* endFormat, int* charFormat,
                   int dropCapAllowed = 0, bool scanned = false);
int TrimTrailingFormatInstructions(WordImporter* im, const uint16_t* text, int length, int paraFormat,
                                   CharFormat* out);
int ImportRunCharacters(WordImporter* im, uint16_t character, uint32_t fc, uint32_t cp, int charFormat,
                        int paraFormat, Pap* pap, Chp* chp);
int AppendImportText(WordImporter* im, const uint16_t* units, int count);
int EnsureTextCapacity(WordImporter* im, int needed);

// The main text walk.
int ImportMainText(WordImporter* im);
uint32_t GetRunLength(WordImporter* im, uint32_t fc, uint32_t cp, int32_t piece);
int IsCharacterRunStart(WordImporter* im, uint32_t fc);

// Styles.
int MapStyles(WordImporter* im);
int MapStyle(WordImporter* im, uint16_t istd);
uint32_t ScanCharacterStyleSprms(const uint8_t* grpprl, uint32_t length, int version);

// Text ranges of the other stories: [first, end) relative to the start of
// the story kind (1 main text, 3 headers and footers, ...).
int ImportTextRange(WordImporter* im, uint32_t first, uint32_t last, int kind);
int ImportStoryRange(WordImporter* im, Story* target, int kind, uint32_t first, uint32_t end);
int ImportHeaderFooterTexts(WordImporter* im);

// Sections, page formats, headers and footers.
int ReadSectionProperties(WordImporter* im, uint32_t cp, Sep* sep, int* sectionNumber);
int ReadSectionPropertiesByIndex(WordImporter* im, int32_t i, Sep* sep);
void ConvertSepToSection(WordImporter* im, Section* section, const Sep* sep, int number);
void ConvertSepToPageFormat(WordImporter* im, PageFormat* format, const Sep* sep, int number);
int ImportSection(WordImporter* im, uint32_t cp);
// The section that starts at cp, with the properties read for it (its
// number n in the section table).
int ImportSectionPage(WordImporter* im, uint32_t cp, Sep sep, int n);
int SectionHasOwnHeaderFooter(WordImporter* im, int i);
int CollectHeaderFooterStories(WordImporter* im, uint32_t cp);
int SelectHeaderFooterStory(WordImporter* im, const Sep* sep, int section, int slot, int* first, int* header,
                            int* evenFacing, int* kind);
Story* CreateHeaderFooterStory(WordImporter* im, const Sep* sep, int header, int first, int evenFacing);
int FindWord6HeaderFooterStory(WordImporter* im, int section, int k);
void GetWord6HeaderFooterRange(WordImporter* im, int section, int k, uint32_t* first, uint32_t* end);
void GetHeaderFooterRange(WordImporter* im, int n, uint32_t* first, uint32_t* end);
// The writing side: a section and its page format as section properties;
// with flag the start kind gives the break, else the page format's flag.
int ConvertSectionToSep(WordImporter* im, const Section* section, const PageFormat* format, Sep* sep, int flag);
// The document's first section and page format from section 0.
int PrepareFirstSection(WordImporter* im);

// Lists: the list definitions as list styles, and a paragraph's list.
int ImportListDefinitions(WordImporter* im);
// List styles of the overrides that give levels their own format or start.
int ImportListOverrides(WordImporter* im);
// With fromPapx the paragraph's stored modifiers (at papxLookup) adjust
// the level's indents; with fromStyle the modifiers of the style whose
// properties pap holds do, and the style keeps the result.
int ApplyListToParagraph(WordImporter* im, Pap* pap, ParaFormat* pf, int fromPapx, int fromStyle = 0);

// Before the text: each paragraph style's numbering definition (or its
// list level's) interned anew, a numbered one with an empty label format.
void FixStyleNumbering(WordImporter* im);
// A tracked numbering change of the paragraph: a revision keeping its
// format with a list style that shows the old numbering. Always 1.
int RecordNumberingRevision(WordImporter* im, const Pap* pap, ParaFormat* pf);
// A revision of the type from a Word revision mark: its author from the
// revision authors, its date, the format it keeps (or -1) and the older
// revision of the same property (0 none); its index, or -1. An equal
// revision already there is shared.
int MakeWordRevision(WordImporter* im, int type, int16_t ibst, const Dttm& dttm, int keptFormat, int older = 0);
// Word 6/95 paragraph numbering (levels 10 to 12) as a numbering
// definition; 0 for none.
int ConvertAutoNumbering(WordImporter* im, Pap* pap, int charFormat);
// Word 6/95 outline numbering (levels 1 to 9; also Word 97 paragraphs that
// keep it): the paragraph joins the outline list style of its run of
// outline paragraphs at its level. Returns the numbering definition, 0.
int ApplyOutlineNumbering(WordImporter* im, Pap* pap, int charFormat, ParaFormat* pf);
// The numbering definition of a paragraph (0 none), by the file's version
// and the paragraph's numbering: a Word 97 list (the format takes the
// list's style and level), Word 6/95 outline or paragraph numbering.
// A Word 97 list level converted where no paragraph format takes the
// list: its numbering definition, or (a level of a multi-level list while
// labels are written as text) its label put before the paragraph's text
// and 0.
int ImportListFormats(WordImporter* im, Pap* pap, int charFormat, int fromPapx);
int ConvertParagraphNumbering(WordImporter* im, Pap* pap, int charFormat, int fromPapx, ParaFormat* pf,
                              int fromStyle = 0);

// Summary and times.
int ReadAssociatedStrings(WordImporter* im);
int FillSummaryGaps(WordImporter* im);
int ReadSummaryInformation(WordImporter* im);

// Document settings from the document properties; the endnotes' settings
// are kept beside the footnotes' (ApplyEndnoteSettings, when the text holds
// endnotes).
void ApplyDocumentProperties(WordImporter* im);
void ApplyEndnoteSettings(WordImporter* im);
// Whether the file's switch "don't use HTML paragraph auto spacing" (bit 2
// of the settings byte at 512) is set: "auto" spaces are then fixed ones.
bool UsesFixedAutoSpacing(const WordImporter* im);
// After a successful text walk: form-field names from bookmarks, display,
// protection and view settings, and the endnote settings when endnotes
// outnumber footnotes.
void ApplySettingsAfterText(WordImporter* im);
// A mail-merge main document's data source from the file-name table, when
// the document has none yet: 1 when one was taken.
int FindMailMergeDataSource(WordImporter* im);
// Objects and drawing objects that the file left unnamed get their kind's
// label and a number.
int EnsureUniqueObjectNames(WordImporter* im);

// Word 6/95 drawing order: an object of a drawing page joins the list
// under its key (1, or 0 for none); after the text each page's objects are
// laid out in key order, highest first, those not listed after them.
int AddAnchoredObject(WordImporter* im, int32_t key, int32_t section, DrawObject* object);
int ReorderAnchoredObjects(WordImporter* im);

// After the text: the drawings, then the texts of their text boxes (main
// text, then headers and footers); 0 when a text-box text cannot be read.
int ImportDrawingsAndTextBoxes(WordImporter* im);
// A protected document: the user's open password checked, a decrypted copy
// written and read by a nested import. 0 when it was read, else non-zero;
// outFlag (when given) gets 1 once a password was accepted.
int UnlockEncryptedDocument(WordImporter* im, int* outFlag = nullptr);
// The decrypted copy of a Word 97 and later document (RC4) or of a Word
// 6/95 one (XOR) written and imported: the nested import's result, 2 when
// the copy cannot be made, 5 when no nested importer can be made.
int DecryptWordStreams(WordImporter* im, const wchar_t* password);
int DeobfuscateWordStream(WordImporter* im, const wchar_t* password);

// Fields. cp is relative to the story of the given kind; the field plex of
// that story decides what a field character does.
void DispatchSpecialCharacter(WordImporter* im, uint16_t character, uint32_t cp, const Pap* pap, const Chp* chp,
                              int kind);
int IsFieldKindOpen(const WordImporter* im, uint32_t kind);
// A field whose stored result the document rebuilds is open.
int IsFieldResultRebuilt(const WordImporter* im);
// A picture character with form-field data inside a form field: 1 without
// data, 0 when it cannot be read, else the result of appending the object.
int ImportFormFieldData(WordImporter* im, const Chp* chp, uint32_t cp, int kind);
// A picture character: form-field data, or a drawing item of the
// picture's or object's size; 1 when there is nothing to import.
int ImportObjectAnchor(WordImporter* im, const Chp* chp, uint32_t cp, int kind);
// A drawing item of the size (and outside distances, or none) in the text,
// whose drawing stays empty; null when it cannot be made.
struct DrawingInlineObject;
DrawingInlineObject* AppendDrawingItem(WordImporter* im, int32_t width, int32_t height, const int16_t outside[4]);
// The object put into the text at its end; on failure it is freed and 0
// returned.
int AppendObjectToText(WordImporter* im, InlineObject* object);
// A drawn-object character (0x08) at cp of the main text (story kind 1) or
// of the headers and footers (3): its shape's anchor is recorded for the
// drawings; a shape of a SHAPE field also takes its place in the text.
// 0 when no shape anchor covers cp.
int RecordShapeAnchor(WordImporter* im, uint32_t cp, int storyKind, int inHeader, int frameSelector, int kind);
// After the main text: the result texts of the text form fields go into
// their frames.
int ImportFormFieldResults(WordImporter* im);
// 8-bit characters of a run as UTF-16 (the run's code page).
int ConvertRunBytes(WordImporter* im, const Chp* chp, const uint8_t* bytes, int n, std::vector<wchar_t>* out);
// A 16-bit unit of a Word 6/95 double-byte file: a code of the run's code
// page (lead byte high, trail byte low; one byte below 0x100).
uint16_t WordSixUnitToUnicode(WordImporter* im, const Chp* chp, uint16_t unit);

// Field converters: each takes the collected field text (instruction,
// 0x14, stored result, 0x15) and appends a document field, or the stored
// result as text; 0 when nothing was appended.
int ImportPageNumberField(WordImporter* im, const wchar_t* text, int sectionFlag, int countFlag);
int ImportDocPropertyField(WordImporter* im, const wchar_t* text);
int ImportDateField(WordImporter* im, const wchar_t* text, int selector);
int ImportSummaryField(WordImporter* im, const wchar_t* text, int selector);
int ImportUserField(WordImporter* im, const wchar_t* text, int selector);
int ImportFileNameField(WordImporter* im, const wchar_t* text);
int ImportAutoNumberField(WordImporter* im, int kind);
int ImportMergeField(WordImporter* im, const wchar_t* text, int selector);
int ImportFormulaField(WordImporter* im, const wchar_t* text, uint32_t beginCp, int privateResult);
int ImportSymbolField(WordImporter* im, const wchar_t* text, const CharFormat* run);
// A symbol placeholder character (special character 40): the symbol the run's
// symbol property names (font and code) in that font; 1 when done or none.
int ImportSymbolCharacter(WordImporter* im, const Chp* chp);
// An equation field without a stored result: the text it shows, raised
// where it says; 0 when it has a result (that shows) or shows nothing.
int ImportEquationField(WordImporter* im, const wchar_t* text, const CharFormat* run);
int ImportHyperlinkField(WordImporter* im, const wchar_t* text, const Chp* chp);
int ImportGotoButtonField(WordImporter* im, const wchar_t* text, const CharFormat* run);
int ImportRefField(WordImporter* im, const wchar_t* text);
int ImportPageRefField(WordImporter* im, const wchar_t* text);
int ImportNoteRefField(WordImporter* im, const wchar_t* text);
int ImportUnmarkedField(WordImporter* im, const Chp* chp, const wchar_t* text);
int ImportIndexEntryField(WordImporter* im, const wchar_t* text);
// The stored result of the field text appended as plain text.
int AppendFieldResult(WordImporter* im, const wchar_t* text);
// Notes: the footnote or endnote whose reference run (its characters, the
// custom mark) stands at cp of the main text, as a note frame with the
// note's text and a reference record. 1 when the reference was handled.
int ImportNoteReference(WordImporter* im, uint32_t cp, int kind, const wchar_t* runText, uint32_t runLength);
// Subdocuments of a master document: the file named by the subdocument
// entry at cp of the main text, read in place by a nested import, or its
// path as a link when the user chose links, when it cannot be opened or
// when it is already being read. 0 when nothing was added.
int ImportSubdocument(WordImporter* im, const wchar_t* path, uint32_t fc, int32_t piece, int paraFormat, Pap* pap,
                      Chp* chp, CharFormat* endFormat, int* charFormat);
// The file name of the subdocument entry at cp, or null.
const wchar_t* SubdocumentPathAt(WordImporter* im, uint32_t cp);
// Comments: the anchors of the comment plexes' elements at cp of the main
// text, and after the text the comments with their frames and texts.
int RecordCommentAnchors(WordImporter* im, int kind, uint32_t cp);
int ImportComments(WordImporter* im);
// Bookmarks: a bookmark record for each bookmark starting at cp (absolute
// in the main text's positions); the short name of a long bookmark name.
int ImportBookmarkStarts(WordImporter* im, uint32_t cp);
const wchar_t* GetShortBookmarkName(WordImporter* im, uint32_t index);
// After the text: form fields named after the bookmarks before them, and
// the note references that name them.
int NameFormFieldsFromBookmarks(WordImporter* im);
// Tables: the nesting depth the walk is at, and the cell and row marks.
int SetTableDepth(WordImporter* im, int depth);
int OpenTable(WordImporter* im);
int FinishTable(WordImporter* im);
// Frees what a table level still holds: the cell stories of its rows and
// of the row being read; the level is left empty.
void FreeRowPropertyArrays(WordTableLevel* level);
int ImportCellMark(WordImporter* im, int charFormat, int paraFormat, Pap* pap);
// The index of the row of the innermost table that the walk is reading
// (rows filed so far); 0 outside tables.
int CurrentTableRow(const WordImporter* im);
// Whether the cell that the walk is reading at stream offset fc of piece
// has a dark shading (its row's properties stand at the row's end).
bool CurrentCellIsDark(WordImporter* im, uint32_t fc, int32_t piece);
