// The metafiles of an OpenDocument package's replacement images (their own
// records: a header with the map mode and the preferred size, then actions
// each with its version and length). The drawing actions are played into
// an enhanced metafile, which becomes the picture; bitmaps, gradients and
// clipping are left out. Every count and length is outside input and is
// checked against the bytes there are.
#include "htmlodf/odf_metafile.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "pictures/picture_record.h"

namespace {

constexpr char kMagic[6] = {'V', 'C', 'L', 'M', 'T', 'F'};
// Actions played at most, and the most points of one polygon.
constexpr uint32_t kMaxActions = 200000;
constexpr uint16_t kMaxPushDepth = 64;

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

struct MapMode {
    uint16_t unit = 0;  // 0 hundredths of a millimetre
    int32_t originX = 0, originY = 0;
    int32_t scaleXNum = 1, scaleXDen = 1, scaleYNum = 1, scaleYDen = 1;
};

// Hundredths of a millimetre per unit of the map unit, as a fraction.
bool UnitScale(uint16_t unit, int32_t* num, int32_t* den) {
    static const int32_t kScale[][2] = {
        {1, 1},      {10, 1},  {100, 1}, {1000, 1}, {254, 100}, {254, 10},  {254, 1},
        {2540, 1},   {2540, 72}, {2540, 1440},
    };
    if (unit >= sizeof kScale / sizeof kScale[0]) return false;
    *num = kScale[unit][0];
    *den = kScale[unit][1];
    return true;
}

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
};

