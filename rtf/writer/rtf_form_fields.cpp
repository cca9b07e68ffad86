// Form fields in the text: a text field (a frame holding its text), a
// check box or a drop-down list, each written as a field whose instruction
// carries the form-field word, the binary form-field data other programs
// expect and the form-field destination with type, default, list items and
// name, all of them the field's own; the field's result is its present text.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "base/int_math.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "rtf/writer/rtf_writer.h"

using namespace rtfkw;

namespace {

constexpr int kFormFieldWordFirst = 14;  // field words 14-16: text, check box, drop-down
constexpr int kCheckBoxHalfPoints = 20;

// The binary form-field data of one field, as hexadecimal text: its kind
// and present state, its own name, default text or value, five empty
// texts (format, help, status, entry and exit macros) and, for a list, its
// entries. Texts are counted 8-bit strings in code page 1252.
class FormFieldData {
public:
    void Word(uint16_t v) {
        Byte(uint8_t(v & 0xFF));
        Byte(uint8_t(v >> 8));
    }
    void Byte(uint8_t b) {
        static const wchar_t kDigits[] = L"0123456789abcdef";
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 15]);
        ++bytes;
    }
    // A counted string; withZero adds the zero byte the named texts end in.
    void Counted(const wchar_t* text, bool withZero) {
        std::string narrow;
        if (text && text[0]) {
            const int n = WideCharToMultiByte(1252, 0, text, -1, nullptr, 0, "?", nullptr);
            if (n > 1) {
                narrow.resize(size_t(n));
                WideCharToMultiByte(1252, 0, text, -1, narrow.data(), n, "?", nullptr);
                narrow.resize(size_t(n - 1));
            }
        }
        if (narrow.size() > 255) narrow.resize(255);
        Byte(uint8_t(narrow.size()));
        for (char c : narrow) Byte(uint8_t(c));
        if (withZero) Byte(0);
    }
    std::wstring hex;
    int bytes = 0;
};

constexpr uint16_t kDataHasList = 0x8000;
constexpr uint16_t kDataExactSize = 0x0400;
constexpr int kDataResultShift = 2;
constexpr uint16_t kDataNoResult = 25;

// A check box's size in half points: its own when it fixes one, else the
// usual size that stands for its text's.
int CheckBoxHalfPoints(const CheckBoxObject* box) {
    return box->boxSize > 0 ? std::max(1, MulDivRound(box->boxSize, 144, 1200)) : kCheckBoxHalfPoints;
}

// The plain text of the first paragraph of a text field's story.
std::wstring TextFieldText(const InlineObject* object) {
    const Story* story = static_cast<const FrameObject*>(object)->story;
    const Paragraph* first = story ? story->first : nullptr;
    if (!first || first->length <= 0) return L"";
    const int count = CopyParagraphPlainText(first, 0, nullptr);
    std::vector<wchar_t> buffer(size_t(count) + 1);
    CopyParagraphPlainText(first, 0, buffer.data());
    return buffer.data();
}

// The entry at `index` of a drop-down's zero-terminated entries, or null.
const wchar_t* DropDownEntry(const DropDownObject* list, int index) {
    if (!list->entries || index < 0 || index >= list->entryCount) return nullptr;
    const wchar_t* p = list->entries;
    for (int i = 0; i < index; ++i) p += std::wcslen(p) + 1;
    return p;
}

// The data of form field `object` of `kind` (0 text, 1 check box, 2 list)
// with the text field's text.
std::wstring FormFieldDataText(int kind, const InlineObject* object, const std::wstring& text) {
    FormFieldData d;
    const auto* box = kind == 1 ? static_cast<const CheckBoxObject*>(object) : nullptr;
    const auto* list = kind == 2 ? static_cast<const DropDownObject*>(object) : nullptr;
    uint16_t result = 0;
    if (box) result = (box->state & 1) ? 1 : 0;
    if (list) result = list->selected >= 0 && list->selected < int(kDataNoResult) ? uint16_t(list->selected) : kDataNoResult;
    const uint16_t exact = box && box->boxSize > 0 ? kDataExactSize : 0;
    d.Word(uint16_t(kind | (result << kDataResultShift) | (list ? kDataHasList : 0) | exact));
    d.Word(0);                                  // no maximum length
    d.Word(uint16_t(box ? CheckBoxHalfPoints(box) : 0));  // the check box's size
    d.Word(0);
    d.Counted(object->name, true);
    if (kind == 0) d.Counted(text.c_str(), true);
    else d.Word(result == kDataNoResult ? 0 : result);  // the default state or entry
    for (int i = 0; i < 5; ++i) d.Counted(nullptr, true);
    if (list) {
        // The list header: the entries' bytes with their counts, the entry
        // count twice, then the words every list carries.
        std::vector<std::wstring> entries;
        int entryBytes = 0;
        for (int i = 0; i < list->entryCount; ++i) {
            const wchar_t* entry = DropDownEntry(list, i);
            if (!entry) break;
            entries.emplace_back(entry);
            FormFieldData one;
            one.Counted(entry, false);
            entryBytes += one.bytes;
        }
        const uint16_t count = uint16_t(entries.size());
        const uint16_t header[8] = {uint16_t(entryBytes + 2 * count), count, count, 0, 0x0A, 6, 0x0B, 0x10};
        for (uint16_t v : header) d.Word(v);
        for (const std::wstring& entry : entries) d.Counted(entry.c_str(), false);
    }
    return d.hex;
}

