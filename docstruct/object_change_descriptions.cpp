/*
 * Puts into words how an inline object differs from its kept older copy, and builds the tooltip
 * that lists a chain of such changes. DescribeObjectChange picks the comparison for the object
 * type; each comparison collects short texts in a ChangeList and copies the list out. Functions
 * here return the length of what they built even when the output buffer is null or too small. The
 * tooltip builder relies on this kind of measuring call: it measures the lines first, fits them
 * together, and only then builds the text.
 */
#include "docstruct/object_change_descriptions.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/string_functions.h"
#include "services/measurements.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "docstruct/revision_descriptions.h"
#include "docstruct/revision_objects.h"
#include "docstruct/revisions.h"
#include "docstruct/table.h"
#include "docmodel/drawing_model_hooks.h"
#include "graphics/colours.h"
#include "services/language_file.h"
#include "docmodel/page_formats.h"
#include "base/text_helpers.h"

namespace {

constexpr int kChangedTextLimit = 90;
constexpr int kTooltipChainLimit = 6;
constexpr uint16_t kRowHeader = 0x0008;

// The list under construction; items that do not fit end it with "...".
struct ChangeList {
    std::vector<wchar_t> buffer;
    // A call that only measures may pass size 0; the list then gets the standard text limit as its
    // room. The extra unit is for the terminator.
    explicit ChangeList(int size) : buffer(size_t(size > 0 ? size : kRevisionTextLimit) + 1, 0) {}
    void Add(const wchar_t* item) {
        // Empty items are dropped here, so callers can pass a name or a description without
        // testing it, and the list gets no separator with nothing behind it.
        if (item && item[0]) AppendListItem(buffer.data(), int(buffer.size()), item);
    }
    void AddText(uint32_t id) {
        wchar_t item[kRevisionTextLimit];
        if (GetLanguageString(id, item, kRevisionTextLimit) > 0) Add(item);
    }
    bool Empty() const { return buffer[0] == 0; }
    int Finish(wchar_t* out, int size) const {
        // The length is that of the whole list, not of the part that fits into out.
        const int length = int(wcslen(buffer.data()));
        if (out && size > 0) {
            wcsncpy(out, buffer.data(), size_t(size) - 1);
            // wcsncpy writes no terminator when the text fills the count, so the last unit is set
            // by hand.
            out[size - 1] = 0;
        }
        return length;
    }
};

void CompareNames(ChangeList& list, const InlineObject* a, const InlineObject* b) {
    // The new name itself becomes the list item, not a text that says the name changed. When the
    // new name is empty, Add drops it and the list does not show the change.
    if (CompareWideStrings(a->name, b->name, 1) != 0) list.Add(b->name);
}

template <typename T>
void CompareMargins(ChangeList& list, const T* a, const T* b) {
    if (std::memcmp(a->innerDistances, b->innerDistances, sizeof a->innerDistances) != 0) list.AddText(TEXT_ID(17016));
}

// Form fields and drawings have no inner margins of their own: their
// distances from the text stand for them.
void CompareDistances(ChangeList& list, const InlineObject* a, const InlineObject* b) {
    if (std::memcmp(a->wrapDistances, b->wrapDistances, sizeof a->wrapDistances) != 0) list.AddText(TEXT_ID(17016));
}

void AddColourName(ChangeList& list, uint16_t index) {
    if (const ColourEntry* entry = GetColourEntry(index)) {
        wchar_t name[21];
        // At most 20 characters of the colour name are taken; the next line ends the text when the
        // name is that long or longer.
        wcsncpy(name, entry->name, 20);
        name[20] = 0;
        list.Add(name);
    }
}

void AddLength(ChangeList& list, int32_t value) {
    wchar_t text[kMeasureTextCapacity];
    FormatMeasurement(value, 1200, 2, 0, text, kMeasureTextCapacity);
    list.Add(text);
}

// The change of the text format of a form field: the fields of the new
// format that differ from the old one, and its style when that differs.
void CompareTextFormats(Document* doc, ChangeList& list, int older, int newer) {
    // Equal indexes mean the same format, and an index outside the document's table cannot be
    // looked up; in both cases nothing is listed.
    if (older == newer || older < 0 || newer < 0 || older >= doc->charFormats.count ||
        newer >= doc->charFormats.count)
        return;
    const CharFormat& a = doc->charFormats.items[older];
    const CharFormat& b = doc->charFormats.items[newer];
    CharFormat change = b;
    // The copy of the new format keeps just the fields in which the two formats differ, so the
    // description names the changes and not the complete format.
    KeepCharFormatFieldsByMask(&change, CharFormatDiffMask(&a, &b));
    // The style is treated apart from the mask: it is unset when both formats share it, so that an
    // unchanged style is not listed.
    if (a.charStyle == b.charStyle) change.charStyle = kNotSet16;
    // The revision indexes belong to change tracking and not to the look of the text, so they are
    // unset before the format is described.
    change.insertionRevision = change.deletionRevision = change.formatRevision = kNotSet16;
    wchar_t text[kRevisionTextLimit + 1] = L"";
    DescribeCharFormat(doc, &change, text, kRevisionTextLimit);
    list.Add(text);
}

int Finish(const ChangeList& list, wchar_t* out, int size) { return list.Finish(out, size); }

}  // namespace

