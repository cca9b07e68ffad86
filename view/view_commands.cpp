#include "view/view_commands.h"

#include "controls/strip_commands.h"
#include "controls/frame_strips.h"
#include "docstruct/change_tracking.h"
#include "docstruct/comment_headers.h"
#include "drawing/objects/drawing_page.h"
#include "nativefmt/document_protection.h"
#include "view/outline_view.h"
#include "view/view_drawing_tools.h"
#include "view/view_status.h"
#include "docstruct/view_selection.h"
#include "docmodel/cursor_editing.h"
#include "view/format_copy.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/story.h"
#include "base/files_by_name.h"
#include "docmodel/undo_records.h"
#include "view/comment_commands.h"
#include "view/object_status_texts.h"
#include "dialogs/docstruct/review_dialog.h"
#include "view/revision_commands.h"
#include "docstruct/document_data_source.h"
#include "graphics/device_context.h"
#include "layout/background_layout.h"
#include "layout/fast_update.h"
#include "view/view_layout.h"
#include "view/view_refresh.h"
#include "ole/mail.h"
#include "ole/other_programs.h"
#include "dialogs/message_box.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "view/clip_commands.h"
#include "view/clipboard_text.h"
#include "view/format_strip_lists.h"
#include "view/view_cursor.h"
#include "view/view_messages.h"
#include "view/view_modes.h"
#include "view/form_tab_order.h"
#include "view/header_footer_frame_moves.h"
#include "view/view_zoom.h"
#include "view/selection_formats.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/selection_formatting.h"
#include "docmodel/editing_view.h"
#include "dialogs/graphics/printer_chooser.h"
#include "services/locale_defaults.h"
#include "view/view_record.h"
#include "view/view_state.h"
#include "view/ruler_horizontal.h"
#include "view/section_layout_dialog.h"
#include "view/view_text_services.h"
#include "view/view_tool_hooks.h"

