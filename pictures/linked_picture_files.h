// Work on one linked picture file: what it holds, loading it for the size
// it is drawn at, drawing it, and moving it between files and the
// clipboard. Every open of a link goes through the link path check.
#pragma once
#include <windows.h>

#include <cstdint>

class MemoryReader;
struct DeviceContext;
struct PictureHandle;
struct LinkedPictureRecord;
struct LoadedPicture;

// The device layer's names for the link a picture frame holds and for an
// entry of the loaded-picture cache (both kept by pictures/linked_pictures).
using LinkedPicture = LinkedPictureRecord;
using LoadedPictureEntry = LoadedPicture;

// The picture at `offset` in the file, any format; null when the path
// fails the link check (the name's "/" become "\" in place), the file is
// not a disk file, or nothing reads it.
PictureHandle* OpenPictureFile(wchar_t* fileName, int32_t offset);
// 0 (size, depth and type set), -1 the file cannot be opened, -2 no
// picture could be read.
int ProbeLinkedPicture(LinkedPicture* record);
// The picture of a link made for its device size: a file read through a
// foreign filter rendered by it, any other through LoadLinkedPictureBitmap.
PictureHandle* LoadLinkedPictureEntry(LinkedPicture* record, int32_t width, int32_t height, int32_t rotation);
// The picture cropped, scaled to the device size (exchanged for odd
// quarter turns), reduced in colour and turned by whole quarter turns;
// null on failure.
PictureHandle* LoadLinkedPictureBitmap(LinkedPicture* record, int32_t width, int32_t height, int32_t rotation);
// Picture steps: each takes the picture and frees it, giving the new one.
PictureHandle* TurnLinkedPicture(PictureHandle* picture, int32_t degrees);
PictureHandle* ReducePictureDepth(PictureHandle* picture, int colours, int option);
PictureHandle* ScalePictureToTarget(PictureHandle* picture, const RECT* source, int32_t width, int32_t height);
// The picture drawn into a one-bit bitmap of that size (white behind it):
// black where it is dark, white where it is light.
PictureHandle* RenderToMonoBitmap(PictureHandle* picture, int32_t width, int32_t height);
// A loaded picture of the cache into the device rectangle (x, y, w, h in
// device units), a two-colour link in its two colours; 1 when drawn.
int DrawLinkedBitmap(DeviceContext* dc, LoadedPictureEntry* entry, int32_t x, int32_t y, int32_t w, int32_t h);
// Straight into the device (printers), 1 when drawn.
int DrawLinkedVectorFile(DeviceContext* dc, LinkedPicture* record, int32_t x, int32_t y, int32_t w, int32_t h);
// A preview: the picture of the link's file (or of the language file) at
// `offset`, turned with the context, cut by the crop and, unless the link
// keeps its colours, in its two colours, into the logical rectangle.
int DrawLinkedPictureInRect(DeviceContext* dc, LinkedPicture* record, int32_t x, int32_t y, int32_t w,
                            int32_t h, int32_t offset, int fromLanguageFile);
// The picture reduced to two colours, drawn in the link's foreground (the
// darker) and background (the lighter; white for none). Takes the picture
// and gives the new one, null on failure.
PictureHandle* MakeTwoColourPicture(const LinkedPicture* record, PictureHandle* picture);
// The metafile at `offset` of the stream as CF_METAFILEPICT on the
// clipboard, which the caller has opened.
bool PutMetafileFileOnClipboard(MemoryReader& stream, uint32_t offset);
// Metafiles go on as metafiles, other pictures as a DIB.
int CopyLinkedPictureToClipboard(LinkedPicture* record);
// 0, or -3 (the file can't be written), -1 or -2 (the probe's errors).
int SaveClipboardPictureToFile(LinkedPicture* record, UINT format);
bool WriteDibFile(HANDLE file, HGLOBAL dib);
bool WriteBitmapAsBmpFile(HANDLE file, HBITMAP bitmap);
