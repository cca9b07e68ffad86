#include "graphics/fonts.h"

#include <cstring>
#include <cwchar>

#include "base/code_pages.h"
#include "base/memory.h"
#include "graphics/device_context.h"
#include "graphics/fonts_substitutes.h"
#include "graphics/fonts_symbols.h"
#include "graphics/gfx_arith.h"
#include "services/application_record.h"
#include "services/settings.h"

namespace {

FontObject* gFirstFont = nullptr;
FontObject* gDefaultFont = nullptr;
bool gMenuFontCall = false;  // the TrueType-precision setting reads as 0 while the menu font is made

bool TrueTypePrecisionSetting() {
    if (gMenuFontCall) return false;
    return GetSettingInt(SettingId(1012), SettingId(18363), 0) != 0;
}

BYTE QualityFor(uint8_t flags) {
    const ApplicationRecord& app = App();
    if (flags & 2) {
        switch (app.dialogFontChoice) {
            case 0: return DEFAULT_QUALITY;
            case 2: return CLEARTYPE_QUALITY;
            default: return NONANTIALIASED_QUALITY;
        }
    }
    switch (app.documentFontChoice) {
        case 0: return DEFAULT_QUALITY;
        case 3: return CLEARTYPE_QUALITY;
        case 2: return ANTIALIASED_QUALITY;
        default: return NONANTIALIASED_QUALITY;
    }
}

HFONT CreateMatchedFontHandle(const FontDescriptor& d, LOGFONTW* lf, DeviceContext* dc, int32_t* heightOut,
                              int32_t* widthOut) {
    *heightOut = *widthOut = 0;
    HFONT h = CreateFontIndirectW(lf);
    if (!h || !dc) return h;
    HGDIOBJ old = SelectObject(dc->hdc, h);
    GetTextFaceW(dc->hdc, 32, lf->lfFaceName);
    TEXTMETRICW tm;
    if (!GetTextMetricsW(dc->hdc, &tm)) {
        SelectObject(dc->hdc, old);
        DeleteObject(h);
        return nullptr;
    }
    if ((tm.tmPitchAndFamily & TMPF_TRUETYPE) && d.width == 50) {
        lf->lfWidth = 0;
    } else {
        static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        SIZE sz = {};
        GetTextExtentPoint32W(dc->hdc, kLetters, 52, &sz);
        uint32_t avg = uint32_t((sz.cx / 26 + 1) / 2);
        uint32_t ave = uint32_t(tm.tmAveCharWidth);
        if (ave > 2 * avg || ave < avg / 2) ave = avg;
        lf->lfWidth = MulDivRound(int32_t(ave), d.width + 50, 100);
    }
    BYTE f = tm.tmPitchAndFamily & 0xF0;
    if (f == 0 && !(tm.tmPitchAndFamily & TMPF_FIXED_PITCH)) f = FF_MODERN;
    lf->lfPitchAndFamily = BYTE((lf->lfPitchAndFamily & 0x0F) | f);
    lf->lfCharSet = tm.tmCharSet;
    // The em the device delivers. An outline font asked by its em height
    // delivers that em; Wine rounds Height and InternalLeading apart, so
    // their difference can be a pixel off (10 point on a 96-dpi screen came
    // out 14 pixels, not 13) and every width measured with it too wide.
    int32_t em = tm.tmHeight - tm.tmInternalLeading;
    if ((tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR)) && lf->lfHeight < 0) em = -lf->lfHeight;
    lf->lfHeight = -em;
    SelectObject(dc->hdc, old);
    DeleteObject(h);
    h = CreateFontIndirectW(lf);
    if (!h) return nullptr;
    *heightOut = MulDivRound(em, dc->logicalScaleY, dc->deviceScaleY);
    *widthOut = MulDivRound(lf->lfWidth, dc->logicalScaleX, dc->deviceScaleX);
    return h;
}

void DeselectEverywhere(FontObject* font, DeviceContext* except) {
    for (DeviceContext* dc = FirstDeviceContext(); dc; dc = dc->next) {
        if (dc != except && dc->selectedFont == font) {
            SelectObject(dc->hdc, GetStockObject(SYSTEM_FONT));
            dc->selectedFont = nullptr;
        }
    }
}

// Defined with the design faces below.
bool MakeDesignFont(FontObject* font);
void ScaleDesignLineMetrics(FontObject* font, FontMetrics* m);

}  // namespace

