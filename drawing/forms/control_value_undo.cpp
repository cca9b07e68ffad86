/*
 * Captures at most two value words of a control on construction and writes them back when applied,
 * handing out an inverse step that holds the values being replaced.
 */
#include "drawing/forms/control_value_undo.h"

#include <new>

#include "drawing/forms/form_controls.h"

ControlValueUndo::ControlValueUndo(int name, FormControlObject* control, DrawingPage* page)
    : DrawUndoAction(name), control_(control), page_(page) {
    if (!control_) return;
    control_->AddRef();
    int32_t words[8] = {};
    const int n = control_->GetValues(words);
    // A negative result counts as no values, and a larger one is cut to the two that words_ can
    // hold.
    count_ = n < 0 ? 0 : (n > 2 ? 2 : n);
    for (int i = 0; i < count_; ++i) words_[i] = words[i];
}

ControlValueUndo::~ControlValueUndo() {
    if (control_) control_->Release();
}

bool ControlValueUndo::CanMerge(const DrawUndoAction* next) const {
    const auto* other = dynamic_cast<const ControlValueUndo*>(next);
    return other && other->Name() == Name() && Name() == kControlValueUndoText && other->control_ == control_ &&
           other->page_ == page_;
}

DrawUndoAction* ControlValueUndo::Apply() {
    if (!control_) return nullptr;
    // Built before SetValues, because its constructor reads the control's current values; built
    // later, it would capture the restored ones.
    auto* inverse = new (std::nothrow) ControlValueUndo(Name(), control_, page_);
    if (!inverse) return nullptr;
    inverse->AddRef();
    if (count_ > 0) {
        control_->SetValues(words_, count_);
        control_->NotifyValueChanged();
        control_->Invalidate();
        control_->TouchGeometry();
    }
    return inverse;
}
