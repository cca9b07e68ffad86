// The status hint shown while the mouse is over the result of a reference
// field, and the field record behind a field result the mouse hit (a click
// on a reference goes to the reference's target).
#pragma once
#include <cstdint>

struct HitResult;
struct Paragraph;
struct View;

// The data of the field whose record holds the run's start (the run may
// begin at the record or inside its shown result), with the field's type
// in `kind`; null when the run belongs to no sound field record.
const uint16_t* GetTextBeforeFormatCode(const Paragraph* para, int run, int* kind);
// True when the hit lies on a reference field's result; the hint is then
// in the status line.
bool ShowReferenceHintForHit(View* view, const HitResult& hit);
