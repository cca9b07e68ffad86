/*
 * Converts Word 6/95 drawing records between packed bytes, low byte first, and the structs that
 * hold them. Each record kind has one walk function that visits its fields in stored order, and
 * the same function runs for unpacking and packing, so the two layouts stay in step. A FieldWalk
 * carries the shared state: direction, position and a failure flag. UnpackDrawingPrimitive reads
 * the header first, because its kind picks the body walk. The per-kind functions handle a body
 * alone through UnpackBody and PackBody. The object header is coded by hand and keeps its
 * primitives as raw bytes.
 */
#include "wordformat/word6_drawings.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "wordformat/word_codec_support.h"

namespace {

// One walk over a record's stored fields serves both directions: reading
// stops at the first field that the bytes do not hold.
struct FieldWalk {
    // Member order matters: readers build a walk as {false, bytes, available}, and packers as
    // {true} with out set before the first field is walked.
    bool writing;
    const uint8_t* in = nullptr;
    uint32_t available = 0;
    std::vector<uint8_t>* out = nullptr;
    // Advances by two per word in both directions. After a successful read it is the number of
    // bytes used, and it does not pass available while reading.
    uint32_t at = 0;
    // Once a read clears this, nothing sets it again, so every later field keeps the value it had
    // before the walk.
    bool ok = true;

