// Document data that fields and formulas read and that the document record
// does not hold yet: the display options, the summary texts, the user's
// names, the untitled number, the named-object list, the per-story field
// kinds, the page counts of the last layout and the document's side of
// mail merge (DocumentMergeData). One
// record per document, made on first use and freed by ForgetDocumentFields.
// The document reaches it through its formula-variable word, which the
// record takes over (the variable list lives in the record): a document
// record that is cleared or made anew starts without one.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct DataField;
struct DataSource;

// Display options.
constexpr uint16_t kDisplayRefreshPrintDates = 0x0001;
constexpr uint16_t kDisplayHiddenItemsUncounted = 0x0002;
constexpr uint16_t kDisplayFieldCodes = 0x0004;
constexpr uint16_t kDisplayBookmarks = 0x0400;

// Summary texts: offsets in the block and their room.
constexpr int kSummaryTitle = 0;
constexpr int kSummarySubject = 60;
constexpr int kSummaryAuthor = 120;
constexpr int kSummaryKeywords = 180;
constexpr int kSummaryComments = 300;
constexpr int kSummaryUnits = 556;

// An entry of the named-object list: the object (an InlineObject, or a
// drawing object when isDrawing is set), the value layout gave it, its
// flags (0x4: it takes part in formulas) and its kind word (stored files
// keep its high half). Until a stored drawing object is found, its flags
// name it as (drawing page + 1) x 65536 + its position on that page.
struct NamedObjectEntry {
    void* object;
    int32_t isDrawing;
    int32_t value;
    uint32_t flags;
    uint32_t kind;
    // Form navigation: the object's place in the tab order (drawing objects
    // used as form controls also need form flag 8 and not 2).
    int32_t tabOrder;
    uint32_t formFlags;
};
constexpr uint32_t kNamedInFormulas = 0x4;

struct StoryFieldMask {
    const Story* story;
    uint32_t mask;
};

// Fax recipients as the document stores them: n pairs of texts (each
// without terminator in a block of its own, null for length 0).
struct FaxRecipientSet {
    uint16_t flags;
    uint16_t count;         // n
    uint16_t* lengths;      // 2n
    wchar_t** texts;        // 2n
};

// The page background: the picture's name and two further names of it,
// its stored data and the import number the picture got.
constexpr int kBackgroundNameUnits = 261;
struct PageBackground {
    wchar_t names[3][kBackgroundNameUnits];
    uint8_t* data;
    uint32_t dataLength;
    int32_t pictureNumber;
};

// The document's side of mail merge. The record shown (0: the field names)
// is the document's mergeValue; its mergeFlags are the database-field
// options: bits 0-1 the bracket style (1 parentheses, 2 braces, 3 angle
// brackets, 0 square brackets), bit 2 numbering, bit 3 the first record of
// the database-list source holds the names.
struct DocumentMergeData {
    wchar_t dataSourcePath[261];  // may be rewritten with where it was found
    int16_t dataSourceType;
    int32_t loadedRecord;      // the record whose values dataFields holds
    DataSource* printSource;   // kept open by a print run
    DataField** dataFields;    // one block: pointers, then the records
    int32_t dataFieldCount;
    wchar_t** fieldNames;      // one block: pointers, then the names
    int32_t fieldNameCount;
    bool firstRecordNames;     // shown record numbers are one less
    bool keepNames;            // set while a print run holds the names
    wchar_t* mergeFieldNames;  // NUL-separated, ended by an empty name
    int32_t mergeFieldNameCapacity;  // characters
    uint32_t viewOptions;      // kViewDataValues, kViewRefreshDataFields
};
constexpr uint32_t kViewDataValues = 0x80;
constexpr uint32_t kViewRefreshDataFields = 0x10000000;

constexpr int kPrinterNameUnits = 140;
constexpr int kReservationUnits = 16;

struct DocumentFieldData {
    Document* doc;
    uint16_t displayOptions;
    int32_t untitledNumber;
    wchar_t* summary;  // kSummaryUnits units or null
    wchar_t* userFirstNames;
    wchar_t* userLastName;
    NamedObjectEntry* namedObjects;
    int32_t namedCount;
    int32_t namedCapacity;
    // The tab order and form flags of entries that a new layout dropped,
    // given back when their object is registered again.
    NamedObjectEntry* droppedFormEntries;
    int32_t droppedFormCount;
    StoryFieldMask* storyMasks;
    int32_t storyMaskCount;
    int32_t storyMaskCapacity;
    uint32_t documentFieldMask;
    // Layout: the total page count of the last complete layout and the page
    // and section being laid out.
    int32_t totalPageCount;
    int32_t layoutPage;
    int32_t layoutSection;
    int16_t* sectionPageValues;  // by section index
    int32_t sectionPageValueCount;
    DocumentMergeData merge;
    void* formulaVariables;  // head of the variable list
    // Stored with the document: the printer it was formatted for, the
    // reservation text, the document flag word (0x20 main drawing layer,
    // 0x40 inline drawing page, 0x40000 comment layer, 0x1000000), the two
    // page-count words of the last layout (-1: not counted), the value of
    // the mail-merge settings, the fax recipients
    // and the page background.
    wchar_t printerName[kPrinterNameUnits + 1];
    wchar_t reservationText[kReservationUnits + 1];
    uint32_t documentFlags;
    int32_t storedPageCounts[2];
    int32_t mergeSettingValue;
    FaxRecipientSet fax;
    PageBackground background;
};

void FreeFaxRecipients(FaxRecipientSet* list);
void FreePageBackground(PageBackground* background);

// The record of the document, made when missing; null without memory.
DocumentFieldData* DocumentFields(Document* doc);
// The record when it exists, else null (for readers that need no record).
DocumentFieldData* FindDocumentFields(const Document* doc);
void ForgetDocumentFields(Document* doc);

// Texts copied into AllocMem blocks; null clears.
int SetSummaryText(Document* doc, int offset, const wchar_t* text);
int SetUserNames(Document* doc, const wchar_t* firstNames, const wchar_t* lastName);
uint16_t GetDisplayOptions(const Document* doc);
void SetDisplayOptions(Document* doc, uint16_t options);
