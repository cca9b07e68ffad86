/*
 * Measures and draws the check boxes and drop-down lists that stand in a line of text, and shows a
 * drop-down's entries as a popup menu. Text is split into runs of one font variant by ForEachRun,
 * which serves both measuring and drawing. The measuring functions write ascent and descent back
 * into the object; the drawing functions take its width, height and descent from there, so
 * measuring comes first. Drawing uses coordinates relative to the object's own top left corner and
 * gives the context its text colour back.
 */
#include "docstruct/form_field.h"

#include <cwchar>

#include "docmodel/document.h"
#include "docmodel/view_notifications.h"
#include "docmodel/font_table.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "services/language_file.h"
#include "docmodel/editing_view.h"

namespace {

// Longest run passed on when measuring; DrawRuns sets no limit.
constexpr int kRunLimit = 99;
// Width beside the text: 33 units before it (kDropDownTextX) and the remaining 34 after it.
constexpr int kDropDownButtonRoom = 67;
constexpr int kEmptyDropDownWidth = 134;
constexpr int kDropDownTextX = 33;
constexpr int kDropDownFrame = 5;
// Size of the array that callers of BuildDropDownMenus must supply.
constexpr int kMaxMenus = 10;
constexpr uint32_t kTextMoreEntries = TEXT_ID(16004);
constexpr int kMoreTextUnits = 31;
constexpr int kLightGreyBrush = 1;
constexpr int kHighlightBrush = 35;
constexpr int kSolidPen = 0;
constexpr UINT kClippedRun = 4;  // ETO_CLIPPED

// A negative count means up to the terminator; otherwise count is an upper bound and the text may
// end sooner.
int TextLength(const wchar_t* text, int count) {
    int n = 0;
    while ((count < 0 || n < count) && text[n]) ++n;
    return n;
}

// Calls run(start, length) for each run of one font variant.
template <typename F>
int ForEachRun(Document* doc, const wchar_t* text, int length, int charFormat, int limit, F&& run) {
    // A run ends at the end of the text, at the limit, or where the next character needs another
    // font variant. With limit 99, 250 characters of one variant give runs of 99, 99 and 52. The
    // end is tested first, so text[length] is not compared.
    int runs = 0;
    int start = 0;
    for (int i = 1; i <= length; ++i) {
        const bool end = i == length || (limit > 0 && i - start >= limit) ||
                         !IsSameFontVariant(doc, charFormat, text[i - 1], text[i]);
        if (!end) continue;
        run(start, i - start);
        ++runs;
        start = i;
    }
    // Empty text still gives one run of length 0, which lets MeasureTextRuns pick up the height of
    // the font.
    if (length == 0) {
        run(0, 0);
        ++runs;
    }
    return runs;
}

int LogicalPixelX(DeviceContext* dc) {
    const int w = DeviceToLogicalWidth(dc, 1);
    // At least 1, because DrawCheckBoxObject divides by it.
    return w > 0 ? w : 1;
}

}  // namespace

// Entries lie back to back, each with its own terminator. A negative n asks for the selected
// entry, and an index out of range falls back to the first. For Red, Green, Blue and n = 2 the
// pointer moves 4 and then 6 characters, to offset 10. The result points into the object's own
// text, so it is valid as long as that is.
const wchar_t* GetDropDownEntry(const DropDownObject* object, int n) {
    if (!object || !object->entries || object->entryCount <= 0) return nullptr;
    if (n < 0) n = object->selected;
    if (n < 0 || n >= object->entryCount) n = 0;
    const wchar_t* entry = object->entries;
    for (int i = 0; i < n; ++i) entry += wcslen(entry) + 1;
    return entry;
}

// Adds up the widths of the runs and takes the greatest height. The metrics are raised but never
// lowered, so the caller seeds them with the line's own values. Without a measuring device or text
// the size is 0 and the metrics stay as they were; otherwise the result is the number of runs.
int MeasureTextRuns(Document* doc, const wchar_t* text, int count, int charFormat, SIZE* size,
                    TextMetricsPair* metrics) {
    size->cx = 0;
    size->cy = 0;
    DeviceContext* dc = doc->measuringDevice;
    if (!dc || !text) return 0;
    const int length = TextLength(text, count);
    return ForEachRun(doc, text, length, charFormat, kRunLimit, [&](int start, int n) {
        // An empty run has no character to choose a font by, so a space stands in.
        const wchar_t first = n > 0 ? text[start] : L' ';
        if (!SelectCharFormatFont(doc, charFormat, first, dc)) return;
        SIZE measured{};
        MeasureTextRun(dc, text + start, n, &measured);
        size->cx += measured.cx;
        if (measured.cy > size->cy) size->cy = measured.cy;
        // These metrics belong to the font selected last, so they are read before the next run
        // selects another.
        const SelectedLineMetrics& line = GetSelectedLineMetrics();
        if (line.ascent > metrics->ascent) metrics->ascent = line.ascent;
        if (line.descent > metrics->descent) metrics->descent = line.descent;
    });
}