void ConvertTextMetrics(const DeviceContext* dc, const TEXTMETRICW* tm, FontMetrics* m) {
    memset(m, 0, sizeof(*m));
    auto ly = [dc](int32_t v) { return dc ? MulDivRound(v, dc->logicalScaleY, dc->deviceScaleY) : v; };
    auto lx = [dc](int32_t v) { return dc ? MulDivRound(v, dc->logicalScaleX, dc->deviceScaleX) : v; };
    int32_t height = ly(tm->tmHeight);
    m->height = uint16_t(height < 1 ? 1 : height);
    m->ascent = uint16_t(ly(tm->tmAscent));
    m->internalLeading = uint16_t(ly(tm->tmInternalLeading));
    m->externalLeading = uint16_t(ly(tm->tmExternalLeading));
    int32_t ave = lx(tm->tmAveCharWidth);
    m->averageWidth = uint16_t(ave == 0 ? m->height : ave);
    m->maximumWidth = uint16_t(lx(tm->tmMaxCharWidth));
    m->firstChar = tm->tmFirstChar;
    m->charCount = uint16_t(tm->tmLastChar - tm->tmFirstChar + 1);
    m->defaultChar = (tm->tmDefaultChar < tm->tmFirstChar || tm->tmDefaultChar > tm->tmLastChar) ? tm->tmFirstChar
                                                                                                : tm->tmDefaultChar;
    m->breakChar = tm->tmBreakChar;
    m->aspectX = uint16_t(tm->tmDigitizedAspectX);
    m->aspectY = uint16_t(tm->tmDigitizedAspectY);
    uint16_t style = uint16_t(((tm->tmWeight + 50) / 100) & 15);
    if (tm->tmItalic) style |= kFontItalic;
    if (tm->tmUnderlined) style |= 0x30;
    if (tm->tmStruckOut) style |= kFontStrikeOut;
    style |= uint16_t((tm->tmPitchAndFamily >> 4) << 13);
    m->style = style;
    m->scale = 100;
    m->charset = tm->tmCharSet;
    uint8_t kind = 0;
    if (tm->tmPitchAndFamily & TMPF_TRUETYPE) kind |= 5;
    if (tm->tmPitchAndFamily & TMPF_VECTOR) kind |= 4;
    if (tm->tmPitchAndFamily & TMPF_DEVICE) kind |= 8;
    m->kind = kind;
    m->ascent2 = m->ascent;
    m->maximumWidth2 = m->maximumWidth;
    m->descentNegative = uint16_t(m->ascent - m->height);
}

FontObject* CreateFontObject(HFONT handle0, HFONT handle1, DeviceContext* referenceDC, const LOGFONTW* logFont,
                             int32_t height0, int32_t width0, int32_t height1, int32_t width1, uint16_t style,
                             uint8_t spacing, uint8_t descFlags) {
    auto* f = static_cast<FontObject*>(AllocMem(sizeof(FontObject)));
    if (!f) return nullptr;
    memset(f, 0, sizeof(*f));
    if (logFont) f->logFont = *logFont;
    f->size[0] = {handle0, height0, width0, logFont ? logFont->lfHeight : 0, 0};
    f->size[1] = {handle1, height1, width1, 0, 0};
    f->referenceDC = referenceDC;
    f->style = style;
    f->spacing = spacing;
    f->descFlags = descFlags;
    f->next = gFirstFont;
    if (gFirstFont) gFirstFont->prev = f;
    gFirstFont = f;
    return f;
}