int WriteTextGroup(RtfWriter* w, int word, const wchar_t* text) {
    if (OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWord(w, word) || WriteRtfText(w, text)) return 1;
    return CloseRtfGroup(w);
}

}  // namespace

int WriteRtfFormField(RtfWriter* w, int kind, const InlineObject* object) {
    if (kind < 0 || kind > 2 || !object) return 0;
    if (LoadRtfFieldWords(w)) return 1;
    if (kFormFieldWordFirst + kind >= w->fieldWordCount) return 1;
    const bool checked = kind == 1 && (static_cast<const CheckBoxObject*>(object)->state & 1);
    const auto* list = kind == 2 ? static_cast<const DropDownObject*>(object) : nullptr;
    const std::wstring text = kind == 0 ? TextFieldText(object) : L"";

    if (OpenRtfGroup(w) || WriteRtfWord(w, kField) || OpenRtfGroup(w) || WriteRtfWord(w, kStar) ||
        WriteRtfWord(w, kFldinst) || OpenRtfGroup(w) || WriteRtfText(w, w->fieldWords[kFormFieldWordFirst + kind]) ||
        CloseRtfGroup(w))
        return 1;
    if (OpenRtfGroup(w) || WriteTextGroup(w, kDatafield, FormFieldDataText(kind, object, text).c_str())) return 1;
    if (OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWord(w, kFormfield) || OpenRtfGroup(w) ||
        WriteRtfWordValue(w, kFftype, kind))
        return 1;
    switch (kind) {
    case 0:
        if (WriteRtfWordValue(w, kFftypetxt, 0) || WriteTextGroup(w, kFfdeftext, text.c_str())) return 1;
        break;
    case 1: {
        const auto* box = static_cast<const CheckBoxObject*>(object);
        if (box->boxSize > 0 && WriteRtfNamedWord(w, "ffsize", 1, 1)) return 1;
        if (WriteRtfWordValue(w, kFfhps, CheckBoxHalfPoints(box)) || WriteRtfWordValue(w, kFfdefres, checked ? 1 : 0))
            return 1;
        break;
    }
    default:
        if (WriteRtfWord(w, kFfhaslistbox) || WriteRtfWordValue(w, kFfdefres, list->selected)) return 1;
        for (int i = 0; i < list->entryCount; ++i) {
            const wchar_t* entry = DropDownEntry(list, i);
            if (!entry) break;
            if (OpenRtfGroup(w) || WriteRtfWord(w, kFfl) || WriteRtfText(w, entry) || CloseRtfGroup(w)) return 1;
        }
        break;
    }
    if (WriteTextGroup(w, kFfname, object->name)) return 1;
    // The type group, the form-field group, the data group, the instruction.
    for (int i = 0; i < 4; ++i)
        if (CloseRtfGroup(w)) return 1;

    if (OpenRtfGroup(w) || WriteRtfWord(w, kFldrslt)) return 1;
    switch (kind) {
    case 0:
        if (WriteRtfText(w, text.c_str())) return 1;
        break;
    case 1:
        if (WriteRtfChar(w, checked ? L'X' : L' ', 1)) return 1;
        break;
    default: {
        const wchar_t* chosen = DropDownEntry(list, list->selected);
        if (chosen && WriteRtfText(w, chosen)) return 1;
        break;
    }
    }
    if (CloseRtfGroup(w) || CloseRtfGroup(w)) return 1;

    const auto* box = kind == 1 ? static_cast<const CheckBoxObject*>(object) : nullptr;
    if (box && box->label && box->label[0]) {
        if (OpenRtfGroup(w) || WriteRtfChar(w, L' ', 0) || WriteRtfText(w, box->label) || CloseRtfGroup(w)) return 1;
    }
    return 0;
}
