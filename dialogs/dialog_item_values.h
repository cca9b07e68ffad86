// The reading and writing of dialog item values that may be undetermined
// (kUndeterminedValue and kUndeterminedByte of base/int_math.h): plain
// values, lengths shown in 1/1016 inch, and bit fields of one word spread
// over several items.
#pragma once
#include <cstdint>

#include "base/int_math.h"

struct DialogItem;

void SetMeasureAttribute(DialogItem* item, int32_t length);
int32_t FromMetricUnits(const DialogItem* item);
void StoreMetricValue(DialogItem* item, int32_t length);
void SetAttributeValue(DialogItem* item, int32_t value);
int32_t GetAttributeValue(const DialogItem* item);
void SetByteAttribute(DialogItem* item, int32_t value);
int32_t GetByteAttribute(const DialogItem* item);
void SetAttributeValues(DialogItem* items, const int32_t* values, int n);
void GetAttributeValues(const DialogItem* items, int32_t* values, int n);
// Distributes bit fields of one word over items[index[i]] for i < n.
void UnpackAttributeBits(DialogItem* items, uint32_t word, const int* index, const uint32_t* fieldMasks,
                         const int* shifts, const uint32_t* undeterminedMasks, int n);
uint32_t PackAttributeField(const DialogItem* item, uint32_t word, uint32_t undeterminedMask, uint32_t fieldMask,
                            int shift);
// PackAttributeField for items[0] to items[n - 1] on one running word.
uint32_t PackAttributeBits(const DialogItem* items, uint32_t word, const uint32_t* undeterminedMasks,
                           const uint32_t* fieldMasks, const int* shifts, int n);