int SameHeaderRows(const Table* older, const Table* newer) {
    // Two missing tables count as equal; a table and a missing one do not.
    if (!older || !newer) return older == newer ? 1 : 0;
    for (int r = 0; r < older->rowCount; ++r) {
        const bool oldHeader = (older->rows[r].flags & kRowHeader) != 0;
        if (r >= newer->rowCount) return 0;
        const bool newHeader = (newer->rows[r].flags & kRowHeader) != 0;
        if (oldHeader != newHeader) return 0;
        // Both rows are ordinary rows here, so the leading header rows ended at the same place.
        // Header flags further down do not matter.
        if (!oldHeader) break;
    }
    return 1;
}

// Both objects must be frames, since AsFrame is applied without a look at the type;
// DescribeObjectChange has checked it before it calls.
int DescribeFrameChange(Document*, const InlineObject* older, const InlineObject* newer, wchar_t* out, int size) {
    ChangeList list(size);
    const FrameObject* a = AsFrame(older);
    const FrameObject* b = AsFrame(newer);
    CompareNames(list, a, b);
    CompareMargins(list, a, b);
    if (std::memcmp(a->wrapDistances, b->wrapDistances, sizeof a->wrapDistances) != 0) list.AddText(TEXT_ID(17017));
    if (a->objectFormat != b->objectFormat) list.AddText(TEXT_ID(16109));
    // A frame placed at a position compares its two values; one that is
    // aligned compares only the size it keeps.
    const bool horizontal = ((a->flags ^ b->flags) & 0x0002) ||
                            ((b->flags & 0x0002) ? (a->x != b->x || a->width != b->width) : a->width != b->width);
    if (horizontal) list.AddText(TEXT_ID(17028));
    // The vertical values follow the same rule with bit 0x0001. A switch of the bit is a change in
    // itself, y counts only while the new frame has the bit, and the height counts either way.
    // With the bit clear in both frames, a y that goes from 300 to 500 adds nothing.
    const bool vertical = ((a->flags ^ b->flags) & 0x0001) ||
                          ((b->flags & 0x0001) ? (a->y != b->y || a->height != b->height) : a->height != b->height);
    if (vertical) list.AddText(TEXT_ID(17029));
    if (a->placementFlags != b->placementFlags) list.AddText(TEXT_ID(17030));
    return Finish(list, out, size);
}

