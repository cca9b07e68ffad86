/*
 * Lists the tracked changes of a document in a sortable, owner-drawn list and accepts or rejects
 * them singly or together. FillList gathers the entries from the document's stories; the list box
 * holds just one placeholder string per entry, and DrawRevisionRow draws row i from entries[i]. An
 * entry with depth above 0 belongs to the nearest depth 0 entry before it, and sorting keeps such
 * a group together. Selecting a row sets the button states and moves the view's cursor to the
 * change. Accepting or rejecting alters the document, so the entries are then built anew and
 * nothing may hold on to the old array.
 */
#include "dialogs/docstruct/review_dialog.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "base/time_values.h"
#include "controls/control_framework.h"
#include "controls/list_box_messages.h"
#include "controls/list_header.h"
#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/format_state.h"
#include "docmodel/para_format.h"
#include "docmodel/para_format_description.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/object_change_descriptions.h"
#include "docstruct/para_format_revisions.h"
#include "docstruct/revision_authors.h"
#include "docstruct/revision_descriptions.h"
#include "docstruct/revision_review.h"
#include "docstruct/revisions.h"
#include "docstruct/story_walk.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/view_selection.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/text_runs.h"
#include "layout/background_layout.h"
#include "layout/pagination.h"
#include "layout/relayout.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "services/debug_log.h"
#include "docmodel/editing_view.h"
#include "docmodel/view_notifications.h"

void FormatLocaleDateTime(int32_t time, wchar_t* out, int capacity) {
    // Emptied first, so a time that can't be converted gives an empty string. The buffer needs
    // room for at least one unit.
    out[0] = 0;
    const CalendarTime* t = ToLocalTime(&time);
    if (!t) return;
    SYSTEMTIME st = {};
    // CalendarTime counts years from 1900 and months from 0, SYSTEMTIME from year 0 and month 1:
    // 124 and 0 become 2024 and 1.
    st.wYear = WORD(t->year + 1900);
    st.wMonth = WORD(t->month + 1);
    st.wDay = WORD(t->day);
    st.wDayOfWeek = WORD(t->weekDay);
    st.wHour = WORD(t->hour);
    st.wMinute = WORD(t->minute);
    st.wSecond = WORD(t->second);
    const int n = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, out, capacity);
    // When the locale formatting fails, for instance because the buffer is too small,
    // FormatRevisionDate supplies the whole text and no time is added here.
    if (n <= 0) {
        FormatRevisionDate(time, out, capacity);
        return;
    }
    const int used = int(wcslen(out));
    // The time needs a space and at least one unit more; otherwise the date stands alone. With
    // capacity 256 and a date of 10 units, the space goes to index 10 and the time gets 245 units
    // from index 11.
    if (used + 2 >= capacity) return;
    out[used] = L' ';
    out[used + 1] = 0;
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, out + used + 1, capacity - used - 1);
}

