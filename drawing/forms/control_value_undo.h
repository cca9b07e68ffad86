// The undo step of a form control's value: the value words from before the
// change. Applying it puts them back (and reports them, as a click does);
// successive changes of one control on one page make one step.
#pragma once
#include <cstdint>

#include "drawing/draw_undo.h"

class FormControlObject;
struct DrawingPage;

class ControlValueUndo : public DrawUndoAction {
public:
    // Keeps a reference on the control and its current values.
    ControlValueUndo(int name, FormControlObject* control, DrawingPage* page);
    ~ControlValueUndo() override;
    ControlValueUndo(const ControlValueUndo&) = delete;
    ControlValueUndo& operator=(const ControlValueUndo&) = delete;

    bool CanMerge(const DrawUndoAction* next) const override;
    DrawUndoAction* Apply() override;

    FormControlObject* Subject() const { return control_; }
    int ValueCount() const { return count_; }
    int32_t Value(int i) const { return i >= 0 && i < count_ ? words_[i] : 0; }

private:
    FormControlObject* control_;
    DrawingPage* page_;  // not counted
    int count_ = 0;
    int32_t words_[2] = {0, 0};
};
