// The view's commands for cut, paste and delete of the selection and for
// the character-format switches (bold, italic, underline and the others):
// their rows join the view's command table.
#pragma once

struct CommandCall;

// With the five rows of the format boxes (view/format_strip_lists.h).
constexpr int kClipCommandRows = 16;

int ClipCommandCut(const CommandCall& call);
int ClipCommandPaste(const CommandCall& call);
// Paste Special: the formats on the clipboard to choose from, then the
// chosen one is pasted (an OLE object is embedded at the cursor).
int ClipCommandPasteSpecial(const CommandCall& call);
int ClipCommandDelete(const CommandCall& call);
// The row's argument is the kind of ChangeSelectionCharFormat; the switch
// turns the attribute on unless the whole selection already has it.
int ClipCommandToggleFormat(const CommandCall& call);
