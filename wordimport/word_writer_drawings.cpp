/*
 * Writes what a Word file holds beside its text: the summary properties, the CompObj stream, the
 * drawing stream and the picture records of the data stream. Records are nested by stream
 * position: a begin call reserves an eight-byte header and the matching end call seeks back to
 * fill in the length, so inner records must be closed before outer ones. A picture record is
 * closed in the same way once its header and shapes are out. Write failures gather in flags while
 * the nest is still completed, and the public function answers 0 at its end. The calls share state
 * through the WordWriter: shapeCounter numbers shapes across picture records, and partFlag tells
 * the drawing callbacks which page and id table are current.
 */
#include "wordimport/word_writer_drawings.h"

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/compound_file.h"
#include "base/compound_property_set.h"
#include "base/compound_stream.h"
#include "base/int_math.h"
#include "base/memory_stream.h"
#include "base/time_values.h"
#include "docmodel/document.h"
#include "drawing/text_host/drawing_anchors.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/picture_frame.h"
#include "pictures/metafile.h"
#include "layout/positioned_object_position.h"
#include "officedrawing/blip_store.h"
#include "officedrawing/drawing_reader.h"
#include "officedrawing/shape_properties.h"
#include "officedrawing/shape_to_properties.h"
#include "officedrawing/word_drawing_writer.h"
#include "pictures/picture_record.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "wordformat/word6_drawing_output.h"
#include "wordformat/word_picture_header.h"
#include "wordformat/word_picture_output.h"
#include "wordimport/word_writer.h"