namespace {

bool gModal = false;
bool gOverwriteShown = false;

int FormatCopy(const CommandCall& c) { return ToggleFormatCopy(c.view); }
int ShowHelpCommand(const CommandCall&) { return 1; }
int Copy(const CommandCall& c) { return CopyOrCutSelection(c.view, c.argument); }
int CharacterCode(const CommandCall& c) { return ToggleCharacterCode(c.view); }
int HorizontalRuler(const CommandCall&) { return ToggleHorizontalRulerOption(); }
int VerticalRuler(const CommandCall&) { return ToggleVerticalRulerOption(); }

int ViewSelectAll(const CommandCall& c) { return SelectAll(c.view); }
int ObjectNameBox(const CommandCall& c) { return GoToObjectFromStrip(c.view, reinterpret_cast<HWND>(c.lParam)); }
int Overwrite(const CommandCall& c) { return ToggleOverwriteIndicator(c.view, c.argument); }
int Zoom100(const CommandCall& c) {
    SetViewZoom(c.view, c.argument, 1);
    return 1;
}
int WholePage(const CommandCall& c) {
    ZoomToWholePage(c.view, c.argument);
    return 1;
}
int PageWidth(const CommandCall& c) {
    ZoomToPageWidth(c.view, c.argument);
    return 1;
}
int ZoomStep(const CommandCall& c) { return StepZoom(c.view, c.argument); }
int PreviousZoom(const CommandCall& c) { return RestoreZoomMode(c.view); }
int ViewMode(const CommandCall& c) { return SetViewMode(c.view, c.argument); }
int WrapToWindow(const CommandCall& c) { return ToggleWrapToWindow(c.view); }
// The zoom box's text was confirmed: an invalid one puts the shown value back.
int ApplyZoomControl(const CommandCall& c) {
    if (!c.view) return 0;
    wchar_t text[kStripTextUnits] = L"";
    BroadcastStripCommand(7754, WM_GETTEXT, intptr_t(text), 0);
    if (!text[0]) {
        UpdateZoomControl(c.view, 0);
        return 1;
    }
    if (ApplyZoomText(c.view, text)) return 1;
    ShowErrorMessage(c.view->window, TEXT_ID(16142));
    UpdateZoomControl(c.view, 0);
    return 1;
}
// The commands that open modal dialogs wait until the program has started
// (start-up clears the flag again while another modal dialog runs).
bool MayOpenDialog(const CommandCall& c) { return c.view && App().startupComplete; }
int SectionLayout(const CommandCall& c) { return MayOpenDialog(c) ? SectionLayoutCommand(c.view) : 0; }
// The editing tools' dialogs, through the view's tool hooks.
const ViewToolHooks& Tools() { return GetViewToolHooks(); }
int FindCommand(const CommandCall& c) {
    return MayOpenDialog(c) && Tools().runFindReplaceDialog ? Tools().runFindReplaceDialog(c.view, 0, 0) : 0;
}
int ZoomDialogCommand(const CommandCall& c) {
    return MayOpenDialog(c) && Tools().runZoomDialog ? Tools().runZoomDialog(c.view) : 0;
}
int FindAgainCommand(const CommandCall& c) { return MayOpenDialog(c) && Tools().findAgain ? Tools().findAgain(c.view) : 0; }
// The rows 5710, 7763, 7769 and 7768 carry the dialog's preset 0 to 3: the
// kind chosen last (Edit > Go To), pages (the status line's page number),
// sections (its section and page-format numbers).
int GoToCommand(const CommandCall& c) {
    const int preset = c.argument >= 0 && c.argument < 4 ? c.argument : 0;
    return MayOpenDialog(c) && Tools().runGoToDialog ? Tools().runGoToDialog(c.view, preset) : 0;
}
int Properties(const CommandCall& c) {
    return MayOpenDialog(c) && Tools().showDocumentProperties ? Tools().showDocumentProperties(c.doc, c.view) : 0;
}
int PropertiesFirstPage(const CommandCall& c) {
    return MayOpenDialog(c) && Tools().showDocumentPropertiesPage8 ? Tools().showDocumentPropertiesPage8(c.doc, c.view)
                                                                   : 0;
}
int Statistics(const CommandCall& c) {
    return MayOpenDialog(c) && Tools().showDocumentPropertiesSheet ? Tools().showDocumentPropertiesSheet(c.view) : 0;
}
// Sending by mail, and other programs started.
int SendDocumentCommand(const CommandCall& c) {
    return MayOpenDialog(c) ? RunSendCommand(c.window, c.doc, c.view, nullptr) : 0;
}
int StartRecordia(const CommandCall&) { return StartDatabaseProgram(); }
int StartCellinor(const CommandCall&) { return StartSpreadsheet(); }
// The program's own commands, through the hooks the start-up installs.
int OpenFiles(const CommandCall& c) {
    if (!App().startupComplete || !Tools().openFiles) return 0;
    Tools().openFiles(c.doc, c.view);
    return 1;
}
int EditInWordProcessor(const CommandCall& c) {
    return Tools().editInWordProcessor ? Tools().editInWordProcessor(c.window, c.doc, c.view) : 0;
}
int RunOptionsDialog(const CommandCall& c) {
    return MayOpenDialog(c) && Tools().runOptionsDialog ? Tools().runOptionsDialog(c.view) : 0;
}
// The printer, or the fax printer for documents formatted for fax (bit
// 0x20 of the second option word).
int ChoosePrinterCommand(const CommandCall& c) {
    if (!App().startupComplete) return 0;
    const int kind = c.doc && (c.doc->optionsB & 0x20) ? 1 : 0;
    return ChooseOutputDevice(c.view ? c.view->window : App().frameWindow, kind) ? 1 : 0;
}
int EnterZoomRectangle(const CommandCall& c) {
    EnterZoomRectangleMode(c.view);
    return 1;
}
// One of the document's change-tracking switches: 0 tracking, 1 the
// marks on screen (the pages change), 2 the marks in print. Switching
// tracking on may bring the review strip up.
int ToggleTrackingOption(const CommandCall& c) {
    Document* doc = c.doc;
    if (!doc || c.argument < 0 || c.argument > 2) return 0;
    ReviewStripState review = GetReviewStripState();
    const int hasComments = HoldsCommentFrames(doc);
    ToggleChangeTrackingOption(c.view, c.argument, &review, hasComments);
    ApplyReviewStripState(review);
    const int32_t switches[3] = {doc->tracking.trackChanges, doc->tracking.showMarksOnScreen,
                                 doc->tracking.showMarksInPrint};
    BroadcastStripCommand(6241 + c.argument, 1280, switches[c.argument] ? 1 : 0, 0);
    // Typing over is never on while changes are tracked.
    if (c.argument == 0 && doc->tracking.trackChanges) ToggleOverwriteIndicator(c.view, 0);
    if (c.argument == 1) RepaintDocumentViews(doc, 0x40000000);
    return 1;
}
// The date (0 long, 1 short), the date as digits by the measurement
// setting (2: "mm/dd/yy", or "dd.mm.yy" where centimetres are the unit),
// or the time (3: "hh:mm").
int InsertDateTimeText(const CommandCall& c) {
    if (!c.view || c.argument < 0 || c.argument > 3) return 0;
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t text[100] = L"";
    switch (c.argument) {
        case 0:
        case 1:
            if (!GetDateFormatW(LOCALE_USER_DEFAULT, c.argument == 0 ? DATE_LONGDATE : DATE_SHORTDATE, &now, nullptr,
                                text, 100))
                return 0;
            break;
        case 2:
            if (gCountrySettings.measurementUnit == 4)
                swprintf(text, 100, L"%02d.%02d.%02d", now.wDay, now.wMonth, now.wYear % 100);
            else
                swprintf(text, 100, L"%02d/%02d/%02d", now.wMonth, now.wDay, now.wYear % 100);
            break;
        default: swprintf(text, 100, L"%02d:%02d", now.wHour, now.wMinute); break;
    }
    // The text goes in as if typed: its lines are laid out and shown again at
    // once, and one Undo takes it away.
    for (const wchar_t* p = text; *p; ++p) TypeCharacter(c.view, *p);
    return 1;
}
int ToggleNumberingKind(const CommandCall& c) { return c.view ? ToggleNumbering(c.view) : 0; }
// Printing: the row's argument holds the print flags.
int Print(const CommandCall& c) {
    if (!MayOpenDialog(c) || !Tools().printDocument) return 0;
    Tools().printDocument(c.view, unsigned(c.argument));
    return 1;
}
int StartInternetExplorerCommand(const CommandCall&) { return StartInternetExplorer(); }
int StartMozillaCommand(const CommandCall&) { return StartMozilla(); }
int StartPicturePublisher(const CommandCall&) { return DetectPicturePublisher(nullptr, 1); }
int StartDesigner(const CommandCall&) { return DetectDesigner(nullptr, 1); }
int StartMm80Program(const CommandCall&) { return DetectMm80Program(nullptr, 1); }
int StartWindowsDraw(const CommandCall&) { return DetectWindowsDraw(nullptr, 1); }
int StartPhotoMagic(const CommandCall&) { return DetectPhotoMagic(nullptr, 1); }

// The maker's programs: the name their open command is registered under
// and, for the first two, a short id to try when the name has none.
struct ProgramIds {
    const wchar_t* name;
    const wchar_t* shortId;
};
constexpr ProgramIds Cellinor = {L"Cellinor", L"CLW"};
constexpr ProgramIds Recordia = {L"Recordia", L"RCW"};
constexpr ProgramIds Quillora = {L"Quillora", nullptr};

// The program file of the first ProgID with an open command exists; looked
// up once per run (0 not yet, 1 no, 2 yes).
bool ProgramInstalled(const ProgramIds& program, int* known) {
    if (*known) return *known == 2;
    *known = 1;
    wchar_t path[262];
    if (!GetProgramCommandPath(program.name, path, 262) &&
        !(program.shortId && GetProgramCommandPath(program.shortId, path, 262)))
        return false;
    const wchar_t* file = path[0] == L'"' ? path + 1 : path;
    wchar_t unquoted[262];
    wcsncpy(unquoted, file, 261);
    unquoted[261] = 0;
    if (wchar_t* quote = wcschr(unquoted, L'"')) *quote = 0;
    if (FileExists(unquoted)) *known = 2;
    return *known == 2;
}
int gCellinorKnown = 0, gRecordiaKnown = 0, gQuilloraKnown = 0;

int FormField(const CommandCall& c) { return GoToAdjacentFormField(c.view, c.argument ? 1 : 0); }

// Undo (argument 1) or redo (0): one step, or as many more as the row
// chosen in the strip's drop-down list. Typing still waiting for its fast
// update goes into the text first, and the views are laid out again from
// what the steps changed.
int UndoRedo(const CommandCall& c) {
    if (!c.view || !c.doc) return 0;
    const int row = int(BroadcastStripCommand(c.argument ? 1204 : 1205, 1248, 0, 0));
    FlushFastUpdate(c.doc);
    const int done = RunUndoRedo(c.view, c.argument, row > 0 ? row : 0);
    RepaintDocumentViews(c.doc, 0x20001FFF);
    return done;
}

int ToggleOptionB(uint32_t bit, int command, bool checkOld) {
    const uint32_t before = GetViewOptionWordB();
    SetViewOptionWords(GetViewOptionWordA(), before ^ bit);
    const bool set = ((before ^ bit) & bit) != 0;
    BroadcastStripCommand(command, 1280, (checkOld ? (before & bit) != 0 : set) ? 1 : 0, 0);
    RelayoutAllDocuments(0x40000000);
    return 1;
}
int ToggleViewOptionB800(const CommandCall&) { return ToggleOptionB(0x800, 5816, false); }
int ToggleViewOptionB80(const CommandCall&) { return ToggleOptionB(0x80, 5825, true); }

int RefreshDocumentNow(const CommandCall& c) {
    RepaintDocumentViewsNow(c.doc, 0x20001FFF);
    return 1;
}

int ApplyHeadingStyle(const CommandCall& c) { return RunOutlineCommand(c.view, 5925 + c.argument); }
int ChangeOutlineLevel(const CommandCall& c) { return RunOutlineCommand(c.view, c.argument); }
int OutlineShowLevels(const CommandCall& c) { return RunOutlineCommand(c.view, c.argument ? 7740 + c.argument : 7750); }
int ExpandOutline(const CommandCall& c) { return RunOutlineCommand(c.view, 7739); }
int CollapseOutline(const CommandCall& c) { return RunOutlineCommand(c.view, 7740); }
int ToggleOutlineFirstLines(const CommandCall& c) { return RunOutlineCommand(c.view, 7751); }
// The first comment of a document gives its pages the strip of the comment
// balloons and the last one takes it away: the pages are laid out again at
// their new width (else a new balloon stands unseen at the page's corner).
int KeepingTheBalloonStrip(const CommandCall& c, int (*edit)(View*)) {
    if (!c.view || !c.doc) return 0;
    const bool had = HasVisibleComments(c.doc);
    const int result = edit(c.view);
    if (HasVisibleComments(c.doc) != had) RepaintDocumentViews(c.doc, 0x40000000);
    return result;
}
int CommentInsert(const CommandCall& c) { return KeepingTheBalloonStrip(c, InsertComment); }
int CommentDelete(const CommandCall& c) { return KeepingTheBalloonStrip(c, DeleteCurrentComment); }
int CommentEdit(const CommandCall& c) { return EditCurrentComment(c.view); }
int CommentGoTo(const CommandCall& c) { return GoToComment(c.view, c.argument); }
int CommentDisplay(const CommandCall& c) {
    if (!c.view || !c.doc) return 0;
    ToggleCommentDisplay(c.view);
    RepaintDocumentViews(c.doc, 0x40000000);
    BroadcastStripCommand(6248, 1280, (c.doc->optionsB & kOptionCommentsHidden) ? 0 : 1, 0);
    return 1;
}
int RevisionReview(const CommandCall& c) { return MayOpenDialog(c) ? RunReviewChangesDialog(c.view) : 0; }
// An accepted or rejected change alters the text: the views are laid out
// and painted at once, as F9 does, so that no page waits blank for it.
int Relaid(const CommandCall& c, int done) {
    if (done && c.doc) RepaintDocumentViewsNow(c.doc, 0x40000FFF);
    return done;
}
int RevisionAccept(const CommandCall& c) { return Relaid(c, AcceptRevisionAtSelection(c.view)); }
int RevisionReject(const CommandCall& c) { return Relaid(c, RejectRevisionAtSelection(c.view)); }
int RevisionsAcceptAll(const CommandCall& c) { return Relaid(c, AcceptAllRevisions(c.view, uint32_t(c.argument))); }
int RevisionsRejectAll(const CommandCall& c) { return Relaid(c, RejectAllRevisions(c.view, uint32_t(c.argument))); }
int RevisionNext(const CommandCall& c) { return GoToNextRevision(c.view); }
int RevisionPrevious(const CommandCall& c) { return GoToPreviousRevision(c.view); }

#define R(id, flags, form, arg, handler) {id, handler, flags, form, arg}
const CommandTableEntry kTable[kCommandRows + 1] = {
    R(5601, 0x10020, 7, 0, OpenFiles),  R(5622, 0x14920, 7, 0, EditInWordProcessor),   R(5602, 0x20, 0, 0, nullptr),
    R(5609, 0x20, 4, 0, Properties),    R(5611, 0, 3, 0, Statistics),        R(5615, 0x10020, 2, 0, ChoosePrinterCommand),
    R(5612, 0, 3, 0, SectionLayout),    R(5616, 0x1020, 28, 0, SendDocumentCommand),   R(5613, 0xE20, 12, 0, Print),
    R(5621, 0xE20, 12, 4, Print),       R(5614, 0xD20, 12, 1, Print),       R(5618, 0xE20, 12, 2, Print),
    R(5619, 0xD20, 12, 3, Print),       R(1225, 0x10020, 0, 0, nullptr),    R(5702, 0x1A60, 11, 0, Copy),
    R(5706, 0x660, 3, 0, ViewSelectAll), R(5709, 0x201, 2, 0, FindAgainCommand), R(5707, 0x01, 8, 0, FindCommand),
    R(5710, 0, 11, 0, GoToCommand),       R(5730, 0x20, 8, 1, FormField),     R(5731, 0x20, 8, 0, FormField),
    R(5925, 0x01, 11, 0, ApplyHeadingStyle),     R(5926, 0x01, 11, 1, ApplyHeadingStyle),     R(5927, 0x01, 11, 2, ApplyHeadingStyle),
    R(5928, 0x01, 11, 3, ApplyHeadingStyle),     R(5805, 0x20, 24, 1200, Zoom100),   R(5806, 0x1620, 8, 1, WholePage),
    R(5807, 0x1820, 8, 1, PageWidth),   R(5811, 0x20, 3, 0, ZoomDialogCommand),      R(5812, 0x20, 3, 0, EnterZoomRectangle),
    R(5827, 0, 8, 1, ZoomStep),         R(5828, 0, 8, 0, ZoomStep),         R(5826, 0x3A00, 3, 0, PreviousZoom),
    R(5816, 0x20, 3, 0, ToggleViewOptionB800),    R(5825, 0x20, 3, 0, ToggleViewOptionB80),     R(5813, 0x20, 3, 0, HorizontalRuler),
    R(5819, 0x20, 3, 0, VerticalRuler),      R(5800, 0x20020, 11, 0, ViewMode),  R(5801, 0x20000, 11, 1, ViewMode),
    R(5802, 0x20000, 11, 2, ViewMode),  R(5803, 0x20000, 11, 3, ViewMode),  R(5818, 0x24500, 3, 0, WrapToWindow),
    R(6208, 0x20, 4, 0, RunOptionsDialog),      R(6212, 0x20, 29, 0, RefreshDocumentNow),   R(6235, 0x103D00, 3, 0, CommentInsert),
    R(6237, 0x103800, 3, 0, CommentDelete), R(6236, 0x103E00, 3, 0, CommentEdit), R(6239, 0x103700, 11, 0, CommentGoTo),
    R(6238, 0x103700, 11, 1, CommentGoTo), R(6248, 0, 3, 0, CommentDisplay), R(6249, 0x20, 4, 0, PropertiesFirstPage),
    R(6241, 0, 11, 0, ToggleTrackingOption),  R(6242, 0, 11, 1, ToggleTrackingOption),
    R(6243, 0, 11, 2, ToggleTrackingOption),
    R(6244, 0, 3, 0, RevisionReview),         R(7121, 0x2100, 3, 0, RevisionAccept), R(7122, 0x2200, 3, 0, RevisionReject),
    R(7123, 0, 11, 17052, RevisionsAcceptAll), R(7124, 0, 11, 17054, RevisionsRejectAll),
    R(7125, 0x07, 3, 0, RevisionNext),  R(7126, 0x07, 3, 0, RevisionPrevious), R(6250, 0, 3, 0, CharacterCode),
    R(6301, 0x4820, 1, 0, StartRecordia),    R(6302, 0x4720, 1, 0, StartCellinor),    R(6305, 0x12820, 25, 1, StartPicturePublisher),
    R(6306, 0x12920, 25, 1, StartDesigner),  R(6307, 0x12F20, 25, 1, StartMm80Program),  R(6308, 0x13020, 25, 1, StartWindowsDraw),
    R(6309, 0x13120, 25, 1, StartPhotoMagic),  R(6304, 0x10020, 1, 0, StartInternetExplorerCommand),   R(6303, 0x10020, 1, 0, StartMozillaCommand),
    R(7741, 0x20000, 11, 1, OutlineShowLevels),  R(7742, 0x20000, 11, 2, OutlineShowLevels),  R(7743, 0x20000, 11, 3, OutlineShowLevels),
    R(7744, 0x20000, 11, 4, OutlineShowLevels),  R(7745, 0x20000, 11, 5, OutlineShowLevels),  R(7746, 0x20000, 11, 6, OutlineShowLevels),
    R(7747, 0x20000, 11, 7, OutlineShowLevels),  R(7748, 0x20000, 11, 8, OutlineShowLevels),  R(7749, 0x20000, 11, 9, OutlineShowLevels),
    R(7750, 0x20000, 11, 0, OutlineShowLevels),  R(7739, 0x20000, 3, 0, ExpandOutline),   R(7740, 0x20000, 3, 0, CollapseOutline),
    R(7736, 0x20000, 11, 7736, ChangeOutlineLevel), R(7737, 0x20000, 11, 7737, ChangeOutlineLevel), R(7738, 0x20000, 11, 7738, ChangeOutlineLevel),
    R(7751, 0x20000, 3, 0, ToggleOutlineFirstLines),   R(5931, 0x20001, 3, 0, FormatCopy),   R(7754, 0x20, 27, 7754, ApplyZoomControl),
    R(1204, 0x1C60, 8, 1, UndoRedo),    R(1205, 0x1F60, 8, 0, UndoRedo),    R(1208, 0x40, 1, 0, ShowHelpCommand),
    // Headers and footers: delete, next, previous, switch, leave.
    R(9579, 0x707, 3, 0, HeaderFooterDeleteCommand),    R(9580, 0x707, 11, 1, HeaderFooterMoveCommand),
    R(9581, 0x707, 11, 0, HeaderFooterMoveCommand),     R(9582, 0x707, 8, 0, HeaderFooterSwitchCommand),
    R(9583, 0x707, 3, 0, HeaderFooterLeaveCommand),
    R(9584, 0x07, 11, 0, InsertDateTimeText),    R(9585, 0x07, 11, 1, InsertDateTimeText),
    R(9586, 0x07, 11, 2, InsertDateTimeText),    R(9587, 0x07, 11, 3, InsertDateTimeText),
    R(7763, 0, 11, 1, GoToCommand),     R(7769, 0, 11, 2, GoToCommand),     R(7768, 0, 11, 3, GoToCommand),
    R(7764, 0, 8, 1, Overwrite),        R(7127, 0xB07, 3, 0, ToggleNumberingKind),
    // Cut, paste, delete, the character-format switches and boxes.
    R(5701, 0x1AE0, 11, 1, ClipCommandCut),  R(5703, 0xE0, 11, 0, ClipCommandPaste),
    R(5704, 0xE0, 11, 0, ClipCommandPasteSpecial),
    R(5705, 0x1AE0, 11, 2, ClipCommandDelete),
    R(5903, 0xC0, 11, 7, ClipCommandToggleFormat),   R(5904, 0xC0, 11, 10, ClipCommandToggleFormat),
    R(5905, 0xC0, 11, 8, ClipCommandToggleFormat),   R(5014, 0xC0, 11, 9, ClipCommandToggleFormat),
    R(5015, 0xC0, 11, 11, ClipCommandToggleFormat),  R(5004, 0xC0, 11, 100, ClipCommandToggleFormat),
    R(5005, 0xC0, 11, 101, ClipCommandToggleFormat),
    R(7719, 0xC0, 11, 0, FormatCommandFontByName),   R(7752, 0xC0, 11, 0, FormatCommandColourByName),
    R(7753, 0xC0, 11, 1, FormatCommandColourByName), R(7720, 0xC0, 11, 0, FormatCommandSizeByText),
    R(7718, 0xC0, 11, 0, FormatCommandParagraphStyleByName),
    // The object-name box: the object chosen in it gone to.
    R(5929, 0x20, 11, 0, ObjectNameBox),
    {0xFFFFFFFFu, nullptr, 0xFFFFFFFFu, -1, -1},
};
#undef R

// The cursor, the selected cells or the selected frame inside a header, a
// footer or an object repeated on every page.
bool CursorInPageFrame(View* view) {
    Table* table = view->cursorKind == kCursorCells ? static_cast<Table*>(view->selectedTable) : nullptr;
    InlineObject* object = view->cursorKind == kCursorFrame ? view->selectedFrame : nullptr;
    return FindEnclosingPageFrame(view->document, table || object ? nullptr : view->story, table, object) != nullptr;
}

// Printing needs a printer to measure on; the shared off-screen context
// and the screen stand in where there is none.
bool MeasuresOnPrinter(const Document* doc) { return doc && doc->measuringDevice && IsPrinterDC(doc->measuringDevice); }

bool HasMergeDataSource(const Document* doc) {
    const DocumentMergeData* merge = doc ? FindDocumentMergeData(doc) : nullptr;
    return merge && merge->dataSourcePath[0];
}

bool ExtraCheck(View* view, uint32_t code, uint32_t id) {
    Document* doc = view ? view->document : nullptr;
    switch (code) {
        case 0x0600:
        case 0x4500: return true;
        case 0x0200: return Tools().hasRememberedSearch && Tools().hasRememberedSearch() != 0;
        case 0x0700: return HeaderFooterCommandEnabled(view, id);
        case 0x0B00: {
            // One numbering of the numbered kinds (10 numbered, 11 off).
            if (!view || !doc) return false;
            ParaFormat pf;
            GetSelectionParagraphFormat(view, &pf);
            const int index = pf.numberingDef;
            return index > 0 && index < doc->numberingDefs.count && doc->numberingDefs.items[index].type > 9 &&
                   doc->numberingDefs.items[index].type < 0x80;
        }
        case 0x0D00: return MeasuresOnPrinter(doc) && HasMergeDataSource(doc);
        case 0x0E00: return MeasuresOnPrinter(doc);
        case 0x1000: return GetMapiEnabled() != 0;
        case 0x1600: return doc && (doc->viewMode == 0 || doc->viewMode == 1);
        case 0x1800: return doc && !((doc->viewMode == 2 || doc->viewMode == 3) && GetViewState(view, 14));
        // Something is selected: text, cells, an object, or objects on a drawing layer.
        case 0x1A00: return view && GetSelectionStatusText(view, int(id)) != kStatusNothingSelected;
        case 0x1C00: {
            wchar_t text[80] = L"";
            return doc && GetUndoText(doc, text, 80) > 0;
        }
        case 0x1F00: {
            wchar_t text[80] = L"";
            return doc && GetRedoText(doc, text, 80) > 0;
        }
        case 0x2100:
        case 0x2200: return view && FindRevisionAtSelection(view, nullptr, nullptr, nullptr) >= 1;
        case 0x2800: return DetectPicturePublisher(nullptr, 0) != 0;
        case 0x2900: return DetectDesigner(nullptr, 0) != 0;
        case 0x2F00: return DetectMm80Program(nullptr, 0) != 0;
        case 0x3000: return DetectWindowsDraw(nullptr, 0) != 0;
        case 0x3100: return DetectPhotoMagic(nullptr, 0) != 0;
        case 0x4700: return ProgramInstalled(Cellinor, &gCellinorKnown);
        case 0x4800: return ProgramInstalled(Recordia, &gRecordiaKnown);
        case 0x4900: return view && ProgramInstalled(Quillora, &gQuilloraKnown);
        // 6238 steps to the previous comment, 6239 to the next.
        case 0x3700:
            return view && GoToComment(view, (id == kCommandPreviousComment ? kGoToPrevious : 0) | kGoToTestOnly) != 0;
        case 0x3800: return view && GetCurrentComment(view) != nullptr;
        case 0x3A00:
            return view && (view->previousZoomKind != view->zoomKind ||
                            (view->zoomKind == 0 && view->previousScale != view->scale));
        case 0x3D00: return view && GetCommentCommandState(view, 6235, nullptr) != 0;
        case 0x3E00: return view && GetCurrentComment(view) != nullptr && GetCurrentComment(view) != view->selectedFrame;
        default: return true;
    }
}

}  // namespace

