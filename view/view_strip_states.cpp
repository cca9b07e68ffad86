#include "view/view_strip_states.h"

#include <windows.h>

#include "controls/tool_user_buttons.h"
#include "controls/strip_commands.h"
#include "controls/strip_window.h"
#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "docstruct/inline_object.h"
#include "graphics/colours.h"
#include "dialogs/graphics/colour_list.h"
#include "layout/background_layout.h"
#include "view/view_device_contexts.h"
#include "view/view_drawing_tools.h"
#include "services/application_record.h"
#include "view/view_edit_modes.h"
#include "view/view_shell_hooks.h"
#include "docmodel/document_heaps.h"
#include "view/outline_view.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"
#include "view/format_cursor.h"
#include "view/format_strip_lists.h"
#include "view/paragraph_settings.h"
#include "view/view_commands.h"
#include "view/view_cursor.h"
#include "view/view_objects.h"
#include "view/rich_text_control.h"
#include "view/view_record.h"
#include "view/view_state.h"
#include "view/ruler_horizontal.h"
#include "view/view_zoom.h"
#include "drawing/object_mode.h"

namespace {

constexpr int kStripFontList = 7719;
constexpr UINT kComboAddString = 1240, kComboListRedraw = 1261;
constexpr uint32_t kTextNoHighlight = TEXT_ID(18041);
constexpr uint16_t kUnitCentimetres = 0x04;

bool IsButtonItem(uint8_t kind) {
    return kind == kStripItemButton || kind == kStripItemButtonRow || kind == kStripItemRadioGroup;
}

// The items whose command the view may refuse: the buttons, and the lists
// that choose a style, a font, a size or a colour, which grey with them
// where the document may not be changed.
bool IsCommandItem(uint8_t kind) { return IsButtonItem(kind) || kind == kStripItemList || kind == kStripItemList2; }

bool InHeaderOrFooter(const View* view) {
    const Story* story = view->story;
    if (!story || (story->kindFlags & kStoryKindMask) != kStoryFrame || !story->owner) return false;
    const auto* frame = static_cast<const InlineObject*>(story->owner);
    return (frame->flags & (kObjectHeaderFrame | kObjectFooterFrame)) != 0;
}

}  // namespace

void GetViewStripContext(View* view, int* context, int* subContext) {
    *context = 1;
    *subContext = 0;
    if (!view || !view->window || !IsWindow(view->window) || IsIconic(GetParent(view->window))) {
        *context = 32;
        return;
    }
    if (view->document && view->document->viewMode == 3) {
        *context = 2;
        return;
    }
    const LayerSelection* s = GetViewLayerSelection(view);
    if ((view->editMode == 1 && s && s->selected) ||
        (view->cursorKind == kCursorFrame && view->selectedFrame && view->selectedFrame->type == kObjectDrawing))
        *subContext |= 0x100;
    if (InHeaderOrFooter(view)) *subContext |= 0x200;
}

namespace {

// Every command item of the shown strips whose command is `command` (0:
// all) enabled exactly when the command can run in the view (none: with
// no document open).
void EnableStripCommands(View* view, int command) {
    const ApplicationRecord& app = App();
    for (int i = 0; i < app.stripCount; ++i) {
        HWND strip = app.stripWindow[i];
        if (!app.stripSwitchedOn[i] || !app.stripShown[i] || !strip) continue;
        // The buttons first, then the messages: the record is locked while read.
        int commands[256], indices[256], n = 0;
        DialogRecord* record = GetStripRecord(strip);
        if (const StripRecord* s = StripOf(record); s && s->definition) {
            const StripItem* items = GetStripItems(s->definition);
            for (int j = 0; j < s->definition->count; ++j) {
                if (!IsCommandItem(items[j].kind)) continue;
                for (int k = 0; k < items[j].count && n < 256; ++k) {
                    commands[n] = items[j].command + k;
                    indices[n++] = k;
                }
            }
        }
        ReleaseStripRecord(record);
        for (int b = 0; b < n; ++b) {
            if (command != 0 && command != commands[b]) continue;
            const int runs = EditCommandAsDocumentCommand(commands[b]);
            SendStripItemMessage(strip, commands[b], WM_ENABLE, CanRunCommand(view, runs) ? 1 : 0, LPARAM(indices[b]));
        }
    }
}

}  // namespace