    // All wider fields are built from this method, so the bounds check lives here alone. Testing
    // at against available first keeps the unsigned subtraction from wrapping. A word that does
    // not fit leaves both v and the position as they were.
    void U16(uint16_t& v) {
        if (writing) {
            // The low byte goes out first: 0x1234 is written as 34 12.
            out->push_back(uint8_t(v));
            out->push_back(uint8_t(v >> 8));
        } else if (ok && at <= available && available - at >= 2) {
            v = LoadU16(in + at);
        } else {
            ok = false;
            return;
        }
        at += 2;
    }
    void I16(int16_t& v) {
        uint16_t u = uint16_t(v);
        U16(u);
        if (!writing && ok) v = int16_t(u);
    }
    void U32(uint32_t& v) {
        // The low half is stored first, so 0x00FF8000 is written as 00 80 FF 00.
        uint16_t lo = uint16_t(v), hi = uint16_t(v >> 16);
        U16(lo);
        U16(hi);
        // When the second half is missing, v keeps its old value whole, although the position has
        // already passed the first half.
        if (!writing && ok) v = uint32_t(lo) | uint32_t(hi) << 16;
    }
    void End(LineEnd& e) {
        U16(e.word);
        // Reading keeps the six bits that carry style, width and length: a stored 0xFFE8 becomes
        // 0x28. Writing sends the word out unmasked.
        if (!writing && ok) e.word &= 0x3F;
    }
    void Point(DrawingPoint& p) {
        I16(p.xa);
        I16(p.ya);
    }
};

// Six words, 12 bytes. A callout stores two of these inside its own body, so the function serves
// more than the leading header.
void WalkHeader(FieldWalk& w, PrimitiveHeader& h) {
    w.U16(h.dpk);
    w.I16(h.cb);
    w.I16(h.xa);
    w.I16(h.ya);
    w.I16(h.dxa);
    w.I16(h.dya);
}

// The body takes 26 bytes: 8 for the two points, 4 for lnpc and 14 for the seven words after it.
void WalkLine(FieldWalk& w, LinePrimitive& l) {
    w.Point(l.start);
    w.Point(l.end);
    w.U32(l.lnpc);
    w.I16(l.lnpw);
    w.I16(l.lnps);
    w.End(l.startEnd);
    w.End(l.endEnd);
    w.I16(l.shdwpi);
    w.I16(l.xaOffset);
    w.I16(l.yaOffset);
}

// These 24 bytes are the whole ellipse body and the start of the text box, rectangle and arc
// bodies, so a change here moves fields in all of them, and in callouts too.
void WalkFill(FieldWalk& w, FilledPrimitive& f) {
    w.U32(f.lnpc);
    w.I16(f.lnpw);
    w.I16(f.lnps);
    w.U32(f.dlpcFg);
    w.U32(f.dlpcBg);
    w.I16(f.flpp);
    w.I16(f.shdwpi);
    w.I16(f.xaOffset);
    w.I16(f.yaOffset);
}

// The body is 28 bytes with the margin and 26 without it. When the margin is not walked,
// dzaInternalMargin keeps its reset value on unpacking and is dropped on packing.
void WalkBox(FieldWalk& w, TextBoxPrimitive& b, bool withMargin) {
    WalkFill(w, b.fill);
    w.U16(b.cornerWord);
    if (withMargin) w.I16(b.dzaInternalMargin);
}

void WalkArc(FieldWalk& w, ArcPrimitive& a) {
    WalkFill(w, a.fill);
    // Two byte fields share one stored word, fLeft in the low byte and fUp in the high one: fLeft
    // 1 with fUp 1 gives 0x0101.
    uint16_t word = uint16_t(a.fLeft | a.fUp << 8);
    w.U16(word);
    // The bytes are split back after a successful read alone; otherwise the record keeps its reset
    // values.
    if (!w.writing && w.ok) {
        a.fLeft = uint8_t(word);
        a.fUp = uint8_t(word >> 8);
    }
}

// The fixed part is 38 bytes and the further points take 4 bytes each. polyWord has to come before
// the points because its upper 15 bits give their number.
void WalkPolyline(FieldWalk& w, PolylinePrimitive& p) {
    w.U32(p.lnpc);
    w.I16(p.lnpw);
    w.I16(p.lnps);
    w.U32(p.dlpcFg);
    w.U32(p.dlpcBg);
    w.I16(p.flpp);
    w.End(p.startEnd);
    w.End(p.endEnd);
    w.I16(p.shdwpi);
    w.I16(p.xaOffset);
    w.I16(p.yaOffset);
    w.U16(p.polyWord);
    w.Point(p.first);
    w.Point(p.second);
    // Two points are stored even when the count is 0 or 1. With polyWord 0x000A the count is 5, so
    // 3 further points follow and the body is 38 + 12 = 50 bytes.
    int further = p.Count() > 2 ? p.Count() - 2 : 0;
    if (!w.writing) {
        p.others.clear();
        // The point count is checked against the bytes before anything is allocated.
        if (!w.ok || (w.available - w.at) / 4 < uint32_t(further)) {
            w.ok = false;
            return;
        }
        p.others.resize(size_t(further));
    }
    // When writing, others may hold more points than polyWord announces; the surplus is left out,
    // so the bytes agree with the stored count.
    for (int i = 0; i < further && i < int(p.others.size()); ++i) w.Point(p.others[size_t(i)]);
    // When others holds fewer points than announced, zero points fill the gap, since a reader
    // relies on the count to find the end.
    if (w.writing)
        for (int i = int(p.others.size()); i < further; ++i) {
            DrawingPoint zero;
            w.Point(zero);
        }
}

// Four words, then a full header and text box body, then a full header and polyline body: 98 bytes
// before further points. The inner headers' kind and cb are carried along but do not steer the
// walk.
void WalkCallout(FieldWalk& w, CalloutPrimitive& c) {
    w.U16(c.unused);
    w.I16(c.dzaOffset);
    w.I16(c.dzaDescent);
    w.I16(c.dzaLength);
    WalkHeader(w, c.boxHeader);
    WalkBox(w, c.box, true);
    WalkHeader(w, c.lineHeader);
    WalkPolyline(w, c.line);
}

void WalkSample(FieldWalk& w, SamplePrimitive& s) {
    w.U32(s.lnpc);
    w.I16(s.lnpw);
    w.I16(s.lnps);
    w.U32(s.dlpcFg);
    w.U32(s.dlpcBg);
    w.I16(s.flpp);
    w.End(s.startEnd);
    w.End(s.endEnd);
    // Six words between the line ends and cornerWord; the element count of values is therefore
    // part of the stored layout.
    for (int16_t& v : s.values) w.I16(v);
    w.U16(s.cornerWord);
    w.I16(s.dzaInternalMargin);
}

// head must already be filled in, since its kind selects the one member that is read or written.
// The other members are not touched, and a kind above 9 has no body here.
void WalkBody(FieldWalk& w, DrawingPrimitive& p) {
    switch (p.head.Kind()) {
    case 0: case 8: w.U16(p.groupWord); break;
    case 1: WalkLine(w, p.line); break;
    case 2: WalkBox(w, p.box, true); break;
    case 3: WalkBox(w, p.box, false); break;
    case 4: WalkFill(w, p.ellipse); break;
    case 5: WalkArc(w, p.arc); break;
    case 6: WalkPolyline(w, p.polyline); break;
    case 7: WalkCallout(w, p.callout); break;
    case 9: WalkSample(w, p.sample); break;
    default: break;
    }
}

// One kind's body: unpacked over a reset record (the bytes read, 0 when
// the bytes end inside it) or packed (1/0 with the body size).
template <typename Record, typename Walk>
uint32_t UnpackBody(Record* record, const uint8_t* bytes, uint32_t available, Walk walk) {
    *record = Record{};
    // The record is reset before this test, so missing bytes leave defaults behind, not the
    // contents of an earlier unpack.
    if (!bytes) return 0;
    FieldWalk w{false, bytes, available};
    walk(w, *record);
    // On failure the fields read before the end stay in the record; the 0 tells the caller not to
    // rely on them.
    return w.ok ? w.at : 0;
}

template <typename Record, typename Walk>
int PackBody(const Record* record, uint8_t* out, uint32_t capacity, uint32_t* size, Walk walk) {
    if (!record) return 0;
    std::vector<uint8_t> b;
    FieldWalk w{true};
    w.out = &b;
    // The walks take a mutable record because they also read into it, so packing works on a copy
    // and the caller's record stays const.
    Record copy = *record;
    walk(w, copy);
    return FinishPack(b.data(), uint32_t(b.size()), out, capacity, size);
}

// These two fix the margin argument, because UnpackBody and PackBody call a walk with just the
// walk state and the record.
void WalkTextBox(FieldWalk& w, TextBoxPrimitive& b) { WalkBox(w, b, true); }
void WalkRectangle(FieldWalk& w, TextBoxPrimitive& b) { WalkBox(w, b, false); }

}  // namespace

