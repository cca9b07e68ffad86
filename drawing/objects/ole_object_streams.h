// OLE objects as bytes: the OLE 1.0 object stream (an object record, a
// presentation record and a class-id record of our own), and compound
// object files for objects whose OLE 1.0 conversion fails. Every length
// read from a stream is checked against what the stream still holds
// before anything is read or allocated for it; temporary files (prefixes
// "stg" and "ole") are removed by the operation that made them.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/text_holder.h"

class InputStream;
class PictureRecord;
class OutputStream;
struct OleContainer;
struct OleObjectSite;

constexpr uint32_t kOle1Version = 0x501;
constexpr uint32_t kOle1FormatLink = 1;
constexpr uint32_t kOle1FormatEmbedded = 2;
constexpr uint32_t kOle1FormatPresentation = 5;
constexpr uint32_t kOle1FormatClassId = 8;
// Class names longer than this end a scan.
constexpr uint32_t kOle1ClassNameLimit = 1024;
// Link kinds: embedded, a link updated automatically, on request.
constexpr int kOleEmbedded = 0;
constexpr int kOleLinkAutomatic = 1;
constexpr int kOleLinkOnRequest = 2;

// What the OLE container installs: the conversions between OLE 1.0
// records and object sites, and a site made from an object-pool file.
struct OleStreamHooks {
    OleObjectSite* (*importOle1)(OleContainer* container, InputStream* input, int kind);
    int (*exportOle1)(OleContainer* container, OleObjectSite* site, OutputStream* output, int skipSaving);
    OleObjectSite* (*createSiteFromPool)(OleContainer* container, const wchar_t* path, const wchar_t* name, int kind);
    // The site saved as an object file at the path; 1 or 0.
    int (*writeObjectToFile)(OleContainer* container, OleObjectSite* site, const wchar_t* path);
};
void SetOleStreamHooks(const OleStreamHooks& hooks);

// A new object site from the object record at the input's position; null
// when neither the conversion nor the compound-file path gives one.
OleObjectSite* ReadOleObject(InputStream* input, OleContainer* container);
// 1 when the object was written as OLE 1.0 records.
int WriteOle1ObjectData(OutputStream* output, OleContainer* container, OleObjectSite* site, int skipSaving);
// The byte count of the object's metafile presentation (0 for none);
// at most capacity bytes are copied into the buffer.
int32_t ReadOle1PresentationMetafile(OleContainer* container, OleObjectSite* site, uint8_t* buffer,
                                     int32_t capacity);
// The same scan over records already in memory.
int32_t FindOle1PresentationMetafile(const uint8_t* bytes, int32_t count, uint8_t* buffer, int32_t capacity);

// The link kind of the object record at the input's position, which is
// restored.
int GetOle1ObjectKind(InputStream* input);
// The link kind a compound object file's "\1Ole" stream gives.
int GetCompoundOle1Kind(const wchar_t* path);
// 1 when the record's native data are a compound file, written to the path.
int ExtractEmbeddedCompoundFile(InputStream* input, const wchar_t* path);
// On success the path names a new object-pool file holding the compound
// file's root as its storage `name`; otherwise both stay unchanged.
void WrapStorageInObjectPool(wchar_t path[MAX_PATH], wchar_t name[32]);
// On success the path names a new compound file holding the object
// storage that the file's "CONTENTS" names; otherwise it stays.
void ExtractObjectStorage(wchar_t path[MAX_PATH]);
// A compound object file rewritten as OLE 1.0 records: the object record
// (class from "\1CompObj", native data from "\1Ole10Native" or the whole
// file), a metafile presentation (from the file's presentation streams, or
// from the picture when it is a Windows metafile) and, with native data,
// the class-id record. 1, or 0 when the file is not a compound file.
int ReadOleCompoundFile(const wchar_t* path, const PictureRecord* picture, OutputStream* output);
// OLE 1.0 records rewritten as a compound object file at the path (an
// empty path gets a temporary name): 1 when the native data were a
// compound file, -1 when one was built from them, 0 for a link or bad
// records.
int WriteOleCompoundFile(InputStream* input, wchar_t path[MAX_PATH]);

// The picture as a Windows metafile with its placeable header (a new
// record of kind 6 for the caller; the picture itself when its bytes
// already are one, with no reference added): an enhanced metafile
// converted by the system, any other picture drawn by one StretchDIBits
// record of its bitmap. Null for no picture or one that does not convert.
PictureRecord* ToPlaceableMetafile(PictureRecord* picture);
PictureRecord* EmfToPlaceableMetafile(const PictureRecord* picture);
// A packed bitmap (info header, colours, bits) as a placeable metafile at
// the screen's resolution; null for a bitmap that does not fit its records.
PictureRecord* DibToPlaceableMetafile(const uint8_t* packedDib, uint32_t byteCount);

// A u32 count, then that many UTF-16 units; 0 when the stream ends first.
int ReadWideStringRecord(InputStream* input, WideTextHolder* text);
int WriteWideStringRecord(OutputStream* output, const WideTextHolder& text);
// Writes at the position and returns to where the stream was.
int WriteStreamAt(OutputStream* output, int32_t position, const void* bytes, int32_t count);
// n bytes (n < 0: until the input ends); 0 when the input ends before n.
int CopyReaderToWriter(OutputStream* output, InputStream* input, int32_t count);
