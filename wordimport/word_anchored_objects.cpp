// Word 6/95 files give no drawing order of their own: the import collects
// the objects it puts on the drawing pages under a key (frames of the main
// text, of headers and footers, first-page headers and footers, drawings)
// and, once the text is in, lays each page's objects out again in key
// order, highest first.
#include <algorithm>
#include <unordered_map>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "drawing/draw_object.h"
#include "wordimport/word_importer.h"

int AddAnchoredObject(WordImporter* im, int32_t key, int32_t section, DrawObject* object) {
    if (!object) return 0;
    im->anchoredObjects.push_back(AnchoredObjectEntry{key, section, object});
    return 1;
}

namespace {

// The listed objects of the section (-1 the body) first, in list order,
// then those the list does not name, in the order they had: an object is
// never dropped from its page.
void ReorderPage(const std::vector<AnchoredObjectEntry>& list, DrawingPage* page, int32_t section) {
    if (!page || page->count < 2) return;
    std::unordered_map<const DrawObject*, int32_t> place;
    for (int32_t i = 0; i < page->count; ++i) place.emplace(page->objects[i], i);
    std::vector<DrawObject*> before(page->objects, page->objects + page->count), after;
    after.reserve(before.size());
    for (const AnchoredObjectEntry& e : list) {
        if (e.section != section) continue;
        auto it = place.find(e.object);
        if (it == place.end() || !before[size_t(it->second)]) continue;
        after.push_back(before[size_t(it->second)]);
        before[size_t(it->second)] = nullptr;
    }
    for (DrawObject* o : before)
        if (o) after.push_back(o);
    std::copy(after.begin(), after.end(), page->objects);
}

}  // namespace

int ReorderAnchoredObjects(WordImporter* im) {
    if (im->anchoredObjects.empty()) return 1;
    // Highest key first; equal keys keep the order they came in.
    std::vector<AnchoredObjectEntry> list = im->anchoredObjects;
    std::stable_sort(list.begin(), list.end(), [](const AnchoredObjectEntry& a, const AnchoredObjectEntry& b) {
        return CompareKeysDescending(ItemAsKey(const_cast<AnchoredObjectEntry*>(&a)),
                                     ItemAsKey(const_cast<AnchoredObjectEntry*>(&b))) < 0;
    });
    Document* doc = im->document;
    ReorderPage(list, doc->objectLayer, -1);
    for (int i = 0; i < doc->sections.count; ++i) ReorderPage(list, doc->sections.items[i].objectLayer, i);
    return 1;
}