FontObject* CreateFontForDescriptor(DeviceContext* dc, const FontDescriptor& d) {
    LOGFONTW lf = {};
    lf.lfHeight = dc ? -LogicalToDeviceHeight(dc, d.height) : -int32_t(d.height);
    if (lf.lfHeight == 0) lf.lfHeight = -1;
    lf.lfWeight = (d.style & 15) * 100;
    lf.lfItalic = (d.style & kFontItalic) ? 1 : 0;
    lf.lfCharSet = d.charset;
    lf.lfPitchAndFamily = BYTE(((d.style >> 13) & 7) << 4);
    wcsncpy(lf.lfFaceName, d.faceName, 31);
    // A document's face that the machine lacks is set in one of its kind and
    // width; interface faces keep the system's own choice.
    HDC matching = dc ? dc->hdc : nullptr;
    // A script word after a family ("Calibri CE", "Times New Roman Cyr")
    // names the family in that script: the family is asked for. A printer
    // takes such a name as the system's alias of the family, a screen as a
    // face it lacks (and draws in its fallback face): text measured on the
    // one and drawn on the other crowded its letters.
    if (!(d.flags & 2)) {
        wchar_t family[LF_FACESIZE];
        wcsncpy(family, lf.lfFaceName, LF_FACESIZE - 1);
        family[LF_FACESIZE - 1] = 0;
        if (StripCharsetSuffix(nullptr, family) &&
            (IsFaceInstalled(matching, family) || !IsFaceInstalled(matching, lf.lfFaceName)))
            wcsncpy(lf.lfFaceName, family, LF_FACESIZE - 1);
    }
    SymbolFaceKind symbolFace = (d.flags & 2) ? kNoSymbolFace : SymbolFaceKindOf(lf.lfFaceName);
    if (symbolFace && IsFaceInstalled(matching, kSymbolLookAlikeFace)) {
        wcsncpy(lf.lfFaceName, kSymbolLookAlikeFace, 31);
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfPitchAndFamily = FF_SWISS;
    } else if (symbolFace) {
        symbolFace = kNoSymbolFace;
    } else if (!(d.flags & 2)) {
        if (const FaceSubstitute* s = FindFaceSubstitute(matching, lf.lfFaceName, lf.lfPitchAndFamily, lf.lfCharSet)) {
            wcsncpy(lf.lfFaceName, s->face, 31);
            if (s->weight > lf.lfWeight) lf.lfWeight = s->weight;
        }
    }
    lf.lfOutPrecision = (d.flags & 1) ? OUT_TT_ONLY_PRECIS : TrueTypePrecisionSetting() ? OUT_TT_PRECIS
                                                                                         : OUT_RASTER_PRECIS;
    lf.lfQuality = QualityFor(d.flags);
    int32_t h0, w0, h1 = 0, w1 = 0;
    HFONT handle0 = CreateMatchedFontHandle(d, &lf, dc, &h0, &w0);
    if (!handle0) return nullptr;
    LOGFONTW kept = lf;
    HFONT handle1 = nullptr;
    if (d.secondSize) {
        LOGFONTW second = lf;
        int32_t v = MulDivRound(-lf.lfHeight, d.secondSize, 100);
        second.lfHeight = -(v < 1 ? 1 : v);
        second.lfWidth = 0;
        handle1 = CreateMatchedFontHandle(d, &second, dc, &h1, &w1);
        if (!handle1) {
            DeleteObject(handle0);
            return nullptr;
        }
    }
    FontObject* f = CreateFontObject(handle0, handle1, dc, &kept, h0, w0, h1, w1, d.style, d.spacing, d.flags);
    if (f) {
        f->emLogical[0] = int32_t(d.height) * 100;
        f->emLogical[1] = int32_t(d.height) * d.secondSize;
        f->symbolFace = symbolFace;
    }
    if (!f) {
        DeleteObject(handle0);
        if (handle1) DeleteObject(handle1);
    }
    return f;
}

void InitDefaultFont() {
    if (gDefaultFont) return;
    LOGFONTW lf = {};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
    gDefaultFont = CreateFontObject(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), nullptr, nullptr, &lf, 0, 0, 0, 0,
                                    4, 50, 0);
}

void FreeDefaultFont() {
    if (!gDefaultFont) return;
    gDefaultFont->size[0].handle = nullptr;  // the stock font is not ours to delete
    FontObject* f = gDefaultFont;
    gDefaultFont = nullptr;
    DestroyFontObject(f);
}

FontObject* GetStockFont(int index) {
    if (index != 13) return nullptr;
    if (!gDefaultFont) InitDefaultFont();
    return gDefaultFont;
}

FontObject* SetDCFont(DeviceContext* dc, FontObject* font) {
    FontObject* previous = dc->currentFont;
    dc->currentFont = font ? font : GetStockFont(13);
    return previous;
}

