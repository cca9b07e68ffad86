// Word borders, shading, colours and dates turned into the document's own
// records: border lines, shading, colour indexes and time values.
#pragma once
#include <cstdint>

#include "wordformat/word_borders.h"
#include "wordformat/word_descriptors.h"

struct BorderLine;
struct Shading;

int ConvertBorder(const Brc80* brc, BorderLine* line, int version);
// The first of the borders that has a line becomes the outline of a
// picture frame; without one the outline is absent.
struct LineAttributes;
void ConvertObjectBorders(LineAttributes* line, const Brc80* brcs, int count, int version);
// SHD80 to shading; the first percentage.
int ConvertShading(const Shd80* shd, Shading* shading);
void ConvertColorShading(uint32_t cvFore, uint32_t cvBack, uint16_t ipat, Shading* shading);
// The mixed colour's index + 1, 0 for no tint.
int ComputeShadingColor(const Shading* shading);
// The colour shading where it is set, else the indexed one.
void ConvertWordShading(const Shd& shd, const Shd80& shd80, Shading* shading);
// The colour index of a 32-bit Word colour (0 for 0 and automatic).
int ConvertColorToIndex(uint32_t cv);
int QuantizeColorChannel(int value);
int ColorIndexToIco(int index);
// Seconds since 1970, 0 when the date cannot be represented.
int32_t ConvertDateTime(const Dttm* dttm);
int32_t SumBytes(const uint8_t* block, int32_t n);

// Writer side.
void ShadingToShd80(const Shading* shading, Shd80* shd, int version);
void TimeToDateTime(int32_t time, Dttm* dttm);
struct Section;
int SectionsNearlyEqual(const Section* a, const Section* b);
// A document border line as a BRC80 of the file version; 0 without records.
int BorderLineToBorder80(const BorderLine* line, Brc80* brc, int version);
void Border80ToBorder(const Brc80* brc80, Brc* brc, int colourIndex);
