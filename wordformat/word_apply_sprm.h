// Carrying out property modifiers on the record their group names:
// paragraph (1), character (2), picture (3), section (4) and table-row (5)
// properties. Handlers read only their own operand.
#pragma once
#include <cstdint>

class CompoundStream;
class WordSprm;
class WordGrpprl;
class WordStylesheet;
struct Chp;
struct Pap;
struct Sep;
struct Tap;
struct PictureHeader;

// 0 when the sprm has no operand, its group is not 1 to 5 or the group's
// target is missing; otherwise the handler's result (1 for codes of a valid
// group that change nothing).
int ApplySprm(const WordSprm* sprm, Chp* chp, Pap* pap, Sep* sep, Tap* tap, PictureHeader* picf,
              WordStylesheet* stylesheet, CompoundStream* dataStream);
// Every sprm of the list in order; 0 at an empty slot.
int ApplyAllSprms(const WordGrpprl* list, Chp* chp, Pap* pap, Sep* sep, Tap* tap, PictureHeader* picf,
                  WordStylesheet* stylesheet, CompoundStream* dataStream);
// The sprms of stored bytes applied one by one (sized by GetSprmSize; a
// size of 0 ends the walk); 0 when a sprm did not parse.
int ApplySprmBytes(const uint8_t* bytes, uint32_t length, int version, Chp* chp, Pap* pap, Sep* sep, Tap* tap,
                   PictureHeader* picf, WordStylesheet* stylesheet, CompoundStream* dataStream);

// Handlers of the section and table groups.
int ApplySectionSprm(const WordSprm* sprm, Sep* sep);
int ApplyTableSprm(const WordSprm* sprm, Tap* tap);
// A table definition of at most 32 cells with Word 6/95 cell descriptors.
int ApplyWord6TableDefinition(const WordSprm* sprm, Tap* tap);
