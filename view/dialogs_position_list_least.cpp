#include "view/dialogs_position_list_least.h"

#include <cstdlib>
#include <cstring>

#include "base/memory.h"
#include "shell/document_heaps.h"

namespace {
constexpr int kNearPosition = 7;
int CountOf(const int16_t* list) { return list && list[0] > 0 ? list[0] : 0; }
}  // namespace

int16_t* CopyCountedString(Document* doc, const int16_t* list) {
    const int count = CountOf(list);
    auto* copy = static_cast<int16_t*>(AllocDocumentSmallBlock(doc, uint32_t(count + 1) * sizeof(int16_t)));
    if (!copy) return nullptr;
    copy[0] = int16_t(count);
    if (count) std::memcpy(copy + 1, list + 1, size_t(count) * sizeof(int16_t));
    return copy;
}

int AddPositionToList(Document* doc, int16_t** list, int16_t position) {
    const int count = CountOf(*list);
    int at = 0;
    for (; at < count; ++at) {
        const int16_t v = (*list)[1 + at];
        if (std::abs(v - position) <= kNearPosition) return 0;
        if (v > position) break;
    }
    auto* grown = static_cast<int16_t*>(AllocDocumentSmallBlock(doc, uint32_t(count + 2) * sizeof(int16_t)));
    if (!grown) return 0;
    grown[0] = int16_t(count + 1);
    if (at) std::memcpy(grown + 1, *list + 1, size_t(at) * sizeof(int16_t));
    grown[1 + at] = position;
    if (count > at) std::memcpy(grown + 2 + at, *list + 1 + at, size_t(count - at) * sizeof(int16_t));
    if (*list) PoolFree(*list);
    *list = grown;
    return 1;
}

int RemovePositionFromList(int16_t* list, int16_t position) {
    const int count = CountOf(list);
    for (int i = 0; i < count; ++i) {
        if (std::abs(list[1 + i] - position) > kNearPosition) continue;
        std::memmove(list + 1 + i, list + 2 + i, size_t(count - i - 1) * sizeof(int16_t));
        list[0] = int16_t(count - 1);
        return 1;
    }
    return 0;
}
