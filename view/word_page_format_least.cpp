/*
 * Interns a page format by a byte-for-byte search of the table and fills a free slot before it
 * lets the table grow.
 */
#include "view/word_page_format_least.h"

#include <cstring>

#include "docmodel/document.h"
#include "view/docmodel_least.h"

namespace {
constexpr uint16_t kPageFormatFree = 0x8000;
}

int FindOrAddPageFormat(Document* doc, const PageFormat* format, int) {
    // Bit 15 marks a free slot, so the copy drops it; stored with it, the entry would read as
    // free.
    PageFormat wanted = *format;
    wanted.flags &= uint16_t(~kPageFormatFree);
    int freeSlot = -1;
    for (int i = 0; i < doc->pageFormats.count; ++i) {
        const PageFormat& entry = doc->pageFormats.items[i];
        if (entry.flags & kPageFormatFree) {
            freeSlot = i;
            break;
        }
        if (std::memcmp(&entry, &wanted, sizeof wanted) == 0) return i;
    }
    if (freeSlot >= 0) {
        doc->pageFormats.items[freeSlot] = wanted;
        return freeSlot;
    }
    return AddPageFormat(doc, &wanted);
}
