// Placeholder for the part of the document view that comes later: form-field
// tab order. It answers its neutral result.
#pragma once

struct View;

int GoToAdjacentFormField(View* view, int backward);