namespace {

// The box's side: the field's own size, else its text's font size.
int CheckBoxSide(const Document* doc, const CheckBoxObject* object, int charFormat) {
    if (object->boxSize > 0) return object->boxSize;
    if (doc && charFormat >= 0 && charFormat < doc->charFormats.count && doc->charFormats.items[charFormat].westernSize > 0)
        return doc->charFormats.items[charFormat].westernSize;
    return object->ascent - object->descent;
}

// The box and the gap after it.
int CheckBoxRoom(int side) { return side + side / 8; }

}  // namespace

void MeasureCheckBoxObject(Document* doc, CheckBoxObject* object, SIZE* size) {
    int labelWidth = 0;
    if (object->label && object->label[0]) {
        // Seeded with the object's present values, so the label can make the line taller but not
        // lower.
        TextMetricsPair metrics{object->ascent, object->descent};
        SIZE label{};
        MeasureTextRuns(doc, object->label, -1, object->charFormat, &label, &metrics);
        object->ascent = metrics.ascent;
        object->descent = metrics.descent;
        labelWidth = label.cx;
    }
    // The box stands on the line's descent; a box taller than the line
    // raises its ascent.
    const int side = CheckBoxSide(doc, object, object->charFormat);
    // With ascent 180, descent 40 and side 240, the box reaches 200 above the baseline, so ascent
    // becomes 200 and the height 240.
    if (side - object->descent > object->ascent) object->ascent = side - object->descent;
    size->cy = object->ascent + object->descent;
    size->cx = labelWidth + CheckBoxRoom(side);
}

void MeasureDropDownObject(Document* doc, DropDownObject* object, SIZE* size) {
    const wchar_t* entry = GetDropDownEntry(object, -1);
    if (entry && entry[0]) {
        TextMetricsPair metrics{object->ascent, object->descent};
        SIZE text{};
        MeasureTextRuns(doc, entry, -1, object->charFormat, &text, &metrics);
        object->ascent = metrics.ascent;
        object->descent = metrics.descent;
        size->cx = text.cx + kDropDownButtonRoom;
    } else {
        // Keeps a list without text wide enough to be seen.
        size->cx = kEmptyDropDownWidth;
    }
    size->cy = object->ascent + object->descent;
}

namespace {

// Draws the text from x on the baseline run by run, clipped to the box.
void DrawRuns(Document* doc, DeviceContext* dc, const wchar_t* text, int charFormat, int x, int baseline,
              const RECT* clip) {
    const int length = TextLength(text, -1);
    // The runs stand on the baseline and leave the field's background as
    // it is, whatever alignment and background the context had.
    const UINT align = SetDCTextAlign(dc, TA_BASELINE | TA_LEFT);
    const COLORREF back = SetDCBackColour(dc, kTransparent);
    // x is captured by reference and moves on by the width of each run, so the runs join without
    // gaps. A run whose font cannot be selected is left out and takes no room.
    ForEachRun(doc, text, length, charFormat, 0, [&](int start, int n) {
        if (n == 0 || !SelectCharFormatFont(doc, charFormat, text[start], dc)) return;
        DrawTextRun(dc, x, baseline, kClippedRun, clip, text + start, n, nullptr, 0);
        SIZE measured{};
        MeasureTextRun(dc, text + start, n, &measured);
        x += measured.cx;
    });
    SetDCBackColour(dc, back);
    // GDI_ERROR means the call failed and returned no former alignment, so there is none to put
    // back.
    if (align != GDI_ERROR) SetDCTextAlign(dc, align);
}

}  // namespace