void UpdateStripButtonStates(View* view, int command) {
    if (!view || view->embedded || !view->active) return;
    EnableStripCommands(view, command);
}

void ShowNoDocumentStrips() {
    EnableStripCommands(nullptr, 0);
    // No format to show: the switches up and the boxes empty, as at a
    // start without a document; the next document sends all of its own.
    ResetFormatStripCache();
    ForceParagraphStripStates();
    for (const int command : {5903, 5904, 5905, 5014, 5015, 5004, 5005, 5805, 5806, 5807})
        BroadcastStripCommand(command, 1280, 0, 0);
    // The view modes as a new document starts: the page layout.
    BroadcastStripCommand(5800, 1280, 1, 0);
    ShowFontInStrip(nullptr, kNotSet16);
    ShowFontSizeInStrip(nullptr, kNotSet16);
    ShowTextColourInStrip(nullptr, kNotSet16);
    ShowBackgroundColourInStrip(nullptr, kNotSet16);
    for (const int box : {7718, 7754}) {
        BroadcastStripCommand(box, 1251, -1, 0);
        BroadcastStripCommand(box, WM_SETTEXT, intptr_t(L""), 0);
    }
}

void UpdateToggleCommands(Document* doc) {
    if (!doc) return;
    const uint32_t b = GetViewOptionWordB();
    const struct {
        int command;
        bool on;
    } checks[] = {
        {6300, (doc->optionsA & 0x80) != 0},
        {6224, (doc->optionsB & 0x08) != 0},
        {6226, (doc->optionsA & 0x01) != 0},
        {5816, (b & 0x800) != 0},
        {5825, !(b & 0x80)},
        {5813, (b & 0x10) != 0},
        {5819, (b & 0x20) != 0},
        {6248, !(doc->optionsB & 0x400)},
        {6241, doc->tracking.trackChanges != 0},
        {6242, doc->tracking.showMarksOnScreen != 0},
    };
    for (const auto& c : checks) BroadcastStripCommand(c.command, 1280, c.on ? 1 : 0, 0);
    // The View strip's mode buttons (5800-5803) show the view mode however
    // it was chosen: the group's checked button is numbered from 1.
    BroadcastStripCommand(5800, 1280, doc->viewMode + 1, 0);
}

void UpdateDocumentCommandStates(View* view, int refill) {
    if (!view || !view->document) return;
    UpdateToggleCommands(view->document);
    UpdateZoomControl(view, refill);
    UpdateDrawingToolStates(view, kToolStatesNames);
    ShowOutlineStripState(view);
    UpdateUndoMenuTexts(view->document);
}

void UpdateDocumentStrips(Document* doc, View* view) {
    if (!doc || !view) return;
    FillFontList(doc);
    RefreshFontListControl(doc);
    // The refilled boxes show the cursor's font and style again.
    ForgetStripControlState(kControlFont);
    ForceParagraphStripStates();
    if (view->formatsKnown) {
        CharFormat format = view->charFormat;
        if (format.westernSize == 0) format.westernSize = int16_t(PointsToUnits(-1));
        UpdateFormatCommands(view, &format);
    }
    RequestViewUpdate(view);
    BroadcastStripCommand(5820, 1280, (view->flags & kViewObjectSelection) ? 1 : 0, 0);
    UpdateDocumentCommandStates(view, 1);
    // The tab-kind button shows the kind a click on the ruler sets.
    if (view->horizontalRuler)
        if (const RulerState* ruler = GetRulerState(view->horizontalRuler))
            BroadcastStripCommand(7729, 1280, ruler->newTabKind + 1, 0);
    UpdateAllStripButtons(view);
}

