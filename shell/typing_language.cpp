/*
 * Compares a newly chosen keyboard language with the active view's current format and applies a
 * change only where they differ. The language decides which of three stored languages is compared
 * and which script flag is wanted.
 */
#include "shell/typing_language.h"

#include "docmodel/char_format.h"
#include "view/view_device_contexts.h"
#include "services/language_ids.h"
#include "view/format_selection.h"
#include "view/view_cursor.h"

namespace {

constexpr uint16_t kScriptEastAsian = 0x10, kScriptComplex = 0x20;

void SetScriptFlags(CharFormat* f, uint16_t on) {
    // Both script bits are replaced together: passing 0x10 leaves 0x10 set and 0x20 clear, and
    // passing 0 clears both.
    f->extraMask = uint16_t(f->extraMask & ~(kScriptEastAsian | kScriptComplex));
    f->extraFlags = uint16_t((f->extraFlags & ~(kScriptEastAsian | kScriptComplex)) | on);
}

}  // namespace

void SetTypingLanguageFromKeyboard(int language) {
    // The format stores languages as signed 16-bit numbers, so larger values are refused.
    if (language <= 0 || language > 0x7FFF) return;
    View* view = GetActiveView();
    if (!view) return;
    const CharFormat& now = view->charFormat;
    const uint16_t script = now.extraFlags & (kScriptEastAsian | kScriptComplex);
    const auto id = int16_t(language);
    uint16_t wanted = 0;
    int16_t current = now.westernLanguage;
    if (IsEastAsianLanguage(language)) {
        wanted = kScriptEastAsian;
        current = now.asianLanguage;
    } else if (IsComplexScriptLanguage(language)) {
        wanted = kScriptComplex;
        current = now.complexLanguage;
    }
    // The script is compared too, so text with the right Asian language but no East Asian flag is
    // still changed.
    if (view->document && (current != id || script != wanted)) {
        CharFormat change;
        InitCharFormat(&change);
        change.westernLanguage = change.asianLanguage = change.complexLanguage = id;
        SetScriptFlags(&change, wanted);
        // At a caret this becomes the pending format; a selection takes it.
        ApplyCharFormatToSelection(view, &change, kFormatApply, 1, 0);
    }
    ReleaseViewDC(view);
}
