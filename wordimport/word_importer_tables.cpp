// The importer's small services to its parts: the key and compare
// callbacks of its sorted lists, the counters of object-name prefixes and
// the tables it holds, reached by selector.
#include <cwchar>

#include "wordformat/word_fib_reader.h"
#include "wordformat/word_string_tables.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_text_boxes.h"

const void* ItemAsKey(void* item, uintptr_t) { return item; }

const void* TextBoxStoryKey(void* item, uintptr_t) {
    return item ? &static_cast<TextBoxStoryEntry*>(item)->key : nullptr;
}

// The sign of the difference: keys far apart would overflow it.
int CompareKeysAscending(const void* a, const void* b, uintptr_t) {
    const int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

int CompareKeysDescending(const void* a, const void* b, uintptr_t) { return CompareKeysAscending(b, a, 0); }

int& ObjectLabelCount(WordImporter* im, const std::wstring& label, int start) {
    for (size_t i = 0; i < im->objectLabels.size() && i < im->objectLabelCounts.size(); ++i)
        if (_wcsicmp(im->objectLabels[i].c_str(), label.c_str()) == 0) return im->objectLabelCounts[i];
    im->objectLabels.resize(im->objectLabelCounts.size());
    im->objectLabels.push_back(label);
    im->objectLabelCounts.push_back(start);
    return im->objectLabelCounts.back();
}

WordStringTable* GetCommentStringTable(WordImporter* im, int selector) {
    return selector == 1 ? im->commentAuthors : selector == 3 ? im->commentBookmarkNames : nullptr;
}

int SetCommentStringTable(WordImporter* im, int selector, WordStringTable* table) {
    WordStringTable** slot = selector == 1 ? &im->commentAuthors : selector == 3 ? &im->commentBookmarkNames : nullptr;
    if (!slot) return 0;
    if (*slot != table) delete *slot;
    *slot = table;
    return 1;
}

WordPlc* GetShapeAnchorPlc(WordImporter* im, int selector) {
    return selector == 1 ? &im->plcSpaMom : selector == 3 ? &im->plcSpaHdr : nullptr;
}

WordPlc* GetDrawnObjectPlc(WordImporter* im, int selector) {
    return selector == 1 ? &im->textBoxStories.drawingsMain
           : selector == 3 ? &im->textBoxStories.drawingsHeader
                           : nullptr;
}

WordPlc* GetFieldPlc(WordImporter* im, int storyKind) {
    switch (storyKind) {
    case kWordStoryMain: return &im->plcfFldMom;
    case kWordStoryFootnotes: return &im->plcfFldFtn;
    case kWordStoryHeaders: return &im->plcfFldHdr;
    case kWordStoryComments: return &im->plcfFldAtn;
    case kWordStoryEndnotes: return &im->plcfFldEdn;
    case kWordStoryTextBoxes: return &im->plcfFldTxbx;
    case kWordStoryHeaderTextBoxes: return &im->plcfFldHdrTxbx;
    default: return nullptr;
    }
}


namespace {
int SetPlc(WordPlc* slot, WordPlc&& plc) {
    if (!slot) return 0;
    *slot = static_cast<WordPlc&&>(plc);
    return 1;
}
}  // namespace

int SetShapeAnchorPlc(WordImporter* im, int selector, WordPlc&& plc) {
    return SetPlc(GetShapeAnchorPlc(im, selector), static_cast<WordPlc&&>(plc));
}

int SetDrawnObjectPlc(WordImporter* im, int selector, WordPlc&& plc) {
    return SetPlc(GetDrawnObjectPlc(im, selector), static_cast<WordPlc&&>(plc));
}

int SetFieldPlc(WordImporter* im, int storyKind, WordPlc&& plc) {
    return SetPlc(GetFieldPlc(im, storyKind), static_cast<WordPlc&&>(plc));
}