int ActivateStripItem(int command) {
    const ApplicationRecord& app = App();
    for (int i = 0; i < app.stripCount; ++i) {
        HWND strip = app.stripWindow[i];
        if (!app.stripSwitchedOn[i] || !app.stripShown[i] || !strip) continue;
        bool carried = false;
        DialogRecord* record = GetStripRecord(strip);
        if (const StripRecord* s = StripOf(record); s && s->definition) {
            const StripItem* items = GetStripItems(s->definition);
            for (int j = 0; j < s->definition->count && !carried; ++j)
                carried = items[j].count > 0 && command >= items[j].command && command < items[j].command + items[j].count;
        }
        ReleaseStripRecord(record);
        if (carried) {
            FocusStripItem(strip, command);
            return 1;
        }
    }
    return 0;
}

View* RebuildAllDocumentKeyTables() {
    View* last = nullptr;
    for (View* v = FirstView(); v; v = v->nextView) {
        if (!v->document) continue;
        CallViewShell(&ViewShellHooks::buildDocumentKeyTable, v->document);
        last = v;
    }
    return last;
}

void UpdateSelectionCommands(View* view) {
    if (!view || IsViewDragRunning() || GetViewState(view, 4)) return;
    // Cut, copy, delete and the selection's own command need something
    // selected.
    const bool selected = view->cursorKind != kCursorCaret;
    // The Standard strip carries cut, copy and delete as the edit fields'
    // commands.
    for (const int command : {5701, 5702, 5705, 6112, 3061, 3060, 3063}) {
        const bool can = selected && CanRunCommand(view, EditCommandAsDocumentCommand(command));
        BroadcastStripCommand(command, WM_ENABLE, can ? 1 : 0);
    }
}

void RefreshStripControls(int kind, int value) {
    const ApplicationRecord& app = App();
    wchar_t none[21] = L"";
    if (kind == 3) GetLanguageString(kTextNoHighlight, none, 21);
    for (int i = 0; i < app.stripCount; ++i) {
        HWND strip = app.stripWindow[i];
        if (!strip) continue;
        switch (kind) {
            case 1:
                // Redrawing switched off and on again: the list paints anew.
                SendStripItemMessage(strip, kStripFontList, kComboListRedraw, 0, 0);
                SendStripItemMessage(strip, kStripFontList, kComboListRedraw, 1, 0);
                break;
            case 2: FillStripColourCombo(strip, kStripTextColourCommand, value); break;
            case 3:
                SendStripItemMessage(strip, kStripHighlightCommand, kComboAddString, 0, reinterpret_cast<LPARAM>(none));
                FillStripColourCombo(strip, kStripHighlightCommand, value);
                break;
            default: break;
        }
    }
}

intptr_t ForwardCommandMessage(Document* doc, int command, int message, intptr_t wParam, intptr_t lParam) {
    if (HWND host = RichTextHostOfDocument(doc))
        return SendDialogControlMessage(host, command, UINT(message), WPARAM(wParam), LPARAM(lParam));
    return BroadcastStripCommand(command, message, wParam, lParam);
}

int FillColourListOfDocument(Document* doc, int control, int message, int flag) {
    HWND host = RichTextHostOfDocument(doc);
    if (!host) return 0;
    PushColourDocument(&doc->colours);
    const int count = FillColourListFromStack(host, control, UINT(message), flag);
    PushColourDocument(nullptr);
    return count;
}

void RefreshAllViews() {
    // Unknown before the first call: the rulers take the zoom then too.
    static int shownUnit = -1;
    const int unit = gCountrySettings.measurementUnit & kUnitCentimetres;
    const bool unitChanged = unit != shownUnit;
    shownUnit = unit;
    // The rulers count in the unit of the settings once they are read.
    if (unitChanged && gCountrySettings.measurementUnit) SetRulerUsesCentimetres(unit != 0);
    for (View* v = FirstView(); v; v = v->nextView) {
        if (!AcquireViewDC(v)) break;
        if (unitChanged) SendRulerZoom(v, v->zoom);
        if (v->document) RepaintDocumentViews(v->document, 4);
        ReleaseViewDC(v);
    }
}
