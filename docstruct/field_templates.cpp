// Template placeholders: the list control that offers them, their code
// texts, and the expansion of a template text such as a fax cover's
// recipient line.
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_navigation.h"
#include "docstruct/formula.h"
#include "docstruct/formula_objects.h"
#include "services/language_file.h"
#include "services/shell_text.h"
#include "docstruct/document_data_source.h"

namespace {

constexpr uint32_t kTemplateEntryList = LIST_ID(15800);
constexpr uint32_t kTextCalculationCode = TEXT_ID(16350);
constexpr uint32_t kTextOtherCode = TEXT_ID(16351);
constexpr uint32_t kTextCalculationHead = TEXT_ID(16998);
constexpr uint32_t kTextEntryHeadA = TEXT_ID(16999);
constexpr uint32_t kTextEntryHeadB = TEXT_ID(17000);
constexpr int kMaxKinds = 24;
constexpr int kCodeFormatRoom = 151;

// The program's own list and edit control messages.
constexpr UINT kListClear = 1187;
constexpr UINT kListAdd = 1175;
constexpr UINT kListSelect = 1178;
constexpr UINT kListGetSelection = 1184;
constexpr UINT kListGetText = 1180;
constexpr UINT kEditSetCaret = 1154;
constexpr UINT kEditReplaceSelection = 1169;
constexpr UINT kEditGetSelection = 1163;

// Kinds on offer in list order, ended by a negative value; the extra slot holds that end when all
// kMaxKinds places are used. The array keeps its contents between calls, so a selection is read
// against the kinds that were set last.
int gKinds[kMaxKinds + 1] = {kPlaceholderMergeField, kPlaceholderCalculation, kPlaceholderNamedObject, -1};
// Indexed by the kind's value, not by its place in gKinds. Holds the running total of names after
// that kind, which is the list index just past the kind's last name.
int gKindCounts[kMaxKinds] = {};

void AddListText(HWND dialog, int control, const wchar_t* text) {
    SendDlgItemMessageW(dialog, control, kListAdd, 0, reinterpret_cast<LPARAM>(text));
}

// Travels through the callback's user pointer, as the callback is a plain function without
// captures.
struct VariableFill {
    HWND dialog;
    int control;
    int count;
};

void AddVariable(const wchar_t* name, void* user) {
    auto* fill = static_cast<VariableFill*>(user);
    AddListText(fill->dialog, fill->control, name);
    ++fill->count;
}

// Entry i of the template list without its first and last character.
bool TemplateEntry(void* list, int count, int i, wchar_t* out, int capacity) {
    // False means there is no such entry, and that is what ends the caller's loop. An entry too
    // short to strip still gives true, with an empty text.
    if (!list || i < 0 || i >= count) return false;
    const wchar_t* entry = static_cast<wchar_t**>(list)[i];
    const int length = int(wcslen(entry));
    out[0] = 0;
    if (length < 2) return true;
    int n = 0;
    // Runs from the second character to the last but one: [City] has 6 characters, so k goes from
    // 1 to 4 and gives City. A longer entry is cut so that the terminator fits.
    for (int k = 1; k < length - 1 && n < capacity - 1; ++k) out[n++] = entry[k];
    out[n] = 0;
    return true;
}

bool StartsWithText(const wchar_t* text, int length, uint32_t id) {
    wchar_t head[64] = {};
    const int n = GetLanguageString(id, head, 64);
    // A prefix match: the head may go on after the language text. An empty language text, or one
    // longer than the head, does not match.
    return n > 0 && n <= length && CompareWideStringsN(text, head, uint32_t(n), 0) == 0;
}

}  // namespace

// Takes kinds up to and including the first negative value, or kMaxKinds of them when none is
// negative; the end mark is then added here.
void SetTemplatePlaceholderKinds(const int* kinds) {
    int i = 0;
    for (; i < kMaxKinds; ++i) {
        gKinds[i] = kinds[i];
        if (kinds[i] < 0) return;
    }
    gKinds[i] = -1;
}

