// The remaining small stored records of Word documents' plexes: text-box
// breaks, comment references, footnote references, text-box stories,
// sub-document entries and value pairs. Every unpack takes the bytes
// available and answers 0 when they are too few.
#pragma once
#include <cstdint>

// Stored as three 16-bit values, six bytes in all; packing keeps the low 13 bits of flags.
struct TextBoxBreak { int16_t ipgd = 0, dcpDepend = 0; uint16_t flags = 0; };  // BKD
// One struct serves both stored layouts: the elements are 16 bits wide here even when the file
// holds them as single bytes.
struct CommentReference {                                                       // ATRD
    uint16_t initials[10] = {};  // [0] the length
    int16_t ibst = 0;
    uint16_t ak = 0, grfbmc = 0;
    int32_t lTagBkmk = 0;
};
struct FootnoteReference { int16_t nAuto = 0; };  // FRD
// Stored in 22 bytes, fewer than the struct takes once reserved is aligned, so its memory image is
// not the stored form.
struct TextBoxStory {                              // FTXBXS
    int32_t cTxbx = 0, cReusable = 0;
    int16_t fReusable = 0;
    uint32_t reserved = 0;
    int32_t lid = 0, txidUndo = 0;
};
// The doc field is wide enough for both forms, four bytes from version 8 on and two before.
struct SubdocumentEntry { int16_t fn = 0; uint16_t grfwkb = 0; int16_t lvl = 0; uint16_t fnptFnpd = 0; int32_t doc = 0; };  // WKB
struct ValuePair { int16_t values[2] = {}; };

void ResetTextBoxBreak(TextBoxBreak* bkd);
// As with the other unpacks, the answer is the number of bytes consumed, by which a caller can
// step to the next record.
uint32_t UnpackTextBoxBreak(TextBoxBreak* bkd, const uint8_t* bytes, uint32_t available);
// A null record answers 0 before anything is written, as in the other packs.
int PackTextBoxBreak(const TextBoxBreak* bkd, uint8_t* out, uint32_t capacity, uint32_t* length);

uint32_t CommentReferenceSize(int version);  // 30 from Word 97 on, 20 before
uint32_t UnpackCommentReference(CommentReference* atrd, const uint8_t* bytes, uint32_t available, int version);
// Pass the version used for unpacking if the same layout is wanted back, since the record does not
// remember it.
int PackCommentReference(const CommentReference* atrd, uint8_t* out, uint32_t capacity, uint32_t* length, int version);

void ResetFootnoteReference(FootnoteReference* frd);
uint32_t UnpackFootnoteReference(FootnoteReference* frd, const uint8_t* bytes, uint32_t available);
int PackFootnoteReference(const FootnoteReference* frd, uint8_t* out, uint32_t capacity, uint32_t* length);

void ResetTextBoxStory(TextBoxStory* story);
uint32_t UnpackTextBoxStory(TextBoxStory* story, const uint8_t* bytes, uint32_t available);
int PackTextBoxStory(const TextBoxStory* story, uint8_t* out, uint32_t capacity, uint32_t* length);

void ResetSubdocumentEntry(SubdocumentEntry* wkb);
uint32_t UnpackSubdocumentEntry(SubdocumentEntry* wkb, const uint8_t* bytes, uint32_t available, int version);
int PackSubdocumentEntry(const SubdocumentEntry* wkb, uint8_t* out, uint32_t capacity, uint32_t* length, int version);

void ResetValuePair(ValuePair* pair);
void CopyValuePair(ValuePair* to, const ValuePair* from);
uint32_t UnpackValuePair(ValuePair* pair, const uint8_t* bytes, uint32_t available);
int PackValuePair(const ValuePair* pair, uint8_t* out, uint32_t capacity, uint32_t* length);