// 0x28 is binary 101000: style 0, width 2 and length 2. It matches the default in the struct, so a
// reset end is not all zero bits.
void ResetLineEnd(LineEnd* end) { end->word = 0x28; }
uint32_t UnpackLineEnd(LineEnd* end, const uint8_t* bytes, uint32_t available) {
    ResetLineEnd(end);
    if (!bytes || available < 2) return 0;
    end->word = LoadU16(bytes) & 0x3F;
    return 2;
}
int PackLineEnd(const LineEnd* end, uint8_t* out, uint32_t capacity, uint32_t* size) {
    uint8_t b[2];
    StoreU16(b, end->word);
    return FinishPack(b, 2, out, capacity, size);
}
void ResetPoint(DrawingPoint* point) { *point = DrawingPoint{}; }
uint32_t UnpackPoint(DrawingPoint* point, const uint8_t* bytes, uint32_t available) {
    ResetPoint(point);
    if (!bytes || available < 4) return 0;
    point->xa = LoadI16(bytes);
    point->ya = LoadI16(bytes + 2);
    return 4;
}
int PackPoint(const DrawingPoint* point, uint8_t* out, uint32_t capacity, uint32_t* size) {
    uint8_t b[4];
    StoreU16(b, uint16_t(point->xa));
    StoreU16(b + 2, uint16_t(point->ya));
    return FinishPack(b, 4, out, capacity, size);
}

void ResetPrimitiveHeader(PrimitiveHeader* head) { *head = PrimitiveHeader{}; }
uint32_t UnpackPrimitiveHeader(PrimitiveHeader* head, const uint8_t* bytes, uint32_t available) {
    ResetPrimitiveHeader(head);
    if (!bytes) return 0;
    FieldWalk w{false, bytes, available};
    WalkHeader(w, *head);
    // A successful header walk has used exactly 12 bytes, so this equals the walk's position.
    return w.ok ? 12 : 0;
}
int PackPrimitiveHeader(const PrimitiveHeader* head, uint8_t* out, uint32_t capacity, uint32_t* size) {
    std::vector<uint8_t> b;
    FieldWalk w{true};
    w.out = &b;
    PrimitiveHeader copy = *head;
    WalkHeader(w, copy);
    return FinishPack(b.data(), 12, out, capacity, size);
}

void ResetDrawingPrimitive(DrawingPrimitive* p) { *p = DrawingPrimitive{}; }
// The points of a polyline and of a callout's line are the two arrays a primitive owns; the other
// members hold plain values.
void FreeDrawingPrimitive(DrawingPrimitive* p) {
    FreePolylinePoints(&p->polyline);
    FreeCalloutPoints(&p->callout);
}

uint32_t UnpackDrawingPrimitive(DrawingPrimitive* p, const uint8_t* bytes, uint32_t available) {
    // This returns before the reset, so without bytes the record keeps its earlier contents,
    // unlike in the per-kind unpackers.
    if (!p || !bytes) return 0;
    ResetDrawingPrimitive(p);
    FieldWalk w{false, bytes, available};
    WalkHeader(w, p->head);
    if (!w.ok) return 0;
    WalkBody(w, *p);
    if (!w.ok) return 0;
    // The answer for a group is the 12-byte header plus groupWord, whatever cb says. Skipping by
    // cb would jump over the members.
    if (p->head.Kind() == 0) return 14;  // the members follow as primitives of their own
    uint32_t used = w.at;
    // Bytes that the walk does not know are skipped through cb: a line uses 12 + 26 = 38 bytes, so
    // cb 40 gives 40, while cb 20 or a negative cb still gives 38.
    if (p->head.cb > 0 && uint32_t(p->head.cb) > used) used = uint32_t(p->head.cb);
    // A cb that reaches past the buffer is cut to what is there, so a caller can add the result to
    // its position.
    return used > available ? available : used;
}