const CommandTableEntry* GetCommandTable() { return kTable; }
void SetModalOperationRunning(bool running) { gModal = running; }

int FindCommandRow(int command) {
    for (int i = 0; kTable[i].id != 0xFFFFFFFFu; ++i)
        if (kTable[i].id == uint32_t(command)) return i;
    return -1;
}

int IsCursorInProtectedText(View* view) {
    if (!view) return 0;
    return (view->charFormat.attrFlags & kCharProtected) ? 1 : 0;
}

int IsCommandEnabled(View* view, int row) {
    if (row < 0 || row >= kCommandRows) return 0;
    if (gModal) return 0;
    const CommandTableEntry& e = kTable[row];
    const uint32_t f = e.flags;
    if (!view) {
        if (!(f & 0x10000)) return 0;
    } else {
        if (f & 0x0F) {
            const bool any = ((f & 0x01) && GetViewState(view, 1)) || ((f & 0x02) && GetViewState(view, 2)) ||
                             ((f & 0x04) && GetViewState(view, 3)) || ((f & 0x08) && GetViewState(view, 4));
            if (!any) return 0;
        }
        if (view->embedded && !(f & 0x40)) return 0;
        if ((f & 0x80) && IsCursorInProtectedText(view)) return 0;
        if ((f & 0x10) && (view->document->viewMode == 1 || CursorInPageFrame(view) ||
                           (GetViewState(view, 4) && view->drawingLayerSection >= 0)))
            return 0;
        if ((f & 0x40000) && !IsDrawingCommandEnabled(view, int(e.id))) return 0;
        if ((f & 0x80000) && IsSelectionInComment(view)) return 0;
        if ((f & 0x100000) && !(GetViewState(view, 6) || GetViewState(view, 9))) return 0;
    }
    return ExtraCheck(view, f & 0x7F00, e.id) ? 1 : 0;
}