// Calls back for the names kind by kind and records where the part of each kind ends. Null kinds
// repeat the list set last. GetSelectedPlaceholderKind relies on list entries standing in exactly
// this order, so a callback that fills a list must add one entry per call, at the end.
void ForEachTemplatePlaceholder(Document* doc, const int* kinds, PlaceholderCallback callback, void* user) {
    if (kinds) SetTemplatePlaceholderKinds(kinds);
    int total = 0;
    for (int i = 0; i < kMaxKinds && gKinds[i] >= 0; ++i) {
        const int kind = gKinds[i];
        // Without a data source path this kind yields no names. It still gets a total below, equal
        // to the one before it, so its part of the list is empty.
        if (kind == kPlaceholderMergeField && FindDocumentMergeData(doc) && FindDocumentMergeData(doc)->dataSourcePath[0]) {
            EnsureDataFieldNames(doc);
            for (int k = 0; k < GetDataFieldNameCount(doc); ++k, ++total)
                callback(GetDataFieldNameAt(doc, k), kind, user);
        } else if (kind == kPlaceholderTemplateEntry) {
            int count = 0;
            void* list = LoadLanguageStringList(kTemplateEntryList, &count);
            wchar_t entry[kCodeFormatRoom];
            for (int k = 0; TemplateEntry(list, count, k, entry, kCodeFormatRoom); ++k, ++total)
                callback(entry, kind, user);
            FreeLanguageStringList(list);
        } else if (kind == kPlaceholderCalculation) {
            // The variable callback receives a name and one pointer but no kind, so this bundles
            // the caller's callback with its own pointer and a counter.
            struct Variables {
                PlaceholderCallback callback;
                void* user;
                int count;
            } variables = {callback, user, 0};
            ForEachFormulaVariable(
                doc,
                [](const wchar_t* name, void* v) {
                    auto* each = static_cast<Variables*>(v);
                    each->callback(name, kPlaceholderCalculation, each->user);
                    ++each->count;
                },
                &variables);
            total += variables.count;
        } else if (kind == kPlaceholderNamedObject) {
            for (int k = 0; k < GetNamedObjectCount(doc); ++k) {
                // Skipped objects are not counted, which keeps total equal to the number of
                // callback calls.
                if (!NamedObjectInFormulas(doc, k)) continue;
                wchar_t name[kCodeFormatRoom];
                GetNamedObjectName(doc, k, name, kCodeFormatRoom);
                callback(name, kind, user);
                ++total;
            }
        }
        // With 3 data fields followed by 5 variables, the stored totals are 3 and 8.
        if (kind < kMaxKinds) gKindCounts[kind] = total;
    }
}

void FillTemplatePlaceholderList(Document* doc, const int* kinds, HWND dialog, int control) {
    // The totals count from list index 0, so old entries have to go first.
    SendDlgItemMessageW(dialog, control, kListClear, 0, 0);
    VariableFill fill{dialog, control, 0};
    ForEachTemplatePlaceholder(
        doc, kinds, [](const wchar_t* name, int, void* user) { AddVariable(name, user); }, &fill);
    SendDlgItemMessageW(dialog, control, kListSelect, WPARAM(-1), 0);
}

// Turns the selected list index into its kind by the totals of the last ForEachTemplatePlaceholder
// call. The result is -1 without a selection or a matching kind; name may already be filled in the
// latter case, so callers go by the result.
int GetSelectedPlaceholderKind(HWND dialog, int control, wchar_t* name, int capacity) {
    const LRESULT selected = SendDlgItemMessageW(dialog, control, kListGetSelection, 0, 0);
    if (selected < 0 || capacity <= 0) return -1;
    wchar_t text[256] = {};
    if (SendDlgItemMessageW(dialog, control, kListGetText, WPARAM(selected), reinterpret_cast<LPARAM>(text)) <= 0)
        return -1;
    CopyWideText(name, text, capacity);
    for (int i = 0; i < kMaxKinds && gKinds[i] >= 0; ++i) {
        const int kind = gKinds[i];
        // The first total above the index decides: with totals 3 and 8, index 4 is not below 3 but
        // is below 8, so it belongs to the second kind. A kind too large for the table has no
        // total and takes whatever is left.
        if (kind >= kMaxKinds || selected < gKindCounts[kind]) return kind;
    }
    return -1;
}