namespace {

constexpr uint32_t kTypeI2 = 2, kTypeI4 = 3, kTypeString = 30, kTypeFileTime = 64;
// The whole body of the client anchor that top-level shapes of picture records get; such a shape
// stands in the text and has no rectangle of its own.
constexpr uint32_t kClientAnchorInline = 0x80000000u;
// The counter is raised before each use, so the first shape written gets 1025.
constexpr uint16_t kFirstShapeCounter = 1024;

// Writes to a compound stream, remembering a short write.
struct StreamOut {
    CompoundStream* stream;
    // Sticky: a later write that succeeds does not clear it, so callers can write a run of values
    // and test once.
    bool failed = false;
    void Bytes(const void* p, uint32_t n) {
        // An empty write succeeds even without a stream, so a record with an empty body is not
        // taken for a failure.
        if (!n) return;
        if (!stream || stream->Write(p, n) != n) failed = true;
    }
    void U8(uint8_t v) { Bytes(&v, 1); }
    void U16(uint16_t v) {
        uint8_t b[2];
        StoreU16(b, v);
        Bytes(b, 2);
    }
    void U32(uint32_t v) {
        uint8_t b[4];
        StoreU32(b, v);
        Bytes(b, 4);
    }
};

// Closes a record and merges the result into the caller's flag. The flag is set but not cleared
// here, so one flag can serve a whole nest of records.
bool End(WordEscherRecord* r, bool* failed) {
    const bool ok = EndEscherRecord(r) != 0;
    if (!ok) *failed = true;
    return ok;
}

void Begin(WordEscherRecord* r, CompoundStream* s, uint16_t fbt, uint16_t version, uint16_t instance, bool* failed) {
    if (!BeginEscherRecord(r, s, fbt, version, instance)) *failed = true;
}

// One record of fixed 32-bit words.
void Words(CompoundStream* s, uint16_t fbt, uint16_t version, uint16_t instance, std::initializer_list<uint32_t> words,
           bool* failed) {
    // The body's length is not passed in: it follows from how far the stream has moved when the
    // record ends. Two words give a length of 8.
    WordEscherRecord r;
    Begin(&r, s, fbt, version, instance, failed);
    StreamOut out{s};
    for (uint32_t w : words) out.U32(w);
    if (out.failed) *failed = true;
    End(&r, failed);
}

// One record whose body is what a memory writer holds.
void RecordOfBytes(CompoundStream* s, uint16_t fbt, uint16_t version, uint16_t instance, MemoryWriter* body,
                   bool* failed) {
    const uint8_t* bytes = nullptr;
    // The body is built in memory first because its entry count goes into the record header, which
    // is written ahead of the body.
    const int32_t size = body->GetData(&bytes, 0);
    WordEscherRecord r;
    Begin(&r, s, fbt, version, instance, failed);
    StreamOut out{s};
    out.Bytes(bytes, uint32_t(size));
    if (out.failed) *failed = true;
    End(&r, failed);
}

// A table of simple 6-byte entries {id, value}.
void PropertyEntries(CompoundStream* s, uint16_t fbt, std::initializer_list<std::pair<uint16_t, uint32_t>> entries,
                     bool* failed) {
    WordEscherRecord r;
    // The instance field carries the number of entries. Three entries give instance 3 and a body
    // of 18 bytes.
    Begin(&r, s, fbt, 3, uint16_t(entries.size()), failed);
    StreamOut out{s};
    for (const auto& e : entries) out.U16(e.first), out.U32(e.second);
    if (out.failed) *failed = true;
    End(&r, failed);
}

// Document units are 1200 to the inch and twips 1440, so 600 units become 720 twips.
int32_t Twips(int32_t units) { return MulDivRound(units, 1440, 1200); }
// Takes 64 bits so that callers can multiply before the range is cut. An oversized value sticks at
// the limit and does not wrap: 40000 becomes 32767.
int16_t Clamp16(int64_t v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

void ObjectSize(DrawObject* object, int32_t* width, int32_t* height) {
    RECT r;
    object->GetBounds(&r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

// The results are used as divisors, so neither may be zero: without a screen context, or with a
// density that is not positive, 96 is used.
void ScreenPixelsPerInch(int32_t* x, int32_t* y) {
    HDC screen = GetDC(nullptr);
    *x = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    *y = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    if (*x <= 0) *x = 96;
    if (*y <= 0) *y = 96;
}

// The packed header written at the stream's position; its length.
bool WriteHeader(const PictureHeader& picf, int version, const wchar_t* path, uint32_t capacity, StreamOut* out) {
    std::vector<uint8_t> packed(capacity);
    uint32_t n = 0;
    // When packing fails the stream has not moved. The callers note the failure and still write
    // the shapes that follow.
    if (!PackPictureHeader(&picf, packed.data(), capacity, &n, version, path)) return false;
    out->Bytes(packed.data(), n);
    return !out->failed;
}

// The record's lcb becomes its whole length; the stream is left at its end.
bool FinishRecord(CompoundStream* s, uint32_t p0, uint32_t* offset, uint32_t* length) {
    // The stream must stand just behind the record's last byte here, as the length is taken from
    // the position. A record begun at 500 and ended at 740 gets 240 in its first four bytes.
    const uint32_t end = s->Tell();
    uint8_t b[4];
    StoreU32(b, end - p0);
    bool ok = s->Seek(int32_t(p0), 0) == int32_t(p0) && s->Write(b, 4) == 4;
    // The seek comes before the test of ok, so the stream returns to the end even when the length
    // could not be stored. Otherwise the next record would overwrite this one.
    ok = s->Seek(int32_t(end), 0) == int32_t(end) && ok;
    if (offset) *offset = p0;
    if (length) *length = end - p0;
    return ok;
}

// Both callers ask this before AsPictureFrame, so an object of another type is not treated as a
// picture frame.
bool IsPictureType(int32_t type) { return type == kTypePictureFrame || (type >= kTypeOleFrameFirst && type <= 58); }

// ---- summary information ----

std::string AnsiText(const wchar_t* text, uint32_t codePage) {
    // Null and empty text give the same empty string, which AddText still stores as a single
    // terminator byte.
    if (!text || !*text) return std::string();
    char buffer[1024] = {};
    int n = WideToMultiByte(codePage, text, int(wcslen(text)), buffer, int(sizeof buffer - 1));
    // A conversion that reports an error counts as empty text.
    if (n < 0) n = 0;
    if (n > 255) n = 255;  // 256 bytes with the terminator
    return std::string(buffer, size_t(n));
}

// AddProperty hands back a reference, which is released at once because nothing more is done with
// the value. A property that cannot be added is left out and the caller is not told.
void AddText(PropertySection* section, uint32_t id, const std::string& text) {
    // The terminator is part of the stored string.
    if (PropertyValue* v = section->AddProperty(id, kTypeString, nullptr, text.c_str(), uint32_t(text.size() + 1)))
        PropertyValue::Release(v);
}

void AddTime(PropertySection* section, uint32_t id, int32_t time) {
    uint8_t b[8] = {};
    // A time of 0 means none and stays eight zero bytes; it does not go through the conversion.
    // Otherwise the low half is stored first.
    if (time) {
        uint32_t high = 0, low = 0;
        TimeValueToFileTime(time, &high, &low);
        StoreU32(b, low);
        StoreU32(b + 4, high);
    }
    if (PropertyValue* v = section->AddProperty(id, kTypeFileTime, nullptr, b, 8)) PropertyValue::Release(v);
}

void AddLong(PropertySection* section, uint32_t id, int32_t value) {
    uint8_t b[4];
    StoreU32(b, uint32_t(value));
    if (PropertyValue* v = section->AddProperty(id, kTypeI4, nullptr, b, 4)) PropertyValue::Release(v);
}

// The summary texts share one block, and offset counts characters from its start. Null when there
// is no document or no summary.
const wchar_t* SummaryField(Document* doc, int offset) {
    return doc && doc->summary ? doc->summary + offset : nullptr;
}

// ---- picture records ----

struct BlipChoice {
    int32_t type = 0;  // 0 none; 2 EMF, 3 WMF, 4 PICT, 5 JPEG, 6 PNG
    // Set together with type 6 when the picture's own bytes cannot be stored as they are and
    // BuildBlip has to encode them anew.
    bool convert = false;
};

// Chooses the stored form from the picture's kind. Type 0 means no picture data goes out, and the
// record then holds the header and the shape alone.
BlipChoice ChooseBlip(const PictureRecord* picture) {
    BlipChoice c;
    if (!picture || !picture->bytes || picture->byteCount <= 0) return c;
    const int32_t kind = picture->kind;
    // Raster kinds need a successful decode first. The two metafile kinds are accepted without
    // one, since their bytes are stored without being turned into pixels.
    if (picture->decoded || kind == kKindEmf || kind == kKindWmf) {
        switch (kind) {
            case kKindJpg: c.type = 5; break;
            case kKindPct: c.type = 4; break;
            case kKindEmf: c.type = 2; break;
            case kKindWmf: c.type = 3; break;
            case kKindPng: c.type = 6; break;
            default:
                // The other known kinds have no stored form of their own and are encoded again as
                // PNG. A kind outside 0 to 10 keeps type 0.
                if (kind >= 0 && kind <= 10) c.type = 6, c.convert = true;
                break;
        }
    } else if (picture->byteCount >= 22 && LoadU32(picture->bytes) == kPlaceableKey) {
        // A placeable metafile that was not recognised as one is one.
        c.type = 3;
    }
    return c;
}

// The picture's own size in its units and those units per inch.
bool PictureGoalSize(const PictureRecord* picture, const BlipChoice& blip, int32_t* w, int32_t* h, int32_t* perInch) {
    const uint8_t* b = picture->bytes;
    if (blip.type == 3) {
        // Answering false makes the caller fall back on the object's size. The bounds and the
        // units per inch exist only in the 22-byte placeable header, so a metafile without it does
        // not tell its size.
        if (picture->byteCount < 22 || LoadU32(b) != kPlaceableKey) return false;
        *w = int32_t(LoadI16(b + 10)) - LoadI16(b + 6);
        *h = int32_t(LoadI16(b + 12)) - LoadI16(b + 8);
        *perInch = LoadU16(b + 14);
        // The caller divides by this value, so zero units per inch counts as no size. Bounds 2000
        // wide at 1000 per inch are two inches, 2880 twips in the picture header.
        return *perInch > 0;
    }
    if (blip.type == 2) {
        // The size lies at bytes 32 and 36, hence the minimum of 40 bytes. It is in hundredths of
        // a millimetre, 2540 to the inch.
        if (picture->byteCount < 40) return false;
        *w = int32_t(LoadU32(b + 32));
        *h = int32_t(LoadU32(b + 36));
        *perInch = 2540;
        return true;
    }
    // Pixels are taken at screen density: 192 pixels at 96 per inch become 2880 twips in the
    // caller.
    int32_t dx, dy;
    ScreenPixelsPerInch(&dx, &dy);
    *w = picture->width;
    *h = picture->height;
    *perInch = dx;
    return true;
}

// The BLIP record's bytes (header, UID, metafile header or tag, data);
// the BLIP type may change to DIB for a picture that does not go as PNG.
bool BuildBlip(PictureRecord* picture, int32_t* type, bool convert, int32_t width, int32_t height,
               std::vector<uint8_t>* out) {
    // The one failure is a picture that can be encoded neither as PNG nor as a DIB. A failed
    // compression is not an error, because the plain bytes are stored instead.
    std::vector<uint8_t> data;
    uint16_t instance = 0;
    bool metafile = false, compressed = false;
    uint32_t plainSize = 0;
    if (*type == 3) {
        // The placeable header is dropped: the BLIP holds the bare metafile, and its size is given
        // in the fields written further down. plainSize counts what is left.
        const int32_t skip = picture->byteCount >= 22 && LoadU32(picture->bytes) == kPlaceableKey ? 22 : 0;
        plainSize = uint32_t(picture->byteCount - skip);
        // Room for data that does not shrink: 1000 bytes get a buffer of 1112. compress2 replaces
        // packedSize by the length it used, and the buffer is then cut to that.
        uLongf packedSize = uLongf(plainSize + plainSize / 10 + 12);
        data.resize(packedSize);
        if (compress2(data.data(), &packedSize, picture->bytes + skip, uLong(plainSize), 9) == Z_OK) {
            data.resize(packedSize);
            compressed = true;
        } else {
            // Back to the uncompressed bytes. compressed stays false, so the header below marks
            // the data as plain.
            data.assign(picture->bytes + skip, picture->bytes + picture->byteCount);
        }
        instance = 0x216;
        metafile = true;
    } else if (*type == 2) {
        data.assign(picture->bytes, picture->bytes + picture->byteCount);
        plainSize = uint32_t(data.size());
        instance = 0x3D4;
        metafile = true;
    } else if (convert) {
        MemoryWriter converted;
        // PNG is tried first and a DIB only if that fails. The type is changed through the pointer
        // so that the caller's store entry names the form really written.
        if (WritePictureTempFile(picture, &converted)) {
            *type = 6;
            instance = 0x6E0;
        } else {
            MemoryWriter dib;
            if (!WritePictureDib(picture, &dib)) return false;
            *type = 7;
            instance = 0x7A8;
            const uint8_t* bytes = nullptr;
            const int32_t n = dib.GetData(&bytes, 0);
            data.assign(bytes, bytes + n);
        }
        if (*type == 6) {
            const uint8_t* bytes = nullptr;
            const int32_t n = converted.GetData(&bytes, 0);
            data.assign(bytes, bytes + n);
        }
    } else {
        data.assign(picture->bytes, picture->bytes + picture->byteCount);
        instance = *type == 5 ? 0x46A : 0x6E0;
    }
    MemoryWriter w;
    // The instance goes in bits 4 to 15 and the record type in the upper half. For PNG, type 6
    // with instance 0x6E0, the word is 0xF01E6E00.
    w.WriteU32(uint32_t(instance & 0xFFF) << 4 | uint32_t(0xF018 + *type) << 16);
    // Holds the place of the length, which is known once the data has been appended and is filled
    // in at the end.
    w.WriteU32(0);
    w.Write(picture->uid, 16);
    if (metafile) {
        // The size before compression. The stored size follows further down, and a reader needs
        // both to unpack the data.
        w.WriteU32(plainSize);
        w.WriteU32(0), w.WriteU32(0);
        w.WriteU32(uint32_t(int64_t(width) * 1000 / 4226));
        w.WriteU32(uint32_t(int64_t(height) * 1000 / 4226));
        // From hundredths of a millimetre to twips, then 635 English Metric Units to the twip. A
        // width of 2540 gives 1440 twips and 914400 units. The division comes before the last
        // product, so the result is a whole number of twips. The 64-bit product keeps large sizes
        // from overflowing.
        w.WriteU32(uint32_t(int64_t(width) * 1440 / 2540 * 635));
        w.WriteU32(uint32_t(int64_t(height) * 1440 / 2540 * 635));
        w.WriteU32(uint32_t(data.size()));
        // 0 marks deflated data and 0xFE plain data; it must agree with what was put in data
        // above.
        w.WriteU8(compressed ? 0 : 0xFE);
        w.WriteU8(0xFE);
    } else {
        w.WriteU8(0xFF);
    }
    w.Write(data.data(), int32_t(data.size()));
    const uint8_t* bytes = nullptr;
    const int32_t n = w.GetData(&bytes, 0);
    out->assign(bytes, bytes + n);
    // The length leaves out the eight header bytes. It is patched in the copy, so this has to
    // follow the assign.
    StoreU32(out->data() + 4, uint32_t(n - 8));
    return true;
}

void GatherMemberPictures(DrawObject* object, BlipStore* store, int depth) {
    auto* group = object->Kind() == kDrawGroupKind ? static_cast<GroupObject*>(object) : nullptr;
    // An object that is not a group is passed over, which ends the recursion at plain members; the
    // caller adds a single frame's picture itself. The depth limit bounds the recursion: groups at
    // depths 0 to 32 are searched and deeper ones are not.
    if (!group || depth > 32) return;
    for (int i = 0; i < group->MemberCount(); ++i) {
        DrawObject* member = group->Member(i);
        PictureFrameObject* frame = IsPictureType(member->GetTypeCode()) ? AsPictureFrame(member) : nullptr;
        // A frame that is merely linked (kept not set) adds nothing, as its picture is not stored
        // in the file.
        if (frame && frame->picture && frame->kept) store->AddPicture(frame->picture, 1);
        GatherMemberPictures(member, store, depth + 1);
    }
}

// ---- the drawing stream ----

struct DrawingOutput {
    CompoundStream* stream;
    bool failed = false;
};

// The callback through which the drawing writer reaches the stream; it needs just the bytes and
// their length. It has no result to give, so a short write is kept in the output's flag, which
// WriteWordDrawings tests after the last drawing.
void WriteToDrawingStream(void* user, const uint8_t* bytes, int32_t length, const ShapeClientRecord*, const void*,
                          const uint8_t*, int32_t, intptr_t) {
    auto* out = static_cast<DrawingOutput*>(user);
    if (length > 0 && out->stream->Write(bytes, uint32_t(length)) != uint32_t(length)) out->failed = true;
}

bool PageHasObjects(const DrawingPage* page) { return page && page->count > 0; }

// Objects are matched by the identity of their anchor, not by its contents. A null page holds
// nothing.
bool PageHolds(const DrawingPage* page, const void* anchor) {
    for (int32_t i = 0; page && i < page->count; ++i)
        if (page->objects[i]->hostItemData == anchor) return true;
    return false;
}

}  // namespace

// ---- records on a compound stream ----

int BeginEscherRecord(WordEscherRecord* r, CompoundStream* stream, uint16_t fbt, uint16_t version, uint16_t instance) {
    if (!r || !stream) return 0;
    r->stream = stream;
    r->start = stream->Tell();
    // Version in the low 4 bits, instance in the next 12, type in the upper 16. Type 0xF122 with
    // version 3 and instance 4 gives 0xF1220043.
    r->header = uint32_t(version & 0xF) | uint32_t(instance & 0xFFF) << 4 | uint32_t(fbt) << 16;
    uint8_t b[8] = {};
    StoreU32(b, r->header);
    // Eight bytes are written now, with a length of zero, so that the body starts in its final
    // place.
    r->failed = stream->Write(b, 8) != 8;
    return r->failed ? 0 : 1;
}

// Changes the header in memory alone. It takes effect because EndEscherRecord writes the header
// again, so it must be called between begin and end, for instance when the number of entries is
// known late.
void SetEscherRecordInstance(WordEscherRecord* r, uint16_t instance) {
    r->header = (r->header & ~0xFFF0u) | uint32_t(instance & 0xFFF) << 4;
}

int EndEscherRecord(WordEscherRecord* r) {
    if (!r || !r->stream) return 0;
    CompoundStream* s = r->stream;
    // The position counts as the record's end, so the stream must not have been moved elsewhere.
    // An inner record leaves the stream at its own end, which is why nested records measure
    // correctly.
    const uint32_t end = s->Tell();
    uint8_t b[8];
    StoreU32(b, r->header);
    StoreU32(b + 4, end - r->start - 8);
    bool ok = s->Seek(int32_t(r->start), 0) == int32_t(r->start) && s->Write(b, 8) == 8;
    // Returns to the end even when the header could not be rewritten, so that later records are
    // appended and do not land inside this one.
    ok = s->Seek(int32_t(end), 0) == int32_t(end) && ok;
    // A second end on the same record now answers 0 and does not patch the header again.
    r->stream = nullptr;
    return ok && !r->failed ? 1 : 0;
}

// ---- summary information and CompObj ----

int WriteSummaryInformation(WordWriter* w) {
    // Fails only when there is no output file or the section cannot be made. After that the answer
    // is 1, and a document that is missing gives empty texts and zero times.
    if (!w || !w->outputFile) return 0;
    auto* set = new PropertySetStream;
    set->SetFile(w->outputFile);
    PropertySection* section = set->Open(L"\x05SummaryInformation", L"/", 1) ? set->AddSection(kSummaryInformationFormatId)
                                                                              : nullptr;
    if (!section) {
        PropertySetStream::Release(set);
        return 0;
    }
    const uint32_t codePage = GetACP();
    // A code page already in the section is not added a second time. The found value is a
    // reference too and has to be released.
    if (PropertyValue* existing = section->FindProperty(1)) {
        PropertyValue::Release(existing);
    } else {
        uint8_t b[2];
        StoreU16(b, uint16_t(codePage));
        if (PropertyValue* v = section->AddProperty(1, kTypeI2, nullptr, b, 2)) PropertyValue::Release(v);
    }
    // The texts below are converted with this same code page, so the section has to be told it
    // whether or not the property was there before.
    section->SetCodePage(uint16_t(codePage));
    Document* doc = w->document;
    // The order matters: the index plus 2 is the property id, so the title gets 2 and the comments
    // get 6.
    static const int kTexts[] = {kSummaryTitle, kSummarySubject, kSummaryAuthor, kSummaryKeywords, kSummaryComments};
    for (int i = 0; i < 5; ++i) AddText(section, uint32_t(2 + i), AnsiText(doc ? SummaryField(doc, kTexts[i]) : nullptr, codePage));
    AddText(section, 7, std::string());
    std::wstring editor;
    if (doc) {
        const wchar_t* first = doc->statisticsTexts[0] ? doc->statisticsTexts[0] : L"";
        const wchar_t* second = doc->statisticsTexts[1] ? doc->statisticsTexts[1] : L"";
        editor = first;
        // The space is added only after a first part, so a lone second part does not begin with a
        // blank.
        if (*first) editor += L' ';
        editor += second;
    }
    AddText(section, 8, AnsiText(editor.c_str(), codePage));
    // The count of saves, in decimal; a document never saved is revision 1.
    char revision[16];
    snprintf(revision, sizeof revision, "%d", doc && doc->revisionNumber > 0 ? int(doc->revisionNumber) : 1);
    AddText(section, 9, revision);
    AddTime(section, 10, 0);
    AddTime(section, 11, doc ? doc->otherTime : 0);
    AddTime(section, 12, doc ? doc->creationTime : 0);
    AddTime(section, 13, doc ? doc->modificationTime : 0);
    AddLong(section, 14, 0);
    AddLong(section, 15, 0);
    AddLong(section, 16, 0);
    AddText(section, 18, "Quillora 2006");
    AddLong(section, 19, 0);
    PropertySection::Release(section);
    PropertySetStream::Release(set);
    return 1;
}

int WriteCompObjStream(WordWriter* w) {
    if (!w || !w->outputFile) return 0;
    const bool word97 = w->version >= 8;
    // A fixed image of 106 bytes; the twelve after offset 94 stay zero. Each string is preceded by
    // its length with the terminator: the first has 23 characters and so stores 24. Both forms of
    // the last string are 16 bytes long, so the offsets hold for either version.
    uint8_t b[106] = {};
    StoreU32(b, 0xFFFE0001u);
    StoreU32(b + 4, 0x00000A03u);
    StoreU32(b + 8, 0xFFFFFFFFu);
    static const uint8_t kClassTail[12] = {0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    // The first field of the class id depends on the version and the other twelve bytes are
    // shared. The finished id is copied to the root entry below, so the stream and the file name
    // the same class.
    StoreU32(b + 12, word97 ? 0x00020906u : 0x00020900u);
    std::memcpy(b + 16, kClassTail, 12);
    StoreU32(b + 28, 24);
    std::memcpy(b + 32, "Microsoft Word-Dokument", 24);
    StoreU32(b + 56, 10);
    std::memcpy(b + 60, "MSWordDoc", 10);
    StoreU32(b + 70, 16);
    std::memcpy(b + 74, word97 ? "Word.Document.8" : "Word.Document.6", 16);
    StoreU32(b + 90, 0x71B239F4u);
    CompoundStream* stream = nullptr;
    if (w->outputFile->OpenStream(L"/", L"\x01" L"CompObj", 1, &stream) != kStreamOpened) return 0;
    if (CompoundDirEntry* root = w->outputFile->GetRootEntry()) {
        std::memcpy(root->classId, b + 12, 16);
        // The entry was changed directly through its pointer, so the file has to be told that it
        // needs writing.
        w->outputFile->MarkDirty();
    }
    // The size is set first so that a longer stream of the same name leaves no old bytes behind
    // the new ones.
    int ok = stream->SetSize(106) && stream->Seek(0, 0) == 0 && stream->Write(b, 106) == 106;
    CompoundStream::Release(stream);
    return ok ? 1 : 0;
}

int OpenDocumentSummaryInformation(WordWriter* w) {
    if (!w || !w->outputFile) return 0;
    PropertySetStream::Release(w->documentSummary);
    // Cleared before the attempt, so after a failed open the writer does not keep a released set.
    // On success the writer keeps the new reference until the next call.
    w->documentSummary = nullptr;
    auto* set = new PropertySetStream;
    set->SetFile(w->outputFile);
    if (!set->Open(L"\x05" L"DocumentSummaryInformation", L"/", 0)) {
        PropertySetStream::Release(set);
        return 0;
    }
    w->documentSummary = set;
    return 1;
}

// ---- the drawing stream ----

uint32_t StoreDelayedBlip(void* user, const uint8_t* bytes, int32_t size) {
    auto* stream = static_cast<CompoundStream*>(user);
    if (!stream) return 0;
    // The answer is where the bytes begin, taken before they are written, because the drawing
    // group refers to a delayed picture by its offset in this stream.
    const uint32_t at = stream->Tell();
    if (size > 0) stream->Write(bytes, uint32_t(size));
    return at;
}

namespace {

// A binary search, so each table must be sorted by key. partFlag chooses the table, which makes an
// answer right only while the drawing of that part is being written.
const WordWriter::ObjectId* FindObjectId(const WordWriter* w, uintptr_t key) {
    const std::vector<WordWriter::ObjectId>& table = w->objectTables[w->partFlag ? 1 : 0];
    auto at = std::lower_bound(table.begin(), table.end(), key,
                               [](const WordWriter::ObjectId& e, uintptr_t k) { return e.key < k; });
    // lower_bound stops at the first key that is not smaller, which may be a different one, so the
    // key is compared once more.
    return at != table.end() && at->key == key ? &*at : nullptr;
}

}  // namespace

// The item's address is the key and is compared as a number. 0 tells the drawing writer that the
// object has no id.
int32_t LookupOleObjectId(void* user, const void* oleItem, const void*) {
    auto* w = static_cast<WordWriter*>(user);
    if (!w || !oleItem) return 0;
    const WordWriter::ObjectId* e = FindObjectId(w, reinterpret_cast<uintptr_t>(oleItem));
    return e ? e->value : 0;
}

int32_t LookupTextboxId(void* user, const void* hostItem) {
    auto* w = static_cast<WordWriter*>(user);
    if (!w || !hostItem) return 0;
    const int tag = HostGetItemTag(static_cast<HostItem*>(const_cast<void*>(hostItem)));
    // Text boxes are found by the number on their host item, in the same table as the OLE objects.
    // Going through 32 unsigned bits keeps a negative tag from being sign-extended: -1 is looked
    // up as 0xFFFFFFFF.
    const WordWriter::ObjectId* e = FindObjectId(w, uintptr_t(uint32_t(tag)));
    return e ? e->value : 0;
}

int WritePositionProperties(void* page, const void* anchorRecord, uint16_t* fbt, uint16_t* version,
                            uint16_t* instance, MemoryWriter* sink) {
    // The record's type and version are set even when 0 is returned below; the instance is
    // replaced at the end by the number of entries written.
    if (fbt) *fbt = 0xF122;
    if (version) *version = 3;
    if (instance) *instance = 0;
    if (!anchorRecord || !sink) return 0;
    const auto* a = static_cast<const ObjectAnchor*>(anchorRecord);
    uint16_t count = 0;
    // Counting here keeps the instance right when an optional entry is added: an object in the
    // text gets five or six entries, another object four or five.
    auto entry = [&](uint16_t id, uint32_t value) {
        sink->WriteU16(id);
        sink->WriteU32(value);
        ++count;
    };
    if (PageHolds(static_cast<DrawingPage*>(page), anchorRecord)) {
        // In the text: on the character and its line.
        entry(911, 0);
        entry(912, 4);
        entry(913, 0);
        entry(914, 4);
        if (a->flags & 0x8) entry(1280, 0);
        entry(1343, 0x00010001);
    } else {
        uint32_t posh = a->horizontalMode == 1 ? 0 : uint32_t(a->horizontalMode);
        // The two numberings swap their first values: reference 1 becomes relation 0 and reference
        // 0 becomes relation 1. A reference of 2 stays 2 and others become 3.
        uint32_t posRelH = a->horizontalReference == 1 ? 0 : a->horizontalReference == 0 ? 1
                           : a->horizontalReference == 2 ? 2 : 3;
        uint32_t posv = a->verticalMode == 1 ? 0 : uint32_t(a->verticalMode);
        uint32_t posRelV = a->verticalReference == 1 ? 0 : a->verticalReference == 0 ? 1 : 2;
        // An aligned position that a move made absolute is an offset again.
        if (a->horizontalMode > 1 && (a->flags & kAnchorPendingHorizontal)) {
            // With mode 3, reference 2 and the pending flag, 911 gets 0 and 912 gets 2; without
            // the flag both get 3.
            posh = 0;
            if (a->horizontalReference > 1) posRelH = 1;
        }
        if (a->verticalMode > 1 && (a->flags & kAnchorPendingVertical)) {
            posv = 0;
            if (a->verticalReference > 1) posRelV = 1;
        }
        // The relations count from 1 in the properties (0 in the FSPA).
        entry(911, posh);
        entry(912, posRelH + 1);
        entry(913, posv);
        entry(914, posRelV + 1);
        if (a->flags & 0x8) entry(1280, 0);
    }
    if (instance) *instance = count;
    return 1;
}

// The relations count from 0 here, and a caller that writes properties has to add 1. In each spec
// the first number is the alignment and the second the reference.
void HostPositionProperties(const InlineObject* host, uint32_t values[4]) {
    auto relation = [](int32_t reference) -> uint32_t {
        return reference == kRefMargins ? 0 : reference == kRefPage ? 1 : reference == kRefAnchor ? 3 : 2;
    };
    // A number outside the range from centre to outside gives 0, which stands for a plain offset.
    auto alignment = [](int32_t a) -> uint32_t { return a >= kAlignCentre && a <= kAlignOutside ? uint32_t(a) : 0; };
    values[0] = alignment(host->horizontalSpec[0]);
    values[1] = relation(host->horizontalSpec[1]);
    values[2] = alignment(host->verticalSpec[0]);
    values[3] = relation(host->verticalSpec[1]);
}

namespace {

// A floating drawing of the main text or of a header or footer is placed
// by its host item's spec; every other shape by its anchor record.
int WriteMainPagePositionProperties(void* user, const void* anchorRecord, uint16_t* fbt, uint16_t* version,
                                    uint16_t* instance, MemoryWriter* sink) {
    auto* w = static_cast<WordWriter*>(user);
    const DrawObject* floating = nullptr;
    // Follows partFlag, which WriteWordDrawings sets before it has each page written; with the
    // wrong flag a floating drawing would not be found and would be placed by its anchor.
    const DrawingPage* page = w->partFlag ? w->mainPage : w->headerPage;
    // Stops at the first object with this anchor that also has a host item. Without an anchor or a
    // page the search finds nothing and the anchor record decides.
    for (int32_t i = 0; anchorRecord && page && i < page->count && !floating; ++i)
        if (page->objects[i]->hostItemData == anchorRecord && page->objects[i]->hostItem) floating = page->objects[i];
    if (!floating || !sink)
        return WritePositionProperties(w->document ? w->document->inlineDrawingPage : nullptr, anchorRecord, fbt,
                                       version, instance, sink);
    uint32_t values[4];
    HostPositionProperties(floating->hostItem, values);
    values[1] += 1;  // the relations count from 1 in the properties
    values[3] += 1;
    const uint16_t ids[4] = {911, 912, 913, 914};
    for (int k = 0; k < 4; ++k) {
        sink->WriteU16(ids[k]);
        sink->WriteU32(values[k]);
    }
    if (fbt) *fbt = 0xF122;
    if (version) *version = 3;
    // Four entries are written in each case here, so the count is fixed, unlike in
    // WritePositionProperties.
    if (instance) *instance = 4;
    return 1;
}

}  // namespace

int32_t WriteWordDrawings(WordWriter* w) {
    if (!w || !w->wordDocumentStream) return 0;
    // Delayed pictures are appended to this stream while the drawing group is written, and the
    // result is how far it grew. The answer is therefore also 0 when drawings were written but no
    // picture was delayed.
    const uint32_t p0 = w->wordDocumentStream->Tell();
    const bool main = PageHasObjects(w->mainPage);
    if (!main && !PageHasObjects(w->headerPage)) return 0;
    // A separate drawing file takes precedence; without one the stream goes into the output file.
    CompoundFile* file = w->drawingFile ? w->drawingFile : w->outputFile;
    if (!file) return 0;
    CompoundStream* stream = nullptr;
    if (file->OpenStream(L"/", L"\x07" L"EscherData", 1, &stream) != kStreamOpened) return 0;
    DrawingOutput out{stream};
    {
        WordDrawingWriter writer(w->document ? w->document->drawing : nullptr);
        writer.writeDelayedPicture = StoreDelayedBlip;
        writer.delayedUser = w->wordDocumentStream;
        writer.oleIdOf = LookupOleObjectId;
        writer.oleIdUser = w;
        writer.textIdOf = LookupTextboxId;
        writer.textIdUser = w;
        writer.extraRecordOf = WriteMainPagePositionProperties;
        writer.extraRecordUser = w;
        writer.wordOutput = 1;
        // Pages are added before Prepare, and the group is written before the drawings. A header
        // page is added even when only the main text has objects.
        if (main) writer.AddPage(w->mainPage, 0);
        if (w->headerPage) writer.AddPage(w->headerPage, 0);
        writer.Prepare(1024);
        if (writer.HasDrawings()) {
            writer.WriteDrawingGroup(WriteToDrawingStream, &out);
            if (main) {
                const uint8_t one = 1;
                if (stream->Write(&one, 1) != 1) out.failed = true;
                // Set before WriteDrawing because the id and position callbacks run inside that
                // call and read it.
                w->partFlag = 1;
                writer.WriteDrawing(w->mainPage, WriteToDrawingStream, &out);
            }
            if (w->headerPage) {
                // Each drawing is preceded by one byte that tells its part: 1 for the main text, 0
                // for headers and footers.
                const uint8_t zero = 0;
                if (stream->Write(&zero, 1) != 1) out.failed = true;
                w->partFlag = 0;
                writer.WriteDrawing(w->headerPage, WriteToDrawingStream, &out);
            }
            // Also needed when there is no header page, since partFlag would otherwise still name
            // the main text after the call.
            w->partFlag = 0;
        }
    }
    CompoundStream::Release(stream);
    if (out.failed) return 0;
    return int32_t(w->wordDocumentStream->Tell() - p0);
}

// ---- picture records ----

namespace {

// The start of a picture record of a shape only: the header of the
// object's size in twips (mm 100) for the version.
// Starts the picture record of a drawn shape in the data stream: where it
// begins, the shape's size and a picture header of that size; null when the
// writer has no data stream.
CompoundStream* StartShapeRecord(WordWriter* w, DrawObject* object, uint32_t* start, PictureHeader* picf,
                                 int32_t* width, int32_t* height) {
    // The outputs are not touched when this fails, so callers must test the result before using
    // them.
    if (!w || !object || !w->dataStream) return nullptr;
    *start = w->dataStream->Tell();
    if (!w->shapeCounter) w->shapeCounter = kFirstShapeCounter;
    ObjectSize(object, width, height);
    ResetPictureHeader(picf, w->version);
    picf->mm = 100;
    // Goal sizes are 16-bit twips, so a very large object is recorded at the limit and the value
    // does not wrap.
    picf->dxaGoal = Clamp16(Twips(*width));
    picf->dyaGoal = Clamp16(Twips(*height));
    return w->dataStream;
}

}  // namespace

int WriteHorizontalRulePicture(WordWriter* w, DrawObject* object, uint32_t* offset, uint32_t* length,
                               int32_t alignment, int noShade, int32_t widthTenthsPercent) {
    uint32_t p0 = 0;
    int32_t width, height;
    PictureHeader picf;
    CompoundStream* s = StartShapeRecord(w, object, &p0, &picf, &width, &height);
    if (!s) return 0;
    // The goal is already the object's own size, so the scale is the full 1000 thousandths.
    picf.mx = picf.my = 1000;
    StreamOut out{s};
    bool failed = !WriteHeader(picf, w->version, nullptr, 68, &out);
    // An object that is not a shape has no fill to read, and colour 0 is written for it.
    const Shape* shape = AsShape(object);
    WordEscherRecord sp;
    Begin(&sp, s, fbt::SpContainer, 15, 0, &failed);
    Words(s, fbt::FSP, 2, 1, {uint32_t(++w->shapeCounter), 0xA00}, &failed);
    PropertyEntries(s, fbt::FOPT,
                    {{385, shape ? uint32_t(shape->fill.color & 0xFFFFFF) : 0u}, {447, 0x00100010}, {511, 0x00080000}},
                    &failed);
    PropertyEntries(s, fbt::TertiaryFOPT,
                    {{915, uint32_t(widthTenthsPercent)},
                     {916, uint32_t(alignment)},
                     {917, uint32_t(Twips(height))},
                     {918, uint32_t(Twips(width))},
                     {959, noShade ? 0x38003800u : 0x28002800u}},
                    &failed);
    Words(s, fbt::ClientAnchor, 0, 0, {kClientAnchorInline}, &failed);
    End(&sp, &failed);
    // Comes after the shape container is closed, so that the record's length covers the header and
    // all of the shape.
    if (!FinishRecord(s, p0, offset, length)) failed = true;
    return failed ? 0 : 1;
}

int WriteEmptyPictureFrame(WordWriter* w, DrawObject* object, uint32_t* offset, uint32_t* length) {
    uint32_t p0 = 0;
    int32_t width, height;
    PictureHeader picf;
    CompoundStream* s = StartShapeRecord(w, object, &p0, &picf, &width, &height);
    if (!s) return 0;
    picf.bm[0] = 2;
    // From twips to hundredths of a millimetre: a goal of 1440 gives 2540.
    picf.xExt = Clamp16(int64_t(picf.dxaGoal) * 2540 / 1440);
    picf.yExt = Clamp16(int64_t(picf.dyaGoal) * 2540 / 1440);
    StreamOut out{s};
    bool failed = !WriteHeader(picf, w->version, nullptr, 330, &out);
    // The header has been packed into the stream by now and nothing below reads it.
    FreePictureHeader(&picf);
    WordEscherRecord sp;
    Begin(&sp, s, fbt::SpContainer, 15, 0, &failed);
    Words(s, fbt::FSP, 2, 75, {uint32_t(++w->shapeCounter), 0xA00}, &failed);
    PropertyEntries(s, fbt::TertiaryFOPT, {{1343, 0x00010001}}, &failed);
    Words(s, fbt::ClientAnchor, 0, 0, {kClientAnchorInline}, &failed);
    End(&sp, &failed);
    if (!FinishRecord(s, p0, offset, length)) failed = true;
    return failed ? 0 : 1;
}

// Writes one shape container. For a group this is the group's own shape; its members are written
// by WriteWordShapeTree. The counter belongs to the caller and is raised by one for each shape.
int WriteWordShape(DrawObject* object, const BlipStore*, ShapePropertySet* set, int group, int topLevel,
                   CompoundStream* s, uint16_t* counter) {
    if (!object || !set || !s || !counter) return 0;
    bool failed = false;
    WordEscherRecord sp;
    Begin(&sp, s, fbt::SpContainer, 15, 0, &failed);
    // A group first states the coordinate space its members are placed in, here 10000 by 10000.
    if (group) Words(s, fbt::FSPGR, 1, 0, {0, 0, 10000, 10000}, &failed);
    // A shape is marked either as a group or as having a shape type, not both; one inside a group
    // is also marked as a child.
    uint32_t flags = fsp::fHaveAnchor | (group ? fsp::fGroup : fsp::fHaveSpt);
    if (!topLevel) flags |= fsp::fChild;
    if (!*counter) *counter = kFirstShapeCounter;
    Words(s, fbt::FSP, 2, uint16_t(set->spt), {uint32_t(++*counter), flags}, &failed);
    {
        // The properties against an empty baseline, and the own record.
        ShapePropertySet baseline;
        MemoryWriter table;
        // Written to memory first, since the number of properties returned here becomes the
        // record's instance.
        const int32_t n = set->WriteShapeProperties(&table, &baseline, 0, 1000);
        RecordOfBytes(s, fbt::FOPT, 3, uint16_t(n), &table, &failed);
        MemoryWriter native;
        const int32_t blocks = set->WriteNativeProperties(&native, 0);
        RecordOfBytes(s, fbt::NativeProperties, 0, uint16_t(blocks), &native, &failed);
    }
    // A top-level shape is placed by the text. A member needs its rectangle within the group,
    // which ObjectToShapeProperties must have put in the set beforehand.
    if (topLevel) {
        Words(s, fbt::ClientAnchor, 0, 0, {kClientAnchorInline}, &failed);
    } else {
        Words(s, fbt::ChildAnchor, 0, 0,
              {uint32_t(set->anchorRect[0]), uint32_t(set->anchorRect[1]), uint32_t(set->anchorRect[2]),
               uint32_t(set->anchorRect[3])},
              &failed);
    }
    End(&sp, &failed);
    return failed ? 0 : 1;
}

int WriteWordShapeTree(DrawObject* object, const BlipStore* store, ShapePropertySet* set, int group, int topLevel,
                       CompoundStream* s, uint16_t* counter) {
    if (!object || !set || !s) return 0;
    // A plain shape gets no group container around it.
    if (!group) return WriteWordShape(object, store, set, 0, topLevel, s, counter);
    bool failed = false;
    WordEscherRecord container;
    Begin(&container, s, fbt::SpgrContainer, 15, 0, &failed);
    // The group's own shape has to be the first in the container, ahead of its members. With a
    // fresh counter it gets 1025 and its first member 1026.
    if (!WriteWordShape(object, store, set, 1, topLevel, s, counter)) failed = true;
    // group must be set only for an object whose kind is a group, because the cast is not checked
    // here.
    auto* g = static_cast<GroupObject*>(object);
    std::vector<DrawObject*> members;
    for (int i = 0; i < g->MemberCount(); ++i) members.push_back(g->Member(i));
    for (DrawObject* member : members) {
        // A new set for each member, so no property of one carries over to the next.
        ShapePropertySet memberSet;
        ObjectToShapeProperties(&memberSet, member, kAnchorModeChild, store);
        const int memberGroup = member->Kind() == kDrawGroupKind ? 1 : 0;
        // A member that fails does not stop the rest, and the container is still closed with its
        // real length.
        if (!WriteWordShapeTree(member, store, &memberSet, memberGroup, 0, s, counter)) failed = true;
    }
    End(&container, &failed);
    return failed ? 0 : 1;
}

int WriteWordPicture(WordWriter* w, DrawObject* object, uint32_t* offset, uint32_t* length, int flag) {
    if (!w || !object || !w->dataStream) return 0;
    CompoundStream* s = w->dataStream;
    const uint32_t p0 = s->Tell();
    ShapePropertySet set;
    BlipStore store;
    if (!w->shapeCounter) w->shapeCounter = kFirstShapeCounter;
    const int32_t type = object->GetTypeCode();
    const bool group = object->Kind() == kDrawGroupKind;
    int32_t width, height;
    ObjectSize(object, &width, &height);
    PictureHeader picf;
    ResetPictureHeader(&picf, w->version);
    PictureFrameObject* frame = IsPictureType(type) ? AsPictureFrame(object) : nullptr;
    PictureRecord* picture = frame ? frame->picture : nullptr;
    // Only a frame without kept counts as linked, so frame is not null in the branch for linked
    // pictures below. Shapes and groups count as embedded.
    const bool embedded = !frame || frame->kept;
    if (frame) {
        ObjectLineToBorders(frame->line.present ? &frame->line : nullptr, &picf.brcTop, 1, w->version);
        // The frame has one line around it, so the top border is worked out once and copied to the
        // other sides.
        picf.brcLeft = picf.brcBottom = picf.brcRight = picf.brcTop;
        if (picture && frame->kept) store.AddPicture(picture, 1);
    } else if (group) {
        GatherMemberPictures(object, &store, 0);
    }
    // The store must be filled before this, because the shape's properties are made with it.
    ObjectToShapeProperties(&set, object, kAnchorModeClient, &store);
    BlipChoice blip = ChooseBlip(picture);
    picf.mm = 100;
    if (flag) picf.bm[0] = 2;
    int32_t ownWidth = 0, ownHeight = 0;
    std::wstring path;
    if (embedded) {
        int32_t perInch = 0;
        if (picture && blip.type && PictureGoalSize(picture, blip, &ownWidth, &ownHeight, &perInch)) {
            picf.xExt = Clamp16(ownWidth);
            picf.yExt = Clamp16(ownHeight);
            picf.dxaGoal = Clamp16(int64_t(ownWidth) * 1440 / perInch);
            picf.dyaGoal = Clamp16(int64_t(ownHeight) * 1440 / perInch);
        } else {
            // A picture that does not say its size (a metafile without
            // placeable header) takes the object's.
            picf.dxaGoal = Clamp16(Twips(width));
            picf.dyaGoal = Clamp16(Twips(height));
            if (picture && picture->bytes) {
                // Hundredths of a millimetre again, for a picture with bytes of its own. These
                // values also become the size passed to BuildBlip.
                picf.xExt = Clamp16(int64_t(picf.dxaGoal) * 2540 / 1440);
                picf.yExt = Clamp16(int64_t(picf.dyaGoal) * 2540 / 1440);
            }
            ownWidth = picf.xExt;
            ownHeight = picf.yExt;
        }
    } else {
        picf.mm = 102;
        if (picture && picture->decoded) {
            int32_t dx, dy;
            ScreenPixelsPerInch(&dx, &dy);
            picf.dxaGoal = Clamp16(int64_t(picture->width) * 1440 / dx);
            picf.dyaGoal = Clamp16(int64_t(picture->height) * 1440 / dy);
        } else {
            picf.dxaGoal = Clamp16(Twips(width));
            picf.dyaGoal = Clamp16(Twips(height));
        }
        path = frame->sourceName.GetText() ? frame->sourceName.GetText() : L"";
        if (path.size() > 260) path.resize(260);
        // The length byte before the path can count 255 at most, so a path of 260 characters adds
        // 1 + 255. FinishRecord later replaces this value in the stream by the length of the whole
        // record.
        picf.lcb = PictureHeaderSize(w->version) + 1 + uint32_t(path.size() > 255 ? 255 : path.size());
        // A linked picture is found through its path, so no picture data is stored with it.
        blip.type = 0;
    }
    // Scales to the nearest thousandth: a cut-off one shrinks every picture.
    picf.mx = uint16_t(picf.dxaGoal ? (int64_t(Twips(width)) * 1000 + picf.dxaGoal / 2) / picf.dxaGoal : 0);
    // Half the divisor is added to round: 1000 twips against a goal of 1500 gives 667, not 666. A
    // goal of 0 gives scale 0 and avoids the division.
    picf.my = uint16_t(picf.dyaGoal ? (int64_t(Twips(height)) * 1000 + picf.dyaGoal / 2) / picf.dyaGoal : 0);
    StreamOut out{s};
    bool failed = !WriteHeader(picf, w->version, path.empty() ? nullptr : path.c_str(), 330, &out);
    FreePictureHeader(&picf);
    if (!WriteWordShapeTree(object, &store, &set, group ? 1 : 0, 1, s, &w->shapeCounter)) failed = true;
    // Type 4 is recognised for its size but its data is not written. If BuildBlip fails, the store
    // entry is left out and the record still counts as written.
    if (embedded && picture && blip.type && blip.type != 4) {
        int32_t blipType = blip.type;
        std::vector<uint8_t> record;
        if (BuildBlip(picture, &blipType, blip.convert, ownWidth, ownHeight, &record)) {
            // Uses the type after BuildBlip, which may have turned a PNG into a DIB; the record's
            // instance and the bytes below must name the same form.
            const bool metafile = blipType == 2 || blipType == 3;
            WordEscherRecord fbse;
            Begin(&fbse, s, fbt::FBSE, 2, uint16_t(blipType), &failed);
            StreamOut entry{s};
            entry.U8(uint8_t(blipType));
            entry.U8(uint8_t(metafile ? 4 : blipType));
            // The same identifier stands in the BLIP record itself, which ties the entry to its
            // picture.
            entry.Bytes(picture->uid, 16);
            entry.U16(0xFF);
            // The size of the whole BLIP record that follows, its own eight-byte header included.
            entry.U32(uint32_t(record.size()));
            entry.U32(1);
            entry.U32(p0 + 68);
            entry.U32(0);
            entry.Bytes(record.data(), uint32_t(record.size()));
            failed |= entry.failed;
            End(&fbse, &failed);
        }
    }
    // Also done after a failure, so the length in the stream matches what was written and the
    // caller still gets the offset and length.
    if (!FinishRecord(s, p0, offset, length)) failed = true;
    return failed ? 0 : 1;
}
