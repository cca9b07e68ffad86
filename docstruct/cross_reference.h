// Cross-references: field records of type 21 (99 units) that show the page
// of a bookmark, a note or a named object, the number label of a
// bookmarked paragraph or a note's mark. The result is worked out again
// after pagination; a target that has gone shows a "not found" text and
// comes back when the target reappears.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Paragraph;
struct View;

// The record; byte offsets from its first unit.
constexpr int kReferenceFieldUnits = 99;
constexpr int kReferencePayloadBytes = 186;
constexpr int kReferenceKindByte = 6;
constexpr int kReferenceShowByte = 7;
constexpr int kReferenceStateByte = 8;
constexpr int kReferenceNumberByte = 10;  // signed 16-bit
constexpr int kReferenceNameUnit = 6;
constexpr int kReferenceNameUnits = 40;
constexpr int kReferenceResultUnit = 46;
constexpr int kReferenceResultUnits = 50;

// Target kinds and what is shown.
constexpr int kReferenceBookmark = 0;
constexpr int kReferenceNote = 1;
constexpr int kReferenceObject = 2;
constexpr int kReferenceShowPage = 0;
constexpr int kReferenceShowText = 1;

// State bits.
constexpr int kReferenceCodeShown = 0x01;
constexpr int kReferenceNotFound = 0x04;
// The result was read from the file: it stands where the target is missing
// or gives no text (a paragraph without a number), not a message or 0.
constexpr int kReferenceKeepsResult = 0x08;

// The builders' size protocol: 0 with *size = 99 when the buffer is smaller.
int MakeReferenceField(uint16_t* buffer, int* size, int kind, int show, const wchar_t* name);
int InsertReferenceField(View* view, int kind, int show, const wchar_t* name);
// The result text; with refresh set the record is worked out again (with
// the target looked up when lookUp is set).
wchar_t* UpdateReferenceField(Document* doc, Story* story, uint16_t* record, bool refresh, bool lookUp);
// Works the record out with lookup; 1 when its text changed.
int RefreshReferenceField(Document* doc, Story* story, Paragraph* para, uint16_t* record);
void GetReferenceCodeText(const uint16_t* record, wchar_t* output);
bool GetParagraphNumberText(Document* doc, Story* story, Paragraph* para, wchar_t* output, int capacity);
void ShowReferenceHint(View* view, const void* target);
int FollowReference(View* view, const uint16_t* payload);

// What the cross-reference dialog hands its caller.
struct CrossReferenceChoice {
    int32_t kind;
    int32_t show;
    wchar_t name[kReferenceNameUnits];
};
constexpr int kReferenceListStyles = 3;  // a target kind the dialog lists

// The dialog's target list for a kind: 0 the bookmark names, 1 the note
// previews in document order, 2 the names of the listed named objects, 3
// the names of the visible list styles; all but the previews sorted. One
// AllocMem block of count pointers and the texts; null when empty.
wchar_t** ListReferenceTargets(Document* doc, int kind, int* count);
// How many entries of the show list (page number, text) a kind allows.
int ReferenceShowChoices(int kind);
// The choice on OK: the show value is kept only when the kind allows it;
// kinds 0 and 2 take the selected target's text, kind 1 the name of the
// placed note at the selected position. 0 when no name was chosen.
int MakeReferenceChoice(Document* doc, int kind, int show, int targetIndex, const wchar_t* targetText,
                        CrossReferenceChoice* choice);
// Records the undo step and inserts the chosen reference; 1 when inserted.
int InsertChosenReference(View* view, const CrossReferenceChoice* choice);
