// The metafiles of an OpenDocument package's replacement images (their own
// records: a header with the map mode and the preferred size, then actions
// each with its version and length). The drawing actions are played into
// an enhanced metafile, which becomes the picture; bitmaps, gradients and
// clipping are left out. Every count and length is outside input and is
// checked against the bytes there are.
#include "htmlodf/odf_metafile.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "pictures/picture_record.h"

namespace {

// The system's metafile recorder fills only the LOGFONT of a font record
// and leaves the rest of the extended font (its names, version, match and
// panose) as whatever its buffer held, often addresses of its own memory.
// Those bytes would go into every copy and export of the picture: they are
// cleared, which reads as the empty names the recorder meant.
void ClearUnsetFontRecordTails(std::vector<uint8_t>* bits) {
    // The walk goes from record to record by the type and size that open each of them, and changes
    // nothing but the tails of font records.
    constexpr uint32_t kExtCreateFontIndirectW = 82;
    constexpr size_t kLogFontEnd = 12 + sizeof(LOGFONTW);  // type, size, font index, LOGFONT
    size_t at = 0;
    while (at + 8 <= bits->size()) {
        uint32_t type = 0, size = 0;
        // The fields are copied out because a byte vector gives no right to read them through a
        // 32-bit pointer.
        std::memcpy(&type, bits->data() + at, 4);
        std::memcpy(&size, bits->data() + at + 4, 4);
        // A size under 8 would not get past its own header, and 0 would loop for ever. Comparing
        // with the bytes left, rather than adding to the position, cannot overflow.
        if (size < 8 || size > bits->size() - at) break;
        if (type == kExtCreateFontIndirectW && size > kLogFontEnd)
            std::memset(bits->data() + at + kLogFontEnd, 0, size - kLogFontEnd);
        at += size;
    }
}

// There is no terminating zero, so sizeof is exactly the six bytes that are compared and skipped.
constexpr char kMagic[6] = {'V', 'C', 'L', 'M', 'T', 'F'};
// Actions played at most, and the most points of one polygon.
constexpr uint32_t kMaxActions = 200000;
// Bounds the memory a run of pushes can take, as each entry is a full State with its font.
constexpr uint16_t kMaxPushDepth = 64;

// These values are the type numbers found in the stream, so they cannot be renumbered. A type not
// listed here draws nothing and is stepped over by its length.
enum Action : uint16_t {
    kLine = 102,
    kRect = 103,
    kRoundRect = 104,
    kEllipse = 105,
    kArc = 106,
    kPie = 107,
    kChord = 108,
    kPolyLine = 109,
    kPolygon = 110,
    kPolyPolygon = 111,
    kText = 112,
    kTextArray = 113,
    kStretchText = 114,
    kTextRect = 115,
    kLineColor = 132,
    kFillColor = 133,
    kTextColor = 134,
    kTextFillColor = 135,
    kTextAlign = 136,
    kMapMode = 137,
    kFont = 138,
    kPush = 139,
    kPop = 140,
    kTransparent = 142,
};

// The unit is an index into the table of UnitScale, and the scales are fractions. The defaults
// leave sizes unchanged.
struct MapMode {
    uint16_t unit = 0;  // 0 hundredths of a millimetre
    int32_t originX = 0, originY = 0;
    int32_t scaleXNum = 1, scaleXDen = 1, scaleYNum = 1, scaleYDen = 1;
};

// Hundredths of a millimetre per unit of the map unit, as a fraction.
bool UnitScale(uint16_t unit, int32_t* num, int32_t* den) {
    // Fractions keep units that are no whole number of hundredths exact: 1440 of unit 9 are 1440 *
    // 2540 / 1440 = 2540, one inch.
    static const int32_t kScale[][2] = {
        {1, 1},      {10, 1},  {100, 1}, {1000, 1}, {254, 100}, {254, 10},  {254, 1},
        {2540, 1},   {2540, 72}, {2540, 1440},
    };
    // The unit comes from the data, so it is checked before it is used as an index; a refusal
    // makes the whole metafile unreadable.
    if (unit >= sizeof kScale / sizeof kScale[0]) return false;
    *num = kScale[unit][0];
    *den = kScale[unit][1];
    return true;
}

// Everything that a push saves and a pop brings back. It holds plain values and no GDI handles, so
// copies raise no question of ownership; Apply makes the objects anew from it.
struct State {
    COLORREF line = RGB(0, 0, 0);
    bool lineSet = true;
    COLORREF fill = RGB(255, 255, 255);
    bool fillSet = true;
    COLORREF text = RGB(0, 0, 0);
    COLORREF textFill = RGB(255, 255, 255);
    bool textFillSet = false;
    uint16_t align = 1;  // baseline
    LOGFONTW font = {};
    bool symbolFace = false;  // the packages' own symbol face: its private codes are mapped
};

// The private-use codes of the packages' symbol face (formula operators,
// Greek letters, arrows and the like) and the characters they stand for,
// so that they show in any face.
struct SymbolGlyph {
    uint16_t code, character;
};
// The codes must stay in ascending order because SymbolFaceCharacter searches by halving; an entry
// out of place could be missed. Several codes may share one character, as 0xE00D and 0xE22E do.
constexpr SymbolGlyph kSymbolFaceGlyphs[] = {
    {0xE00C, 0x2666}, {0xE00D, 0x2756}, {0xE03A, 0x20AC}, {0xE081, 0x23DF}, {0xE082, 0x23DE}, {0xE083, 0x002B},
    {0xE086, 0x2A7D}, {0xE087, 0x2A7E}, {0xE08B, 0x22EF}, {0xE08D, 0x221A}, {0xE091, 0x02C6}, {0xE092, 0x02C7},
    {0xE093, 0x02D8}, {0xE094, 0x00B4}, {0xE095, 0x0060}, {0xE096, 0x0303}, {0xE097, 0x00AF}, {0xE098, 0x20D7},
    {0xE09B, 0x20DB}, {0xE0A0, 0x2221}, {0xE0A7, 0x2502}, {0xE0AA, 0x2751}, {0xE0AB, 0x007C}, {0xE0B9, 0x03B3},
    {0xE0BB, 0x03F5}, {0xE0CC, 0x03C7}, {0xE0D0, 0x03D1}, {0xE0D9, 0x22A4}, {0xE100, 0x0021}, {0xE102, 0x0023},
    {0xE104, 0x0025}, {0xE105, 0x220D}, {0xE108, 0x2736}, {0xE109, 0x002B}, {0xE10A, 0x002C}, {0xE10B, 0x002D},
    {0xE10C, 0x002E}, {0xE10D, 0x002F}, {0xE10E, 0x003A}, {0xE10F, 0x003B}, {0xE110, 0x003C}, {0xE112, 0x003E},
    {0xE113, 0x2245}, {0xE116, 0x22A5}, {0xE117, 0x007B}, {0xE118, 0x007D}, {0xE119, 0x007E}, {0xE11A, 0x20AC},
    {0xE11B, 0x2264}, {0xE11C, 0x221E}, {0xE11D, 0x0192}, {0xE11E, 0x2663}, {0xE11F, 0x2665}, {0xE120, 0x2660},
    {0xE121, 0x2194}, {0xE126, 0x02DA}, {0xE127, 0x00B1}, {0xE128, 0x2265}, {0xE129, 0x00D7}, {0xE12A, 0x221D},
    {0xE12B, 0x2202}, {0xE12D, 0x00F7}, {0xE12E, 0x2260}, {0xE12F, 0x2261}, {0xE130, 0x2248}, {0xE131, 0x22EF},
    {0xE132, 0x2135}, {0xE133, 0x2111}, {0xE134, 0x211C}, {0xE135, 0x2118}, {0xE136, 0x2297}, {0xE137, 0x2295},
    {0xE138, 0x2298}, {0xE139, 0x2229}, {0xE13A, 0x222A}, {0xE13B, 0x2283}, {0xE13C, 0x2287}, {0xE13D, 0x2284},
    {0xE13E, 0x2282}, {0xE13F, 0x2286}, {0xE140, 0x2208}, {0xE141, 0x2209}, {0xE142, 0x2207}, {0xE143, 0x2122},
    {0xE144, 0x220F}, {0xE146, 0x22C5}, {0xE147, 0x00AC}, {0xE14A, 0x21D4}, {0xE14B, 0x21D0}, {0xE14C, 0x21D2},
    {0xE14D, 0x2039}, {0xE150, 0x2122}, {0xE15D, 0x222B}, {0xE16A, 0x0026}, {0xE200, 0x2702}, {0xE203, 0x2708},
    {0xE204, 0x261B}, {0xE205, 0x261E}, {0xE206, 0x270D}, {0xE207, 0x270E}, {0xE208, 0x270E}, {0xE209, 0x2713},
    {0xE20A, 0x2714}, {0xE20B, 0x2717}, {0xE20C, 0x2718}, {0xE20D, 0x2719}, {0xE20E, 0x271A}, {0xE20F, 0x271B},
    {0xE210, 0x271C}, {0xE211, 0x2721}, {0xE212, 0x2722}, {0xE213, 0x2723}, {0xE214, 0x2724}, {0xE215, 0x2725},
    {0xE216, 0x272B}, {0xE217, 0x272C}, {0xE218, 0x272D}, {0xE219, 0x272E}, {0xE21A, 0x272F}, {0xE21B, 0x2730},
    {0xE21D, 0x2733}, {0xE21E, 0x2734}, {0xE21F, 0x2735}, {0xE220, 0x2736}, {0xE221, 0x2737}, {0xE222, 0x2738},
    {0xE223, 0x2739}, {0xE224, 0x273F}, {0xE225, 0x2744}, {0xE229, 0x274F}, {0xE22A, 0x2750}, {0xE22B, 0x2751},
    {0xE22C, 0x2752}, {0xE22D, 0x2666}, {0xE22E, 0x2756}, {0xE22F, 0x25D7}, {0xE230, 0x2503}, {0xE235, 0x2329},
    {0xE236, 0x232A}, {0xE23D, 0x007B}, {0xE23E, 0x007D}, {0xE240, 0x0021}, {0xE241, 0x2663}, {0xE242, 0x2666},
    {0xE243, 0x2665}, {0xE244, 0x2660}, {0xE245, 0x2780}, {0xE246, 0x2781}, {0xE247, 0x2782}, {0xE248, 0x2783},
    {0xE249, 0x2784}, {0xE24A, 0x2785}, {0xE24B, 0x2786}, {0xE24C, 0x2787}, {0xE24D, 0x2788}, {0xE24E, 0x2789},
    {0xE24F, 0x278A}, {0xE250, 0x278B}, {0xE251, 0x278C}, {0xE252, 0x278D}, {0xE253, 0x278E}, {0xE254, 0x278F},
    {0xE255, 0x2790}, {0xE256, 0x2791}, {0xE257, 0x2792}, {0xE258, 0x2793}, {0xE25D, 0x2798}, {0xE25E, 0x279A},
    {0xE25F, 0x27A2}, {0xE260, 0x27B2}, {0xE261, 0x27B8}, {0xE330, 0x2713}, {0xE425, 0x263A}, {0xE427, 0x2639},
    {0xE42C, 0x2708}, {0xE445, 0x2741}, {0xE448, 0x24EA}, {0xE449, 0x2460}, {0xE44A, 0x2461}, {0xE44B, 0x2462},
    {0xE44C, 0x2463}, {0xE44D, 0x2464}, {0xE44E, 0x2465}, {0xE44F, 0x2466}, {0xE450, 0x2467}, {0xE451, 0x2468},
    {0xE452, 0x2469}, {0xE45E, 0x2762}, {0xE467, 0x2022}, {0xE51E, 0x261E}, {0xE520, 0x261B}, {0xE522, 0x261E},
    {0xE524, 0x261B}, {0xE52E, 0x2717}, {0xE52F, 0x2713}, {0xE548, 0x2460}, {0xE549, 0x2461}, {0xE54A, 0x2462},
    {0xE54B, 0x2463}, {0xE54C, 0x2464}, {0xE54D, 0x2465}, {0xE54E, 0x2466}, {0xE54F, 0x2467}, {0xE550, 0x2468},
    {0xE551, 0x2469}, {0xE594, 0x25D7}, {0xE5A5, 0x271A},
};

// The whole name has to match, without regard to case.
bool IsSymbolFace(const wchar_t* face) {
    return _wcsicmp(face, L"StarSymbol") == 0 || _wcsicmp(face, L"OpenSymbol") == 0;
}

wchar_t SymbolFaceCharacter(wchar_t c) {
    const auto* end = kSymbolFaceGlyphs + sizeof kSymbolFaceGlyphs / sizeof kSymbolFaceGlyphs[0];
    const auto* at =
        std::lower_bound(kSymbolFaceGlyphs, end, c, [](const SymbolGlyph& g, wchar_t v) { return g.code < v; });
    // The search gives the first entry not below the code, so equality still has to be tested.
    // 0xE083 becomes a plus sign, while 0xE084 lands on the entry for 0xE086 and comes back
    // unchanged, as ordinary letters do.
    return at != end && at->code == c ? wchar_t(at->character) : c;
}

// The stream keeps red in the high byte and COLORREF keeps it in the low one: 0x00FF8000 gives red
// 255, green 128, blue 0. The top byte is dropped.
COLORREF ColourOf(uint32_t v) { return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

// Reads action bodies from the reader, keeps the drawing state, and draws on the device context.
// Both are borrowed and must outlive the player, whose destructor still selects objects into the
// context.
class Player {
public:
    Player(HDC dc, MemoryReader* in) : dc_(dc), in_(in) {
        // A stream may draw text before it sets a font, so a usable one is in place from the
        // start. The negative height asks for the character height in logical units.
        state_.font.lfHeight = -300;
        state_.font.lfWeight = FW_NORMAL;
        wcscpy(state_.font.lfFaceName, L"Times New Roman");
        state_.font.lfCharSet = DEFAULT_CHARSET;
        Apply();
    }
    ~Player() {
        // GDI does not delete an object that is still selected, so stock objects take the places
        // of the player's own first.
        SelectObject(dc_, GetStockObject(BLACK_PEN));
        SelectObject(dc_, GetStockObject(WHITE_BRUSH));
        SelectObject(dc_, GetStockObject(SYSTEM_FONT));
        for (HGDIOBJ o : made_)
            if (o) DeleteObject(o);
    }

    // The reader must stand at the start of the action's body, and end is the position just behind
    // it. An action that cannot be read draws nothing, and the reader may be left anywhere, since
    // the caller seeks to end afterwards.
    void Play(uint16_t type, uint16_t version, int32_t end) {
        switch (type) {
            case kLine: {
                POINT a, b;
                if (ReadPoint(&a) && ReadPoint(&b) && state_.lineSet) {
                    MoveToEx(dc_, a.x, a.y, nullptr);
                    LineTo(dc_, b.x, b.y);
                }
                break;
            }
            case kRect:
            case kRoundRect:
            case kEllipse: {
                RECT r;
                if (!ReadRect(&r)) break;
                // RoundRect wants the full width and height of the corner ellipse, so the radii
                // are doubled: 50 becomes 100. Keeping 24 bits first means the doubling cannot
                // overflow an int.
                uint32_t rx = 0, ry = 0;
                if (type == kRoundRect && (!in_->ReadU32(&rx) || !in_->ReadU32(&ry))) break;
                if (type == kRect) Rectangle(dc_, r.left, r.top, r.right, r.bottom);
                else if (type == kEllipse) Ellipse(dc_, r.left, r.top, r.right, r.bottom);
                else RoundRect(dc_, r.left, r.top, r.right, r.bottom, int(rx & 0xFFFFFF) * 2, int(ry & 0xFFFFFF) * 2);
                break;
            }
            case kArc:
            case kPie:
            case kChord: {
                RECT r;
                // The points need not lie on the curve: GDI ends the arc where the rays from the
                // centre through them cross the ellipse.
                POINT a, b;
                if (!ReadRect(&r) || !ReadPoint(&a) || !ReadPoint(&b)) break;
                if (type == kArc) Arc(dc_, r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y);
                else if (type == kPie) Pie(dc_, r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y);
                else Chord(dc_, r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y);
                break;
            }
            case kPolyLine: {
                std::vector<POINT> points;
                if (ReadPolygon(&points, end) && points.size() >= 2 && state_.lineSet)
                    Polyline(dc_, points.data(), int(points.size()));
                break;
            }
            case kPolygon: {
                std::vector<POINT> points;
                // Unlike the open line above, this does not ask for a line colour: with the null
                // pen selected, the fill is still drawn.
                if (ReadPolygon(&points, end) && points.size() >= 2) Polygon(dc_, points.data(), int(points.size()));
                break;
            }
            case kPolyPolygon:
            // A transparent shape also begins with its polygons. What follows them in the body is
            // not read, so the shape is drawn solid.
            case kTransparent: PlayPolyPolygon(end); break;
            case kText:
            case kTextArray:
            case kStretchText: PlayText(type, version, end); break;
            case kTextRect: {
                RECT r;
                std::wstring text;
                uint16_t style = 0;
                if (!ReadRect(&r) || !ReadByteString(&text, end) || !in_->ReadU16(&style)) break;
                // The wide text replaces the 8-bit one only when it is read whole; otherwise the
                // 8-bit text is drawn. The style before it is read just to get past it.
                if (version >= 2) ReadWideString(&text, end);
                if (state_.symbolFace)
                    for (wchar_t& c : text) c = SymbolFaceCharacter(c);
                // DrawText places its lines by the context's alignment, so a baseline setting
                // would move them out of the rectangle. The state's own alignment is put back
                // afterwards.
                SetTextAlign(dc_, TA_TOP | TA_LEFT);
                DrawTextW(dc_, text.c_str(), int(text.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
                SetTextAlign(dc_, AlignFlags());
                break;
            }
            case kLineColor:
            case kFillColor:
            case kTextFillColor: {
                uint32_t v = 0;
                // The flag starts as set and its read is not checked: the colour just read is
                // taken over either way.
                uint8_t set = 1;
                if (!in_->ReadU32(&v)) break;
                in_->ReadU8(&set);
                if (type == kLineColor) state_.line = ColourOf(v), state_.lineSet = set != 0;
                else if (type == kFillColor) state_.fill = ColourOf(v), state_.fillSet = set != 0;
                else state_.textFill = ColourOf(v), state_.textFillSet = set != 0;
                Apply();
                break;
            }
            case kTextColor: {
                uint32_t v = 0;
                if (in_->ReadU32(&v)) state_.text = ColourOf(v), Apply();
                break;
            }
            case kTextAlign: {
                uint16_t a = 0;
                // Alignments other than 0, 1 and 2 are ignored and the previous one stays.
                if (in_->ReadU16(&a) && a <= 2) state_.align = a, Apply();
                break;
            }
            case kMapMode: {
                MapMode m;
                if (ReadMapMode(in_, &m)) SetMapping(m);
                break;
            }
            case kFont: ReadFont(end); break;
            case kPush:
                if (stack_.size() < kMaxPushDepth) stack_.push_back(state_);
                break;
            case kPop:
                if (!stack_.empty()) {
                    // The state holds no handles, so Apply has to build and select the pen, brush
                    // and font again. A pop with nothing pushed is ignored.
                    state_ = stack_.back();
                    stack_.pop_back();
                    Apply();
                }
                break;
            default: break;
        }
    }

    // The origin is negated because it is an offset added to the coordinates: with an origin of
    // 100, the left edge is logical -100 and point 0 lies 100 units to the right.
    void SetMapping(const MapMode& m) {
        // Logical units of the picture are the first map mode's; a later
        // one only moves the origin.
        SetWindowOrgEx(dc_, -m.originX, -m.originY, nullptr);
    }

    // Static, because the header's map mode is read before there is a player. The version, length
    // and last flag are read only to keep the position right. After a failure the record may be
    // partly filled and should not be used.
    static bool ReadMapMode(MemoryReader* in, MapMode* m) {
        uint16_t version = 0;
        uint32_t length = 0;
        uint8_t simple = 0;
        return in->ReadU16(&version) && in->ReadU32(&length) && in->ReadU16(&m->unit) && in->ReadI32(&m->originX) &&
               in->ReadI32(&m->originY) && in->ReadI32(&m->scaleXNum) && in->ReadI32(&m->scaleXDen) &&
               in->ReadI32(&m->scaleYNum) && in->ReadI32(&m->scaleYDen) && in->ReadU8(&simple);
    }

private:
    // The target is written once both coordinates are read, so a failure leaves it as it was.
    bool ReadPoint(POINT* p) {
        int32_t x = 0, y = 0;
        if (!in_->ReadI32(&x) || !in_->ReadI32(&y)) return false;
        p->x = x, p->y = y;
        return true;
    }
    bool ReadRect(RECT* r) {
        // Stream order is left, top, right, bottom, the same as in RECT.
        int32_t v[4];
        for (int32_t& x : v)
            if (!in_->ReadI32(&x)) return false;
        *r = {v[0], v[1], v[2], v[3]};
        return true;
    }
    bool ReadPolygon(std::vector<POINT>* points, int32_t end) {
        uint16_t count = 0;
        // A point takes 8 bytes, so the count is checked against the rest of the action before any
        // memory is reserved. If the reader is already past the end, the rest is negative and even
        // a count of 0 fails.
        if (!in_->ReadU16(&count) || int64_t(count) * 8 > end - in_->GetPosition()) return false;
        points->resize(count);
        for (POINT& p : *points)
            if (!ReadPoint(&p)) return false;
        return true;
    }
    // One polygon that cannot be read drops the whole figure. The polygons are drawn in one call,
    // so that overlapping parts are filled as one shape rather than painted over each other.
    void PlayPolyPolygon(int32_t end) {
        uint16_t polygons = 0;
        if (!in_->ReadU16(&polygons)) return;
        std::vector<POINT> all;
        std::vector<INT> counts;
        for (uint16_t i = 0; i < polygons; ++i) {
            std::vector<POINT> one;
            if (!ReadPolygon(&one, end)) return;
            // PolyPolygon needs at least two points in each polygon and fails as a whole
            // otherwise.
            if (one.size() < 2) continue;
            // The points run on without a gap and counts tells where to split them: polygons of 4
            // and 3 points give 7 points and the counts 4, 3.
            all.insert(all.end(), one.begin(), one.end());
            counts.push_back(INT(one.size()));
        }
        if (!counts.empty()) PolyPolygon(dc_, all.data(), counts.data(), int(counts.size()));
    }
    bool ReadByteString(std::wstring* out, int32_t end) {
        uint16_t length = 0;
        if (!in_->ReadU16(&length) || length > end - in_->GetPosition()) return false;
        std::string bytes(length, '\0');
        if (length && !in_->Read(&bytes[0], length)) return false;
        out->assign(bytes.begin(), bytes.end());  // Latin-1; the wide copy follows in newer actions
        // Where char is signed, the copy above extends the sign, so byte 0xE9 arrives as 0xFFE9;
        // cutting back to eight bits gives 0x00E9.
        for (wchar_t& c : *out) c = wchar_t(uint8_t(c));
        return true;
    }
    // The length counts units of two bytes. The output is assigned only after the last unit is
    // read, which lets callers keep their 8-bit text when this fails.
    bool ReadWideString(std::wstring* out, int32_t end) {
        uint16_t length = 0;
        if (end - in_->GetPosition() < 2 || !in_->ReadU16(&length) || int64_t(length) * 2 > end - in_->GetPosition())
            return false;
        std::wstring text(length, L'\0');
        for (wchar_t& c : text) {
            uint16_t u = 0;
            if (!in_->ReadU16(&u)) return false;
            c = wchar_t(u);
        }
        *out = text;
        return true;
    }
    // The wide copy of a text ends the action, behind the index and count
    // (and the width of a stretched text): read from the end, it does not
    // depend on how the 8-bit copy before it was written. False when the
    // action's tail is no such copy.
    bool ReadTextTail(int32_t start, int32_t end, std::wstring* text, uint16_t* index, uint16_t* count) {
        // Tries each length n in turn: a text of n units that ends the action must have its length
        // word at end - 2 - 2n, and that word must equal n. With end at 100 and 5 units the word
        // is at 88, the index at 84 and the count at 86. The bound leaves room for those four
        // bytes behind start.
        for (int32_t n = 0; end - 2 - 2 * n >= start + 4; ++n) {
            const int32_t at = end - 2 - 2 * n;
            uint16_t length = 0;
            in_->Seek(at);
            if (!in_->ReadU16(&length)) return false;
            if (length != n) continue;
            in_->Seek(at);
            if (!ReadWideString(text, end)) return false;
            // The index and the count lie directly before the length word.
            in_->Seek(at - 4);
            return in_->ReadU16(index) && in_->ReadU16(count);
        }
        return false;
    }
    void PlayText(uint16_t type, uint16_t version, int32_t end) {
        POINT at;
        std::wstring text;
        if (!ReadPoint(&at)) return;
        const int32_t afterPoint = in_->GetPosition();
        // A text array is left out because its positions stand between the count and the wide
        // copy, so the four bytes before that copy would not be index and count.
        if (type != kTextArray && version >= 2) {
            uint16_t index = 0, count = 0;
            if (ReadTextTail(afterPoint, end, &text, &index, &count)) {
                PutText(at, text, index, count, {});
                return;
            }
            // The search has moved the reader, so the plain reading in order starts again behind
            // the point.
            in_->Seek(afterPoint);
        }
        if (!ReadByteString(&text, end)) return;
        // The width of a stretched text stands before the index and has to be read to reach it; it
        // is not used for drawing.
        uint32_t width = 0;
        if (type == kStretchText && !in_->ReadU32(&width)) return;
        uint16_t index = 0, count = 0;
        if (!in_->ReadU16(&index) || !in_->ReadU16(&count)) return;
        std::vector<INT> dx;
        if (type == kTextArray) {
            uint32_t n = 0;
            // The number of positions is checked against the bytes left in the action before the
            // array is sized by it.
            if (!in_->ReadU32(&n) || int64_t(n) * 4 > end - in_->GetPosition()) return;
            dx.resize(n);
            for (INT& d : dx) {
                int32_t v = 0;
                if (!in_->ReadI32(&v)) return;
                d = v;
            }
        }
        if (version >= 2) ReadWideString(&text, end);
        PutText(at, text, index, count, dx);
    }
    void PutText(POINT at, const std::wstring& text, uint16_t index, uint16_t count, const std::vector<INT>& dx) {
        // Also covers an empty text, and ensures that the subtraction in the next line cannot
        // wrap.
        if (index >= text.size()) return;
        // A count beyond the text means "to the end": index 2 and count 0xFFFF in a text of 10
        // units draw 8.
        const size_t n = count < text.size() - index ? count : text.size() - index;
        std::wstring mapped;
        const wchar_t* chars = text.c_str() + index;
        HFONT plain = nullptr;
        HGDIOBJ previous = nullptr;
        if (state_.symbolFace) {
            mapped.assign(chars, n);
            // Each code maps to exactly one unit, so the number of units and the positions in dx
            // still match.
            for (wchar_t& c : mapped) c = SymbolFaceCharacter(c);
            chars = mapped.c_str();
            // Once every code is an ordinary character it is drawn in a
            // plain face: the system may take the symbol face for a symbol
            // font, which shows no ordinary characters.
            if (std::none_of(mapped.begin(), mapped.end(), [](wchar_t c) { return c >= 0xE000 && c <= 0xF8FF; })) {
                LOGFONTW f = state_.font;
                wcscpy(f.lfFaceName, L"Times New Roman");
                // If the font cannot be made, the text is drawn in the face already selected.
                if ((plain = CreateFontIndirectW(&f))) previous = SelectObject(dc_, plain);
            }
        }
        // The array holds the end of each character from the start; the
        // system wants each character's advance.
        std::vector<INT> advance;
        // One position fewer than the characters is enough, since the last end is never used. For
        // three characters with ends 100 and 250, the advances are 100 and 150, and the last is
        // measured. With a shorter array the system does its own spacing.
        if (dx.size() + 1 >= n && n > 0 && !dx.empty()) {
            advance.resize(n);
            INT previous = 0;
            for (size_t i = 0; i + 1 < n; ++i) {
                advance[i] = dx[i] - previous;
                previous = dx[i];
            }
            SIZE last = {};
            // Measured with the font now selected, so this has to come after the change to the
            // plain face.
            GetTextExtentPoint32W(dc_, chars + n - 1, 1, &last);
            advance[n - 1] = last.cx;
        }
        ExtTextOutW(dc_, at.x, at.y, 0, nullptr, chars, UINT(n), advance.empty() ? nullptr : advance.data());
        if (plain) {
            // The state's font goes back first, because a selected font cannot be deleted.
            SelectObject(dc_, previous);
            DeleteObject(plain);
        }
    }
    void ReadFont(int32_t end) {
        uint16_t version = 0;
        uint32_t length = 0;
        std::wstring family, style;
        int32_t width = 0, height = 0;
        uint16_t charset = 0, familyKind = 0, pitch = 0, weight = 0, underline = 0, strike = 0, italic = 0;
        uint16_t language = 0, widthKind = 0;
        int16_t orientation = 0;
        // All fields are read into locals in stream order before the state is touched, so a font
        // record that breaks off leaves the previous font in force.
        if (!in_->ReadU16(&version) || !in_->ReadU32(&length) || !ReadByteString(&family, end) ||
            !ReadByteString(&style, end) || !in_->ReadI32(&width) || !in_->ReadI32(&height) ||
            !in_->ReadU16(&charset) || !in_->ReadU16(&familyKind) || !in_->ReadU16(&pitch) ||
            !in_->ReadU16(&weight) || !in_->ReadU16(&underline) || !in_->ReadU16(&strike) ||
            !in_->ReadU16(&italic) || !in_->ReadU16(&language) || !in_->ReadU16(&widthKind) ||
            !in_->ReadI16(&orientation))
            return;
        LOGFONTW& f = state_.font;
        // Clearing the record also ends the face name, as at most 31 of its 32 units are copied.
        f = {};
        const size_t units = family.size() < LF_FACESIZE - 1 ? family.size() : LF_FACESIZE - 1;
        wmemcpy(f.lfFaceName, family.c_str(), units);
        // A negative height means character height and a positive one cell height to GDI, so 300
        // and -300 in the stream both become -300.
        f.lfHeight = -(height < 0 ? -height : height);
        // Width 0 lets the system choose the natural width; values outside the range fall back to
        // that.
        f.lfWidth = width > 0 && width < 0x100000 ? width : 0;
        // The stream's weight is an index into this table: 0 gives normal and 8 gives 700. An
        // index past the table also gives normal.
        static const LONG kWeights[] = {FW_NORMAL, 100, 200, 300, 350, 400, 500, 600, 700, 800, 900};
        f.lfWeight = weight < 11 ? kWeights[weight] : FW_NORMAL;
        f.lfItalic = italic != 0 ? TRUE : FALSE;
        f.lfUnderline = underline != 0 ? TRUE : FALSE;
        f.lfStrikeOut = strike != 0 ? TRUE : FALSE;
        // Both angles are kept equal so that the characters turn together with their line.
        f.lfEscapement = f.lfOrientation = orientation;
        // The font's code page is the stream's; symbol faces keep theirs,
        // but the packages' own symbol face speaks Unicode once its private
        // codes are mapped.
        state_.symbolFace = IsSymbolFace(f.lfFaceName);
        f.lfCharSet = charset == 10 && !state_.symbolFace ? SYMBOL_CHARSET : DEFAULT_CHARSET;
        Apply();
    }
    UINT AlignFlags() const {
        return TA_LEFT | (state_.align == 0 ? TA_TOP : state_.align == 2 ? TA_BOTTOM : TA_BASELINE);
    }
    // The state's pen, brush and font selected; the ones they replace are
    // deleted, so that a long metafile holds three objects at a time.
    void Apply() {
        // A pen of width 0 draws one pixel wide whatever the mapping. A null handle here means
        // either that the colour is not set or that GDI could not make the object.
        HGDIOBJ made[3] = {
            state_.lineSet ? static_cast<HGDIOBJ>(CreatePen(PS_SOLID, 0, state_.line)) : nullptr,
            state_.fillSet ? static_cast<HGDIOBJ>(CreateSolidBrush(state_.fill)) : nullptr,
            CreateFontIndirectW(&state_.font),
        };
        const HGDIOBJ stock[3] = {GetStockObject(NULL_PEN), GetStockObject(NULL_BRUSH), nullptr};
        if (made_.size() < 3) made_.assign(3, nullptr);
        for (int i = 0; i < 3; ++i) {
            HGDIOBJ use = made[i] ? made[i] : stock[i];
            if (!use) continue;
            // Selecting comes before deleting, since the old object is in use until then. A slot
            // becomes null when a stock object takes over, which must not be deleted.
            SelectObject(dc_, use);
            if (made_[size_t(i)]) DeleteObject(made_[size_t(i)]);
            made_[size_t(i)] = made[i];
        }
        SetTextColor(dc_, state_.text);
        // The background colour shows only in opaque mode, so an unset text fill is expressed
        // through the mode.
        SetBkMode(dc_, state_.textFillSet ? OPAQUE : TRANSPARENT);
        SetBkColor(dc_, state_.textFill);
        SetTextAlign(dc_, AlignFlags());
    }

    HDC dc_;
    MemoryReader* in_;
    State state_;
    std::vector<State> stack_;
    // The pen, brush and font this player made, in that order, and null where a stock object is in
    // use. The player owns them.
    std::vector<HGDIOBJ> made_;
};

}  // namespace

int IsReplacementMetafile(const uint8_t* bytes, int32_t count) {
    // The length is tested before the bytes are compared, so null, short and even negative counts
    // simply give 0.
    return bytes && count >= int32_t(sizeof kMagic) && std::memcmp(bytes, kMagic, sizeof kMagic) == 0 ? 1 : 0;
}

// Reads the header, opens a memory metafile of the picture's size, plays the actions into it and
// makes a picture record from the resulting bits. Returns null when the header, the size or one of
// the system calls fails; a broken action list still gives a picture of what came before.
PictureRecord* ReadReplacementMetafile(const uint8_t* bytes, int32_t count) {
    if (!IsReplacementMetafile(bytes, count)) return nullptr;
    // Positions in this reader count from behind the signature, and so do the action ends below.
    MemoryReader in(bytes + sizeof kMagic, count - int32_t(sizeof kMagic));
    uint16_t version = 0;
    uint32_t length = 0, compression = 0, actions = 0;
    MapMode map;
    int32_t width = 0, height = 0;
    if (!in.ReadU16(&version) || !in.ReadU32(&length) || !in.ReadU32(&compression) ||
        !Player::ReadMapMode(&in, &map) || !in.ReadI32(&width) || !in.ReadI32(&height) || !in.ReadU32(&actions))
        return nullptr;
    int32_t num = 1, den = 1;
    // The actions are read as they stand, so a compressed body is refused. The width and height
    // become the window extents and must be positive.
    if (compression != 0 || width <= 0 || height <= 0 || !UnitScale(map.unit, &num, &den)) return nullptr;
    // The frame in hundredths of a millimetre, the map mode's scale taken in.
    const int64_t fx = int64_t(width) * num / den * (map.scaleXNum > 0 ? map.scaleXNum : 1) /
                       (map.scaleXDen > 0 ? map.scaleXDen : 1);
    // Multiplying before dividing keeps the precision: 2880 of unit 9 are 2880 * 2540 / 1440 =
    // 5080, and a scale of 1/2 makes that 2540. A scale term of zero or less counts as 1, which
    // also rules out division by zero.
    const int64_t fy = int64_t(height) * num / den * (map.scaleYNum > 0 ? map.scaleYNum : 1) /
                       (map.scaleYDen > 0 ? map.scaleYDen : 1);
    // A tiny size may have been divided down to 0. The upper limit is ten metres and keeps the
    // values within the int and LONG casts below.
    if (fx <= 0 || fy <= 0 || fx > 1000000 || fy > 1000000) return nullptr;
    HDC screen = GetDC(nullptr);
    const RECT frame = {0, 0, LONG(fx), LONG(fy)};
    // Without a file name the metafile is recorded in memory. The frame is given in hundredths of
    // a millimetre, the unit computed above.
    HDC dc = CreateEnhMetaFileW(screen, nullptr, &frame, nullptr);
    if (!dc) {
        ReleaseDC(nullptr, screen);
        return nullptr;
    }
    // Logical units are the metafile's; they fill the frame.
    const int pxX = MulDiv(int(fx), GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, HORZSIZE) * 100);
    // The screen's size is in millimetres, hence the factor of 100. On a screen of 1080 pixels
    // over 300 mm, 5080 becomes 5080 * 1080 / 30000, rounded to 183.
    const int pxY = MulDiv(int(fy), GetDeviceCaps(screen, VERTRES), GetDeviceCaps(screen, VERTSIZE) * 100);
    ReleaseDC(nullptr, screen);
    // This mode has to be chosen before the extents, which the fixed modes ignore.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, width, height, nullptr);
    // An extent of 0 is not allowed, so a picture smaller than a pixel gets 1.
    SetViewportExtEx(dc, pxX > 0 ? pxX : 1, pxY > 0 ? pxY : 1, nullptr);
    {
        // The block ends the player's life before the metafile is closed, because its destructor
        // still needs the context.
        Player player(dc, &in);
        player.SetMapping(map);
        // The header's count is only an upper limit: the loop also ends at the cap or when the
        // bytes run out.
        for (uint32_t i = 0; i < actions && i < kMaxActions && in.Remaining() >= 6; ++i) {
            uint16_t type = 0, actionVersion = 0;
            uint32_t actionLength = 0;
            if (!in.ReadU16(&type) || !in.ReadU16(&actionVersion) || !in.ReadU32(&actionLength)) break;
            const int32_t start = in.GetPosition();
            // A length past the data ends the playing, and what has been drawn is kept. The test
            // also guarantees that the length fits the signed cast below.
            if (actionLength > uint32_t(in.Remaining())) break;
            const int32_t end = start + int32_t(actionLength);
            player.Play(type, actionVersion, end);
            // Moves on by the stated length whatever Play has read, which steps over unknown
            // actions and unread tails and keeps one bad action from upsetting the next.
            in.Seek(end);
        }
    }
    // Closing uses up the device context and gives a metafile handle, which has to be deleted
    // separately.
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    if (!emf) return nullptr;
    // The first call, without a buffer, only asks for the size; 0 means failure and is caught
    // below.
    const UINT size = GetEnhMetaFileBits(emf, 0, nullptr);
    std::vector<uint8_t> bits(size);
    PictureRecord* picture = nullptr;
    if (size && GetEnhMetaFileBits(emf, size, bits.data()) == size) {
        // This has to happen before the record is made, so that the record is built from the
        // cleared bytes.
        ClearUnsetFontRecordTails(&bits);
        picture = CreatePictureRecord(bits.data(), int32_t(size), kKindEmf, nullptr);
    }
    // The bits were copied out into the vector, so the handle can go whether or not a picture was
    // made.
    DeleteEnhMetaFile(emf);
    return picture;
}
