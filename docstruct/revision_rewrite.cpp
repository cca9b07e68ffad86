#include "docstruct/revisions.h"
#include "docstruct/revision_rewrite.h"

#include <cstring>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"

namespace {

CharFormat FormatAt(Document* doc, Paragraph* p, int offset) {
    CharFormat f;
    GetCharFormatAt(doc, p, offset, &f);
    return f;
}

}  // namespace

// Every unit keeps or changes its effective format, removed
// units go, and the format instructions are written anew between units
// whose formats differ. *from and *to follow the text. True when the text
// changed.
bool RewriteParagraphFormats(Document* doc, Paragraph* p, int* fromIn, int* to, UnitFormatChange change, void* context) {
    const int from = *fromIn;
    std::vector<uint16_t> out;
    out.reserve(p->length + 16);
    CharFormat cur = FormatAt(doc, p, 0);
    int newFrom = -1, newTo = -1;
    uint16_t units[4 * kCharAttributeCount];
    auto emitFormat = [&](const CharFormat& next) {
        if (CharFormatsEqual(&cur, &next)) return;
        const int n = BuildCharFormatInstructions(doc, p->paraFormat, &cur, &next, units);
        out.insert(out.end(), units, units + n);
        cur = next;
    };
    int pos = 0;
    while (pos < p->length) {
        const int step = EscapeUnitsAt(p->text, pos);
        if (pos + step > p->length) break;
        // An end lands before the instructions that open the unit there.
        if (pos >= from && newFrom < 0) newFrom = int(out.size());
        if (pos >= *to && newTo < 0) newTo = int(out.size());
        if (p->text[pos] == kEscFormat) {
            pos += step;
            continue;
        }
        CharFormat f = FormatAt(doc, p, pos);
        if (p->text[pos] != kEscMarker) {
            const bool inRange = pos >= from && pos < *to;
            if (inRange && !change(doc, &f, context)) {
                pos += step;
                continue;
            }
            emitFormat(f);
        }
        out.insert(out.end(), p->text + pos, p->text + pos + step);
        pos += step;
    }
    CharFormat endFormat = FormatAt(doc, p, p->length);
    if (*to >= p->length && from <= p->length) {
        CharFormat changed = endFormat;
        if (change(doc, &changed, context)) endFormat = changed;
        else endFormat = cur;
    }
    emitFormat(endFormat);
    if (newFrom < 0) newFrom = int(out.size());
    if (newTo < 0) newTo = int(out.size());
    const bool same = int(out.size()) == p->length && std::memcmp(out.data(), p->text, out.size() * 2) == 0;
    if (same) return false;
    const int oldLength = p->length;
    if (int(out.size()) > oldLength && !ResizeParagraphText(p, int(out.size()))) return false;
    std::memcpy(p->text, out.data(), out.size() * 2);
    if (int(out.size()) < oldLength) ResizeParagraphText(p, int(out.size()));
    p->length = uint16_t(out.size());
    p->text[p->length] = 0;
    p->flags |= kParaChanged;
    p->runCount = 0;  // the runs are laid out again
    *fromIn = newFrom;
    *to = newTo;
    return true;
}

