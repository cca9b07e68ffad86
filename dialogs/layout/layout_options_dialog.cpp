/*
 * Shows a document's compatibility flags as check boxes and writes them back on confirmation. One
 * table ties each control id to its bit and polarity, and filling the boxes, reading them back and
 * building the mask of shown bits all walk it in the same order. RunLayoutOptionsDialog lends the
 * dialog a document and a result word, and a real change marks the document modified and clears
 * the render caches of the first view's drawing layers.
 */
#include "dialogs/layout/layout_options_dialog.h"

#include <new>

#include "docmodel/document.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/object_mode.h"
#include "services/application_record.h"
#include "docmodel/editing_view.h"

// The position in this table is also the index into boxes. The bits combine to 0xBFFFF, so bit
// 0x40000 has no box and passes through the dialog unchanged.
const LayoutOptionBox kLayoutOptionBoxTable[kLayoutOptionBoxes] = {
    {112, 0x2, false},     {111, 0x1, true},      {124, 0x4, false},     {114, 0x10, false},
    {115, 0x20, false},    {116, 0x40, false},    {117, 0x80, false},    {118, 0x8, false},
    {119, 0x100, false},   {120, 0x200, true},    {121, 0x400, false},   {122, 0x800, false},
    {123, 0x1000, false},  {113, 0x2000, false},  {125, 0x4000, false},  {126, 0x8000, false},
    {127, 0x10000, false}, {128, 0x20000, false}, {129, 0x80000, false},
};

uint32_t ShownLayoutOptionBits() {
    uint32_t bits = 0;
    for (const LayoutOptionBox& box : kLayoutOptionBoxTable) bits |= box.bit;
    return bits;
}

// Index -1 binds the boxes and -2 just reports their number; other values fetch one box, or null
// when out of range.
void* LayoutOptionsDialog::EnumMembers(int32_t* index) {
    if (*index == -1) {
        for (int i = 0; i < kLayoutOptionBoxes; ++i) boxes[i].BindTo(this, kLayoutOptionBoxTable[i].controlId);
        *index = kLayoutOptionBoxes;
        return nullptr;
    }
    if (*index == -2) {
        *index = kLayoutOptionBoxes;
        return nullptr;
    }
    return *index >= 0 && *index < kLayoutOptionBoxes ? &boxes[*index] : nullptr;
}

int LayoutOptionsDialog::PreCreate() { return LoadTemplate(App().instance, kLayoutOptionsTemplate, 0); }

int LayoutOptionsDialog::OnPrepare() {
    for (int i = 0; i < kLayoutOptionBoxes; ++i) {
        const LayoutOptionBox& box = kLayoutOptionBoxTable[i];
        // With flags 0x1, inverted box 111 is clear, while inverted box 120 is ticked because
        // 0x200 is not set.
        const bool set = (doc->compatibilityFlags & box.bit) != 0;
        boxes[i].SetCheck(set != box.inverted ? 1 : 0);
    }
    return 1;
}

int LayoutOptionsDialog::OnApply() {
    // Only the shown bits change: the others are not the dialog's to clear.
    uint32_t options = doc->compatibilityFlags & ~ShownLayoutOptionBits();
    for (int i = 0; i < kLayoutOptionBoxes; ++i) {
        const LayoutOptionBox& box = kLayoutOptionBoxTable[i];
        if ((boxes[i].GetCheck() != 0) != box.inverted) options |= box.bit;
    }
    // Confirming without a change leaves the document unmodified and the caller's result at 0.
    if (options == doc->compatibilityFlags) return 1;
    doc->compatibilityFlags = options;
    doc->changeWord |= 0x40000000;  // the view refresh lays the document out again
    *result |= kLayoutOptionsChanged;
    SetDocumentModified(doc);
    // The drawing layers the first view has made so far (one slot for the
    // body, one for each section's headers and footers).
    if (View* view = doc->firstView) {
        for (int slot = 0; slot < view->layerSlots; ++slot)
            if (auto* layer = static_cast<LayerSelection*>(view->layers[slot]))
                if (layer->editor) layer->editor->ClearRenderCaches();
    }
    return 1;
}

uint32_t RunLayoutOptionsDialog(HWND parent, Document* doc) {
    auto* dialog = new (std::nothrow) LayoutOptionsDialog();
    if (!dialog) return 0;
    uint32_t result = 0;
    dialog->doc = doc;
    dialog->result = &result;
    if (dialog->Setup(parent)) {
        dialog->Run();
        dialog->Destroy();
    }
    delete dialog;
    return result;
}
