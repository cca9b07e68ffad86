// The Word writer's state and the conversions that turn the document model
// into Word records: the stylesheet built from the document's styles, and
// paragraph and character formats as PAP and CHP records, from which the
// modifier generators derive the stored property groups.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "wordformat/word_property_records.h"

class CompoundFile;
class CompoundStream;
class PropertySetStream;
struct DrawingPage;
class WordFontTable;
class WordGrpprl;
class WordListTables;
class WordStylesheet;
struct CharAttributeSet;
struct ListLevel;
struct NumberingDef;
struct CharFormat;
struct Document;
struct ParaFormat;

struct WordWriter {
    WordWriter();
    ~WordWriter();
    WordWriter(const WordWriter&) = delete;
    WordWriter& operator=(const WordWriter&) = delete;

    Document* document = nullptr;
    // 7 or lower writes Word 6/95 forms, 8 or higher Word 97 forms.
    int version = 8;
    CompoundStream* tableStream = nullptr;
    std::unique_ptr<WordStylesheet> stylesheet;
    std::unique_ptr<WordFontTable> fontTable;
    std::unique_ptr<WordListTables> listTables;  // made on first use
    // The istd of each document character style, 4095 while it has none.
    std::vector<uint16_t> characterStyleMap;
    // The ilfo written for each list style and numbering definition (0 and
    // 0xFFFF: none yet); as large as the document's tables.
    std::vector<int> listStyleMap;
    std::vector<uint16_t> numberingMap;
    uint32_t lastListId = 0;
    // Word 6/95: the outline descriptor and the list style it was built
    // for (0 none), kept for the section writer.
    Olst outline;
    int outlineListStyle = 0;
    int lastNumberingKind = 1;
    int currentCharFormat = 0;
    int currentHyperlink = 0;
    int inHyperlink = 0;

    // Where the document goes (none of them owned): the compound file that
    // takes SummaryInformation and CompObj, the one that takes the drawing
    // stream (may be the same), the WordDocument stream (the drawing
    // group's delayed pictures) and the Data stream (picture records).
    CompoundFile* outputFile = nullptr;
    CompoundFile* drawingFile = nullptr;
    CompoundStream* wordDocumentStream = nullptr;
    CompoundStream* dataStream = nullptr;
    // The shape id last given to a picture record's shape: 0 until first
    // use, then counting on from 1024.
    uint16_t shapeCounter = 0;
    // The drawing pages of the main text and of the headers and footers.
    DrawingPage* mainPage = nullptr;
    DrawingPage* headerPage = nullptr;
    // 1 while the main text's drawing is written.
    int partFlag = 0;
    // The ids the document writer gave OLE objects (keyed by item) and
    // text boxes (keyed by the number on their host item): [0] headers and
    // footers, [1] the main text; each sorted by key.
    struct ObjectId {
        uintptr_t key;
        int32_t value;
    };
    std::vector<ObjectId> objectTables[2];
    // DocumentSummaryInformation of the output file, open for reading.
    PropertySetStream* documentSummary = nullptr;
};

// Sets the writer up for the document: the maps sized to its tables and a
// font table holding its fonts in document order. 0 without a document.
int PrepareWordWriter(WordWriter* w, Document* doc, int version);

// The stylesheet of the document's paragraph styles plus the Footnote
// Reference and Hyperlink character styles; 1 when built.
int BuildStylesheet(WordWriter* w);
// The istd written for a document paragraph style, 4095 when none.
uint16_t MapParagraphStyleToIstd(WordWriter* w, int index);

int CharFormatIndexToChp(WordWriter* w, int index, Chp* chp);
int CharFormatToChp(WordWriter* w, const CharFormat* format, Chp* chp);
// Applies one format instruction {escape, id, value, escape} of the text to
// the CHP; the value 0x8000 returns the attribute to the base format.
int ApplyFormatInstructionToChp(WordWriter* w, Chp* chp, uint16_t istd, int baseIndex, const uint16_t* instruction);
int ParaFormatToPap(WordWriter* w, int index, Pap* pap, int createLists);
int SetPapListReference(WordWriter* w, const ParaFormat* format, Pap* pap, int createLists);

// List definitions and overrides of the document's numbering; each answers
// the new ilfo (BuildListTables 1), 0 when no list was made.
int BuildListTables(WordWriter* w);
int AddListForListStyle(WordWriter* w, int index);
int AddListForNumberingDef(WordWriter* w, int index, const Pap* pap);
// The label's set properties as character modifiers; 0 when one could not
// be added (the group keeps those before it).
int LabelFormatToChpx(WordWriter* w, const CharAttributeSet* label, WordGrpprl* group);

// The average character width, in document units, of a face realised on
// the document's measuring device; half the size (what readers assume)
// when it cannot be realised there.
int AverageCharWidth(const Document* doc, const wchar_t* face, uint8_t charset, int size, uint16_t style, int scale,
                     int smallCaps);

// Word 6/95 numbering: the auto-numbering descriptor of a paragraph.
int SetPapAutoNumbering(WordWriter* w, const ParaFormat* format, Pap* pap);
int NumberingDefToAnld(WordWriter* w, const NumberingDef* definition, Anld* anld, Pap* pap);
int ListStyleToAnld(WordWriter* w, const ParaFormat* format, Pap* pap);
// The bytes of the text before (before 1) or after the number of level n
// in the level's pattern; their count, the buffer holding at most capacity.
int GetAnldNumberText(const ListLevel* level, const NumberingDef* definition, int n, uint8_t* buffer, int capacity,
                      int before);