bool RealizeFont(DeviceContext* dc, FontObject* font, int which) {
    if (!font) return false;
    if (dc->selectedFont == font && dc->selectedFontSize == which) return true;
    FontSizeRecord& r = font->size[which];
    if (!r.handle) return false;
    if (r.height != 0) {
        int dpi = GetDeviceCaps(dc->hdc, LOGPIXELSY);
        if (dpi <= 0) dpi = 96;
        int32_t t = MulDivRound(MulDivRound(r.height, 720, dpi), dpi, 720);
        int32_t lfHeight = MulDivRound(-t, dc->deviceScaleY, dc->logicalScaleY);
        int32_t orientation = int32_t(dc->turns & 3);
        if (dc->turns >= 4) orientation = 0;
        if (lfHeight != r.realizedHeight || orientation != r.realizedOrientation) {
            LOGFONTW lf = font->logFont;
            lf.lfHeight = lfHeight;
            lf.lfWidth = MulDivRound(r.width, dc->deviceScaleX, dc->logicalScaleX);
            lf.lfEscapement = lf.lfOrientation = orientation == 0 ? 0 : 3600 - 900 * orientation;
            if (orientation != 0) {
                int caps = font->referenceDC ? GetDeviceCaps(font->referenceDC->hdc, TEXTCAPS) : 0;
                lf.lfOutPrecision = (caps & (TC_CR_90 | TC_CR_ANY)) ? OUT_DEVICE_PRECIS : OUT_TT_ONLY_PRECIS;
            } else {
                lf.lfOutPrecision = TrueTypePrecisionSetting() ? OUT_TT_PRECIS : OUT_RASTER_PRECIS;
            }
            HFONT made = CreateFontIndirectW(&lf);
            if (!made) {
                font->logFont.lfHeight = 0;
                return false;
            }
            font->logFont = lf;
            DeselectEverywhere(font, nullptr);
            DeleteObject(r.handle);
            r.handle = made;
            r.realizedHeight = lfHeight;
            r.realizedOrientation = orientation;
        }
    }
    HGDIOBJ previous = SelectObject(dc->hdc, r.handle);
    if (!previous || previous == HGDI_ERROR) return false;
    dc->selectedFont = font;
    dc->selectedFontSize = which;
    return true;
}

bool UpdateFontMetrics(DeviceContext* dc, FontObject* font, FontMetrics* out) {
    if (!font) font = dc->currentFont;
    if (!font) return false;
    DeviceContext* device = font->referenceDC ? font->referenceDC : dc;
    if (device != font->metricsDC) {
        if (!RealizeFont(device, font, 0)) return false;
        TEXTMETRICW tm;
        if (!GetTextMetricsW(device->hdc, &tm)) return false;
        ConvertTextMetrics(device, &tm, &font->metrics);
        ScaleDesignLineMetrics(font, &font->metrics);
        font->metricsDC = device;
        font->sizeInfo[0] = {tm.tmFirstChar, uint16_t(tm.tmLastChar - tm.tmFirstChar + 1), tm.tmOverhang};
        if (font->size[1].handle) {
            if (!RealizeFont(device, font, 1) || !GetTextMetricsW(device->hdc, &tm)) return false;
            font->sizeInfo[1] = {tm.tmFirstChar, uint16_t(tm.tmLastChar - tm.tmFirstChar + 1), tm.tmOverhang};
        }
    }
    if (out) *out = font->metrics;
    return true;
}

FontObject* BindFontToDC(DeviceContext* dc, FontObject* font) {
    if (!font) return nullptr;
    font->widthDC = dc;
    // The widths measured on the screen (codes + 0x10000) are those of one
    // zoom: at another the glyphs are hinted to other pixels.
    if (dc && !IsPrintTargetDC(dc) &&
        (dc->deviceScaleX != font->screenScale[0] || dc->logicalScaleX != font->screenScale[1])) {
        for (int p = 256; p < 512; ++p) {
            FreeMem(font->widthPages[p]);
            font->widthPages[p] = nullptr;
        }
        font->screenScale[0] = dc->deviceScaleX;
        font->screenScale[1] = dc->logicalScaleX;
    }
    if (font->metricsDC != dc) UpdateFontMetrics(dc, font, nullptr);
    return font;
}

