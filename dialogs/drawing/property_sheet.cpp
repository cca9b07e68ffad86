/*
 * Runs tabbed property dialogs whose pages belong to the sheet, and holds the colour-combo and
 * preview helpers such pages use. Run sets the sheet up, picks the start page, runs the dialog,
 * notes the page it was left on and then destroys the pages. Pages come in through AddPage, which
 * enters them both in the sheet's own slots and in the tabbed base class, so both places have to
 * be cleared when a page is deleted. The start-page memory is one static object shared between
 * sheets.
 */
#include "dialogs/drawing/property_sheet.h"

#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "dialogs/control_wrappers.h"
#include "drawing/draw_object.h"
#include "drawing/host/tracking_records.h"
#include "drawing/objects/text_effect.h"
#include "drawing/render/attribute_records.h"
#include "graphics/colours.h"
#include "shapes/shape.h"
#include "shapes/presets/callouts.h"
#include "shapes/shape_factory.h"
#include "services/application_record.h"
#include "services/language_file.h"

// The scan starts at the newest entry, so when a key was remembered more than once the latest id
// wins. 0 means that nothing is known.
int32_t StartPageMemory::Lookup(int32_t key) const {
    if (!key) return 0;
    for (int i = 0; i < kSets; ++i)
        if (keys[i] == key) return ids[i];
    return 0;
}

void StartPageMemory::Remember(int32_t key, int32_t id) {
    if (!key || id <= 0) return;
    // Newest first: the entry pushed past the end is forgotten.
    for (int i = kSets; i > 0; --i) keys[i] = keys[i - 1], ids[i] = ids[i - 1];
    keys[0] = key, ids[0] = id;
}

StartPageMemory& GetStartPageMemory() {
    static StartPageMemory memory;
    return memory;
}

void PropertySheetPage::RedrawOwner() {
    if (HWND owner = window ? GetParent(window) : nullptr) InvalidateRect(owner, nullptr, TRUE);
}

PropertySheetDialog::~PropertySheetDialog() {
    for (PropertySheetPage*& page : sheetPages) {
        delete page;
        page = nullptr;
    }
}

// Ownership passes to the sheet in either case: a refused page is deleted, so the caller must not
// use it after a 0 result. The sheet pointer is set before CanJoinSheet is asked, so an override
// can already consult its sheet.
int PropertySheetDialog::AddPage(PropertySheetPage* page) {
    if (!page) return 0;
    page->sheet = this;
    for (PropertySheetPage*& slot : sheetPages) {
        if (slot || !page->CanJoinSheet()) continue;
        slot = page;
        TabbedDialog::AddPage(page, App().instance, page->pageTemplate, 0, 0);
        return 1;
    }
    delete page;
    return 0;
}

void PropertySheetDialog::NotifyPages(intptr_t argument) {
    for (PropertySheetPage* page : sheetPages)
        if (page) page->OnSheetNotify(argument);
}

int PropertySheetDialog::CanClose() {
    for (PropertySheetPage* page : sheetPages)
        if (page && !page->CanLeaveSheet(0)) return 0;
    return 1;
}

int PropertySheetDialog::PreCreate() {
    if (!TabbedDialog::LoadTemplate(App().instance, frameTemplateId, 0)) return 0;
    if (captionText) {
        FreeMem(record.titleText);
        record.titleText = DuplicateWideString(captionText);
    }
    OnCreatePages();
    return 1;
}

// The base class is torn down while the page objects still exist; they are deleted only
// afterwards.
int PropertySheetDialog::Destroy() {
    const int result = TabbedDialog::Destroy();
    DestroyPages();
    return result;
}

// The base class's pointers to a page are cleared before the page is deleted, so none is left
// pointing at freed memory. Clearing the slot as well lets the destructor run later without
// deleting a page twice.
int PropertySheetDialog::DestroyPages() {
    for (int i = 0; i < kPropertySheetSlots; ++i) {
        if (!sheetPages[i]) continue;
        for (int p = 0; p < kMaxTabbedPages; ++p)
            if (pageObjects[p] == sheetPages[i]) pageObjects[p] = nullptr;
        delete sheetPages[i];
        sheetPages[i] = nullptr;
    }
    return 1;
}

// Page order counts. Each step moves the key up two bits and merges in the low four bits of the
// id: ids 5 and 6 give 5, then 20 | 6 = 22. A sheet without pages gives 0, which the memory
// neither stores nor finds.
int32_t PropertySheetDialog::PageComboKey() const {
    uint32_t key = 0;
    for (int i = 0; i < record.count; ++i) key = (key << 2) | (uint32_t(pages[i].templateId) & 15);
    return int32_t(key);
}

