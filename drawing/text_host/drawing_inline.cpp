/*
 * Works out how large an inline drawing is in its line and where its baseline falls.
 * SizeDrawingInlineObject starts from the anchor size, turns it into the line's box and, when a
 * baseline is wanted, walks the records of the drawing's picture. ForEachMetafileRecord passes
 * each record to FindBaseline, which leaves the recognition to CheckMathTypeHeader; the result
 * travels back through the untyped user pointer as a BaselinePair.
 */
#include "drawing/text_host/drawing_inline.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/int_math.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/ole_frame_pictures.h"
#include "pictures/metafile.h"
#include "pictures/picture_record.h"

namespace {

// Sizing from the anchor alone (no wrap bounds, no offset).
constexpr uint32_t kCompatInlineAnchorSize = 0x10;

constexpr uint32_t kPlaceableHeaderBytes = 22;
constexpr uint32_t kEmfSignature = 0x464D4520;
constexpr uint16_t kMemoryMetafile = 1;
constexpr uint16_t kEscapeFunction = 0x0626;
constexpr uint16_t kCommentEscape = 15;

struct BaselinePair {
    int32_t ascent;
    int32_t descent;
    bool found;
};

// The picture an equation editor may have drawn: an OLE frame's
// presentation, or the picture of a picture frame (the readers keep an
// embedded object's presentation as one).
const PictureRecord* EquationPicture(const DrawObject* drawing) {
    const PictureRecord* p = GetOleFramePresentation(drawing);
    if (!p) p = GetPictureFramePicture(drawing);
    if (!p || !p->bytes || p->byteCount <= 0) return nullptr;
    return p->kind == kKindEmf || p->kind == kKindWmf ? p : nullptr;
}

// CheckMathTypeHeader writes to a plain two-number array, so the pair is copied in and, on a hit,
// back out. The found flag tells a hit from a walk that simply ran out of records.
int FindBaseline(void* user, uint16_t function, const uint8_t* parameters, uint32_t parameterBytes) {
    auto* pair = static_cast<BaselinePair*>(user);
    int32_t split[2] = {pair->ascent, pair->descent};
    const int goOn = CheckMathTypeHeader(split, function, parameters, parameterBytes);
    if (!goOn) {
        pair->ascent = split[0];
        pair->descent = split[1];
        pair->found = true;
    }
    return goOn;
}

}  // namespace

void GetInlineDrawingAnchorSize(const DrawingInlineObject* object, int32_t* width, int32_t* height) {
    *width = object->width;
    *height = object->height;
    const DrawObject* d = object->drawObject;
    // One side that is zero or less is enough to replace both sides with the frame's.
    if (!d || (*width > 0 && *height > 0)) return;
    *width = d->bounds.right - d->bounds.left;
    *height = d->bounds.bottom - d->bounds.top;
}

void SizeDrawingInlineObject(Document* doc, DrawingInlineObject* object, int32_t size[2], int32_t offset[2],
                             int32_t* baseline) {
    DrawObject* d = object ? object->drawObject : nullptr;
    if (!d) return;
    int32_t width, height;
    GetInlineDrawingAnchorSize(object, &width, &height);
    if (doc && (doc->compatibilityFlags & kCompatInlineAnchorSize)) {
        size[0] = width;
        size[1] = height;
        offset[0] = offset[1] = 0;
    } else {
        const RECT box = {0, 0, width, height};
        RECT wrap;
        d->GetWrapBounds(&box, &wrap, 0);
        size[0] = wrap.right - wrap.left;
        size[1] = wrap.bottom - wrap.top;
        // A wrap box that starts left of the frame gives a positive offset: for a width of 100 and
        // a wrap box from -5 to 105, the size is 110 and the offset 5.
        offset[0] = -wrap.left;
        offset[1] = -wrap.top;
    }
    if (!baseline) return;
    const int32_t h = size[1];
    // The ascent starts as the full height because the visitor subtracts the descent from it.
    BaselinePair pair = {h, 0, false};
    if (const PictureRecord* p = EquationPicture(d))
        ForEachMetafileRecord(FindBaseline, p->bytes, uint32_t(p->byteCount), &pair);
    if (!pair.found) {
        // A picture without the comment keeps the split it was stored with.
        if (object->ascent + object->descent == h) {
            baseline[0] = object->ascent;
            baseline[1] = object->descent;
        } else {
            baseline[0] = h;
            baseline[1] = 0;
        }
        return;
    }
    int32_t naturalWidth = 0, naturalHeight = 0;
    d->GetDefaultSize(&naturalWidth, &naturalHeight);
    // The stored descent is measured against the picture's natural height, so it is scaled to the
    // placed one: descent 33 at natural height 100 becomes 66 at height 200. The ascent is the
    // remainder, 134, so rounding cannot break the sum.
    if (pair.descent >= 1 && pair.ascent >= 1 && naturalHeight >= 1) {
        pair.descent = MulDivRound(pair.descent, h, naturalHeight);
        pair.ascent = h - pair.descent;
    }
    baseline[0] = pair.ascent;
    baseline[1] = pair.descent;
}

void ForEachMetafileRecord(MetafileRecordVisitor visitor, const uint8_t* data, uint32_t byteCount, void* user) {
    if (!visitor || !data) return;
    // Enhanced metafile bytes return before any visit, so a baseline search in them ends in the
    // fallback split.
    if (byteCount > 88 && LoadU32(data) == 1 && LoadU32(data + 40) == kEmfSignature) return;
    uint32_t at = 0;
    if (byteCount >= 4 && LoadU32(data) == kPlaceableKey) at = kPlaceableHeaderBytes;
    if (byteCount >= at + 4 && LoadU16(data + at) == kMemoryMetafile) {
        // The header gives its own length in 16-bit words: 9 words are 18 bytes.
        const uint64_t header = uint64_t(LoadU16(data + at + 2)) * 2;
        if (header > byteCount - at) return;
        at += uint32_t(header);
    }
    // The first test keeps the unsigned subtraction from wrapping when the data is shorter than
    // the placeable header just skipped.
    while (byteCount >= at && byteCount - at >= 6) {
        // The size counts 16-bit words and includes the record's own 6 bytes of size and function.
        // Doubling in 64 bits cannot overflow, and the lower limit of 6 makes every step move
        // forward.
        const uint64_t bytes = uint64_t(LoadU32(data + at)) * 2;
        const uint16_t function = LoadU16(data + at + 4);
        if (bytes < 6 || bytes > byteCount - at) return;
        if (!visitor(user, function, data + at + 6, uint32_t(bytes - 6))) return;
        at += uint32_t(bytes);
    }
}

int CheckMathTypeHeader(void* user, uint16_t function, const uint8_t* p, uint32_t parameterBytes) {
    if (function != kEscapeFunction || parameterBytes < 16) return 1;
    // The parameters are the escape number, a byte count of 12, the eight letters and, at byte 14,
    // the baseline; the 16-byte minimum above covers that last read.
    if (LoadU16(p) != kCommentEscape || LoadU16(p + 2) != 12 || memcmp(p + 4, "MathType", 8) != 0) return 1;
    auto* split = static_cast<int32_t*>(user);
    // A stored 64 gives a descent of 66, and a height of 200 then leaves an ascent of 134.
    split[1] = MulDivRound(LoadI16(p + 14), 33, 32);
    split[0] -= split[1];
    return 0;
}