int GetSelectedPlaceholderText(HWND dialog, int control, Document* doc, wchar_t* output, int capacity, bool asCode) {
    wchar_t name[256];
    const int kind = GetSelectedPlaceholderKind(dialog, control, name, 256);
    if (kind < 0) return -1;
    if (!asCode) {
        ResolvePlaceholder(doc, kind, name, output, capacity, true);
        return kind;
    }
    wchar_t format[kCodeFormatRoom] = {};
    if (kind == kPlaceholderCalculation) {
        GetLanguageString(kTextCalculationCode, format, kCodeFormatRoom);
    } else if (kind == 15 || kind == 16) {
        // Built in two passes. The first puts in the field's text and turns the doubled percent
        // sign into a single one, the second, after the branches, puts in the name: Abc gives
        // {Abc:%s}, and the name N then gives {Abc:N}.
        ApplyTextFormat(L"{%s:%%s}", GetFieldPlaceholderFormat(kind == 15 ? 13 : 12), format, kCodeFormatRoom);
    } else {
        GetLanguageString(kTextOtherCode, format, kCodeFormatRoom);
    }
    ApplyTextFormat(format, name, output, capacity);
    return kind;
}

// Writes the text of one placeholder; a positive result is what ExpandTemplateText advances by. An
// unknown data field, a failing formula and a kind without text give -1. asCode matters for merge
// fields alone, since a calculation is evaluated either way.
int ResolvePlaceholder(Document* doc, int kind, const wchar_t* name, wchar_t* output, int capacity, bool asCode) {
    if (capacity <= 0) return -1;
    if (kind == kPlaceholderMergeField) {
        EnsureDataFieldNames(doc);
        const int count = GetDataFieldNameCount(doc);
        for (int k = 0; k < count; ++k) {
            if (CompareWideStrings(GetDataFieldNameAt(doc, k), name, 0) != 0) continue;
            if (!asCode) {
                const wchar_t* text = GetMergeFieldText(GetDataFieldEntry(doc, k), kMergeTextDisplay);
                return CopyWideText(output, text ? text : L"", capacity);
            }
            if (capacity < 3) return -1;
            int n = 0;
            output[n++] = L'{';
            // Two units stay free for the closing brace and the terminator, so a long name is cut
            // but the brace is kept: Town with capacity 5 gives {To} and the result 4.
            for (const wchar_t* p = name; *p && n < capacity - 2; ++p) output[n++] = *p;
            output[n++] = L'}';
            output[n] = 0;
            return n;
        }
        return -1;
    }
    if (kind == kPlaceholderCalculation) {
        wchar_t expression[kFormulaStringMax * 3];
        CopyWideText(expression, name, kFormulaStringMax * 3);
        wchar_t result[kFormulaStringMax * 3] = {};
        int span[2];
        // Non-zero means the formula failed; output is then left as it was.
        if (EvaluateFormula(doc, &doc->body, expression, result, kFormulaStringMax * 3, span, kFormulaGeneralFormat,
                            0))
            return -1;
        return CopyWideText(output, result, capacity);
    }
    // Entries of the template list are recognised but give no text; other
    // kinds have none either.
    return -1;
}

