// The one way to the system's metafile player. It trusts what a metafile
// says of itself (counts, sizes, object indices) and reads past its data or
// loops when those lie, so every metafile reaches it only after the checks
// here: an enhanced metafile's bytes pass the record check of the picture
// code before a handle is made of them; a Windows metafile plays record by
// record through the record check. Windows metafiles are never handed to
// the system's converter to enhanced ones: it walks the records itself and
// hangs on damaged ones that pass every record check. Nothing else in the program calls the
// system's metafile functions that play or parse records (ctest's
// Build.MetafileRoute sees to that).
#pragma once
#include <windows.h>

#include <cstdint>

// An enhanced metafile of the checked copy of the bytes; null when they are
// no enhanced metafile.
HENHMETAFILE OpenCheckedEnhancedMetafile(const uint8_t* bits, uint32_t size);
// Plays a handle that the function above made.
BOOL PlayCheckedEnhancedMetafile(HDC hdc, HENHMETAFILE metafile, const RECT* box);
// Plays a Windows metafile through the record check (the palette records
// too when asked), or the enhanced metafile its comment records carry
// when it is not turned.
BOOL PlayCheckedMetafile(HDC hdc, HMETAFILE metafile, uint32_t angle, bool withPalette);

// The record callbacks and helpers of that playback (`playback` points to
// what PlayCheckedMetafile knows of it).
int CALLBACK MetafileRecordFilter(HDC hdc, HANDLETABLE* table, METARECORD* record, int count, LPARAM playback);
int CALLBACK PlainPlaybackFilter(HDC hdc, HANDLETABLE* table, METARECORD* record, int count, LPARAM playback);
BOOL PlayMetafileFiltered(HDC hdc, HMETAFILE hmf, uint32_t angle);
// The enhanced metafile a converted metafile carries in its comment records
// (complete, of the size they give and checked), or null.
HENHMETAFILE GetEmbeddedEnhancedMetafile(HMETAFILE hmf);
// Plays that one into the window of the context's mapping instead of the
// records; false when there is none (or the picture is turned).
bool PlayEmbeddedEnhancedMetafile(HDC hdc, HMETAFILE hmf, uint32_t angle);
void PlayTurnedBitmapRecord(HDC hdc, HANDLETABLE* table, const METARECORD* record, uint32_t recordBytes, int count,
                            uint32_t angle);
