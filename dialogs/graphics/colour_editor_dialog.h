// The colour editor: a tabbed dialog (frame 11608) with a spectrum page
// (10600: the hue and saturation field, the lightness bar) and a palette
// page (10601: named swatches 100 to 231). Both pages share one
// ColourEditorState: the colour as hue, saturation and lightness (0..240)
// and as red, green and blue (0..255) in number fields kept in step, a
// sample, and the colour list with Add, Rename, Change and Delete for the
// document colours.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "dialogs/tabbed_dialog.h"
#include "dialogs/graphics/colour_editor_lists.h"
#include "services/language_file.h"

constexpr int kColourEditorFrameTemplate = 11608;
constexpr int kColourSpectrumTemplate = 10600;
constexpr int kColourPaletteTemplate = 10601;
constexpr uint32_t kPaletteListId = LIST_ID(15619);
constexpr int kFirstSwatchId = 100, kLastSwatchId = 231;

// One palette item: its name (the item's text before the colon, a marker
// character first) and its value (bytes red, green, blue from the lowest).
struct PaletteColour {
    wchar_t name[40];
    uint32_t value;
};
// List 15619, loaded once; with whole the full list, else from its fifth
// item on.
const PaletteColour* GetPaletteColourList(int* count, int whole);
uint32_t NameValueOfItem(const PaletteColour* item);

// The control ids of one page.
struct ColourPageIds {
    int fields[6];  // hue, saturation, lightness, red, green, blue
    int list;
    int buttons[4];  // add, rename, change, delete
    int sample;
};

class ColourEditorPage : public PresetItemDialog {
public:
    explicit ColourEditorPage(bool palettePage);
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;

    LRESULT OnActivate();
    LRESULT OnControlsFilled();
    LRESULT OnPageLeft();
    LRESULT OnConfirm();
    LRESULT OnDrawItem(uintptr_t request);
    LRESULT OnPickerChanged();
    LRESULT OnSwatchClicked(uintptr_t id);
    LRESULT OnHlsEdited();
    LRESULT OnRgbEdited();
    LRESULT OnAdd();
    LRESULT OnRename();
    LRESULT OnChange();
    LRESULT OnDelete();
    LRESULT OnListChoice();

    // The operations the events run.
    void HlsFieldsChanged();
    void RgbFieldsChanged();
    void SetColourFields(COLORREF rgb);
    void RefreshPreview();
    void FillEditorList();
    int GetSelectedEntry(ColourEntry* out);
    void LoadSelectedColour();
    void StoreColourFields();
    void OfferToKeepColour();
    int AddColourCommand();
    void RenameColourCommand();
    void ChangeColourCommand();
    void DeleteColourCommand();
    void PaletteSwatchClicked(int id);

    int Field(int which);  // read, at most 240 or 255
    void PutField(int which, int value);
    void RepaintControl(int id, const RECT* part);

    bool palette;
    const ColourPageIds& ids;
    ColourEditorState* state = nullptr;
    int updating = 0;  // fields being set by the page itself
    DialogControl fields[6];
    ListControl list;
    DialogControl buttons[4];
};

class ColourEditorDialog : public TabbedDialog {
public:
    ColourEditorDialog() : spectrumPage(false), palettePage(true) {}
    int PreCreate() override;
    int Apply() override;
    int Destroy() override;

    ColourEditorState* state = nullptr;
    int startPage = 0;
    ColourEditorPage spectrumPage, palettePage;
};

// Loads the frame template and adds both pages with the state; 0 on any
// failure.
int SetupColourEditor(ColourEditorDialog* dialog, ColourEditorState* state);
// Runs the editor over the state (the caller prepared the lists): 1 when
// confirmed, with resultPosition and resultModified set.
int RunColourEditor(HWND owner, ColourEditorState* state, int startPage);
// The editor over a working copy of the current document's colours, which
// becomes the document's list when confirmed. The chosen colour's position
// (built-ins, then document colours), -1 when none is selected, goes to
// `position`; 1 when confirmed.
// With `customName` (kColourNameCapacity units) a colour kept unnamed
// comes back as its custom colour name there, else it stays empty.
int EditDocumentColours(HWND owner, COLORREF start, int* position, wchar_t* customName = nullptr);
