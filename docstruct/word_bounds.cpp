#include "docstruct/word_bounds.h"

#include "docmodel/story.h"
#include "docstruct/field_walk.h"
#include "docmodel/text_position.h"

int IsWordStartAt(const uint16_t* text, int length, int pos) {
    if (!text || pos < 0 || pos >= length) return 0;
    const uint16_t u = text[pos];
    if (!IsWordUnit(u)) return 0;
    for (int before = pos; before > 0;) {
        before = StepBackInText(text, before);
        if (text[before] == kEscFormat) continue;
        return IsWordUnit(text[before]) ? 0 : 1;
    }
    return 1;
}

int IsWholeWordAt(const uint16_t* text, int length, int start, int end) {
    // Looking back: instructions and markers are passed over; an object,
    // a field, the paragraph's start or a character that is no letter or
    // digit is a boundary.
    for (int pos = start; pos > 0;) {
        pos = StepBackInText(text, pos);
        const uint16_t u = text[pos];
        if (u == kEscFormat || u == kEscMarker) continue;
        if (u == kEscObject || u == kEscField) break;
        if (IsWordUnit(u)) return 0;
        break;
    }
    for (int pos = end; pos < length;) {
        const uint16_t u = text[pos];
        if (u == kEscFormat || u == kEscMarker) {
            const int units = EscapeUnitsAt(text, pos);
            pos += units > 0 ? units : 1;
            continue;
        }
        if (u == kEscObject || u == kEscField || u == 0) break;
        if (IsWordUnit(u)) return 0;
        break;
    }
    return 1;
}
