/*
 * Shows an error box built from a loaded format text and one inserted value, and copies or counts
 * the plain characters of a text selection. The copy walks the paragraphs from the ordered start
 * to the end, steps over embedded codes and keeps one unit of the capacity free for the
 * terminator.
 */
#include "view/view_text_services.h"

#include <cwchar>

#include "dialogs/message_box.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/story.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "view/view_cursor.h"

int ShowFormattedError(HWND owner, uint32_t textId, const wchar_t* value) {
    wchar_t format[256] = L"", caption[129] = L"";
    if (GetLanguageString(textId, format, 256) <= 0 || GetLanguageString(16005, caption, 129) <= 0) return 0;
    wchar_t text[600] = L"";
    swprintf(text, 600, format, value ? value : L"");
    // A mouse capture still held by a window of this thread would take the mouse input meant for
    // the box.
    ReleaseCapture();
    return ShowMessageBox(owner, uintptr_t(text), uintptr_t(caption), 16);
}

// With store the result is the number of characters without the terminator; without store it is
// the buffer size with it. A selected "abc" gives 3 and 4. The counting pass is bounded by
// capacity as well, so a large one must be passed to measure a long text.
int GetSelectionText(View* view, wchar_t* out, int capacity, int acrossParagraphs, int store) {
    if (store && out && capacity > 0) out[0] = 0;
    if (!view || view->cursorKind != kCursorSelection || capacity <= 0) return 0;
    TextPosition start{}, end{};
    GetOrderedSelection(view, &start, &end);
    int count = 0;
    for (Paragraph* p = start.paragraph; p; p = p->next) {
        if (p != start.paragraph) {
            if (!acrossParagraphs) break;
            if (count < capacity - 1) {
                if (store) out[count] = 10;
                ++count;
            }
        }
        const int from = p == start.paragraph ? start.offset : 0;
        const int to = p == end.paragraph ? end.offset : p->length;
        int at = from;
        while (at < to && at < p->length && count < capacity - 1) {
            const uint16_t unit = p->text[at];
            // Format codes, objects, fields with their payload and markers
            // are stepped over whole.
            if (unit == kEscFormat) at += kFormatEscUnits;
            else if (unit == kEscObject) at += kObjectEscUnits;
            else if (unit == kEscField) at += (at + 1 < p->length ? p->text[at + 1] : 0) + kFieldEscOverhead;
            else if (unit == kEscMarker) at += 1;
            else {
                if (store) out[count] = wchar_t(unit);
                ++count;
                ++at;
            }
        }
        if (p == end.paragraph) break;
    }
    if (store) out[count] = 0;
    return store ? count : count + 1;
}

int GetSelectionTextShort(View* view, wchar_t* out, int capacity) { return GetSelectionText(view, out, capacity, 0, 1); }
