/*
 * Carries out the clipboard and character-format commands on the call's view; a call without a
 * view returns 0. Cut, delete and plain paste go straight to shared routines, Paste Special picks
 * a route by the format chosen in its dialog, and the format switch reads the current attributes
 * and asks ChangeSelectionCharFormat for the opposite state.
 */
#include "view/clip_commands.h"

#include <windows.h>

#include "docmodel/char_format.h"
#include "docmodel/editing_view.h"
#include "docstruct/inline_object.h"
#include "drawing/host/drawing_host.h"
#include "graphics/clipboard_buffer.h"
#include "ole/document_ole.h"
#include "ole/ole_commands.h"
#include "services/application_record.h"
#include "view/clip_drawing_layer.h"
#include "view/clipboard_state.h"
#include "view/object_clip.h"
#include "view/paste_dialogs.h"
#include "view/clipboard_text.h"
#include "view/format_selection.h"
#include "view/paste_text.h"
#include "view/selection_formats.h"
#include "view/view_commands.h"
#include "view/view_cursor.h"

namespace {

// Raised and lowered text: its size and shift in percent.
constexpr int kShiftedSize = 58;
constexpr int kSubscriptShift = -25;
constexpr int kSuperscriptShift = 33;
// Arguments of the two shift rows.
constexpr int kArgSubscript = 100;
constexpr int kArgSuperscript = 101;

// A set mask bit counts as off, so a selection that has the attribute only in part is switched on
// as a whole.
bool FlagOn(const CharFormat& f, uint16_t maskBit, uint16_t bits) { return !(f.attrMask & maskBit) && (f.attrFlags & bits); }

}  // namespace

int ClipCommandCut(const CommandCall& c) { return c.view ? CopyOrCutSelection(c.view, kClipCut) : 0; }
int ClipCommandDelete(const CommandCall& c) { return c.view ? CopyOrCutSelection(c.view, kClipDelete) : 0; }
int ClipCommandPaste(const CommandCall& c) { return c.view ? PasteFromClipboard(c.view) : 0; }

int ClipCommandPasteSpecial(const CommandCall& c) {
    View* view = c.view;
    if (!view || !view->document || IsViewEditingLocked(view)) return 0;
    UINT chosen = 0;
    if (!RunPasteFormatsDialog(view, &chosen) || !chosen) return 0;
    if (chosen == OleClipboardFormat()) {
        OleObjectSite* site = PasteOleObject(GetDocumentOleContainer(view->document));
        InlineObject* object = site ? NewOleDrawingItem(view->document, site) : nullptr;
        if (!object) {
            // The site was made in the document's container before the drawing item, so when the
            // item fails the site has to be taken out again or it would stay there without an
            // object.
            if (site) RemoveDocumentOleObject(view->document, site);
            return 0;
        }
        return PasteObjectAtCursor(view, object, 0);
    }
    if (chosen == RtfClipboardFormat() || chosen == HtmlClipboardFormat()) return PasteHtmlFromClipboard(view, chosen);
    if (chosen == CF_UNICODETEXT || chosen == CF_TEXT) {
        HWND owner = App().frameWindow ? App().frameWindow : view->window;
        if (!OpenClipboardWindow(owner)) return 0;
        Paragraph* chain = ChainFromClipboardText(view->document, chosen);
        // The text is read while the clipboard is open, and it is closed before the paste even
        // when no text came, since an open clipboard blocks other programs.
        CloseClipboardWindow();
        return chain ? PasteIntoView(view, nullptr, chain, 0, 1) : 0;
    }
    // Drawings and pictures of other programs become an object of the text.
    const bool ownData = OwnsClipboardFormat(ProgramClipboardFormat()) != 0;
    // The program's own data, and a paste in object mode, pass this branch by and end at the
    // general paste below.
    if (!ownData && !view->objectMode &&
        (chosen == HostShapeClipboardFormat() || chosen == CF_METAFILEPICT || chosen == CF_DIB || chosen == CF_BITMAP)) {
        InlineObject* object = InlineObjectFromClipboardDrawing(view, int(chosen));
        return object ? PasteObjectAtCursor(view, object, 0) : 0;
    }
    // The program's own data: the paste command.
    return PasteFromClipboard(view);
}

int ClipCommandToggleFormat(const CommandCall& c) {
    View* view = c.view;
    if (!view) return 0;
    CharFormat f;
    // A format pending at the caret is held by the view, not by the text, so it is read first; a
    // second press of the same switch then turns it off.
    if (view->cursorKind == kCursorCaret && view->pendingFormatChosen) f = view->charFormat;
    else if (!GetSelectionCharFormat(view, &f)) InitCharFormat(&f);
    switch (c.argument) {
        case kSetWeight: {
            // Weight is a value spread over several bits, so it is compared whole, not tested as a
            // flag.
            const bool bold = !(f.attrMask & 0x0001) && (f.attrFlags & kCharWeightBits) == kWeightBold;
            return ChangeSelectionCharFormat(view, kSetWeight, bold ? kWeightNormal : kWeightBold, 0);
        }
        case kSetItalic: return ChangeSelectionCharFormat(view, kSetItalic, FlagOn(f, 0x0004, kCharItalic) ? 0 : 1, 0);
        case kSetUnderline: return ChangeSelectionCharFormat(view, kSetUnderline, FlagOn(f, 0x0002, 0x0030) ? 0 : 1, 0);
        case kSetWordUnderline:
            return ChangeSelectionCharFormat(view, kSetWordUnderline, FlagOn(f, 0x0040, 0x0040) ? 0 : 1, 0);
        case kSetStrike: return ChangeSelectionCharFormat(view, kSetStrike, FlagOn(f, 0x0008, kCharStrike) ? 0 : 1, 0);
        case kArgSubscript:
        case kArgSuperscript: {
            const int wanted = c.argument == kArgSubscript ? kSubscriptShift : kSuperscriptShift;
            // The two shifts replace each other: with superscript at 33, asking for subscript sets
            // size 58 and shift -25; asking again restores size 100 and shift 0.
            const bool on = f.baselineShift != kShiftNotSet && f.baselineShift == wanted;
            return ChangeSelectionCharFormat(view, kSetShift, on ? 100 : kShiftedSize, on ? 0 : wanted);
        }
        default: return 0;
    }
}