// Copies text and replaces placeholders in braces. With a data field Name that shows Ann and
// asCode false, "Dear {Name}, {{x}" becomes "Dear Ann, {x}". Text that does not fit is cut, and
// the result is 0 in that case too.
int ExpandTemplateText(Document* doc, const wchar_t* text, wchar_t* output, int capacity, bool asCode) {
    if (capacity <= 0) return 0;
    int n = 0;
    const wchar_t* p = text;
    while (*p && n < capacity - 1) {
        if (p[0] == L'{' && p[1] == L'{') {
            output[n++] = L'{';
            p += 2;
            continue;
        }
        if (p[0] != L'{') {
            output[n++] = *p++;
            continue;
        }
        // The head, up to a colon, full stop or closing brace, decides the kind of the
        // placeholder; spaces before it do not count.
        const wchar_t* head = p + 1;
        while (*head == L' ') ++head;
        const wchar_t* headEnd = head;
        while (*headEnd && *headEnd != L':' && *headEnd != L'.' && *headEnd != L'}') ++headEnd;
        const wchar_t* close = p + 1;
        while (*close && *close != L'}' && *close != L'{') ++close;
        // Another opening brace or the end of the text came first, so this brace is ordinary text
        // and scanning goes on right after it.
        if (*close != L'}') {
            output[n++] = *p++;
            continue;
        }
        int kind = kPlaceholderMergeField;
        const wchar_t* name = head;
        const int headLength = int(headEnd - head);
        if (*headEnd == L':' && StartsWithText(head, headLength, kTextCalculationHead)) {
            kind = kPlaceholderCalculation;
            name = headEnd + 1;
        } else if ((*headEnd == L':' || *headEnd == L'.') &&
                   (StartsWithText(head, headLength, kTextEntryHeadB) || StartsWithText(head, headLength, kTextEntryHeadA))) {
            // ResolvePlaceholder gives -1 for this kind, so such a placeholder leaves nothing in
            // the output.
            kind = kPlaceholderTemplateEntry;
        } else if (*headEnd == L':') {
            // An unknown head with a colon is not a placeholder and stays in the text with its
            // braces. A full stop differs: {A.B} goes on as a merge field named A.B.
            output[n++] = *p++;
            continue;
        }
        wchar_t placeholder[256];
        int length = 0;
        for (const wchar_t* q = name; q < close && *q != L' ' && length < 255; ++q) placeholder[length++] = *q;
        placeholder[length] = 0;
        const int written = ResolvePlaceholder(doc, kind, placeholder, output + n, capacity - n, asCode);
        // An unresolved placeholder adds nothing, yet p still moves past its closing brace, so it
        // is dropped rather than shown.
        if (written > 0) n += written;
        p = close + 1;
    }
    output[n] = 0;
    return 0;
}

void PlaceCaretInEdit(HWND dialog, int control, int position) {
    SetFocus(GetDlgItem(dialog, control));
    // Equal start and end give an empty selection. MAKELPARAM keeps 16 bits of each, so position
    // has to stay below 65536.
    SendDlgItemMessageW(dialog, control, kEditSetCaret, 0, MAKELPARAM(position, position));
}

void ReplaceEditSelection(HWND dialog, int control, const wchar_t* text) {
    SendDlgItemMessageW(dialog, control, kEditReplaceSelection, 0, reinterpret_cast<LPARAM>(text));
}

int GetEditSelectionStart(HWND dialog, int control) {
    const DWORD selection = DWORD(SendDlgItemMessageW(dialog, control, kEditGetSelection, 0, 0));
    const int low = LOWORD(selection), high = HIWORD(selection);
    // Takes the smaller word, so the order of the two ends in the reply does not matter.
    return low < high ? low : high;
}

// The message carries no capacity, so the caller's buffer has to hold the longest entry of the
// list. Without a selection the output is empty.
void GetSelectedListText(HWND dialog, int control, wchar_t* output) {
    output[0] = 0;
    const LRESULT selected = SendDlgItemMessageW(dialog, control, kListGetSelection, 0, 0);
    if (selected != -1)
        SendDlgItemMessageW(dialog, control, kListGetText, WPARAM(selected), reinterpret_cast<LPARAM>(output));
}