COLORREF ColourOf(uint32_t v) { return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

class Player {
public:
    Player(HDC dc, MemoryReader* in) : dc_(dc), in_(in) {
        state_.font.lfHeight = -300;
        state_.font.lfWeight = FW_NORMAL;
        wcscpy(state_.font.lfFaceName, L"Times New Roman");
        state_.font.lfCharSet = DEFAULT_CHARSET;
        Apply();
    }
    ~Player() {
        SelectObject(dc_, GetStockObject(BLACK_PEN));
        SelectObject(dc_, GetStockObject(WHITE_BRUSH));
        SelectObject(dc_, GetStockObject(SYSTEM_FONT));
        for (HGDIOBJ o : made_)
            if (o) DeleteObject(o);
    }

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
                if (ReadPolygon(&points, end) && points.size() >= 2) Polygon(dc_, points.data(), int(points.size()));
                break;
            }
            case kPolyPolygon:
            case kTransparent: PlayPolyPolygon(end); break;
            case kText:
            case kTextArray:
            case kStretchText: PlayText(type, version, end); break;
            case kTextRect: {
                RECT r;
                std::wstring text;
                uint16_t style = 0;
                if (!ReadRect(&r) || !ReadByteString(&text, end) || !in_->ReadU16(&style)) break;
                if (version >= 2) ReadWideString(&text, end);
                SetTextAlign(dc_, TA_TOP | TA_LEFT);
                DrawTextW(dc_, text.c_str(), int(text.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
                SetTextAlign(dc_, AlignFlags());
                break;
            }
            case kLineColor:
            case kFillColor:
            case kTextFillColor: {
                uint32_t v = 0;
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
                    state_ = stack_.back();
                    stack_.pop_back();
                    Apply();
                }
                break;
            default: break;
        }
    }

    void SetMapping(const MapMode& m) {
        // Logical units of the picture are the first map mode's; a later
        // one only moves the origin.
        SetWindowOrgEx(dc_, -m.originX, -m.originY, nullptr);
    }

    static bool ReadMapMode(MemoryReader* in, MapMode* m) {
        uint16_t version = 0;
        uint32_t length = 0;
        uint8_t simple = 0;
        return in->ReadU16(&version) && in->ReadU32(&length) && in->ReadU16(&m->unit) && in->ReadI32(&m->originX) &&
               in->ReadI32(&m->originY) && in->ReadI32(&m->scaleXNum) && in->ReadI32(&m->scaleXDen) &&
               in->ReadI32(&m->scaleYNum) && in->ReadI32(&m->scaleYDen) && in->ReadU8(&simple);
    }

private:
    bool ReadPoint(POINT* p) {
        int32_t x = 0, y = 0;
        if (!in_->ReadI32(&x) || !in_->ReadI32(&y)) return false;
        p->x = x, p->y = y;
        return true;
    }
    bool ReadRect(RECT* r) {
        int32_t v[4];
        for (int32_t& x : v)
            if (!in_->ReadI32(&x)) return false;
        *r = {v[0], v[1], v[2], v[3]};
        return true;
    }
    bool ReadPolygon(std::vector<POINT>* points, int32_t end) {
        uint16_t count = 0;
        if (!in_->ReadU16(&count) || int64_t(count) * 8 > end - in_->GetPosition()) return false;
        points->resize(count);
        for (POINT& p : *points)
            if (!ReadPoint(&p)) return false;
        return true;
    }
    void PlayPolyPolygon(int32_t end) {
        uint16_t polygons = 0;
        if (!in_->ReadU16(&polygons)) return;
        std::vector<POINT> all;
        std::vector<INT> counts;
        for (uint16_t i = 0; i < polygons; ++i) {
            std::vector<POINT> one;
            if (!ReadPolygon(&one, end)) return;
            if (one.size() < 2) continue;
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
        for (wchar_t& c : *out) c = wchar_t(uint8_t(c));
        return true;
    }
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
        for (int32_t n = 0; end - 2 - 2 * n >= start + 4; ++n) {
            const int32_t at = end - 2 - 2 * n;
            uint16_t length = 0;
            in_->Seek(at);
            if (!in_->ReadU16(&length)) return false;
            if (length != n) continue;
            if (!ReadWideString(text, end)) return false;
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
        if (type != kTextArray && version >= 2) {
            uint16_t index = 0, count = 0;
            if (ReadTextTail(afterPoint, end, &text, &index, &count)) {
                PutText(at, text, index, count, {});
                return;
            }
            in_->Seek(afterPoint);
        }
        if (!ReadByteString(&text, end)) return;
        uint32_t width = 0;
        if (type == kStretchText && !in_->ReadU32(&width)) return;
        uint16_t index = 0, count = 0;
        if (!in_->ReadU16(&index) || !in_->ReadU16(&count)) return;
        std::vector<INT> dx;
        if (type == kTextArray) {
            uint32_t n = 0;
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
        if (index >= text.size()) return;
        const size_t n = count < text.size() - index ? count : text.size() - index;
        const wchar_t* chars = text.c_str() + index;
        // The array holds the end of each character from the start; the
        // system wants each character's advance.
        std::vector<INT> advance;
        if (dx.size() + 1 >= n && n > 0 && !dx.empty()) {
            advance.resize(n);
            INT previous = 0;
            for (size_t i = 0; i + 1 < n; ++i) {
                advance[i] = dx[i] - previous;
                previous = dx[i];
            }
            SIZE last = {};
            GetTextExtentPoint32W(dc_, chars + n - 1, 1, &last);
            advance[n - 1] = last.cx;
        }
        ExtTextOutW(dc_, at.x, at.y, 0, nullptr, chars, UINT(n), advance.empty() ? nullptr : advance.data());
    }
    void ReadFont(int32_t end) {
        uint16_t version = 0;
        uint32_t length = 0;
        std::wstring family, style;
        int32_t width = 0, height = 0;
        uint16_t charset = 0, familyKind = 0, pitch = 0, weight = 0, underline = 0, strike = 0, italic = 0;
        uint16_t language = 0, widthKind = 0;
        int16_t orientation = 0;
        if (!in_->ReadU16(&version) || !in_->ReadU32(&length) || !ReadByteString(&family, end) ||
            !ReadByteString(&style, end) || !in_->ReadI32(&width) || !in_->ReadI32(&height) ||
            !in_->ReadU16(&charset) || !in_->ReadU16(&familyKind) || !in_->ReadU16(&pitch) ||
            !in_->ReadU16(&weight) || !in_->ReadU16(&underline) || !in_->ReadU16(&strike) ||
            !in_->ReadU16(&italic) || !in_->ReadU16(&language) || !in_->ReadU16(&widthKind) ||
            !in_->ReadI16(&orientation))
            return;
        LOGFONTW& f = state_.font;
        f = {};
        const size_t units = family.size() < LF_FACESIZE - 1 ? family.size() : LF_FACESIZE - 1;
        wmemcpy(f.lfFaceName, family.c_str(), units);
        f.lfHeight = -(height < 0 ? -height : height);
        f.lfWidth = width > 0 && width < 0x100000 ? width : 0;
        static const LONG kWeights[] = {FW_NORMAL, 100, 200, 300, 350, 400, 500, 600, 700, 800, 900};
        f.lfWeight = weight < 11 ? kWeights[weight] : FW_NORMAL;
        f.lfItalic = italic != 0 ? TRUE : FALSE;
        f.lfUnderline = underline != 0 ? TRUE : FALSE;
        f.lfStrikeOut = strike != 0 ? TRUE : FALSE;
        f.lfEscapement = f.lfOrientation = orientation;
        // The font's code page is the stream's; symbol faces keep theirs.
        f.lfCharSet = charset == 10 ? SYMBOL_CHARSET : DEFAULT_CHARSET;
        Apply();
    }
    UINT AlignFlags() const {
        return TA_LEFT | (state_.align == 0 ? TA_TOP : state_.align == 2 ? TA_BOTTOM : TA_BASELINE);
    }
    // The state's pen, brush and font selected; the ones they replace are
    // deleted, so that a long metafile holds three objects at a time.
    void Apply() {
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
            SelectObject(dc_, use);
            if (made_[size_t(i)]) DeleteObject(made_[size_t(i)]);
            made_[size_t(i)] = made[i];
        }
        SetTextColor(dc_, state_.text);
        SetBkMode(dc_, state_.textFillSet ? OPAQUE : TRANSPARENT);
        SetBkColor(dc_, state_.textFill);
        SetTextAlign(dc_, AlignFlags());
    }

    HDC dc_;
    MemoryReader* in_;
    State state_;
    std::vector<State> stack_;
    std::vector<HGDIOBJ> made_;
};

}  // namespace

