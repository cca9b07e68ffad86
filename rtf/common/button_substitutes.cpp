/*
 * Looks a value up in one small table and gives back its picture or its command, or what the
 * caller passed when there is no match.
 */
#include "rtf/common/button_substitutes.h"

#include <cstdint>

namespace {

struct ButtonSubstitute {
    int16_t key;
    int16_t command;
    int16_t picture;
};

// Ended by a key of 0, so 0 is never found.
constexpr ButtonSubstitute kSubstitutes[] = {
    {7724, 7761, 10160},
    {7729, 7760, 10142},
    {7741, 7759, 10057},
    {0, 0, 0},
};

const ButtonSubstitute* Find(int value) {
    for (const ButtonSubstitute* s = kSubstitutes; s->key != 0; ++s)
        if (s->key == int16_t(value)) return s;
    return nullptr;
}

}  // namespace

int MapSpecialCharacter(int value, int fallback) {
    const ButtonSubstitute* s = Find(value);
    return s ? s->picture : int16_t(fallback);
}

int UnmapSpecialCharacter(int value) {
    const ButtonSubstitute* s = Find(value);
    // 7724 gives 7761. No command in the table is also a key, so a second call changes nothing.
    return s ? s->command : value;
}
