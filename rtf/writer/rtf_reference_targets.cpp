// Targets of reference fields: before anything is written, every
// bookmark, note or named object that a reference points at gets a
// bookmark name (its own bookmark's, or a new "_Ref" name) and its place,
// so that the text writer can mark it and the field writer can name it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/bookmark.h"
#include "docstruct/field_record.h"
#include "docstruct/story_walk.h"
#include "rtf/writer/rtf_writer.h"

namespace {

void AddBookmarkTarget(RtfWriter* w, const wchar_t* name) {
    TextPosition where;
    std::memset(&where, 0, sizeof where);
    const Story* story = GetBookmarkPosition(w->document, name, &where);
    if (!story) return;
    const int bookmark = FindBookmark(w->document, name);
    for (int i = 0; i < w->referenceTargetCount; ++i)
        if (w->referenceTargets[i].kind == 0 && CompareWideStrings(w->referenceTargets[i].name, name, 0) == 0) return;
    auto* grown = static_cast<RtfReferenceTarget*>(
        std::realloc(w->referenceTargets, sizeof(RtfReferenceTarget) * size_t(w->referenceTargetCount + 1)));
    if (!grown) return;
    w->referenceTargets = grown;
    RtfReferenceTarget& t = grown[w->referenceTargetCount++];
    std::memset(&t, 0, sizeof t);
    t.kind = 0;
    t.target = reinterpret_cast<const void*>(intptr_t(bookmark + 1));
    t.story = story;
    t.paragraph = where.paragraph;
    t.offset = where.offset;
    std::swprintf(t.name, 20, L"%ls", name);
    t.generated = 0;
}

int CollectStoryTargets(Document*, Story* story, void* writer, void*, View*) {
    auto* w = static_cast<RtfWriter*>(writer);
    for (Paragraph* p = story->first; p && p->next; p = p->next) {
        for (int i = 0; i < p->length;) {
            const uint16_t u = p->text[i];
            if (u == 0) break;
            const int units = EscapeUnitsAt(p->text, i);
            if (units <= 0) break;
            if (u == kEscField && i + 3 < p->length && (p->text[i + 2] & 0xFF) == kFieldReference) {
                // The reference kind in the first payload byte, the target's
                // name six bytes further.
                const uint16_t* payload = p->text + i + 3;
                const int length = p->text[i + 1];
                const int kind = payload[0] & 0xFF;
                if (kind == 0 && length > 4) {
                    wchar_t name[64];
                    int n = 0;
                    for (int k = 3; k < length && n < 63 && payload[k]; ++k) name[n++] = wchar_t(payload[k]);
                    name[n] = 0;
                    if (n > 0) AddBookmarkTarget(w, name);
                }
            }
            i += units;
        }
    }
    return 1;
}

}  // namespace

void CollectRtfReferenceTargets(RtfWriter* w) {
    ForEachStory(CollectStoryTargets, w->document, w, nullptr, nullptr);
}

int FindRtfReferenceTarget(const RtfReferenceTarget* entries, int count, int kind, const void* key,
                           const Paragraph* paragraph, int offset) {
    for (int i = 0; i < count; ++i) {
        const RtfReferenceTarget& e = entries[i];
        if (kind == 0 && !e.story && e.target == key) return i;
        if (kind == 1 && e.story == key && e.paragraph == paragraph && e.offset == offset) return i;
        if (kind == 2 && CompareWideStrings(e.name, static_cast<const wchar_t*>(key), 0) == 0) return 1;
    }
    return kind == 2 ? 0 : -1;
}