// Commands that change the document's text, formats, comments or changes.
// A write-protected document refuses every edit without a word, so they
// grey there instead of doing nothing when chosen; in a document opened
// with read access only they stay, and ask for its password when chosen.
bool ChangesTheDocument(int command) {
    static constexpr int kEditing[] = {
        5701, 5703, 5704, 5705, 5708, 5729, 5740, 5931, 5925, 5926, 5927, 5928, 6235, 6236, 6237, 6241,
        7121, 7122, 7123, 7124, 7127, 7736, 7737, 7738, 9579, 9584, 9585, 9586, 9587, 7010, 7011, 7012,
        7013, 7021, 7022, 7023, 7024, 7116, 7118, 5903, 5904, 5905, 5014, 5015, 5004, 5005, 7718, 7719,
        7720, 7752, 7753, 6102, 6104, 6109};
    for (const int id : kEditing)
        if (id == command) return true;
    // Styles by number: paragraph styles from 9000, character styles from 8000.
    return (command >= 9000 && command < 9500) || (command >= 8000 && command < 8500);
}

bool CanRunCommand(View* view, int command) {
    if (view && view->document && IsViewEditingLocked(view) && ChangesTheDocument(command) &&
        !(!view->editingLocked && CanAskForFullAccess(view->document)))
        return false;
    const int row = FindCommandRow(command);
    return row < 0 || IsCommandEnabled(view, row);
}

