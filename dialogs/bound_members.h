// A dialog's member enumeration over its control wrappers and their
// control ids: index -1 binds every member and gives their number, -2 gives
// the number, 0 or more the member.
#pragma once
#include <cstdint>

#include "dialogs/control_wrappers.h"

template <int N>
void* EnumerateBoundMembers(DialogBase* dialog, DialogControl* const (&members)[N], const int (&ids)[N],
                            int32_t* index) {
    if (*index == -1) {
        for (int i = 0; i < N; ++i) members[i]->BindTo(dialog, ids[i]);
        *index = N;
        return nullptr;
    }
    if (*index == -2) {
        *index = N;
        return nullptr;
    }
    return *index >= 0 && *index < N ? members[*index] : nullptr;
}
