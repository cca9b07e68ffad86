#include "layout/paint_flags.h"
#include "layout/paint_labels.h"

#include <cwchar>

#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/border_format.h"
#include "docmodel/numbering.h"
#include "docmodel/list_style.h"
#include "docstruct/revisions.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts_substitutes.h"
#include "graphics/fonts_symbols.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "layout/layout_measure.h"
#include "layout/paint_snap.h"
#include "graphics/pens_brushes.h"

namespace {

constexpr int16_t kNotSet = int16_t(0x8000);
// The label's fields in an attribute set, which holds a character format's
// fields from the character style on: the size, the text colour and the
// background (highlight) colour.
constexpr int kSetSize = 2;
constexpr int kSetColour = 3;
constexpr int kSetHighlight = 4;

const CharAttributeSet* AttributeSet(const Document* doc, int index) {
    return index >= 0 && index < doc->attributeSets.count ? &doc->attributeSets.items[index] : nullptr;
}

// The definition of a list-style label: the style's entry for the
// paragraph's level, or definition 0 when the style or level cannot serve.
int ListStyleDefinition(const Document* doc, const ParaFormat* pf) {
    const ListStyle* style = GetUsableListStyle(doc, pf->listStyle);
    const int level = style ? ListLevelOf(style, pf) : 0;
    if (level < 1 || level > GetListStyleLevelCount(doc, pf->listStyle)) return 0;
    return style->levels[level - 1].definition;
}

// The display mode of a revision's kind (0 when the kind is not marked).
int RevisionDisplayMode(const Document* doc, int index) {
    const Revision* r = index > 0 ? GetRevision(doc, index) : nullptr;
    if (!r) return 0;
    if (r->type >= 1 && r->type <= 3) return doc->tracking.insertionMark;
    if (r->type >= 4 && r->type <= 6) return doc->tracking.deletionMark;
    return doc->tracking.formatChangeMark;
}

// The paragraph's two revisions, the second taking precedence.
void ParagraphRevisions(const Document* doc, int paraFormat, int out[2]) {
    out[0] = out[1] = 0;
    if (paraFormat < 0 || paraFormat >= doc->paraFormats.count) return;
    const ParaFormat& pf = doc->paraFormats.items[paraFormat];
    out[0] = pf.breakInsertionRevision > 0 ? pf.breakInsertionRevision : 0;
    out[1] = pf.breakDeletionRevision > 0 ? pf.breakDeletionRevision : 0;
}

bool TrackedChangesShown(const Document* doc) {
    return (doc->outputOptions & 1) ? doc->tracking.showMarksInPrint != 0 : doc->tracking.showMarksOnScreen != 0;
}

// The label's colour as tracked changes show it; the colour index or -1
// with the revision's RGB in `rgb`.
COLORREF LabelColour(Document* doc, int paraFormat, int colour) {
    const COLORREF own = GetColourRGB(uint16_t(colour < 0 ? 0 : colour));
    if (!TrackedChangesShown(doc)) return own;
    int revisions[2];
    ParagraphRevisions(doc, paraFormat, revisions);
    for (int k = 1; k >= 0; --k)
        if (revisions[k] && RevisionDisplayMode(doc, revisions[k])) return GetRevisionColour(doc, revisions[k], nullptr);
    return own;
}

}  // namespace

wchar_t SymbolBulletLookAlike(const wchar_t* face, uint16_t code) {
    return SymbolCodeLookAlike(SymbolFaceKindOf(face), code);
}

