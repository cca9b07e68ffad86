// Embedded objects of Word documents (the picture character with fOle2,
// whose picture location names the object's storage in the object pool).
// No object server runs here: each object shows its stored presentation
// picture in a picture frame of the object's size.
#pragma once
#include <cstdint>

class PictureRecord;
class WordImporter;
struct Chp;
struct PictureHeader;

// Appends the object's item; 1, or 0 when no item could be made.
int ImportOleObject(WordImporter* im, const Chp* chp, uint32_t cp, int kind);
// The object's presentation picture from its storage, and the header that
// gives its size and crops; null when it has none (the header then says
// whether a size was found: a non-zero goal size).
PictureRecord* ReadObjectPresentation(WordImporter* im, int32_t objectId, PictureHeader* picf);
// The drawing item of a picture: the header's size, crops and scale, the
// picture in a frame (null: an empty frame, or the shape the header at
// headerAt of the Data stream holds in its place); 1, or 0 without memory.
int AppendPictureItem(WordImporter* im, const PictureHeader& picf, PictureRecord* picture,
                      const uint32_t* headerAt = nullptr);
