// Drop caps: the first letter of a paragraph set large, beside the lines
// it drops into (or hanging in the margin, or raised in its own line).
// The paragraph format names the entry that gives its kind, its distances
// from the text and the attributes of the letter.
#pragma once

struct Document;
struct FormatRecord;
struct LayoutContext;
struct LineRecord;
struct Paragraph;
struct TextRun;

// Drop-cap kinds (the entry's low two bits).
constexpr int kDropCapDropped = 1;
constexpr int kDropCapInMargin = 2;
constexpr int kDropCapRaised = 3;

// The paragraph's drop-cap entry when it shows one: an entry named, the
// paragraph left-aligned or justified, and not the outline view.
const FormatRecord* GetParagraphDropCap(Document* doc, const Paragraph* para);
// The entry of a record marked as its paragraph's drop cap, or null.
const FormatRecord* GetRecordDropCap(Document* doc, const LineRecord* r);
int DropCapKind(const FormatRecord* entry);
// The room the letter takes beside it: left and right distances.
int DropCapSideRoom(const FormatRecord* entry);
// Makes the paragraph's first record its drop cap (cut after the first
// letter, formatted and measured as the entry says); 1 when it became one.
int PrepareDropCapRecord(LayoutContext* c, int i);
// Sets the context's drop-cap state from a placed drop-cap record, or
// clears it (r null).
void SetDropCapState(LayoutContext* c, const LineRecord* r);
// The band a line starting at `first` needs for `height` with the space
// above; a raised drop cap takes its own ascent and, with exact spacing,
// moves the band top down to whole lines.
int GetFirstLineBand(LayoutContext* c, int first, int height, int spaceAbove, int* bandTop);
// The stored run of a drop-cap record: the letter moved right by its left
// distance, its baseline and height by the entry's vertical distances, its
// width taking the right distance. Other runs stay as they are.
void SetStoredDropCapRun(Document* doc, const LineRecord& r, TextRun* run);