int DrawBulletShape(Document* doc, DeviceContext* dc, int type, int paraFormat, int32_t width, int32_t height,
                    int32_t x, int32_t top, int32_t bottom, int colour) {
    const COLORREF rgb = LabelColour(doc, paraFormat, colour);
    int32_t w = LogicalToDeviceWidth(dc, width), h = LogicalToDeviceHeight(dc, height);
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    if (type == 3 || type == 6) {
        if (w & 1) ++w;
        if (h & 1) ++h;
    }
    const int32_t hLogical = DeviceToLogicalHeight(dc, h);
    int32_t p[4] = {x, (top + bottom - hLogical) / 2, 0, 0};
    MapPointsToDevice(dc, p, 1);
    switch (dc->turns & 3) {
        case 1: p[2] = p[0] - h; p[3] = p[1] + w; break;
        case 2: p[2] = p[0] - w; p[3] = p[1] - h; break;
        case 3: p[2] = p[0] + h; p[3] = p[1] - w; break;
        default: p[2] = p[0] + w; p[3] = p[1] + h; break;
    }
    // The polygon's vertices are drawn inclusive: its far corner is one
    // pixel in, so that a shape of n pixels covers n pixels.
    int32_t q[4] = {p[0], p[1], p[2] > p[0] ? p[2] - 1 : p[2] + 1, p[3] > p[1] ? p[3] - 1 : p[3] + 1};
    MapPointsToLogical(dc, p, 2);
    MapPointsToLogical(dc, q, 2);
    const bool revised = rgb != GetColourRGB(uint16_t(colour < 0 ? 0 : colour));
    PenObject* ownPen = revised ? CreatePenObject(0, 1, rgb) : nullptr;
    BrushObject* ownBrush = revised ? CreateBrush(kBrushSolid, rgb, 0, rgb) : nullptr;
    PenObject* pen = ownPen ? ownPen : CreateBorderLinePen(doc, 1, colour);
    BrushObject* brush = ownBrush ? ownBrush : PaintColourBrush(uint16_t(colour));
    const bool filled = type == 2 || type == 3 || type == 7;
    int ok = 1;
    switch (type) {
        case 2:
        case 5: ok = DrawEllipse(dc, p[0], p[1], p[2], p[3], pen, filled ? brush : nullptr); break;
        case 7:
        case 8: ok = DrawRoundRect(dc, p[0], p[1], p[2], p[3], 0, 0, pen, filled ? brush : nullptr) ? 1 : 0; break;
        case 3:
        case 6: {
            const LONG mx = (q[0] + q[2]) / 2, my = (q[1] + q[3]) / 2;
            POINT pts[4] = {{mx, q[1]}, {q[2], my}, {mx, q[3]}, {q[0], my}};
            ok = DrawPolygon(dc, pts, 4, pen, filled ? brush : nullptr);
            break;
        }
        default: break;
    }
    // Revision marks: a line under the shape (two for double underline) or
    // through its middle, two pixels wider than the shape on each side.
    if (TrackedChangesShown(doc) && ok) {
        int revisions[2];
        ParagraphRevisions(doc, paraFormat, revisions);
        int32_t box[4] = {p[0] < p[2] ? p[0] : p[2], p[1] < p[3] ? p[1] : p[3], p[0] < p[2] ? p[2] : p[0],
                          p[1] < p[3] ? p[3] : p[1]};
        const int32_t px = DeviceToLogicalWidth(dc, 1), py = DeviceToLogicalHeight(dc, 1);
        BrushObject* bar = CreateBrush(kBrushSolid, rgb, 0, rgb);
        for (int k = 0; k < 2 && bar; ++k) {
            const int mode = revisions[k] ? RevisionDisplayMode(doc, revisions[k]) : 0;
            if (mode != 4 && mode != 5 && mode != 6) continue;
            const int32_t y = mode == 6 ? (box[1] + box[3]) / 2 : box[3] + 17;
            RECT line = {box[0] - 2 * px, y, box[2] + 2 * px, y + py};
            SnapRectToDevice(dc, &line);
            FillLogicalRect(dc, &line, bar);
            if (mode == 5) {
                OffsetRect(&line, 0, 2 * py);
                FillLogicalRect(dc, &line, bar);
            }
        }
        if (bar) DestroyBrush(bar);
    }
    if (ownPen) DestroyPen(ownPen);
    if (ownBrush) DestroyBrush(ownBrush);
    return ok ? 1 : 0;
}

int DrawLabelText(Document* doc, DeviceContext* dc, const wchar_t* text, int charFormat, int paraFormat, int32_t x,
                  int32_t y, int colour) {
    SetDCTextColour(dc, LabelColour(doc, paraFormat, colour));
    // A right-to-left paragraph's label reads from the right too (".1").
    const bool mirrored = paraFormat >= 0 && paraFormat < doc->paraFormats.count &&
                          (doc->paraFormats.items[paraFormat].flags & kParaRightToLeft);
    const uint16_t options = mirrored ? kRunRightToLeft : 0;
    const int length = int(wcslen(text));
    int start = 0;
    while (start < length) {
        int end = start + 1;
        while (end < length && end - start < 99 && IsSameFontVariant(doc, charFormat, text[start], text[end])) ++end;
        RealiseFontForFormat(doc, charFormat, text[start], dc);
        DrawTextRun(dc, x, y, 0, nullptr, text + start, end - start, nullptr, options);
        SIZE size = {};
        MeasureTextRun(dc, text + start, end - start, &size);
        x += size.cx;
        start = end;
    }
    return 1;
}

namespace {

const NumberingDef* LabelDefinition(Document* doc, const ParaFormat* pf) {
    return GetNumberingDef(doc, pf->listStyle > 0 ? ListStyleDefinition(doc, pf) : pf->numberingDef);
}

}  // namespace

int32_t NumberingLabelRoom(Document* doc, const ParaFormat* pf) {
    const NumberingDef* def = pf ? LabelDefinition(doc, pf) : nullptr;
    // Only these kinds draw something (a shape, a bullet or a number).
    const bool drawn = def && ((def->type >= 2 && def->type <= 8) || def->type == 10);
    return drawn ? LabelRoom(def) : 0;
}