void DrawCheckBoxObject(View* view, DeviceContext* dc, CheckBoxObject* object, int charFormat, int baseline,
                        bool highlighted, int flags) {
    Document* doc = view ? view->document : nullptr;
    const bool printing = (flags & kFormFieldPrinting) != 0;
    const RECT clip{0, 0, object->width, object->height};
    // Without a view there is no document: the label is left out and the side comes from the
    // object alone.
    const int side = CheckBoxSide(doc, object, charFormat);
    if (doc && object->label && object->label[0])
        DrawRuns(doc, dc, object->label, charFormat, CheckBoxRoom(side), baseline, &clip);
    // A square of the text's size standing on its descent, as the field
    // shows beside its text, with a thin frame: a twentieth of the side
    // in print, one pixel on the screen, one more while highlighted.
    RECT box{0, baseline + object->descent - side, side, baseline + object->descent};
    GetViewNotifications().snapRectToDevice(dc, &box);
    // The call returns the former text colour. It becomes the colour of the frame and tick, and is
    // put back at the end.
    const COLORREF c = SetDCTextColour(dc, RGB(0, 0, 0));
    BrushObject* brush = CreateBrush(kBrushSolid, c, 0, 0);
    const int pixel = LogicalPixelX(dc);
    // In print the width is rounded down to whole pixels: side 240 with a pixel of 5 gives 12,
    // then 10. A highlighted box gets 15.
    int w = printing && side / 20 > pixel ? side / 20 / pixel * pixel : pixel;
    if (highlighted) w += pixel;
    if (object->state & kCheckBoxUndetermined) {
        const RECT inner = box;
        // A frame as thick as the box is wide and high fills it. This comes before the frame and
        // the tick, so both stay visible on the grey.
        DrawFrameRect(dc, inner.left, inner.top, inner.right, inner.bottom, inner.right - inner.left,
                      inner.bottom - inner.top, GetStockBrush(kLightGreyBrush));
    }
    if (object->state & kCheckBoxSunken) {
        BrushObject* shade1 = CreateBrush(kBrushSolid, AddToColorChannels(c, 127), 0, 0);
        BrushObject* shade2 = CreateBrush(kBrushSolid, AddToColorChannels(c, 240), 0, 0);
        // Two nested rings, the second moved inwards by one line width.
        for (int j = 0; j < 2; ++j) {
            const int in = j * w;
            const RECT r{box.left + in, box.top + in, box.right - in, box.bottom - in};
            // Left and top in the darker shade, right and bottom in the lighter.
            DrawFrameRect(dc, r.left, r.top, r.left + w, r.bottom, w, r.bottom - r.top, shade1);
            DrawFrameRect(dc, r.left, r.top, r.right, r.top + w, r.right - r.left, w, shade1);
            DrawFrameRect(dc, r.right - w, r.top, r.right, r.bottom, w, r.bottom - r.top, shade2);
            DrawFrameRect(dc, r.left, r.bottom - w, r.right, r.bottom, r.right - r.left, w, shade2);
        }
        DestroyBrush(shade1);
        DestroyBrush(shade2);
    } else if (brush) {
        DrawFrameRect(dc, box.left, box.top, box.right, box.bottom, w, w, brush);
    }
    if (object->state & kCheckBoxChecked) {
        int32_t corners[4] = {box.left, box.top, box.right, box.bottom};
        // The tick is laid out in device units, so its insets of 2 and 3 are pixels at any scale.
        MapPointsToDevice(dc, corners, 2);
        const int l = corners[0] + 2, t = corners[1] + 2, r = corners[2] - 3, b = corners[3] - 3;
        const int dx = (r - l) / 3, dy = (b - t) / 3;
        // For corners 0 and 20 both ways, l and t are 2, r and b are 17, and dx and dy are 5. The
        // upper edge runs (2,7), (7,12), (17,2), the lower one back over (17,7), (7,17), (2,12);
        // the last point repeats the first to close the shape.
        const POINT mark[7] = {{l, t + dy},     {l + dx, t + 2 * dy}, {r, t},      {r, t + dy},
                               {l + dx, b},     {l, t + 2 * dy},      {l, t + dy}};
        PenObject* pen = CreatePenObject(kSolidPen, printing ? pixel : 0, c);
        DrawPolygonPoints(dc, mark, 7, pen, brush, false);
        DestroyPen(pen);
    }
    if (brush) DestroyBrush(brush);
    SetDCTextColour(dc, c);
}

