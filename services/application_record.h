// The one record of process-wide state. Only the fields that the shell's
// services and the window controls use so far are here; the rest joins as
// its users do.
#pragma once
#include <windows.h>

#include <cstdint>

#include "services/theme_record.h"

struct KeyTable;
struct FontObject;
struct FontEntry;

struct ShortcutEntry {
    uint16_t key;        // virtual key | Shift 0x100 | Ctrl 0x200 | Alt 0x400
    uint16_t secondKey;  // upper-case letter of a two-key shortcut, else 0
    uint16_t command;
};

struct ShortcutSet {
    wchar_t* name;
    uint16_t count;
    ShortcutEntry* entries;
};

constexpr int kMaxShortcutSets = 20;

// The documents last opened (the File menu's 1020 and up), as the settings
// hold them.
struct RecentFileEntry {
    int type;
    wchar_t path[261];
};
struct RecentFileState {
    int checkExistence;  // entries whose file went are dropped
    RecentFileEntry entries[10];
};

struct ApplicationRecord {
    HINSTANCE instance;
    HWND frameWindow;
    HWND mdiClientWindow;
    int platformId;
    // Interface look: one of the bits 1, 2, 4, 8, 16 in the low ten bits;
    // 0x400, 0x800 and 0x1000 are drawing state bits of the painters.
    int uiStyle;
    int uiStyleAtStart;
    // The desktop theme colour (-2 before XP, -1 none, 1 other, 2 and 3 the
    // named schemes) and the flat flag of the frame painters.
    int themeColour;
    int flatLook;
    UiThemeMetrics lookMetrics;
    // The cell devices of the UI bitmap and the bitmaps they replaced.
    HDC uiBitmapDC;
    HBITMAP uiImageReplaced;
    HDC uiMaskDC;
    HBITMAP uiMaskReplaced;
    // File positions of the further pictures of the image file (UI bitmaps
    // 0 to 5 and the others by index), and their count.
    uint32_t* extraImagePositions;
    uint32_t extraImageCount;
    // The dialog fonts: the dialog font of the settings, the standard font
    // (8 points) and the small one (7 points).
    FontObject* dialogFonts[3];
    int dialogFontBold;
    HCURSOR arrowCursor;
    int option18322;  // off-screen drawing of the controls
    int hotTracking;
    int displayFlags;  // bit 0 large icons
    int iconScaleNumerator, iconScaleDenominator;
    int stripHandlingMessage;
    HWND lastButtonWindow;  // the window of the last button click
    UINT wheelMessage;
    int wheelScrollLines;
    int documentFontChoice;  // font smoothing of document fonts (setting 18447)
    int dialogFontChoice;    // font smoothing of interface fonts (setting 18448)
    int option18496;         // font names previewed in their own font (setting 18496)
    int updateCheck;         // the update check asks first (setting 18494)
    int messageBeep;         // message boxes beep (setting 18333)
    wchar_t userName[50];
    wchar_t moduleFileName[261];
    wchar_t programFolder[261];
    wchar_t programBaseName[261];
    wchar_t installFolder[261];
    wchar_t settingsFolder[261];
    uint16_t shortcutSetCount;
    ShortcutSet shortcutSets[kMaxShortcutSets];
    int currentShortcutSet;
    int firstRemoteDrive;
    int interfaceLanguage;
    int languageCount;
    // The language resource file held in memory and the read position in it.
    uint8_t* languageFileImage;
    uint32_t languageFilePosition;
    int portableMode;
    // Start-up and frame state.
    HINSTANCE previousInstance;
    HMENU frameMenu;         // menu 900 of the language file
    HMENU documentMenu;      // menu 2000, the menu bar while a document window is active
    HMENU currentFrameMenu;  // the menu last put on the frame
    HMENU windowMenu;        // the window-list popup given to the MDI client
    int frameEnabled;
    int menuHelpBase;  // help text id of the frame menu's first popup
    HMENU menuBarInProgress;  // the menu bar while it is built from a resource
    FontObject* menuFont;     // font of the owner-drawn menu items
    // The installed fonts as graphics last collected them (sorted by name;
    // graphics owns the entries and sets both each time it fills the list).
    const FontEntry* fontTable;
    int fontTableCount;
    int stripFocusLocked;     // setting 16803: commands 1217 and 1219 do nothing
    KeyTable* activeKeyTable;   // the key table in force
    KeyTable* globalKeyTable;   // the current shortcut set's table
    int functionKeysToWindows;  // extra key forwarding of the message pump
    int waitForMessages;
    int startupComplete;
    int shuttingDown;
    RECT nextDocumentRect;
    int useSystemFileDialog;  // setting 18385: the system's file dialog, not the program's own
    // The tool strips, in creation order.
    int stripCount;
    int16_t stripId[30];
    uint8_t stripSwitchedOn[30];  // the user wants the strip
    uint8_t stripShown[30];       // the current context shows it
    HWND stripWindow[30];
    // The window classes of dialogs ("DVDIALOG"), tool strips ("DVCTLSTRIP")
    // and document views ("WPCHILD").
    const wchar_t* dialogClassName;
    const wchar_t* stripClassName;
    const wchar_t* childClassName;
    POINT stripPressPoint;   // screen coordinates of a press on a strip background
    int stripButtonWord;     // the button is down on a strip background
    int stripDragWord;       // a strip or a list control drags
    int stripsModified;      // tools.dat is to be written at exit
    // Bit 0 while the strips are customised, bit 4 while a button is dragged.
    int stripCustomiseState;
    HWND stripFocusWindow;   // the active strip
    int stripKeyboardFocus;  // the keyboard was moved into the strips
    HWND lastDestroyedGuard;  // cleared when that window is destroyed
    HWND hotStripWindow;     // the strip whose item is hot
    int showToolTips;        // setting 18318: tooltips show for strip items
    uint16_t stripContextAll, stripContextAny;
    // Text id of an error shown at the next idle message, 0 for none.
    int pendingErrorText;
    // Command lines that DDE and second starts handed over before the
    // start-up was complete (allocated texts), run once it is.
    int queuedCommandCount;
    wchar_t* queuedCommands[40];
    // 1 while an entry of the application undo list is applied: the undo
    // code tells undo and redo from new actions by it.
    int undoCallbackActive;
    int recentFileCount;  // setting 18357 (at most 10)
    RecentFileState recentFileState;
    HWND toolTipWindow;  // the strips' tooltip popup
    int option18363;         // setting 18363: TrueType precision of fonts
    int pictureMemoryLimit;  // setting 18383: largest metafile raster, in pixels
    // Setting 18384: a file name without extension gets ".doc", not ".qld".
    int wordExtensionDefault;
    HMODULE alphaBlendLibrary;  // MSIMG32.DLL once loaded
    // Two scratch blocks of 1328 bytes that live as long as the record.
    void* workBlockA;
    void* workBlockB;
};

constexpr size_t kWorkBlockBytes = 1328;

// The record lives from start-up to exit. Until CreateApplicationRecord
// runs (and in tests that never call it), App() answers with a zero-filled
// record of its own, so the services never see a null record.
ApplicationRecord& App();
// Fails (null) when the record or its work blocks cannot be allocated.
ApplicationRecord* CreateApplicationRecord(HINSTANCE instance);
void FreeWorkBlocks();
void FreeApplicationRecord();

// The window controls' settings of section 1012: off-screen drawing 18322
// and hot tracking 18323 (default 1), large icons 18372 (the icon scale 3/2),
// and the arrow cursor.
void ReadControlSettings();
// The system's arrow cursor, asked for once (each asking is a round trip to
// the window system; the shared cursor's handle never changes).
HCURSOR ArrowCursor();