int DescribeTableChange(Document*, const InlineObject* older, const InlineObject* newer, wchar_t* out, int size) {
    ChangeList list(size);
    CompareNames(list, older, newer);
    const Table* a = static_cast<const TableObject*>(older)->table;
    const Table* b = static_cast<const TableObject*>(newer)->table;
    // Without both tables there is nothing to compare beyond the names.
    if (a && b) {
        if (!SameHeaderRows(a, b))
            list.AddText(b->rowCount > 0 && (b->rows[0].flags & kRowHeader) ? TEXT_ID(17018) : TEXT_ID(17019));
        // The differences are gathered in flags and turned into texts after the loop, so each text
        // appears at most once however many cells differ. The loop ends early when all four flags
        // are set.
        bool cells = false, rows = false, cellProperties = false, cellFormats = false;
        // Only rows that both tables have are compared. With 3 old and 5 new rows, rows 0 to 2 are
        // looked at, and the two added rows show up through the row count below.
        const int n = a->rowCount < b->rowCount ? a->rowCount : b->rowCount;
        for (int r = 0; r < n && !(cells && rows && cellProperties && cellFormats); ++r) {
            const TableRow& ra = a->rows[r];
            const TableRow& rb = b->rows[r];
            if (ra.cellCount != rb.cellCount) cells = true;
            // The flags include the header bit, so a row that became a header row sets this flag
            // in addition to the header text above.
            if (ra.specifiedHeight != rb.specifiedHeight || ra.flags != rb.flags) rows = true;
            // A differing cell count is noted already; the cells that both rows have are still
            // compared by their index.
            const int m = ra.cellCount < rb.cellCount ? ra.cellCount : rb.cellCount;
            for (int c = 0; c < m; ++c) {
                const TableCell& ca = ra.cells[c];
                const TableCell& cb = rb.cells[c];
                if (ca.flags != cb.flags || ca.link != cb.link || ca.x != cb.x || ca.width != cb.width)
                    cellProperties = true;
                if (ca.format != cb.format) cellFormats = true;
            }
        }
        // The order of the texts is fixed here and does not depend on which difference was met
        // first.
        if (a->rowCount != b->rowCount) list.AddText(TEXT_ID(17020));
        if (cells) list.AddText(TEXT_ID(17021));
        if (rows) list.AddText(TEXT_ID(17022));
        if (cellProperties) list.AddText(TEXT_ID(17023));
        if (cellFormats) list.AddText(TEXT_ID(16109));
    }
    return Finish(list, out, size);
}

int DescribeRuleChange(Document*, const InlineObject* older, const InlineObject* newer, wchar_t* out, int size) {
    ChangeList list(size);
    CompareNames(list, older, newer);
    const auto* a = static_cast<const HorizontalRuleObject*>(older);
    const auto* b = static_cast<const HorizontalRuleObject*>(newer);
    // Without the percent bit the width is a length.
    constexpr uint8_t kSolid = 0x01, kShaded = 0x02, kPercentWidth = 0x04;
    if ((a->ruleFlags ^ b->ruleFlags) & (kSolid | kPercentWidth))
        list.AddText((b->ruleFlags & kPercentWidth) ? TEXT_ID(17024) : TEXT_ID(17025));
    if (a->alignment != b->alignment) {
        // The texts for alignments 0 to 2 have consecutive ids, so alignment 2 takes the id two
        // above the first. A higher value has no text and adds nothing.
        if (b->alignment < 3) list.AddText(TEXT_ID(16112) + b->alignment);
    }
    if (a->ruleWidth != b->ruleWidth) {
        // The unit comes from the new rule: with the percent bit a width of 50 is listed as "50%",
        // without it the value is formatted as a length.
        if (b->ruleFlags & kPercentWidth) {
            wchar_t text[16];
            swprintf(text, 16, L"%d%%", int(b->ruleWidth));
            list.Add(text);
        } else {
            AddLength(list, b->ruleWidth);
        }
    }
    if (a->ruleHeight != b->ruleHeight) AddLength(list, b->ruleHeight);
    if (a->colours[0] != b->colours[0]) AddColourName(list, b->colours[0]);
    if ((a->ruleFlags ^ b->ruleFlags) & kShaded) list.AddText((b->ruleFlags & kShaded) ? TEXT_ID(17026) : TEXT_ID(17027));
    // The second colour is compared only while the new rule is shaded; a rule that lost its
    // shading lists just the text for that.
    if ((b->ruleFlags & kShaded) && a->colours[1] != b->colours[1]) AddColourName(list, b->colours[1]);
    return Finish(list, out, size);
}

int DescribeTextFieldChange(Document* doc, const InlineObject* older, const InlineObject* newer, wchar_t* out,
                            int size) {
    ChangeList list(size);
    CompareNames(list, older, newer);
    CompareDistances(list, older, newer);
    const auto* a = static_cast<const CheckBoxObject*>(older);
    const auto* b = static_cast<const CheckBoxObject*>(newer);
    // A missing label and an empty one count as the same.
    if (CompareWideStrings(a->label ? a->label : L"", b->label ? b->label : L"", 1) != 0) list.AddText(TEXT_ID(17031));
    CompareTextFormats(doc, list, a->charFormat, b->charFormat);
    return Finish(list, out, size);
}