int IsReplacementMetafile(const uint8_t* bytes, int32_t count) {
    return bytes && count >= int32_t(sizeof kMagic) && std::memcmp(bytes, kMagic, sizeof kMagic) == 0 ? 1 : 0;
}

PictureRecord* ReadReplacementMetafile(const uint8_t* bytes, int32_t count) {
    if (!IsReplacementMetafile(bytes, count)) return nullptr;
    MemoryReader in(bytes + sizeof kMagic, count - int32_t(sizeof kMagic));
    uint16_t version = 0;
    uint32_t length = 0, compression = 0, actions = 0;
    MapMode map;
    int32_t width = 0, height = 0;
    if (!in.ReadU16(&version) || !in.ReadU32(&length) || !in.ReadU32(&compression) ||
        !Player::ReadMapMode(&in, &map) || !in.ReadI32(&width) || !in.ReadI32(&height) || !in.ReadU32(&actions))
        return nullptr;
    int32_t num = 1, den = 1;
    if (compression != 0 || width <= 0 || height <= 0 || !UnitScale(map.unit, &num, &den)) return nullptr;
    // The frame in hundredths of a millimetre, the map mode's scale taken in.
    const int64_t fx = int64_t(width) * num / den * (map.scaleXNum > 0 ? map.scaleXNum : 1) /
                       (map.scaleXDen > 0 ? map.scaleXDen : 1);
    const int64_t fy = int64_t(height) * num / den * (map.scaleYNum > 0 ? map.scaleYNum : 1) /
                       (map.scaleYDen > 0 ? map.scaleYDen : 1);
    if (fx <= 0 || fy <= 0 || fx > 1000000 || fy > 1000000) return nullptr;
    HDC screen = GetDC(nullptr);
    const RECT frame = {0, 0, LONG(fx), LONG(fy)};
    HDC dc = CreateEnhMetaFileW(screen, nullptr, &frame, nullptr);
    if (!dc) {
        ReleaseDC(nullptr, screen);
        return nullptr;
    }
    // Logical units are the metafile's; they fill the frame.
    const int pxX = MulDiv(int(fx), GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, HORZSIZE) * 100);
    const int pxY = MulDiv(int(fy), GetDeviceCaps(screen, VERTRES), GetDeviceCaps(screen, VERTSIZE) * 100);
    ReleaseDC(nullptr, screen);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, width, height, nullptr);
    SetViewportExtEx(dc, pxX > 0 ? pxX : 1, pxY > 0 ? pxY : 1, nullptr);
    {
        Player player(dc, &in);
        player.SetMapping(map);
        for (uint32_t i = 0; i < actions && i < kMaxActions && in.Remaining() >= 6; ++i) {
            uint16_t type = 0, actionVersion = 0;
            uint32_t actionLength = 0;
            if (!in.ReadU16(&type) || !in.ReadU16(&actionVersion) || !in.ReadU32(&actionLength)) break;
            const int32_t start = in.GetPosition();
            if (actionLength > uint32_t(in.Remaining())) break;
            const int32_t end = start + int32_t(actionLength);
            player.Play(type, actionVersion, end);
            in.Seek(end);
        }
    }
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    if (!emf) return nullptr;
    const UINT size = GetEnhMetaFileBits(emf, 0, nullptr);
    std::vector<uint8_t> bits(size);
    PictureRecord* picture = nullptr;
    if (size && GetEnhMetaFileBits(emf, size, bits.data()) == size)
        picture = CreatePictureRecord(bits.data(), int32_t(size), kKindEmf, nullptr);
    DeleteEnhMetaFile(emf);
    return picture;
}
