/*
 * Builds the text table of a bin choice, with the default bin at index 0, and turns a bin code
 * into the matching index.
 */
#include "dialogs/graphics/printer_bin_items.h"

#include "base/memory.h"
#include "base/text_ids.h"
#include "controls/dialog_item.h"
#include "graphics/paper_bins.h"
#include "services/language_file.h"

namespace {
constexpr uint32_t kDefaultBinText = TEXT_ID(18123);
}  // namespace

void FillPrinterBinList(DialogItem* item, int, int count, const wchar_t* names) {
    static wchar_t defaultBin[64];
    if (!defaultBin[0]) GetLanguageString(kDefaultBinText, defaultBin, 64);
    auto* texts = static_cast<const wchar_t**>(AllocMem(uint32_t(count + 1) * sizeof(wchar_t*)));
    if (!texts) return;
    texts[0] = defaultBin;
    // The table only points into names, one entry every kBinNameLength characters, so names must
    // stay alive as long as the item uses the table.
    for (int i = 0; i < count; ++i) texts[i + 1] = names + size_t(i) * kBinNameLength;
    FreeMem(item->table);
    item->table = texts;
    item->count = uint16_t(count + 1);
    item->flags |= kItemChanged;
}

void SetPrinterBinChoice(DialogItem* item, int16_t code, int count, const int16_t* codes) {
    if ((uint16_t(code) & 0x8000) || (code != 0 && !BinListContains(code, codes, count))) {
        item->flags |= kItemUndetermined | kItemUndeterminedToo;
        return;
    }
    item->value = 0;
    // Code 0 skips the search and keeps value 0. With codes 1, 4 and 7, code 4 gives value 2.
    for (int i = 0; code && i < count; ++i)
        if (codes[i] == code) {
            item->value = uint16_t(i + 1);
            break;
        }
}