int DrawNumberingLabel(Document* doc, Story* story, DeviceContext* dc, Paragraph* para, int runIndex) {
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    if (!pf || runIndex < 0 || runIndex >= para->runCount) return 0;
    const bool listLabel = pf->listStyle > 0;
    const NumberingDef* def = LabelDefinition(doc, pf);
    if (!def) return 0;
    const int type = def->type;
    const TextRun& run = para->runs[runIndex];
    const CharAttributeSet* set = AttributeSet(doc, def->attributeSet);
    const int baseFormat = pf->markFormat >= 0 && pf->markFormat < doc->charFormats.count ? pf->markFormat : 0;
    if (doc->charFormats.count == 0) return 0;
    int labelFormat = baseFormat;
    int32_t size;
    int colour;
    if (type == 4 || type == 10) {
        CharFormat f = doc->charFormats.items[baseFormat];
        if (type == 4) f.attrFlags = uint16_t((f.attrFlags & ~0x00BF) | 4);
        if (set) ApplyAttributeSetToCharFormat(&f, set);
        const int interned = FindOrAddCharFormat(doc, &f, -1);
        if (interned >= 0) labelFormat = interned;
        const CharFormat& lf = doc->charFormats.items[labelFormat];
        size = lf.westernSize / 3;
        colour = lf.textColour;
    } else {
        const CharFormat& cf = doc->charFormats.items[baseFormat];
        size = (set && set->fields[kSetSize] != kNotSet ? set->fields[kSetSize] : cf.westernSize) / 3;
        colour = set && set->fields[kSetColour] != kNotSet ? set->fields[kSetColour] : cf.textColour;
    }
    const int highlight = set && set->fields[kSetHighlight] != kNotSet ? set->fields[kSetHighlight] : 0;
    const int32_t ascent = run.baseline & 0x7FFF;
    const int32_t room = LabelRoom(def);
    // In a right-to-left paragraph the label stands mirrored, its room right
    // of where the first run's text starts.
    const bool mirrored = (pf->flags & kParaRightToLeft) != 0;
    // The label keeps its start when its tab moved the text.
    const int32_t shift = MeasureListStyleLabel(doc, story, para);
    const int32_t textStart = mirrored ? run.x + run.width : run.x;
    int32_t x = mirrored ? textStart + room + shift : run.x - room - shift;
    const int32_t top = run.y;
    const int32_t bottom = top + ascent * 5 / 4;
    const int32_t baseline = run.y + ascent;
    switch (type) {
        case 2: case 3: case 5: case 6: case 7: case 8:
            x -= mirrored ? size : LabelAlignmentShift(def, size);
            return DrawBulletShape(doc, dc, type, pf - doc->paraFormats.items, size, size, x, top, bottom, colour) ? 0
                                                                                                                 : -1;
        case 4:
        case 10: break;
        default: return 0;
    }
    wchar_t text[452] = {};
    if (type == 4) {
        if (size == 0) return 0;
        text[0] = wchar_t(def->character);
        // A symbol font's bullet is drawn as its look-alike: in the face
        // that has them all where it is installed (the font keeps the symbol
        // face, which draws its codes so), else in the text's font, since
        // systems differ in the symbol fonts they have and some show
        // nothing for these codes.
        CharFormat plain = doc->charFormats.items[labelFormat];
        const int font = plain.westernFont;
        const wchar_t* face = font >= 0 && font < doc->fonts.count ? doc->fonts.items[font].name : nullptr;
        const wchar_t alike = SymbolBulletLookAlike(face, def->character);
        if (alike && !IsFaceInstalled(dc->hdc, kSymbolLookAlikeFace)) {
            text[0] = alike;
            plain.westernFont = doc->charFormats.items[baseFormat].westernFont;
            const int interned = plain.westernFont != font ? FindOrAddCharFormat(doc, &plain, -1) : -1;
            if (interned >= 0) labelFormat = interned;
            else text[0] = wchar_t(def->character);  // the text's font is that symbol font
        }
    } else {
        if (listLabel)
            ComputeListNumbers(doc, story, para, text, kListLabelCapacity);
        else
            FormatNumberingText(def, para->listNumber, text, 452);
    }
    // The label stands by its alignment against its start; what reaches
    // beyond the room pushed the text right, so the start moved with it.
    const bool aligned = def->labelAlignment == kLabelAlignCentre || def->labelAlignment == kLabelAlignRight;
    const int32_t width = mirrored || aligned ? MeasureLabelWidth(doc, para, def, text) : 0;
    // Mirrored, its far end stands at its start.
    x -= mirrored ? width : LabelAlignmentShift(def, width);
    if (highlight > 0) {
        RealiseFontForFormat(doc, labelFormat, text[0], dc);
        SIZE s = {};
        MeasureTextRun(dc, text, int(wcslen(text)), &s);
        const int32_t filled = room > s.cx ? room : s.cx;
        RECT r = {x, top, x + filled, bottom};
        if (BrushObject* b = PaintColourBrush(uint16_t(highlight - 1))) FillLogicalRect(dc, &r, b);
    }
    DrawLabelText(doc, dc, text, labelFormat, int(pf - doc->paraFormats.items), x, baseline, colour);
    return 0;
}
