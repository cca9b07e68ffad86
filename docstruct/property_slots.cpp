/*
 * Tests two text slots for equality through their holder's own Compare.
 */
#include "docstruct/property_slots.h"

#include "base/text_holder.h"

int WideStringEquals(const WideTextHolder& a, const WideTextHolder& b) { return a.Compare(b) == 0 ? 1 : 0; }
