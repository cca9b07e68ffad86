#include "shapes/form_field_drawings.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "base/text_holder.h"
#include "drawing/text_host/drawing_host_context.h"
#include "docstruct/inline_object.h"
#include "drawing/forms/form_controls.h"
#include "graphics/colours.h"
#include "shapes/frame_object_shapes.h"

namespace {

constexpr int32_t kCheckBoxChecked = 0x01;
constexpr int32_t kCheckBoxSunken = 0x10;
constexpr int32_t kCheckBoxUndetermined = 0x20;

FormControlObject* NewControl(int type) {
    DrawObject* made = CreateDrawObject(type, 0);
    FormControlObject* control = made ? AsFormControl(made) : nullptr;
    if (!control && made) made->Release();
    return control;
}

// What the two kinds of field share: font, name and wrap distances.
void TakeFieldLook(Document* doc, FormControlObject* control, const InlineObject* object, int32_t charFormat) {
    FontFromCharFormat(doc, charFormat, &control->attributes);
    if (object->name[0]) {
        wchar_t name[kObjectNameUnits + 1];
        wcsncpy(name, object->name, kObjectNameUnits);
        name[kObjectNameUnits] = 0;
        control->SetName(name);
    }
    control->SetWrapDistances(object->wrapDistances);
}

// The control measures itself with the document's measuring device.
void SizeToNatural(Document* doc, FormControlObject* control, PlacementAnchor* anchor) {
    DrawContext context;
    InitDrawContext(&context, nullptr, doc, doc->measuringDevice);
    HostContextScope scope;
    scope.Enter(&context, nullptr);
    int32_t width = 0, height = 0;
    control->GetDefaultSize(&width, &height);
    scope.Leave();
    if (anchor) {
        anchor->width = width;
        anchor->height = height;
        control->SetBounds({anchor->x, anchor->y, anchor->x + width, anchor->y + height});
    } else {
        control->SetBounds({0, 0, width, height});
    }
}

}  // namespace

int FontFromCharFormat(Document* doc, int32_t charFormat, ControlFontAttributes* font) {
    if (!doc || !font || charFormat < 0 || charFormat >= doc->charFormats.count) return 0;
    const CharFormat& f = doc->charFormats.items[charFormat];
    if (f.westernFont >= 0 && f.westernFont < doc->fonts.count) {
        wcsncpy(font->fontName, doc->fonts.items[f.westernFont].name, 31);
        font->fontName[31] = 0;
    }
    font->fontHeight = f.westernSize;
    font->bold = (f.attrFlags & kCharWeightBits) == 7 ? 1 : 0;
    font->italic = (f.attrFlags & kCharItalic) ? 1 : 0;
    font->textColor = GetColourRGB(uint16_t(f.textColour > 0 ? f.textColour : 0));
    // The background is stored as a colour index plus 1; 0 means none.
    font->opaque = f.backgroundColour > 0 ? 1 : 0;
    font->backColor = f.backgroundColour > 0 ? GetColourRGB(uint16_t(f.backgroundColour - 1)) : 0xFFFFFF;
    return 1;
}

DrawObject* CreateCheckBoxControl(Document* doc, const CheckBoxObject* object, PlacementAnchor* anchor) {
    if (!doc || !object) return nullptr;
    FormControlObject* control = NewControl(kFormCheckBox);
    auto* box = static_cast<CheckBoxFormControl*>(control);
    if (!box) return nullptr;
    TakeFieldLook(doc, box, object, object->charFormat);
    if (object->label && object->label[0]) box->caption.Assign(object->label);
    box->checked = (object->state & kCheckBoxChecked) ? 1 : 0;
    box->defined = (object->state & kCheckBoxUndetermined) ? 0 : 1;
    box->attributes.threeD = (object->state & kCheckBoxSunken) ? 1 : 0;
    SizeToNatural(doc, box, anchor);
    return box;
}

DrawObject* CreateDropDownControl(Document* doc, const DropDownObject* object, PlacementAnchor* anchor) {
    if (!doc || !object) return nullptr;
    FormControlObject* control = NewControl(kFormList);
    auto* list = static_cast<ListFormControl*>(control);
    if (!list) return nullptr;
    TakeFieldLook(doc, list, object, object->charFormat);
    const wchar_t* entry = object->entries;
    for (int32_t i = 0; entry && i < object->entryCount; ++i) {
        if (!list->items.SetItemText(i, entry)) {
            list->Release();
            return nullptr;
        }
        entry += wcslen(entry) + 1;
    }
    SizeToNatural(doc, list, anchor);
    const int32_t count = list->items.GetCount();
    const int32_t selected = object->selected >= 0 && object->selected < count ? object->selected : 0;
    const int32_t value = count > 0 ? selected + 1 : 0;
    list->SetValues(&value, 1);
    list->SyncCaption();
    return list;
}

namespace {

constexpr uint8_t kRgbColourModel = 1;

}  // namespace

int CharFormatFromControlFont(Document* doc, const ControlFontAttributes& font) {
    if (!doc) return -1;
    CharFormat f{};
    wchar_t face[33] = {};
    wmemcpy(face, font.fontName, 32);
    if (face[0]) {
        const int index = FindOrAddFont(doc, face);
        if (index >= 0) f.westernFont = int16_t(index);
    }
    f.westernSize = int16_t(font.fontHeight);
    const uint8_t text[4] = {GetRValue(font.textColor), GetGValue(font.textColor), GetBValue(font.textColor), 0};
    const int16_t textIndex = FindOrAddColour(kRgbColourModel, text, nullptr);
    f.textColour = textIndex > 0 ? textIndex : 0;
    if (font.opaque) {
        const uint8_t back[4] = {GetRValue(font.backColor), GetGValue(font.backColor), GetBValue(font.backColor), 0};
        const int16_t backIndex = FindOrAddColour(kRgbColourModel, back, nullptr);
        // Stored as the index plus 1: 0 is no background.
        if (backIndex >= 0) f.backgroundColour = int16_t(backIndex + 1);
    }
    f.attrFlags = uint16_t((font.bold ? 7 : 4) | (font.italic ? kCharItalic : 0));
    return FindOrAddCharFormat(doc, &f, -1);
}

InlineObject* DropDownFieldFromFormControl(Document* doc, const DrawObject* drawing) {
    const auto* list = dynamic_cast<const ListFormControl*>(drawing);
    if (!doc || !list || list->GetTypeCode() != kFormList) return nullptr;
    auto* field = static_cast<DropDownObject*>(
        NewInlineObject(doc, kObjectDropDown, InlineObjectSize(kObjectDropDown), kObjectInText));
    if (!field) return nullptr;
    list->CopyName(field->name, kObjectNameUnits);
    std::vector<WideTextHolder> texts(size_t(std::max<int32_t>(list->items.GetCount(), 0)));
    std::vector<const wchar_t*> entries;
    for (size_t i = 0; i < texts.size(); ++i) {
        list->items.GetItemText(&texts[i], int32_t(i));
        entries.push_back(texts[i].GetText() ? texts[i].GetText() : L"");
    }
    // Without memory for the entries the field keeps none.
    if (!SetDropDownEntries(doc, field, entries.data(), int(entries.size()))) field->entryCount = 0;
    field->selected = list->selection > 0 && list->selection <= field->entryCount ? list->selection - 1 : 0;
    field->charFormat = CharFormatFromControlFont(doc, list->attributes);
    return field;
}