int DescribeDropDownChange(Document* doc, const InlineObject* older, const InlineObject* newer, wchar_t* out,
                           int size) {
    ChangeList list(size);
    CompareNames(list, older, newer);
    CompareDistances(list, older, newer);
    const auto* a = static_cast<const DropDownObject*>(older);
    const auto* b = static_cast<const DropDownObject*>(newer);
    bool entries = a->entryCount != b->entryCount;
    // The entries lie one behind another, each with its own terminator. From "Yes" the pointer
    // moves 3 + 1 units to reach the next entry.
    const wchar_t* ea = a->entries;
    const wchar_t* eb = b->entries;
    // The loop runs only when the counts are equal, so one index serves both lists. Entries are
    // compared by position, so two that swapped places count as a change.
    for (int i = 0; !entries && i < a->entryCount && ea && eb; ++i) {
        if (wcscmp(ea, eb) != 0) entries = true;
        ea += wcslen(ea) + 1;
        eb += wcslen(eb) + 1;
    }
    if (entries) list.AddText(TEXT_ID(17035));
    CompareTextFormats(doc, list, a->charFormat, b->charFormat);
    return Finish(list, out, size);
}

int DescribeDrawingChange(Document*, const InlineObject* older, const InlineObject* newer, wchar_t* out, int size) {
    ChangeList list(size);
    const DrawObject* a = static_cast<const DrawingInlineObject*>(older)->drawObject;
    const DrawObject* b = static_cast<const DrawingInlineObject*>(newer)->drawObject;
    // With both drawing objects present the names come from them; otherwise the names of the
    // inline objects are compared.
    if (a && b) {
        if (GetDrawingModelHooks().kind(a) != GetDrawingModelHooks().kind(b)) list.AddText(TEXT_ID(17038));
        wchar_t nameA[kDrawObjectNameUnits], nameB[kDrawObjectNameUnits];
        GetDrawingModelHooks().copyName(a, nameA, kDrawObjectNameUnits);
        GetDrawingModelHooks().copyName(b, nameB, kDrawObjectNameUnits);
        if (CompareWideStrings(nameA, nameB, 1) != 0) list.Add(nameB);
        CompareDistances(list, older, newer);
        const InlineObject* ha = GetDrawingModelHooks().hostItem(a);
        const InlineObject* hb = GetDrawingModelHooks().hostItem(b);
        // Position and size are read from the host items, and only when both drawings have one.
        if (ha && hb) {
            if (ha->x != hb->x || ha->width != hb->width) list.AddText(TEXT_ID(17028));
            if (ha->y != hb->y || ha->height != hb->height) list.AddText(TEXT_ID(17029));
        }
    } else {
        CompareNames(list, older, newer);
    }
    return Finish(list, out, size);
}

int DescribeObjectChange(Document* doc, InlineObject* older, InlineObject* newer, wchar_t* out, int size) {
    if (out && size > 0) out[0] = 0;
    ChangeList list(size);
    if (older && newer && older->type == newer->type) {
        // The type's function writes straight into this list's buffer, so the capacity passed on
        // is the full buffer with its terminator. Empty() then tells whether that function found
        // anything.
        const int capacity = int(list.buffer.size());
        switch (newer->type) {
            case kObjectFrame: DescribeFrameChange(doc, older, newer, list.buffer.data(), capacity); break;
            case kObjectTable: DescribeTableChange(doc, older, newer, list.buffer.data(), capacity); break;
            case kObjectHorizontalRule: DescribeRuleChange(doc, older, newer, list.buffer.data(), capacity); break;
            case kObjectCheckBox: DescribeTextFieldChange(doc, older, newer, list.buffer.data(), capacity); break;
            case kObjectDropDown: DescribeDropDownChange(doc, older, newer, list.buffer.data(), capacity); break;
            case kObjectDrawing: DescribeDrawingChange(doc, older, newer, list.buffer.data(), capacity); break;
            default: break;
        }
    }
    // A missing object, two different types, a type without a comparison and a pair without a
    // listed difference all arrive here with an empty list and get the general text.
    if (list.Empty()) {
        wchar_t changed[kChangedTextLimit + 1] = L"";
        GetLanguageString(TEXT_ID(16166), changed, kChangedTextLimit + 1);
        list.Add(changed);
    }
    return list.Finish(out, size);
}