void DrawDropDownObject(View* view, DeviceContext* dc, DropDownObject* object, int charFormat, int baseline,
                        bool highlighted, int flags) {
    Document* doc = view ? view->document : nullptr;
    RECT box{0, 0, object->width, object->height};
    GetViewNotifications().snapRectToDevice(dc, &box);
    // The highlighted text colour is the field's own: the context gets its
    // colour back afterwards.
    const COLORREF textColour = GetDCTextColour(dc);
    // Frame and highlight are for the screen; a printed field shows its text alone.
    if (!(flags & kFormFieldPrinting)) {
        // The document's colours are selected before GetColourBrush asks for one of them.
        if (doc) SelectDocumentColours(&doc->colours);
        DrawFrameRect(dc, box.left, box.top, box.right, box.bottom, kDropDownFrame, kDropDownFrame, GetColourBrush(0));
        if (highlighted) {
            RECT inner{0, 0, object->width, object->height};
            GetViewNotifications().snapRectToDevice(dc, &inner);
            // Converting to device units and back rounds the frame width to whole pixels. If it
            // comes out as 0, one pixel is used, so the inset does not vanish.
            int p = DeviceToLogicalWidth(dc, LogicalToDeviceWidth(dc, kDropDownFrame));
            int q = DeviceToLogicalHeight(dc, LogicalToDeviceHeight(dc, kDropDownFrame));
            if (p <= 0) p = DeviceToLogicalWidth(dc, 1);
            if (q <= 0) q = DeviceToLogicalHeight(dc, 1);
            inner.left += 2 * p;
            inner.right -= 2 * p;
            inner.top += 2 * q;
            inner.bottom -= 2 * q;
            // Stays set while DrawRuns writes the entry below, so the text stands out against the
            // highlight.
            SetDCTextColour(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            if (inner.right > inner.left && inner.bottom > inner.top)
                DrawFrameRect(dc, inner.left, inner.top, inner.right, inner.bottom, inner.right - inner.left,
                              inner.bottom - inner.top, GetStockBrush(kHighlightBrush));
        }
    }
    const wchar_t* entry = GetDropDownEntry(object, -1);
    if (doc && entry && entry[0]) DrawRuns(doc, dc, entry, charFormat, kDropDownTextX, baseline, &box);
    SetDCTextColour(dc, textColour);
}

// Builds a chain of popup menus: a full menu ends with an item that opens the next one. With
// perMenu 20, 45 entries give menus of 20, 20 and 5, and count is 3. The first menu is returned
// and the caller destroys it.
HMENU BuildDropDownMenus(const DropDownObject* object, bool forControl, int perMenu, HMENU* menus, int* count) {
    *count = 0;
    // Also keeps the remainder below from dividing by zero.
    if (perMenu < 1) perMenu = 1;
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    menus[(*count)++] = menu;
    wchar_t more[kMoreTextUnits] = {};
    GetLanguageString(kTextMoreEntries, more, kMoreTextUnits);
    const int entries = forControl ? 4 : (object && object->entries ? object->entryCount : 0);
    // Stops after 9 full menus, the most that can be followed by another within kMaxMenus; with
    // perMenu 20 that is 180 entries.
    for (int i = 0; i < entries && i < (kMaxMenus - 1) * perMenu; ++i) {
        const wchar_t* text = forControl ? L"Test" : GetDropDownEntry(object, i);
        // Command numbers run on across the menus, so subtracting kDropDownEntryCommand gives the
        // entry's index whichever menu it stands in.
        AppendMenuW(menu, MF_STRING, UINT_PTR(kDropDownEntryCommand + i), text);
        if ((i + 1) % perMenu != 0) continue;
        if (*count >= kMaxMenus) break;
        HMENU next = CreatePopupMenu();
        // The entries so far remain usable; the rest are left out.
        if (!next) break;
        AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(next), more);
        menus[(*count)++] = next;
        menu = next;
    }
    return menus[0];
}

void ShowDropDownMenu(View* view, const DropDownObject* object, bool forControl, POINT point, bool alignLeft) {
    if (!view || !view->window) return;
    ClientToScreen(view->window, &point);
    // Rows that fit on the screen, less one for the item that opens the next menu: a height of
    // 1080 and a check mark of 15 give 1080 / 19 = 56, so 55 entries.
    const int perMenu = GetSystemMetrics(SM_CYSCREEN) / (GetSystemMetrics(SM_CYMENUCHECK) + 4) - 1;
    HMENU menus[kMaxMenus] = {};
    int count = 0;
    HMENU menu = BuildDropDownMenus(object, forControl, perMenu, menus, &count);
    if (!menu) return;
    HWND frame = GetAncestor(view->window, GA_ROOT);
    const UINT align = alignLeft ? TPM_LEFTALIGN : TPM_RIGHTALIGN;
    // The choice does not come back here: the owner window, the top-level frame if there is one,
    // receives it as WM_COMMAND.
    TrackPopupMenu(menu, align | TPM_LEFTBUTTON, point.x, point.y, 0, frame ? frame : view->window, nullptr);
    // Submenus are destroyed with the first menu.
    DestroyMenu(menus[0]);
}