namespace {

// A context of its own for the design-size faces: their em of some
// thousand pixels must never be left selected where text is drawn.
HDC DesignContext() {
    static HDC dc = CreateCompatibleDC(nullptr);
    return dc;
}

// Makes the face at its design em (the em square of its outlines), where
// one pixel is one design unit and no advance is rounded to a device.
bool MakeDesignFont(FontObject* font) {
    if (font->designEm) return font->designEm > 0;
    font->designEm = -1;
    HDC dc = DesignContext();
    if (!dc) return false;
    LOGFONTW lf = font->logFont;
    const int32_t deviceEm = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    lf.lfEscapement = lf.lfOrientation = 0;
    for (int32_t em = 2048;;) {
        lf.lfHeight = -em;
        lf.lfWidth = font->logFont.lfWidth && deviceEm ? MulDivRound(font->logFont.lfWidth, em, deviceEm) : 0;
        HFONT h = CreateFontIndirectW(&lf);
        if (!h) return false;
        HGDIOBJ old = SelectObject(dc, h);
        UINT squareUnits = 0;
        if (UINT size = GetOutlineTextMetricsW(dc, 0, nullptr); size >= sizeof(OUTLINETEXTMETRICW)) {
            auto* otm = static_cast<OUTLINETEXTMETRICW*>(AllocMem(size));
            if (otm && GetOutlineTextMetricsW(dc, size, otm)) squareUnits = otm->otmEMSquare;
            FreeMem(otm);
        }
        SelectObject(dc, old);
        if (squareUnits == 0 || squareUnits > 16384) {
            DeleteObject(h);
            return false;
        }
        if (int32_t(squareUnits) == em || em != 2048) {
            font->designFont = h;
            font->designEm = em;
            return true;
        }
        DeleteObject(h);
        em = int32_t(squareUnits);
    }
}

// Document text's ascent, descent and leading from the face's design units
// scaled to the em, as its widths are: each rounded to whole device pixels
// they make every line up to a pixel taller, and a page of lines runs long.
// The ascent with the leading and the whole line are rounded once each, so
// that the line is as high as the face says, whatever the parts' rounding.
void ScaleDesignLineMetrics(FontObject* font, FontMetrics* m) {
    if (!font->referenceDC || (font->descFlags & 2) || font->emLogical[0] <= 0 || !MakeDesignFont(font)) return;
    HDC dc = DesignContext();
    HGDIOBJ old = SelectObject(dc, font->designFont);
    TEXTMETRICW tm;
    const bool measured = GetTextMetricsW(dc, &tm) != 0;
    SelectObject(dc, old);
    if (!measured || tm.tmHeight <= 0) return;
    const int64_t units = int64_t(font->designEm) * 100;
    auto scaled = [&](int32_t v) { return int32_t((int64_t(v) * font->emLogical[0] + units / 2) / units); };
    const int32_t ascent = scaled(tm.tmAscent);
    const int32_t above = scaled(tm.tmAscent + tm.tmExternalLeading);
    const int32_t line = scaled(tm.tmHeight + tm.tmExternalLeading);
    if (line - above < 0 || ascent < 1) return;
    m->ascent = uint16_t(ascent);
    m->externalLeading = uint16_t(above - ascent);
    m->height = uint16_t(line - (above - ascent));
    m->internalLeading = uint16_t(scaled(tm.tmInternalLeading));
    m->ascent2 = m->ascent;
    m->descentNegative = uint16_t(m->ascent - m->height);
}

}  // namespace

int32_t GetCharWidthCached(FontObject* font, uint32_t code) {
    if (!font || code >= 0x20000) return 0;
    // A surrogate pair's leading half takes no room of its own: the pair
    // is one character, as wide as its trailing half measures, and its two
    // halves are drawn at one place, not as two characters side by side.
    if (code >= 0xD800 && code <= 0xDBFF) return 0;
    int32_t*& page = font->widthPages[code >> 8];
    if (page && page[code & 0xFF]) return page[code & 0xFF] - 1;
    if (!page) page = static_cast<int32_t*>(AllocMem(256 * sizeof(int32_t)));
    DeviceContext* device = (code < 0x10000 && font->referenceDC) ? font->referenceDC : font->widthDC;
    if (!device) return 0;
    wchar_t c = ShownCharOf(font, wchar_t(code < 0x10000 ? code : code - 0x10000));
    int which = 0;
    // A symbol face's codes are no letters to set in capitals.
    if (font->symbolFace) {
        // as they are
    } else if (font->style & kFontAllCaps) {
        if (IsCharLowerW(c)) c = wchar_t(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<wchar_t*>(uintptr_t(c)))));
    } else if (font->size[1].handle && IsCharLowerW(c)) {
        c = wchar_t(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<wchar_t*>(uintptr_t(c)))));
        which = 1;
    }
    const int32_t spacing = MulDivRound(font->metrics.averageWidth, int32_t(font->spacing) - 50, 100);
    int32_t w;
    // Document text is measured at the face's design size and scaled to its
    // em: a device's whole pixels would make each advance up to half a pixel
    // too wide or narrow, and whole lines drift by words. Interface text
    // keeps the pixels it is drawn with.
    if (code < 0x10000 && font->referenceDC && !(font->descFlags & 2) && font->emLogical[which] > 0 &&
        MakeDesignFont(font)) {
        HDC dc = DesignContext();
        HGDIOBJ old = SelectObject(dc, font->designFont);
        SIZE sz = {};
        GetTextExtentPoint32W(dc, &c, 1, &sz);
        SelectObject(dc, old);
        const int64_t units = int64_t(font->designEm) * 100;
        w = int32_t((int64_t(sz.cx) * font->emLogical[which] + units / 2) / units) + spacing;
    } else {
        if (!RealizeFont(device, font, which)) return 0;
        SIZE sz = {};
        GetTextExtentPoint32W(device->hdc, &c, 1, &sz);
        w = MulDivRound(sz.cx - font->sizeInfo[which].overhang, device->logicalScaleX, device->deviceScaleX) + spacing;
    }
    if (page) page[code & 0xFF] = w + 1;
    return w;
}

