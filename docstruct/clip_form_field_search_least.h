// The go-to search over form fields (check boxes and drop-down lists) in
// the text, its frames and tables.
#pragma once

struct View;

// Mode 0 stops at every form field, mode 1 only at those that hold a
// chosen result (drop-down lists). 1 when found and selected; else the
// message "no further" is shown and 0.
int FindNextFormFieldResult(View* view, int backward, int mode);