// An id that is not in this sheet leaves the start page as it was.
void PropertySheetDialog::SelectPageById(int32_t id) {
    if (id < 1) return;
    for (int i = 0; i < record.count; ++i)
        if (pages[i].templateId == id) {
            SetStartPage(i);
            return;
        }
}

int32_t PropertySheetDialog::CurrentPageId() const {
    const int current = GetCurrentPage();
    return current >= 0 && current < record.count ? pages[current].templateId : 0;
}

int PropertySheetDialog::Run(HWND owner, int startPage) {
    if (!Setup(owner)) return 0;
    int32_t key = 0;
    if (startPage < 0) {
        key = PageComboKey();
        SelectPageById(GetStartPageMemory().Lookup(key));
    } else if (startPage > 0) {
        SelectPageById(startPage);
    }
    const int result = DialogBase::Run();
    // A cancelled sheet is remembered too. CurrentPageId reads the sheet's page state, so this
    // comes before Destroy.
    if (startPage < 0) GetStartPageMemory().Remember(key, CurrentPageId());
    Destroy();
    return result ? 1 : 0;
}

void SetControlShown(DialogControl* control, int shown) {
    if (!control) return;
    if (shown) control->Enable(1);
    control->SetHidden(shown ? 0 : 1);
}

// withAutomatic means one extra row at the top: colour index 3 is then row 4. A colour that is not
// exactly in the table selects its nearest row and then replaces the shown text by a custom name,
// so the text has to be set after the selection.
void SetColourCombo(ComboControl* combo, COLORREF colour, int withAutomatic) {
    const int i = FindNearestColourIndex(colour);
    combo->SetSelection(withAutomatic ? i + 1 : i);
    if ((colour & 0xFFFFFF) != (GetColourRGB(uint16_t(i)) & 0xFFFFFF)) {
        wchar_t name[64];
        MakeCustomColourName(name, 64, colour);
        combo->SetText(name);
    }
}

// The text is tried first, because a custom colour leaves only its nearest neighbour selected.
// Otherwise the row is turned back into an index, 4 - 1 = 3 with the extra row; a negative index,
// as from that row itself, becomes 0.
COLORREF GetColourCombo(ComboControl* combo, int withAutomatic) {
    wchar_t text[101] = L"";
    combo->GetText(text, 101);
    COLORREF custom = 0;
    if (ParseCustomColourName(text, &custom)) return custom;
    const int selection = combo->GetSelection() - (withAutomatic ? 1 : 0);
    return GetColourRGB(uint16_t(selection < 0 ? 0 : selection));
}

int DrawTypePreview(DeviceContext* dc, const RECT& rect, int32_t type, int32_t variant,
                    const DefaultAttributeSet* attributes, const wchar_t* text) {
    DrawObject* o = CreateDrawObject(type, variant);
    if (!o) return 0;
    Shape* shape = AsShape(o);
    if (shape) {
        shape->ResetAllAdjusts();
        // Line callouts attach close to their frame in a small preview.
        if (type >= 504 && type <= 519)
            if (auto* callout = dynamic_cast<LineCalloutShape*>(shape)) callout->gapX = callout->gapY = 5;
        // Without attributes the object keeps its own. The fill is copied only where the shape
        // already has one, so a shape without a fill does not gain it in the preview.
        if (attributes) {
            if (shape->fill.present) shape->fill = attributes->fill;
            shape->line = attributes->line;
            shape->volume = attributes->volume;
            shape->shadow = attributes->shadow;
        }
    }
    if (TextEffectObject* effect = type == 16 ? AsTextEffect(o) : nullptr) {
        if (attributes) effect->attributes = attributes->textEffect;
        if (text && *text) {
            effect->text.Assign(text);
        } else {
            wchar_t sample[257] = L"";
            GetLanguageString(TEXT_ID(25055), sample, 257);
            effect->text.Assign(sample);
        }
    }
    int32_t w = 0, h = 0;
    o->GetDefaultSize(&w, &h);
    o->SetBounds({0, 0, w, h});
    o->FitIntoRect(rect);
    ObjectPaintRequest request;
    InitPaintRequest(&request, dc, nullptr, 1, 0, 0, nullptr);
    o->Draw(request);
    o->Release();
    // Drawing reports nothing of its own: the object was drawn.
    return 1;
}
