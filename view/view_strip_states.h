// The tool strips kept in step with the active view: which strips the
// view's context shows, the enabled state of every strip button from the
// command table, and the document's part of the strips.
#pragma once
#include <cstdint>

struct Document;
struct View;

// The strip context of the view: 2 in the outline view, else 1, with 0x100
// while objects are selected and 0x200 in a header or footer; 32 for a
// window that is gone or iconic. The context's two masks.
void GetViewStripContext(View* view, int* context, int* subContext);
// Every button of the shown strips whose command is `command` (0: all)
// enabled exactly when the command can run in the view.
void UpdateStripButtonStates(View* view, int command);
inline void UpdateAllStripButtons(View* view) { UpdateStripButtonStates(view, 0); }
// With no document window left: the buttons that need a document greyed,
// the switches up and the boxes empty.
void ShowNoDocumentStrips();
// The check marks of the document's display and tracking switches.
void UpdateToggleCommands(Document* doc);
// Outside a drag and object mode: the commands that need a selection are
// enabled on the strips exactly when something is selected.
void UpdateSelectionCommands(View* view);
// The switches, the zoom box (refilled when `refill`), the outline level
// and the undo texts.
void UpdateDocumentCommandStates(View* view, int refill);
void UpdateDocumentStrips(Document* doc, View* view);
// The first shown strip that carries the command's item puts the focus on
// it; 0 when no shown strip has it.
int ActivateStripItem(int command);
// Every view's document takes its key table again (after the shortcuts
// changed); the last view walked.
View* RebuildAllDocumentKeyTables();
// The special controls of every strip: kind 1 redraws the font list;
// kind 2 fills the text colour list with the built-in colours and those of
// the current colour document (with the extra item when `value` is set);
// kind 3 does the same for the highlight list after its "none" entry.
void RefreshStripControls(int kind, int value);
// A strip message of a command, sent where the document shows its state:
// to the host window's control of that id when the document is a
// rich-text control's (the strips stand still then), else to the strips.
intptr_t ForwardCommandMessage(Document* doc, int command, int message, intptr_t wParam, intptr_t lParam);
// The host's colour list of a rich-text control's document filled through
// `message` with the built-in colours and the document's own (the extra
// item last when `flag`); the number of colour items, 0 without a host.
int FillColourListOfDocument(Document* doc, int control, int message, int flag);
// Every view repainted after a program-wide display setting changed; when
// the measurement unit of the settings changed since the last call, the
// rulers count in it from then on and take the zoom again (and so their
// new scale).
void RefreshAllViews();