int PackDrawingPrimitive(const DrawingPrimitive* p, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!p || p->head.Kind() > 9) return 0;
    std::vector<uint8_t> b;
    FieldWalk w{true};
    w.out = &b;
    DrawingPrimitive copy = *p;
    WalkHeader(w, copy.head);
    WalkBody(w, copy);
    // cb covers header and body together and is not recomputed here. A caller that adds polyline
    // points has to raise cb first: 5 points need at least 12 + 50 = 62.
    if (p->head.cb < 12 || b.size() > uint32_t(p->head.cb)) return 0;
    return FinishPack(b.data(), uint32_t(b.size()), out, capacity, size);
}

void ResetDrawingObjectHeader(DrawingObjectHeader* header) { *header = DrawingObjectHeader{}; }
void FreeDrawingObjectHeader(DrawingObjectHeader* header) { header->primitives.clear(); }

// cb counts the ten header bytes too, so 10 is the smallest accepted value and means no
// primitives; cb 48 leaves 38 bytes of them. When cb is refused, dok and cb stay in the record
// although the answer is 0.
uint32_t UnpackDrawingObjectHeader(DrawingObjectHeader* header, const uint8_t* bytes, uint32_t available) {
    ResetDrawingObjectHeader(header);
    if (!bytes || available < 4) return 0;
    header->dok = LoadU16(bytes);
    header->cb = LoadU16(bytes + 2);
    if (header->cb < 10 || header->cb > available) return 0;
    header->bx = bytes[4];
    header->by = bytes[5];
    header->dhgt = LoadU16(bytes + 6);
    header->flags = LoadU16(bytes + 8) & 1;
    header->primitives.assign(bytes + 10, bytes + header->cb);
    return header->cb;
}

// Answers 0 when the first four bytes cannot be read, 4 when just dok and cb could be had, and cb
// when the whole object was read.
uint32_t ReadDrawingObjectHeader(DrawingObjectHeader* header, CompoundStream* stream, uint32_t offset) {
    ResetDrawingObjectHeader(header);
    if (!stream) return 0;
    // The caller's position is kept here and put back on every path past this point, failed reads
    // included.
    const uint32_t kept = stream->Tell();
    uint32_t result = 0;
    uint8_t head[10];
    if (stream->Seek(int32_t(offset), 0) == int32_t(offset) && stream->Read(head, 4) == 4) {
        header->dok = LoadU16(head);
        header->cb = LoadU16(head + 2);
        result = 4;
        // The rest only when the stream holds the whole object.
        if (header->cb >= 10 && uint64_t(offset) + header->cb <= stream->GetSize() && stream->Read(head + 4, 6) == 6) {
            header->bx = head[4];
            header->by = head[5];
            header->dhgt = LoadU16(head + 6);
            header->flags = LoadU16(head + 8) & 1;
            header->primitives.resize(header->cb - 10u);
            uint32_t n = uint32_t(header->primitives.size());
            // Without primitives there is nothing to read and the object already counts as whole.
            // A short read empties the array, so half-read primitives are not left behind.
            if (n == 0 || stream->Read(header->primitives.data(), n) == n) result = header->cb;
            else header->primitives.clear();
        }
    }
    stream->Seek(int32_t(kept), 0);
    return result;
}

int PackDrawingObjectHeader(const DrawingObjectHeader* header, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!header || header->cb < 10) return 0;
    std::vector<uint8_t> b(10);
    StoreU16(&b[0], header->dok);
    StoreU16(&b[2], header->cb);
    b[4] = header->bx;
    b[5] = header->by;
    StoreU16(&b[6], header->dhgt);
    StoreU16(&b[8], header->flags & 1);
    // The primitives go out whole or not at all: cb 30 needs at least 20 held bytes, and any
    // beyond those 20 are not written.
    if (header->cb > 10 && header->primitives.size() >= header->cb - 10u)
        b.insert(b.end(), header->primitives.begin(), header->primitives.begin() + (header->cb - 10));
    return FinishPack(b.data(), uint32_t(b.size()), out, capacity, size);
}