namespace {

constexpr int kHeaderId = 100, kListId = 110;
constexpr int kLeadSize = 35, kDescriptionSize = 256;

const MessageMapEntry kReviewEntries[] = {
    {kMsgControlsFilled, 0, 0, 0, 7, MapFn(&ReviewChangesDialog::OnControlsFilled)},
    {WM_COMMAND, IDCANCEL, IDCANCEL, 0, 7, MapFn(&ReviewChangesDialog::OnClose)},
    {WM_GETMINMAXINFO, 0, 0, 0, 9, MapFn(&ReviewChangesDialog::OnMinMax)},
    {WM_SIZE, 0, 0, 0, 15, MapFn(&ReviewChangesDialog::OnSize)},
    {kMsgOwnerMeasure, 0, 0, 0, 9, MapFn(&ReviewChangesDialog::OnMeasure)},
    {kMsgOwnerDraw, 0, 0, 0, 9, MapFn(&ReviewChangesDialog::OnDrawItem)},
    {WM_COMMAND, kListId, kListId, kLnScrolledSideways, 9, MapFn(&ReviewChangesDialog::OnListScrolled)},
    {WM_COMMAND, kListId, kListId, kLnSelection, 7, MapFn(&ReviewChangesDialog::OnSelection)},
    {WM_COMMAND, kListId, kListId, kLnFocus, 7, MapFn(&ReviewChangesDialog::OnSelection)},
    {WM_COMMAND, 120, 120, 2, 7, MapFn(&ReviewChangesDialog::OnAccept)},
    {WM_COMMAND, 130, 130, 2, 7, MapFn(&ReviewChangesDialog::OnReject)},
    {WM_COMMAND, 140, 140, 2, 7, MapFn(&ReviewChangesDialog::OnAcceptAll)},
    {WM_COMMAND, 150, 150, 2, 7, MapFn(&ReviewChangesDialog::OnRejectAll)},
    {kLhNotify, 0, 0, kHnBeginTrack, 9, MapFn(&ReviewChangesDialog::OnHeaderBeginTrack)},
    {kLhNotify, 0, 0, kHnEndTrack, 9, MapFn(&ReviewChangesDialog::OnHeaderEndTrack)},
    {kLhNotify, 0, 0, kHnTracking, 9, MapFn(&ReviewChangesDialog::OnHeaderTracking)},
    {kLhNotify, 0, 0, kHnClick, 9, MapFn(&ReviewChangesDialog::OnHeaderClick)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kReviewMap = {&kWindowObjectMap, kReviewEntries};

// Null for an entry whose revision index is 0 or less, so callers check the result before using
// it.
const Revision* EntryRevision(Document* doc, const RevisionEntry& e) {
    return e.revision > 0 ? GetRevision(doc, e.revision) : nullptr;
}

// The comparison of two groups' heads by the sort column.
int CompareHeads(Document* doc, const RevisionEntry& a, const RevisionEntry& b, int column) {
    const Revision* ra = EntryRevision(doc, a);
    const Revision* rb = EntryRevision(doc, b);
    // Column 4, and any pair in which a revision is missing, is ordered by the entries' keys.
    if (column == 4 || !ra || !rb) return CompareRevisionKeys(a.key, b.key);
    int c = 0;
    if (column == 1) {
        c = ra->type == rb->type ? 0 : (ra->type < rb->type ? -1 : 1);
    } else if (column == 2) {
        const wchar_t* na = GetAuthorName(doc, ra->author);
        const wchar_t* nb = GetAuthorName(doc, rb->author);
        // A missing author name compares as an empty string.
        c = CompareWideStrings(na ? na : L"", nb ? nb : L"", 0);
        // Reduced to -1, 0 or 1 like the other columns, since SortEntries multiplies the result by
        // its direction.
        c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else {
        c = ra->time == rb->time ? 0 : (ra->time < rb->time ? -1 : 1);
    }
    // Equal values fall back on the sequence number. SortEntries applies its direction to this
    // result too, so ties are reversed in a descending sort.
    if (c == 0) c = a.sequence == b.sequence ? 0 : (a.sequence < b.sequence ? -1 : 1);
    return c;
}

// The index just past the group that starts at head. With depths 0, 1, 1, 0, head 0 gives 3 and
// head 3 gives 4.
int GroupEnd(const RevisionEntry* e, int count, int head) {
    int end = head + 1;
    while (end < count && e[end].depth > 0) ++end;
    return end;
}

// Moves the block [b, c) in front of the block [a, b).
bool SwapBlocks(RevisionEntry* e, int a, int b, int c) {
    // Only the later block is buffered. For A B | C with a = 0, b = 2 and c = 3, C is saved, A B
    // moves up by one, and C goes to the front.
    const uint32_t later = uint32_t(c - b) * sizeof(RevisionEntry);
    auto* buffer = static_cast<RevisionEntry*>(AllocMem(later));
    // Nothing has moved yet at this point, so a failed allocation leaves the order intact.
    if (!buffer) return false;
    std::memcpy(buffer, e + b, later);
    // The source and destination can overlap, which memmove allows and memcpy does not.
    std::memmove(e + a + (c - b), e + a, size_t(b - a) * sizeof(RevisionEntry));
    std::memcpy(e + a, buffer, later);
    FreeMem(buffer);
    return true;
}

// The last two values are the right and bottom edges, not a width and height.
void SetRectXYWH(RECT* r, int left, int top, int right, int bottom) { *r = RECT{left, top, right, bottom}; }

void FillRow(DeviceContext* dc, const RECT& r, COLORREF colour) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    BrushObject* brush = CreateBrush(kBrushSolid, colour, 0, colour);
    if (!brush) return;
    FillLogicalRect(dc, &r, brush);
    DestroyBrush(brush);
}

// Draws the text shortened with "..." to the width, vertically centred in
// the row; the width it took.
int DrawCellText(DeviceContext* dc, const wchar_t* text, int x, const RECT& row, int width) {
    if (!text || !*text || width <= 0) return 0;
    wchar_t shown[512];
    // The width goes in as the limit and, after EllipsizeText, size.cx is returned as the width
    // taken.
    SIZE size = {width, 0};
    EllipsizeText(dc, text, shown, 512, &size, nullptr, nullptr);
    SIZE full = {0, 0};
    // The height of a fixed letter centres the text, so the cells of one row line up whatever they
    // contain.
    MeasureTextRun(dc, L"A", 1, &full);
    const int y = row.top + ((row.bottom - row.top) - int(full.cy)) / 2;
    RECT clip = {x, row.top, x + width, row.bottom};
    DrawTextRun(dc, x, y, 6, &clip, shown, int32_t(wcslen(shown)), nullptr, 0);
    return int(size.cx);
}

}  // namespace

// ------------------------------------------------------------------- texts

int ExcerptText(const TextPosition* start, const TextPosition* end, wchar_t* out, int n) {
    // With n at most 255, the one extra unit taken below and the closing zero still fit the buffer
    // of 258.
    if (n > 255) n = 255;
    if (n < 0) n = 0;
    wchar_t collected[258];
    int count = 0;
    bool cutInWord = false;
    const Paragraph* p = start->paragraph;
    int at = start->offset;
    while (p) {
        // A null end never matches, so the text then runs on to the end of the story.
        const bool last = end && p == end->paragraph;
        const int stop = last ? end->offset : p->length;
        while (at < stop) {
            // Format and marker codes add nothing to the excerpt, an object counts as one space,
            // and a field is skipped as a whole. The step is the number of units the code
            // occupies, so that its payload is not taken for text.
            const uint16_t u = p->text[at];
            wchar_t c = 0;
            int step = 1;
            if (u == kEscFormat) {
                step = kFormatEscUnits;
            } else if (u == kEscMarker) {
                step = 1;
            } else if (u == kEscObject) {
                c = L' ';
                step = kObjectEscUnits;
            } else if (u == kEscField) {
                step = at + 1 < p->length ? p->text[at + 1] + 6 : 1;
            } else {
                c = wchar_t(u);
            }
            at += step;
            if (!c) continue;
            // The limit falls exactly at the end of a word, so the excerpt is complete without
            // dots.
            if (count == n && !IsWordUnit(c)) goto done;
            collected[count++] = c;
            // One word unit beyond the limit proves that the cut falls inside a word.
            if (count == n + 1) {
                cutInWord = true;
                goto done;
            }
        }
        if (last) break;
        // A paragraph break becomes a space, provided the limit leaves room for it.
        if (count < 256 && count < n) collected[count++] = L' ';
        p = p->next;
        at = 0;
        if (p && !p->next) break;  // the story's closing sentinel
    }
done:
    collected[count] = 0;
    if (cutInWord) {
        // Goes back over the cut word to the unit before it and writes up to three dots from
        // there. With n = 12, "one two three" becomes "one two...". Near the limit there is room
        // for fewer dots: n = 10 gives "one two..".
        int k = count - 1;
        while (k >= 0 && IsWordUnit(collected[k])) --k;
        if (k >= 0) {
            int dots = 0;
            while (dots < 3 && k < n - 1) {
                collected[k++] = L'.';
                ++dots;
            }
            collected[k] = 0;
            count = k;
        } else {
            // The excerpt is one long word with no break to go back to, so it is simply cut at n
            // units.
            count = n;
            collected[count] = 0;
        }
    }
    const int copied = count < n ? count : n;
    // A null out asks for the length alone. Otherwise out must hold n units and the closing zero.
    if (out) {
        std::memcpy(out, collected, size_t(copied) * sizeof(wchar_t));
        out[copied] = 0;
    }
    return count;
}

void FormatRevisionEntryTexts(View* view, const RevisionEntry* entry, wchar_t* lead, int leadSize,
                              wchar_t* description, int descriptionSize) {
    lead[0] = 0;
    description[0] = 0;
    Document* doc = view->document;
    const Revision* r = EntryRevision(doc, *entry);
    if (!r) return;
    Paragraph* para = entry->start.paragraph;
    switch (r->type) {
        case kRevisionInsertedText:
        case kRevisionDeletedText:
            if (para) GetRevisionText(doc, para, entry->start.runIndex, entry->revision, r->type, description, descriptionSize);
            break;
        case kRevisionCharFormat:
            if (para) {
                // The excerpt stops at 34 units even when the buffer is larger, which bounds the
                // room the lead text takes in its column.
                ExcerptText(&entry->start, &entry->end, lead, leadSize - 1 < 34 ? leadSize - 1 : 34);
                GetRevisionText(doc, para, entry->start.runIndex, entry->revision, r->type, description,
                                descriptionSize);
            }
            break;
        case kRevisionParaFormat:
            if (para) {
                ExcerptText(&entry->start, &entry->end, lead, leadSize - 1 < 34 ? leadSize - 1 : 34);
                const int kept = GetKeptFormatIndex(r);
                const ParaFormat* now = &doc->paraFormats.items[para->paraFormat];
                // A kept index outside the table falls back to the present format, so the two
                // sides compared are then the same one.
                const ParaFormat* old = kept >= 0 && kept < doc->paraFormats.count ? &doc->paraFormats.items[kept] : now;
                FormatState state;
                BuildParaFormatChangeState(doc, old, now, &state);
                DescribeParaFormat(doc, &state, description, descriptionSize < 255 ? descriptionSize : 255);
                // BuildParaFormatChangeState fills the state and it has to be released after each
                // description.
                FreeFormatState(&state);
            }
            break;
        case kRevisionObject:
            if (entry->object) {
                wcsncpy(lead, entry->object->name, size_t(leadSize - 1));
                // wcsncpy adds no closing zero when the name fills the space, so it is written
                // here.
                lead[leadSize - 1] = 0;
                if (r->keptValue)
                    DescribeObjectChange(doc, static_cast<InlineObject*>(r->keptValue), entry->object, description,
                                         descriptionSize);
            }
            break;
        // Other types, such as inserted and deleted paragraph breaks, have neither text; both
        // buffers stay empty.
        default: return;
    }
    size_t n = wcslen(lead);
    if (n) {
        // Makes room for the ": " added next. With leadSize 36 and 34 units, the lead is cut to 33
        // with dots in its last three places, and the separator brings it to 35 plus the closing
        // zero.
        if (int(n) + 2 >= leadSize && leadSize - 3 > 3) {
            n = size_t(leadSize - 3);
            lead[n - 3] = lead[n - 2] = lead[n - 1] = L'.';
            lead[n - 3 + 3] = 0;
            n = size_t(leadSize - 3);
        }
        if (int(n) + 2 < leadSize) wcscat(lead, L": ");
    }
    const size_t d = wcslen(description);
    if (int(d) >= descriptionSize && descriptionSize > 4) {
        description[descriptionSize - 2] = 0;
        description[descriptionSize - 3] = description[descriptionSize - 4] = description[descriptionSize - 5] = L'.';
    }
}

// ------------------------------------------------------------------ dialog

ReviewChangesDialog::~ReviewChangesDialog() {
    FreeEntries();
    if (connectorBrush) DestroyBrush(connectorBrush);
}

const MessageMapNode* ReviewChangesDialog::GetMessageMap() const { return &kReviewMap; }

void* ReviewChangesDialog::EnumMembers(int32_t* index) {
    DialogControl* members[] = {&list, &acceptButton, &rejectButton, &acceptAllButton, &rejectAllButton};
    static const int kIds[] = {kListId, 120, 130, 140, 150};
    // Index -1 binds the controls by the parallel id array, -2 reports the count without binding,
    // and other values fetch one member.
    if (*index == -1) {
        for (int i = 0; i < 5; ++i) members[i]->BindTo(this, kIds[i]);
        *index = 5;
        return nullptr;
    }
    if (*index == -2) {
        *index = 5;
        return nullptr;
    }
    return *index >= 0 && *index < 5 ? members[*index] : nullptr;
}

int ReviewChangesDialog::PreCreate() { return LoadTemplate(App().instance, kReviewTemplate, 0); }

int ReviewChangesDialog::OnPrepare() {
    FillList(false);
    // Column 4, ascending. Sorting after the list is filled works because the rows carry no
    // content of their own and are drawn from entries by index.
    sort = 4;
    SortEntries();
    return 1;
}

// The row becomes the selection of the item and of the live list.
void ReviewChangesDialog::SelectRow(int row) {
    list.SetSelection(row);
    // The dialog item is updated even before the window exists; the message to the live list needs
    // a window.
    if (window && IsWindow(window)) SendDialogControlMessage(window, kListId, kLbSetCurrent, WPARAM(row), 0);
}

void ReviewChangesDialog::FreeEntries() {
    if (entries) FreeMem(entries);
    entries = nullptr;
    // A zero count makes the drawing and selection handlers return early or take their empty path
    // while no entries exist.
    entryCount = 0;
}

void ReviewChangesDialog::FillList(bool sorted) {
    FreeEntries();
    list.Clear();
    Document* doc = view->document;
    // The first call only counts the stories; the second, below, fills the array allocated for
    // that count.
    const int storyCount = CollectStories(doc, nullptr);
    if (storyCount <= 0) return;
    auto** stories = static_cast<Story**>(AllocMem(uint32_t(storyCount) * sizeof(Story*)));
    if (!stories) return;
    CollectStories(doc, stories);
    entryCount = BuildRevisionEntries(doc, &entries, stories, storyCount, nullptr, 0);
    // Only the array of pointers is freed, the stories belong to the document.
    FreeMem(stories);
    if (sorted) SortEntries();
    for (int i = 0; i < entryCount; ++i) {
        wchar_t row[16];
        // A placeholder, such as "0000012" for row 12. What the user sees is drawn by
        // DrawRevisionRow.
        swprintf(row, 16, L"%7.7d", i);
        list.AddString(row);
    }
}

void ReviewChangesDialog::SortEntries() {
    // The sign of sort is the direction and its size the column, so -2 means authors in descending
    // order.
    const int column = sort < 0 ? -sort : sort;
    const int direction = sort < 0 ? -1 : 1;
    Document* doc = view->document;
    // The step is worked out again after the inner loop, since the group now at i may have a
    // different length from the one that stood there before.
    for (int i = 0; i < entryCount; i = GroupEnd(entries, entryCount, i)) {
        // Every later group that sorts before this one takes its place.
        for (int j = GroupEnd(entries, entryCount, i); j < entryCount;) {
            const int jEnd = GroupEnd(entries, entryCount, j);
            // After a swap the displaced group lies behind i and later groups are compared with
            // the new one at i. jEnd stays valid, because the two blocks only change places within
            // the same span. A swap that fails for lack of memory leaves that pair in its old
            // order.
            if (CompareHeads(doc, entries[j], entries[i], column) * direction < 0 && SwapBlocks(entries, i, j, jEnd)) {
                j = jEnd;
                continue;
            }
            j = jEnd;
        }
    }
}

// Asks the header control each time, so a width the user has just dragged takes effect at once. It
// needs the dialog window.
int ReviewChangesDialog::ColumnWidth(int column) {
    HeaderItem item = {};
    item.mask = kHiWidth;
    SendDialogControlMessage(window, kHeaderId, kLhReadItem, WPARAM(column), reinterpret_cast<LPARAM>(&item));
    return item.width;
}

int ReviewChangesDialog::TotalColumnWidth() {
    int total = 0;
    for (int i = 0; i < kReviewColumns; ++i) total += ColumnWidth(i);
    return total;
}

LRESULT ReviewChangesDialog::OnControlsFilled() {
    // The hidden text 101 names the columns, separated by "|".
    wchar_t captions[256] = L"";
    // The captions are cut apart in this buffer and handed over as pointers into it, so it must
    // last until the loop ends.
    SendDialogControlMessage(window, 101, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(captions));
    RECT r;
    GetDialogControlRect(window, kListId, &r);
    static const int kShares[kReviewColumns] = {22, 18, 22, 38};
    wchar_t* caption = wcstok(captions, L"|");
    for (int i = 0; i < kReviewColumns; ++i) {
        HeaderItem item = {};
        item.mask = kHiWidth | kHiText | kHiFormat;
        item.format = kHfShowText;
        // The shares add up to 100 percent: a list 500 wide gets columns of 110, 90, 110 and 190.
        item.width = int32_t((r.right - r.left) * kShares[i] / 100);
        // When the text has fewer parts than there are columns, the remaining captions are empty.
        item.text = caption ? caption : const_cast<wchar_t*>(L"");
        SendDialogControlMessage(window, kHeaderId, kLhInsertItem, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        caption = wcstok(nullptr, L"|");
    }
    SendDialogControlMessage(window, kListId, kLbSetExtent, WPARAM(TotalColumnWidth()), 0);
    if (entryCount > 0) SelectRow(0);
    ShowSelectedRevision();
    return 0;
}

LRESULT ReviewChangesDialog::OnClose() {
    FreeEntries();
    if (connectorBrush) DestroyBrush(connectorBrush);
    // Set to null so that the destructor, which also releases the brush, does not destroy it a
    // second time.
    connectorBrush = nullptr;
    return 1;
}

LRESULT ReviewChangesDialog::OnMinMax(uintptr_t info) {
    auto* m = reinterpret_cast<MINMAXINFO*>(info);
    if (m) {
        // In OnSize the fourth button ends at 385 and the close button starts at w - 97, so they
        // stay apart only while the client width is above 482.
        m->ptMinTrackSize.x = 506;
        m->ptMinTrackSize.y = 125;
    }
    return 0;
}

LRESULT ReviewChangesDialog::OnSize(uintptr_t width, uintptr_t height) {
    const int w = int(width), h = int(height);
    RECT r;
    SetRectXYWH(&r, 7, 7, w - 7, 27);
    SetDialogControlRect(window, kHeaderId, &r);
    // The list starts where the header ends, at 27, and leaves the bottom 36 units to the button
    // row.
    SetRectXYWH(&r, 7, 27, w - 7, h - 36);
    SetDialogControlRect(window, kListId, &r);
    static const int kButtons[] = {120, 130, 140, 150};
    for (int i = 0; i < 4; ++i) {
        // Buttons are 90 wide and start 96 apart, so the second one runs from 103 to 193.
        SetRectXYWH(&r, 7 + i * 96, h - 30, 97 + i * 96, h - 7);
        SetDialogControlRect(window, kButtons[i], &r);
    }
    SetRectXYWH(&r, w - 97, h - 30, w - 7, h - 7);
    SetDialogControlRect(window, IDCANCEL, &r);
    return 0;
}

LRESULT ReviewChangesDialog::OnMeasure(uintptr_t request) {
    auto* m = reinterpret_cast<ListMeasureItem*>(request);
    // The row is as wide as the columns together. The widths come from the header control, so they
    // can be read only while the window exists.
    if (m && window && IsWindow(window)) m->width = TotalColumnWidth();
    return 1;
}

LRESULT ReviewChangesDialog::OnDrawItem(uintptr_t request) {
    DrawRevisionRow(reinterpret_cast<const ListDrawItem*>(request));
    return 1;
}

LRESULT ReviewChangesDialog::OnListScrolled(uintptr_t position) {
    // The header follows the list's sideways scrolling, which keeps the captions above their
    // columns.
    SendDialogControlMessage(window, kHeaderId, kLhScroll, WPARAM(position), 0);
    return 0;
}

LRESULT ReviewChangesDialog::OnSelection() {
    ShowSelectedRevision();
    return 0;
}

LRESULT ReviewChangesDialog::OnAccept() {
    ProcessSelected(true);
    return 0;
}
LRESULT ReviewChangesDialog::OnReject() {
    ProcessSelected(false);
    return 0;
}
LRESULT ReviewChangesDialog::OnAcceptAll() {
    ProcessAll(true);
    return 0;
}
LRESULT ReviewChangesDialog::OnRejectAll() {
    ProcessAll(false);
    return 0;
}

LRESULT ReviewChangesDialog::OnHeaderBeginTrack(uintptr_t) {
    SendDialogControlMessage(window, kHeaderId, kLhGetOffset, 0, 0);
    HWND focus = GetFocus();
    // Zero stands for a focus outside the dialog, and OnHeaderEndTrack then restores nothing.
    savedFocus = focus && IsChild(window, focus) ? GetDlgCtrlID(focus) : 0;
    // The message goes straight to the control without a call to SetFocus; OnHeaderEndTrack sends
    // the matching WM_SETFOCUS when the drag ends.
    if (savedFocus) SendDialogControlMessage(window, savedFocus, WM_KILLFOCUS, 0, 0);
    return 0;
}

LRESULT ReviewChangesDialog::OnHeaderEndTrack(uintptr_t) {
    if (savedFocus) SendDialogControlMessage(window, savedFocus, WM_SETFOCUS, 0, 0);
    SendDialogControlMessage(window, kHeaderId, kLbSetExtent, WPARAM(TotalColumnWidth()), 1);
    SendDialogControlMessage(window, kListId, kLbSetExtent, WPARAM(TotalColumnWidth()), 1);
    return 0;
}

LRESULT ReviewChangesDialog::OnHeaderTracking(uintptr_t) {
    MSG waiting;
    // While a key message is waiting, the repaint is skipped. PM_NOREMOVE leaves the message in
    // the queue for the normal loop.
    if (PeekMessageW(&waiting, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) return 0;
    SendDialogControlMessage(window, kListId, kLbSetExtent, WPARAM(TotalColumnWidth()), 0);
    InvalidateDialogControl(window, kListId, nullptr);
    InvalidateDialogControl(window, kHeaderId, nullptr);
    return 0;
}

LRESULT ReviewChangesDialog::OnHeaderClick(uintptr_t notify) {
    // Header items count from 0 and sort columns from 1, because a column 0 could not carry a
    // minus sign for descending order.
    HeaderClicked(reinterpret_cast<const HeaderNotify*>(notify)->item + 1);
    return 0;
}

void ReviewChangesDialog::HeaderClicked(int column) {
    if (column < 1 || column > kReviewColumns || entryCount <= 0) return;
    // A second click on the same column flips the direction, 2 to -2 and back; another column
    // starts ascending.
    sort = (sort < 0 ? -sort : sort) == column ? -sort : column;
    const int selected = list.GetSelection();
    const bool hadSelection = selected >= 0 && selected < entryCount;
    // Copied by value, since sorting moves the entries and an index or pointer would then name a
    // different one.
    const RevisionEntry chosen = hadSelection ? entries[selected] : RevisionEntry{};
    SortEntries();
    // The selection follows the change to its new row instead of staying at the old row number.
    if (hadSelection)
        for (int i = 0; i < entryCount; ++i)
            if (RevisionEntriesEqual(&entries[i], &chosen) && entries[i].depth == chosen.depth) {
                SelectRow(i);
                break;
            }
    // The placeholder strings don't change when the order does, so the list has to be told to
    // redraw.
    InvalidateDialogControl(window, kListId, nullptr);
}

void ReviewChangesDialog::LogButtons() {
    // With /debug2 the log tells which buttons can act (the buttons are
    // drawn by the dialog, so nothing else could read them).
    LogPrintf(2, L"Review buttons: %d %d %d %d", acceptButton.IsEnabled(), rejectButton.IsEnabled(),
              acceptAllButton.IsEnabled(), rejectAllButton.IsEnabled());
}

void ReviewChangesDialog::ShowSelectedRevision() {
    if (entryCount <= 0) {
        // Nothing listed: nothing to accept or reject (comments alone are
        // reviewed here as well). The focus leaves a button that goes grey.
        HWND focus = GetFocus();
        for (DialogControl* button : {&acceptButton, &rejectButton, &acceptAllButton, &rejectAllButton})
            button->Enable(0);
        // The focus window was read before the buttons were disabled; if it is among them, or
        // there was none, the close button takes the focus so that the keyboard keeps working.
        if (!focus || !IsWindowEnabled(focus)) SetFocus(GetDlgItem(window, IDCANCEL));
        LogButtons();
        return;
    }
    int row = list.GetSelection();
    if (row < 0 || row >= entryCount) row = 0;  // the list selects its first row
    while (row > 0 && entries[row].depth > 0) --row;
    // The loop above has climbed to the head of the group, so a history row shows the place and
    // button states of its newest change.
    const RevisionEntry& head = entries[row];
    Document* doc = view->document;
    const Revision* r = EntryRevision(doc, head);
    // A format or object change without a kept value has no earlier state to go back to, so it can
    // be accepted but not rejected.
    const bool keepsNothing = r && (r->type == kRevisionCharFormat || r->type == kRevisionParaFormat ||
                                    r->type == kRevisionObject) && !r->keptValue;
    // A write-protected document is reviewed, not changed.
    const int locked = IsViewEditingLocked(view);
    acceptButton.Enable(locked ? 0 : 1);
    acceptAllButton.Enable(locked ? 0 : 1);
    rejectAllButton.Enable(locked ? 0 : 1);
    rejectButton.Enable(locked || keepsNothing ? 0 : 1);
    LogButtons();
    if (r && r->type == kRevisionObject && head.object) {
        // For a table the cursor goes to the start of its first cell; any other object is selected
        // as a whole.
        if (head.object->type == kObjectTable && static_cast<TableObject*>(head.object)->table) {
            Table* table = static_cast<TableObject*>(head.object)->table;
            if (Story* cell = GetCellStory(doc, table, 0, 0, true, nullptr)) {
                TextPosition at{cell->first, 0, 0, 0};
                GetViewNotifications().setViewCursorSimple(view, cell, &at, nullptr);
            }
        } else {
            SelectInlineObject(view, head.object);
        }
    } else if (head.story && head.start.paragraph) {
        // Passes both ends of the range, unlike the table case above, which gives a single point
        // and null.
        GetViewNotifications().setViewCursorSimple(view, head.story, &head.end, &head.start);
    }
    GetViewNotifications().scrollCursorIntoView(view, 0, 0);
}

void ReviewChangesDialog::ProcessSelected(bool accept) {
    if (entryCount <= 0) return;
    const int row = list.GetSelection();
    if (row < 0 || row >= entryCount) return;
    Document* doc = view->document;
    // A copy, because FillList frees the entries below while e.depth is still needed afterwards.
    RevisionEntry e = entries[row];
    int head = row;
    while (head > 0 && entries[head].depth > 0) --head;
    const Revision* r = EntryRevision(doc, e);
    if (!r) return;
    SetBusyCursor(window, int(kTextReviewBusy));
    const uint32_t undoName = accept ? kTextAcceptChange : kTextRejectChange;
    // Taken now because it is tested again after the revisions have been processed, when r should
    // no longer be read.
    const int type = r->type;
    int ok = 0;
    // Local copies whose addresses are passed on, so the list's own entry keeps its positions
    // during the call.
    TextPosition start = e.start, end = e.end;
    Story* story = e.story;
    switch (type) {
        case kRevisionInsertedText:
        case kRevisionDeletedText:
        case kRevisionCharFormat:
            ok = accept ? AcceptTextRevisions(view, story, &start, &end, e.revision, undoName)
                        : RejectTextRevisions(view, story, &start, &end, e.revision, undoName);
            break;
        case kRevisionInsertedBreak:
        case kRevisionDeletedBreak:
        case kRevisionParaFormat:
            ok = accept ? AcceptParagraphMarkRevisions(view, story, &start, &end, e.revision, undoName, 0)
                        : RejectParagraphMarkRevisions(view, story, &start, &end, e.revision, undoName, 0);
            break;
        case kRevisionObject: {
            // An object change takes its story and range from the head of the group, while the
            // revision processed is still that of the selected row.
            const RevisionEntry& h = entries[head];
            story = h.story;
            start = h.start;
            end = h.end;
            ok = story && (accept ? AcceptObjectRevisions(view, story, &start, &end, e.revision, undoName)
                                  : RejectObjectRevisions(view, story, &start, &end, e.revision, undoName));
            break;
        }
        default: break;
    }
    if (ok) {
        // The positions are kept as paragraph index and offset over the repaint and refill, and
        // turned back into pointers only when needed.
        const int startPara = story ? IndexOfParagraph(story, start.paragraph) : -1;
        const int startOffset = start.offset;
        const int endPara = story ? IndexOfParagraph(story, end.paragraph) : -1;
        const int endOffset = end.offset;
        // Both branches below call ResumeRedraw, which this needs as its counterpart.
        list.SuspendRedraw();
        SetDocumentModified(doc);
        FlushFontCache(doc);
        // Laid out and painted at once: the view behind the dialog shows
        // the new text while the list is filled again.
        RepaintDocumentViewsNow(doc, 0x40000fff);
        FillList(true);
        if (entryCount > 0) {
            // After a history row the selection moves up one; after a head it stays on the same
            // row, where the next change now stands. If row 5 was the last of six and five remain,
            // row 4 is selected.
            int again = e.depth > 0 ? row - 1 : row;
            if (again >= entryCount) again = entryCount - 1;
            if (again < 0) again = 0;
            SelectRow(again);
            list.ResumeRedraw();
            ShowSelectedRevision();
        } else {
            // No changes are left, so there is no row to follow: the cursor goes to where the last
            // change was, if its paragraphs can still be found.
            if (story && startPara >= 0 && endPara >= 0) {
                Paragraph* a = ParagraphAtIndex(story, startPara);
                Paragraph* b = ParagraphAtIndex(story, endPara);
                if (a && b) {
                    // Processing may have shortened the paragraph, so the offset is limited to its
                    // present length.
                    TextPosition from{a, uint16_t(startOffset > a->length ? a->length : startOffset), 0, 0};
                    TextPosition to{b, uint16_t(endOffset > b->length ? b->length : endOffset), 0, 0};
                    // Accepting a deletion removes the text, so the range shrinks to its starting
                    // point.
                    if (accept && type == kRevisionDeletedText) to = from;
                    GetViewNotifications().setViewCursorSimple(view, story, &to, &from);
                    view->updateFlags |= 0x10;
                    InvalidateParagraphLayout(doc, story, b);
                }
            }
            list.ResumeRedraw();
            ShowSelectedRevision();
        }
    }
    // Also reached when nothing was processed. The early returns all come before the busy cursor
    // is set.
    SetBusyCursor(nullptr, 0);
}

void ReviewChangesDialog::ProcessAll(bool accept) {
    SetBusyCursor(window, int(kTextReviewBusy));
    if (entryCount > 0 &&
        GetViewNotifications().reviewAllRevisions(view, accept ? kTextAcceptAllChanges : kTextRejectAllChanges, accept)) {
        RepaintDocumentViewsNow(view->document, 0x40000fff);
        list.SuspendRedraw();
        FillList(true);
        list.ResumeRedraw();
        if (entryCount > 0) {
            // Some changes can remain after processing everything; the last of them is selected.
            SelectRow(entryCount - 1);
            ShowSelectedRevision();
        } else {
            // With nothing left the dialog closes, whereas ProcessSelected keeps it open with its
            // buttons disabled.
            EndWithOk();
        }
    }
    SetBusyCursor(nullptr, 0);
}

void ReviewChangesDialog::DrawRevisionRow(const ListDrawItem* d) {
    // The list can ask for a row while no entries exist, so the count and the array are checked
    // before the index is used.
    if (!d || d->controlId != uint32_t(kListId) || !(d->action & 3) || entryCount <= 0 || !entries) return;
    if (d->item < 0 || d->item >= entryCount) return;
    const RevisionEntry& e = entries[d->item];
    Document* doc = view->document;
    const Revision* r = EntryRevision(doc, e);
    if (!r) return;
    DeviceContext* dc = d->dc;
    const bool selected = (d->state & 1) != 0;
    const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    if (e.depth > 0) {
        // History rows take their text colour from the document's colours, even in a selected row,
        // and the document's table must be selected before the lookup.
        SelectDocumentColours(&doc->colours);
        text = GetColourRGB(kReviewHistoryColour);
    }
    // The three previous settings are put back at the end, so no return may be added between here
    // and there.
    const COLORREF oldText = SetDCTextColour(dc, text);
    const COLORREF oldBack = SetDCBackColour(dc, back);
    const UINT oldAlign = SetDCTextAlign(dc, TA_LEFT | TA_TOP);
    RECT row = d->rect;
    int left = row.left;
    int widths[kReviewColumns];
    for (int i = 0; i < kReviewColumns; ++i) widths[i] = ColumnWidth(i);
    // Paints the background under the four columns first; the cells then draw only their text over
    // it.
    FillRow(dc, RECT{row.left, row.top, row.left + widths[0] + widths[1] + widths[2] + widths[3], row.bottom}, back);

    // Change: the label, indented by the depth, with the connector to its
    // newer change.
    wchar_t label[128] = L"";
    uint32_t labelId = GetRevisionTypeLabelId(r->type, 0);
    if (!labelId) labelId = kTextUnknownChange;
    GetLanguageString(labelId, label, 128);
    const int indent = e.depth * kReviewIndent;
    if (e.depth > 0) {
        // Created for the first history row drawn and kept for later ones until the dialog closes.
        if (!connectorBrush) connectorBrush = CreateBrush(kBrushSolid, text, 0, back);
        // At depth 1 the vertical line stands 4 units from the row's left edge. It runs from the
        // top of the row to its middle, and the second line goes from there to the label.
        const int x = left + indent - kReviewIndent + 4, middle = (row.top + row.bottom) / 2;
        if (connectorBrush) {
            const RECT down = {x, row.top, x + 1, middle + 1};
            const RECT across = {x, middle, left + indent + 1, middle + 1};
            FillLogicalRect(dc, &down, connectorBrush);
            FillLogicalRect(dc, &across, connectorBrush);
        }
    }
    DrawCellText(dc, label, left + indent + 2, row, widths[0] - indent - 4);
    left += widths[0];

    // Author.
    const wchar_t* author = GetAuthorName(doc, r->author);
    wchar_t name[256] = L"";
    // Copies at most 255 units, so the last element keeps the zero it was initialised with.
    if (author) wcsncpy(name, author, 255);
    DrawCellText(dc, name, left + 2, row, widths[1] - 4);
    left += widths[1];

    // Date.
    wchar_t date[256] = L"";
    FormatLocaleDateTime(r->time, date, 256);
    // With /debug2 the log tells what each row shows (the list is drawn here,
    // so nothing else could read it).
    LogPrintf(2, L"Review row: %s, %s", name, date);
    DrawCellText(dc, date, left + 2, row, widths[2] - 4);
    left += widths[2];

    // Text: the lead text, and the description after it when it fitted.
    wchar_t lead[kLeadSize + 1], description[kDescriptionSize];
    FormatRevisionEntryTexts(view, &e, lead, kLeadSize + 1, description, kDescriptionSize);
    int used = 0;
    bool fitted = true;
    if (lead[0]) {
        SIZE full = {0, 0};
        MeasureTextRun(dc, lead, int32_t(wcslen(lead)), &full);
        used = DrawCellText(dc, lead, left + 2, row, widths[3] - 4);
        // Compares the full width with the space available, since the width drawn never shows that
        // the lead was shortened.
        fitted = full.cx <= widths[3] - 4;
    }
    // The description gets what the lead left over: in a column of 190 with a lead of 60, it
    // starts at 62 and has 126. After a shortened lead it is left out.
    if (fitted) DrawCellText(dc, description, left + 2 + used, row, widths[3] - 4 - used);
    left += widths[3];
    // Covers the strip to the right of the last column when the columns together are narrower than
    // the row.
    if (left < row.right)
        FillRow(dc, RECT{left, row.top, row.right, row.bottom}, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    SetDCTextAlign(dc, oldAlign);
    SetDCBackColour(dc, oldBack);
    SetDCTextColour(dc, oldText);
}

int RunReviewChangesDialog(View* view) {
    if (!view || !view->document) return 0;
    ReviewChangesDialog dialog;
    // Layout is brought up to date before the dialog opens, because selecting a row scrolls the
    // view to a change that may lie far into the document.
    RelayoutToPage(view->document, 0x7fff, 0);
    // Must be set before Setup, since filling the list reads the document through the view.
    dialog.view = view;
    if (!dialog.Setup(view->window)) return 0;
    const int result = dialog.Run();
    dialog.Destroy();
    return result;
}