// Works in two passes: the first asks each description for its length with a null buffer, the
// second builds the texts after the lengths have been fitted. The result is the room the full text
// needs, so a caller can measure with a null buffer first.
int BuildObjectRevisionTooltip(Document* doc, InlineObject* object, wchar_t* out, int size) {
    if (!object) return 0;
    // The text the object sits in.
    int runLength = 0;
    Paragraph* para = object->anchorParagraph;
    const int run = object->anchorRun;
    // The stored run index and its format index are checked against the current counts before they
    // are used to index the arrays.
    if (para && run >= 0 && run < para->runCount && para->runs[run].charFormat < doc->charFormats.count) {
        const CharFormat& f = doc->charFormats.items[para->runs[run].charFormat];
        if (f.insertionRevision > 0 || f.deletionRevision > 0)
            runLength = BuildRunRevisionTooltip(doc, para, run, nullptr, 0);
    }
    // The chain of changes, newest first.
    InlineObject* chain[kTooltipChainLimit];
    // One slot more than the chain limit, for the text run, whose length goes behind those of the
    // objects.
    int lengths[kTooltipChainLimit + 1] = {};
    int count = 0;
    for (InlineObject* o = object; o && count < kTooltipChainLimit;) {
        const Revision* r = GetRevision(doc, GetObjectRevision(o));
        if (!r || !r->keptValue) break;
        chain[count] = o;
        lengths[count++] = DescribeObjectRevision(doc, o, nullptr, 0);
        auto* kept = static_cast<InlineObject*>(r->keptValue);
        // The kept copy must carry the revision that the newer one names as its predecessor,
        // otherwise the chain ends. The change just measured stays in the list, because it was
        // stored before this test.
        if (GetObjectRevision(kept) != r->olderRevision) break;
        o = kept;
    }
    lengths[count] = runLength;
    // From here on lengths holds what each line may take up, and a line with no length left is
    // dropped. runLength keeps the unfitted value, which the run's text buffer needs later.
    FitTooltipLines(lengths, count + 1);
    int total = 0;
    for (int i = 0; i <= count; ++i)
        if (lengths[i] > 0) total += lengths[i] + 1;
    if (total == 0) return 0;
    std::wstring text;
    auto append = [&](const std::wstring& part, int fitted) {
        text.append(part, 0, size_t(fitted) < part.size() ? size_t(fitted) : part.size());
        text.push_back(L'\n');
    };
    // The line of the text run comes first in the tooltip although its length is stored last.
    if (lengths[count] > 0) {
        std::wstring part(size_t(runLength) + 1, L'\0');
        BuildRunRevisionTooltip(doc, para, run, part.data(), runLength + 1);
        // The string was made at full buffer size; it is cut at the terminator so that append sees
        // the real length.
        part.resize(wcslen(part.c_str()));
        append(part, lengths[count]);
    }
    for (int i = 0; i < count; ++i) {
        if (lengths[i] <= 0) continue;
        std::wstring part(kRevisionTextLimit + 1, L'\0');
        DescribeObjectRevision(doc, chain[i], part.data(), kRevisionTextLimit + 1);
        part.resize(wcslen(part.c_str()));
        append(part, lengths[i]);
    }
    text.pop_back();  // the last line break ends the text
    if (out && size > 0) {
        wcsncpy(out, text.c_str(), size_t(size) - 1);
        out[size - 1] = 0;
        // A text that was cut ends in three dots. With size 10 and a longer text, 6 characters are
        // kept, the dots go to positions 6 to 8 and the terminator to 9. Below size 4 there is no
        // room for the dots.
        if (size < int(text.size()) + 1 && size >= 4) {
            out[size - 4] = out[size - 3] = out[size - 2] = L'.';
            out[size - 1] = 0;
        }
    }
    return total;
}