void ResetLinePrimitive(LinePrimitive* line) { *line = LinePrimitive{}; }
uint32_t UnpackLinePrimitive(LinePrimitive* line, const uint8_t* bytes, uint32_t available) {
    return UnpackBody(line, bytes, available, WalkLine);
}
int PackLinePrimitive(const LinePrimitive* line, uint8_t* out, uint32_t capacity, uint32_t* size) {
    return PackBody(line, out, capacity, size, WalkLine);
}

void ResetTextBoxPrimitive(TextBoxPrimitive* box) { *box = TextBoxPrimitive{}; }
uint32_t UnpackTextBoxPrimitive(TextBoxPrimitive* box, const uint8_t* bytes, uint32_t available) {
    return UnpackBody(box, bytes, available, WalkTextBox);
}
int PackTextBoxPrimitive(const TextBoxPrimitive* box, uint8_t* out, uint32_t capacity, uint32_t* size) {
    return PackBody(box, out, capacity, size, WalkTextBox);
}

void ResetRectanglePrimitive(TextBoxPrimitive* rect) { *rect = TextBoxPrimitive{}; }
uint32_t UnpackRectanglePrimitive(TextBoxPrimitive* rect, const uint8_t* bytes, uint32_t available) {
    return UnpackBody(rect, bytes, available, WalkRectangle);
}
int PackRectanglePrimitive(const TextBoxPrimitive* rect, uint8_t* out, uint32_t capacity, uint32_t* size) {
    return PackBody(rect, out, capacity, size, WalkRectangle);
}

void ResetEllipsePrimitive(FilledPrimitive* ellipse) { *ellipse = FilledPrimitive{}; }
uint32_t UnpackEllipsePrimitive(FilledPrimitive* ellipse, const uint8_t* bytes, uint32_t available) {
    return UnpackBody(ellipse, bytes, available, WalkFill);
}
int PackEllipsePrimitive(const FilledPrimitive* ellipse, uint8_t* out, uint32_t capacity, uint32_t* size) {
    return PackBody(ellipse, out, capacity, size, WalkFill);
}

void ResetArcPrimitive(ArcPrimitive* arc) { *arc = ArcPrimitive{}; }
uint32_t UnpackArcPrimitive(ArcPrimitive* arc, const uint8_t* bytes, uint32_t available) {
    return UnpackBody(arc, bytes, available, WalkArc);
}
int PackArcPrimitive(const ArcPrimitive* arc, uint8_t* out, uint32_t capacity, uint32_t* size) {
    return PackBody(arc, out, capacity, size, WalkArc);
}

void ResetPolylinePrimitive(PolylinePrimitive* polyline) { *polyline = PolylinePrimitive{}; }
uint32_t UnpackPolylinePrimitive(PolylinePrimitive* polyline, const uint8_t* bytes, uint32_t available) {
    return UnpackBody(polyline, bytes, available, WalkPolyline);
}
int PackPolylinePrimitive(const PolylinePrimitive* polyline, uint8_t* out, uint32_t capacity, uint32_t* size) {
    return PackBody(polyline, out, capacity, size, WalkPolyline);
}
// Swapping with an empty vector releases the memory, which clear() need not do. polyWord keeps its
// count, so packing the polyline afterwards writes zeros for the further points.
void FreePolylinePoints(PolylinePrimitive* polyline) { std::vector<DrawingPoint>().swap(polyline->others); }
void DeletePolyline(PolylinePrimitive* polyline) { delete polyline; }

void ResetCalloutPrimitive(CalloutPrimitive* callout) { *callout = CalloutPrimitive{}; }
uint32_t UnpackCalloutPrimitive(CalloutPrimitive* callout, const uint8_t* bytes, uint32_t available) {
    return UnpackBody(callout, bytes, available, WalkCallout);
}
int PackCalloutPrimitive(const CalloutPrimitive* callout, uint8_t* out, uint32_t capacity, uint32_t* size) {
    return PackBody(callout, out, capacity, size, WalkCallout);
}
void FreeCalloutPoints(CalloutPrimitive* callout) { FreePolylinePoints(&callout->line); }
void DeleteCallout(CalloutPrimitive* callout) { delete callout; }

void ResetSamplePrimitive(SamplePrimitive* sample) { *sample = SamplePrimitive{}; }
uint32_t UnpackSamplePrimitive(SamplePrimitive* sample, const uint8_t* bytes, uint32_t available) {
    return UnpackBody(sample, bytes, available, WalkSample);
}
int PackSamplePrimitive(const SamplePrimitive* sample, uint8_t* out, uint32_t capacity, uint32_t* size) {
    return PackBody(sample, out, capacity, size, WalkSample);
}

void DeleteDrawingObjectHeader(DrawingObjectHeader* header) { delete header; }