bool GetLinkedFaceMetrics(DeviceContext* dc, FontObject* font, wchar_t c, FontMetrics* out) {
    if (!dc || !font || !font->size[0].handle || (font->descFlags & 2) || font->emLogical[0] <= 0) return false;
    if (font->cjkState == 0) {
        // Whether the face itself has the character: the system's linking
        // is not asked here, so a lacking face answers no glyph.
        HDC probe = DesignContext();
        HGDIOBJ old = SelectObject(probe, font->size[0].handle);
        WORD glyph = 0;
        const bool lacks =
            GetGlyphIndicesW(probe, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && glyph == 0xFFFF;
        SelectObject(probe, old);
        font->cjkState = lacks ? 2 : 1;
    }
    if (font->cjkState != 2) return false;
    if (!font->linkedCjk) {
        const FaceSubstitute* cjk = FindFaceSubstitute(nullptr, L"MS Mincho", FF_ROMAN, SHIFTJIS_CHARSET);
        if (!cjk) return false;
        FontDescriptor d = {};
        d.height = uint16_t(font->emLogical[0] / 100);
        d.style = uint16_t(font->style & (kFontWeightMask | kFontItalic));
        d.spacing = 50;
        d.width = 50;
        d.charset = DEFAULT_CHARSET;
        d.flags = uint8_t(font->descFlags & 1);
        wcsncpy(d.faceName, cjk->face, 31);
        font->linkedCjk = CreateFontForDescriptor(font->referenceDC ? font->referenceDC : dc, d);
        if (!font->linkedCjk) return false;
    }
    return UpdateFontMetrics(dc, font->linkedCjk, out);
}

wchar_t ShownCharOf(const FontObject* font, wchar_t c) {
    if (!font || !font->symbolFace) return c;
    const wchar_t alike = SymbolCodeLookAlike(SymbolFaceKind(font->symbolFace), c);
    return alike ? alike : c;
}

int32_t GetCharOverhang(const FontObject* font, wchar_t ch) {
    if (!font) return 0;
    return (font->size[1].handle && IsCharLowerW(ch)) ? font->sizeInfo[1].overhang : font->sizeInfo[0].overhang;
}

void DestroyFontObject(FontObject* font) {
    if (!font) return;
    // A linked face goes with the font that made it; a font that made one
    // no longer holds it once it goes first.
    for (FontObject* f = gFirstFont; f; f = f->next)
        if (f->linkedCjk == font) f->linkedCjk = nullptr;
    FontObject* fallback = font == gDefaultFont ? nullptr : GetStockFont(13);
    for (DeviceContext* dc = FirstDeviceContext(); dc; dc = dc->next) {
        if (dc->currentFont == font) dc->currentFont = fallback;
        if (dc->selectedFont == font) {
            SelectObject(dc->hdc, GetStockObject(SYSTEM_FONT));
            dc->selectedFont = nullptr;
        }
        for (int32_t i = 0; i < dc->savedCount; ++i)
            if (dc->savedStates[i].currentFont == font) dc->savedStates[i].currentFont = fallback;
    }
    for (auto& s : font->size)
        if (s.handle && s.handle != GetStockObject(SYSTEM_FONT)) DeleteObject(s.handle);
    if (font->prev)
        font->prev->next = font->next;
    else
        gFirstFont = font->next;
    if (font->next) font->next->prev = font->prev;
    for (auto* page : font->widthPages) FreeMem(page);
    if (font->designFont) DeleteObject(font->designFont);
    if (font->linkedCjk) DestroyFontObject(font->linkedCjk);
    if (font == gDefaultFont) gDefaultFont = nullptr;
    FreeMem(font);
}

void FreeAllFontObjects() {
    while (gFirstFont) DestroyFontObject(gFirstFont);
}

void ForgetDCInFonts(DeviceContext* dc) {
    for (FontObject* f = gFirstFont; f; f = f->next) {
        if (f->referenceDC == dc) f->referenceDC = nullptr;
        if (f->metricsDC == dc) f->metricsDC = nullptr;
        if (f->widthDC == dc) f->widthDC = nullptr;
    }
}

FontObject* CreateMenuFont() {
    NONCLIENTMETRICSW ncm = {};
    ncm.cbSize = 500;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
        ncm.cbSize = sizeof(ncm);
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) return nullptr;
    }
    const LOGFONTW& m = ncm.lfMenuFont;
    FontDescriptor d = {};
    d.height = uint16_t(m.lfHeight < 0 ? -m.lfHeight : m.lfHeight);
    LONG w = m.lfWeight;
    uint16_t weight = (w == 0 || w == 400 || w == 500) ? 4 : w <= 300 ? 1 : w > 700 ? 10 : 7;
    d.style = uint16_t(weight | (m.lfItalic ? kFontItalic : 0));
    d.charset = m.lfCharSet;
    d.spacing = d.width = 50;
    wcsncpy(d.faceName, m.lfFaceName, 31);
    gMenuFontCall = true;
    FontObject* f = CreateFontForDescriptor(nullptr, d);
    gMenuFontCall = false;
    return f;
}

