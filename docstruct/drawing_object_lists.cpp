#include "docstruct/drawing_object_lists.h"

int ObjectListContains(const ObjectList* list, const RefCounted* object) {
    if (!list || !object) return 0;
    for (const ObjectListNode* node = list->head; node; node = node->next)
        if (node->object == object) return 1;
    return 0;
}
