// The character format at the cursor (the common format of a selection),
// kept in the view as the pending format, and the character states of the
// tool strips and commands made from it. A state is sent only when it
// differs from the last one sent, unless a refresh of all is forced.
#pragma once
#include <windows.h>

#include <cstdint>

struct CharFormat;
struct Document;
struct FontDescriptor;
struct FontMetrics;
struct HyperlinkTableEntry;
struct View;

// Strip controls and commands of the character format.
constexpr int kCommandBold = 5903;
constexpr int kCommandItalic = 5904;
constexpr int kCommandUnderline = 5905;
constexpr int kCommandWordUnderline = 5014;
constexpr int kCommandStrike = 5015;
constexpr int kCommandSubscript = 5004;
constexpr int kCommandSuperscript = 5005;
constexpr int kControlFont = 7719;
constexpr int kControlSize = 7720;
constexpr int kControlTextColour = 7752;
constexpr int kControlBackground = 7753;
constexpr int kTextNoBackground = 18041;

// Recomputes the format at the cursor and, for the active view, sends the
// character states that changed.
void UpdateCursorFormat(View* view);
// A link's target as the status line shows it: "#location" for a link to
// a place of its own document, "address#location", or the address alone.
void FormatHyperlinkTarget(const HyperlinkTableEntry* entry, wchar_t* out, int capacity);
void ShowHyperlinkInStatusLine(const HyperlinkTableEntry* entry);
// Sends the character states of `format` (only those that changed).
void UpdateFormatCommands(View* view, const CharFormat* format);
// Bold and italic of a format, by the script variants the selection holds.
void UpdateWeightItalicCommands(View* view, const CharFormat* format, bool force);
// The next UpdateFormatCommands sends every state.
void ForceFormatCommands();
// Forgets what was sent: every state counts as undetermined.
void ResetFormatStripCache();
// Forgets what one strip control (font, size, text or background colour) was
// last sent, so that the next state reaches it.
void ForgetStripControlState(int control);
// Messages sent to the strips by the character states so far.
int FormatStripMessagesSent();

// Bits 1, 2, 4: the script variants of the characters at the cursor or in
// the selection (0 when none could be determined).
int GetSelectionScriptKinds(View* view);
// The value common to the script variants in `bits`, else -1.
int PickScriptVariantValue(int a, int b, int c, int bits);

// Each value may be 0x8000 for undetermined.
void ShowFontInStrip(Document* doc, int font);
void ShowFontSizeInStrip(Document* doc, int size);
void ShowTextColourInStrip(Document* doc, int colour);
void ShowBackgroundColourInStrip(Document* doc, int colourPlusOne);

// The size list: the standard sizes in points, offered for any font that
// scales.
constexpr int kStandardFontSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 30, 36, 48, 64, 72};
// Adds a size (document units) as whole points to the list control, unless
// an entry of that text is there: of the dialog when given one, else of the
// strips.
void AddFontSizeItem(HWND dialog, int control, int size);
void AddStandardFontSizes(HWND dialog, int control);
// Empties the size list and fills it with the sizes of the font on the
// document's device; the standard sizes for no font or one the device
// lacks.
void FillFontSizeList(HWND dialog, int control, Document* doc, const wchar_t* fontName);
// The font enumeration's callback of FillFontSizeList.
struct FontSizeCollection {
    HWND dialog;
    int control;
    bool standardAdded;
    int found;  // fonts the enumeration named
};
int CollectFontSizes(const FontDescriptor* descriptor, const FontMetrics* metrics, DWORD fontType, void* context);