namespace {
struct EnumContext {
    DeviceContext* dc;
    FontEnumCallback callback;
    void* userData;
    bool styles;
};

int CALLBACK EnumProc(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM lp) {
    auto* ctx = reinterpret_cast<EnumContext*>(lp);
    if (ctx->styles && !(type & TRUETYPE_FONTTYPE)) return 1;
    FontMetrics m;
    ConvertTextMetrics(ctx->dc, tm, &m);
    FontDescriptor d = {};
    d.height = m.height;
    d.style = m.style;
    d.spacing = d.width = 50;
    if (ctx->styles) {
        d.charset = lf->lfCharSet;
        wcsncpy(d.faceName, reinterpret_cast<const ENUMLOGFONTW*>(lf)->elfStyle, 31);
    } else {
        wcsncpy(d.faceName, lf->lfFaceName, 31);
    }
    return ctx->callback(&d, &m, type, ctx->userData);
}
}  // namespace

int EnumerateDCFonts(DeviceContext* dc, wchar_t* familyName, FontEnumCallback callback, void* userData) {
    LOGFONTW lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    if (familyName) {
        wcsncpy(lf.lfFaceName, familyName, 31);
        StripCharsetSuffix(nullptr, lf.lfFaceName);
    }
    EnumContext ctx = {dc, callback, userData, false};
    return EnumFontFamiliesExW(dc->hdc, &lf, reinterpret_cast<FONTENUMPROCW>(EnumProc), reinterpret_cast<LPARAM>(&ctx), 0);
}

int EnumerateFontStyles(DeviceContext* dc, const wchar_t* familyName, FontEnumCallback callback, void* userData) {
    EnumContext ctx = {dc, callback, userData, true};
    return EnumFontFamiliesW(dc->hdc, familyName, reinterpret_cast<FONTENUMPROCW>(EnumProc), reinterpret_cast<LPARAM>(&ctx));
}

void SetWindowFontObject(HWND window, FontObject* font) {
    wchar_t cls[8] = {};
    GetClassNameW(window, cls, 8);
    if (cls[0] == L'M' && cls[1] == L'V')
        SendMessageW(window, 1133, 0, reinterpret_cast<LPARAM>(font));
    else if (font)
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font->size[0].handle), 0);
}

DWORD GetFontGlyphOutline(DeviceContext* dc, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize,
                          void* buffer, const MAT2* matrix) {
    if (!RealizeFont(dc, dc->currentFont, 0)) return 0;
    return GetGlyphOutlineW(dc->hdc, ch, format, metrics, bufferSize, buffer, matrix);
}
