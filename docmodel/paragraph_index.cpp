/*
 * Translates between places in a story and plain numbers, in both directions. Paragraph indices
 * count the chain from 0, with a null paragraph standing for the position after the last.
 * Character indices leave out format and marker codes, which still take up units in the text;
 * EscapeUnitsAt gives the step from one item to the next.
 */
#include "docmodel/paragraph_index.h"

#include "docmodel/story.h"

int IndexOfParagraph(const Story* story, const Paragraph* para) {
    int index = 0;
    for (const Paragraph* p = story->first; p; p = p->next, ++index)
        if (p == para) return index;
    // With three paragraphs a null para gives 3, one that is not in the chain -1.
    return para ? -1 : index;
}

Paragraph* ParagraphAtIndex(const Story* story, int index) {
    if (index < 0) return nullptr;
    Paragraph* p = story->first;
    while (p && index-- > 0) p = p->next;
    return p;
}

int FindParagraphIndexes(const Story* story, Paragraph* const* paras, int* indexes, int count) {
    int wanted = 0;
    for (int i = 0; i < count; ++i) {
        indexes[i] = -1;
        if (paras[i]) ++wanted;
    }
    int found = 0;
    int index = 0;
    for (const Paragraph* p = story->first; p && found < wanted; p = p->next, ++index) {
        // There is no break after a match, so a paragraph listed twice gets its index in both
        // places.
        for (int i = 0; i < count; ++i) {
            if (paras[i] == p && indexes[i] < 0) {
                indexes[i] = index;
                ++found;
            }
        }
    }
    if (found < count) {
        const int total = IndexOfParagraph(story, nullptr);
        for (int i = 0; i < count; ++i) {
            if (!paras[i]) {
                indexes[i] = total;
                ++found;
            }
        }
    }
    return found;
}

int CountParagraphs(const Paragraph* para) {
    int n = 0;
    for (; para; para = para->next) ++n;
    return n;
}

int CharIndexFromUnits(const Paragraph* para, int units) {
    const uint16_t* t = para->text;
    int characters = 0;
    // If a format code takes 4 units before "ab", 5 units give 1 character.
    for (int pos = 0; pos < para->length && t[pos] && pos < units; pos += EscapeUnitsAt(t, pos))
        if (t[pos] != kEscFormat && t[pos] != kEscMarker) ++characters;
    return characters;
}

int UnitsFromCharIndex(const Paragraph* para, int characters) {
    const uint16_t* t = para->text;
    int passed = 0;
    for (int pos = 0; pos < para->length && t[pos]; pos += EscapeUnitsAt(t, pos)) {
        if (t[pos] == kEscFormat || t[pos] == kEscMarker) continue;
        // This is the start of the character itself, past the codes before it: if a 4-unit code
        // precedes "ab", character 0 is at 4 and character 1 at 5.
        if (++passed > characters) return pos;
    }
    return para->length;
}
