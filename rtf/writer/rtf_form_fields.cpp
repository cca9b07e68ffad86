// Form fields in the text: a text field (a frame holding its text), a
// check box or a drop-down list, each written as a field whose instruction
// carries the form-field word, the binary form-field data other programs
// expect and the form-field destination with type, default, list items and
// name; the field's result is its present text.
#include <cwchar>
#include <string>
#include <vector>

#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "rtf/writer/rtf_writer.h"

using namespace rtfkw;

namespace {

constexpr int kFormFieldWordFirst = 14;  // field words 14-16: text, check box, drop-down
constexpr int kCheckBoxHalfPoints = 20;

// The form-field data of each kind as hexadecimal text: one record per kind,
// the same for every field of it (readers take name and default from the
// destination words).
const wchar_t* const kFormFieldData[3] = {
    L"0000000000000000055465787431000f4b696c726f792077617320686572650000000000000000000000",
    L"6500000014000000114b6f6e74726f6c6c6be473746368656e3100000000000000000000000000",
    L"66800000000000000944726f70646f776e310000000000000000000000000015000300030000000a0006000b0010000445696e73045a7765690444726569",
};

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
    if (OpenRtfGroup(w) || WriteTextGroup(w, kDatafield, kFormFieldData[kind])) return 1;
    if (OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWord(w, kFormfield) || OpenRtfGroup(w) ||
        WriteRtfWordValue(w, kFftype, kind))
        return 1;
    switch (kind) {
    case 0:
        if (WriteRtfWordValue(w, kFftypetxt, 0) || WriteTextGroup(w, kFfdeftext, text.c_str())) return 1;
        break;
    case 1:
        if (WriteRtfWordValue(w, kFfhps, kCheckBoxHalfPoints) || WriteRtfWordValue(w, kFfdefres, checked ? 1 : 0)) return 1;
        break;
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