int SelectAll(View* view) {
    if (!view) return 1;
    if (GetViewState(view, 4)) {
        // Object mode: every object of the drawing layer.
        RunDrawingCommand(view, 26808);
        UpdateStatusLine(view);
        return 1;
    }
    if (GetViewState(view, 3)) {
        SelectWholeTable(view);
        return 1;
    }
    if (GetViewState(view, 1)) {
        TextPosition start{}, end{};
        GetOrderedSelection(view, &start, &end);
        if (view->cursorKind == kCursorSelection && IsAtStoryStart(view->story, &start) && IsAtStoryEnd(view->story, &end))
            SelectWholeStory(view, &view->document->body);
        else
            SelectWholeStory(view, view->story);
    }
    return 1;
}

bool IsOverwriteIndicatorShown() { return gOverwriteShown; }

int ToggleOverwriteIndicator(View* view, int toggle) {
    Document* doc = view ? view->document : nullptr;
    if (toggle) SetOvertypeMode(!IsOvertypeMode(nullptr));
    if (doc && doc->tracking.trackChanges) SetOvertypeMode(false);
    gOverwriteShown = IsOvertypeMode(doc);
    SetItemTextOnStrips(7764, intptr_t(gOverwriteShown ? 16153 : 16154), 0);
    return 1;
}
