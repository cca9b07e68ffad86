// Phonetic guides (ruby): the base text of a ruby field stands in the line,
// its reading small and centred above it; the line grows to hold the
// reading, and a reading wider than its base widens the base's place.
#pragma once
#include <cstdint>

struct Document;
struct DeviceContext;
struct LayoutContext;
struct Paragraph;

// After the records [first, end) of a ruby field's base text are made (the
// paragraph's from paragraphFirst on): the first takes the reading's height
// above the base; a reading wider than its base widens the record before
// it and the last by half the excess each.
void PlaceRubyRecords(LayoutContext* c, const uint16_t* record, int paragraphFirst, int first, int end);

// Draws the reading of the ruby field whose base text run `runIndex`
// begins, above the base's runs on that line; nothing for other runs.
// `baseline` is the run's drawn baseline.
void DrawRubyOverRun(Document* doc, DeviceContext* dc, const Paragraph* para, int runIndex, int32_t baseline,
                     uint16_t options);
