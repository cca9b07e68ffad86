/*
 * Fills the program page of the options dialog from the application record and, on OK, writes the
 * choices back to the record and the settings. OnPrepare notes what the style and font combos
 * showed, and OnApply compares against those values, so it relies on OnPrepare having run. The
 * outcome is kept in two places: the page's own changes field, and change bits that outlive the
 * page and are reached by reference. The view and document must be set before OK, since OnApply
 * updates their strips.
 */
#include "shell/program_options_page.h"

#include "shell/startup.h"

#include <windows.h>

#include "dialogs/bound_members.h"
#include "controls/strip_commands.h"
#include "controls/dialog_fonts.h"
#include "docmodel/font_table.h"
#include "services/application_record.h"
#include "controls/frame_strips.h"
#include "services/language_file.h"
#include "services/language_table.h"
#include "shell/menus.h"
#include "services/settings.h"
#include "shell/version_texts.h"
#include "view/view_strip_states.h"

namespace {

constexpr int kStyleNotRead = 999;
constexpr uint32_t kLanguageNamesList = LIST_ID(15621);
constexpr uint32_t kSettingLanguage = TEXT_ID(18393);
constexpr uint32_t kSettingLargeIcons = TEXT_ID(18372);
constexpr uint32_t kSettingSystemFileDialog = TEXT_ID(18385);
constexpr uint32_t kSettingDocumentFont = TEXT_ID(18447);
constexpr uint32_t kSettingDialogFont = TEXT_ID(18448);
constexpr uint32_t kSettingPreview = TEXT_ID(18496);
constexpr uint32_t kLargeButtonsBit = 0x2;

// The style last chosen, kept between openings of the dialog; 999 marks that it has not yet been
// taken from the application record.
int gPendingStyle = kStyleNotRead;
// Bits only accumulate in OnApply; a caller that wants to start afresh has to clear them through
// ProgramOptionChangeBits.
uint32_t gChangeBits = 0;

bool FromWindowsXp() {
    OSVERSIONINFOW v{};
    v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&v);
#pragma GCC diagnostic pop
    // Version 5.0 fails, 5.1 and 6.0 pass: the minor number counts only while the major one is 5.
    return v.dwMajorVersion > 5 || (v.dwMajorVersion == 5 && v.dwMinorVersion >= 1);
}

SettingName Program() { return SettingId(kProgramSectionId); }

}  // namespace

uint32_t& ProgramOptionChangeBits() { return gChangeBits; }

void SetProgramOptionsContext(ProgramOptionsPage* page, View* view, Document* doc) {
    page->view = view;
    page->doc = doc;
}

uint32_t GetProgramOptionsChanges(const ProgramOptionsPage* page) { return page->changes; }

void* ProgramOptionsPage::EnumMembers(int32_t* index) {
    DialogControl* const members[] = {&styleCombo,       &previewCheck,          &largeButtonsCheck, &documentFontCombo,
                                      &dialogFontCombo, &systemFileDialogCheck, &languageCombo};
    // Runs parallel to the members array, so the two must be changed together: styleCombo has
    // control 210, languageCombo 231.
    static const int ids[] = {210, 218, 228, 237, 238, 229, 231};
    return EnumerateBoundMembers(this, members, ids, index);
}

int ProgramOptionsPage::OnPrepare() {
    ApplicationRecord& app = App();
    // The style is the low ten bits of uiStyle; the higher bits hold something else and are masked
    // off here and preserved in OnApply.
    if (gPendingStyle == kStyleNotRead) gPendingStyle = app.uiStyle & 0x3FF;
    shownStyle = InterfaceStyleToIndex(gPendingStyle);
    styleCombo.SetSelection(shownStyle);
    largeButtonsCheck.SetCheck((app.displayFlags & kLargeButtonsBit) ? 1 : 0);
    // Before version 5.1 the dialog font is fixed at choice 1 with its combo disabled, and the
    // document font list loses the entry at index 3.
    if (!FromWindowsXp()) {
        dialogFontCombo.SetSelection(1);
        dialogFontCombo.Enable(0);
        documentFontCombo.DeleteString(3);
        shownDialogFont = 1;
    } else {
        dialogFontCombo.SetSelection(app.dialogFontChoice);
        dialogFontCombo.Enable(1);
        shownDialogFont = app.dialogFontChoice;
    }
    shownDocumentFont = app.documentFontChoice;
    documentFontCombo.SetSelection(app.documentFontChoice);
    systemFileDialogCheck.SetCheck(app.useSystemFileDialog ? 1 : 0);
    previewCheck.SetCheck(app.option18496 ? 1 : 0);

    if (!languageListBuilt) {
        languageListBuilt = 1;
        // The combo must stay unsorted: a selection index is used directly as an index into
        // languageIds.
        languageCombo.SetSorted(0);
        languageCombo.Clear();
        languageIds.clear();
        int count = 0;
        if (void* names = LoadLanguageStringList(kLanguageNamesList, &count)) {
            int selected = -1;
            for (int i = 0; i < app.languageCount; ++i) {
                const LanguageRecord* record = GetLanguageRecord(i);
                if (!record || !record->resourceSuffix[0]) continue;
                // Each probe replaces the loaded file; the one in use is
                // loaded again below.
                if (OpenLanguageResourceFile(record->languageId, kBuildNumber, kBuildCheckTextId) != 1) continue;
                // The size before the push is the index this language is about to get, in the
                // vector and in the combo alike.
                if (record->languageId == app.interfaceLanguage) selected = int(languageIds.size());
                languageCombo.AddString(record->name);
                languageIds.push_back(record->languageId);
            }
            FreeLanguageStringList(names);
            LoadLanguageResourcesOrFail(app.interfaceLanguage, kBuildNumber, kBuildCheckTextId);
            if (selected >= 0) languageCombo.SetSelection(selected);
        }
    }
    return 1;
}

int ProgramOptionsPage::OnApply() {
    ApplicationRecord& app = App();
    bool changed = false;
    const int language = languageCombo.GetSelection();
    // The range check covers a combo without a selection and an empty id list; choosing the
    // language already in use changes nothing.
    if (language >= 0 && language < int(languageIds.size()) && languageIds[size_t(language)] != app.interfaceLanguage) {
        app.interfaceLanguage = languageIds[size_t(language)];
        WriteSettingInt(Program(), SettingId(kSettingLanguage), app.interfaceLanguage);
        gChangeBits |= kOptionsLanguageChanged;
        // The built-in strips take their titles in the new language, and
        // the dialogs the font it is written in.
        UpdateStripTitles();
        SetupDialogFont(1, nullptr, 0);
        changed = true;
    }
    const int documentFont = documentFontCombo.GetSelection();
    if (documentFont >= 0 && documentFont != shownDocumentFont) {
        app.documentFontChoice = documentFont;
        WriteSettingInt(Program(), SettingId(kSettingDocumentFont), documentFont);
        FlushFontCache(nullptr);  // every document's fonts, in the new smoothing
        changes |= kOptionsDocumentFontChanged;
        changed = true;
    }
    // Older systems had the combo disabled at a fixed choice, so its selection is not stored
    // there.
    if (FromWindowsXp()) {
        const int dialogFont = dialogFontCombo.GetSelection();
        if (dialogFont >= 0 && dialogFont != shownDialogFont) {
            app.dialogFontChoice = dialogFont;
            WriteSettingInt(Program(), SettingId(kSettingDialogFont), dialogFont);
            ReloadDialogFonts();
            changed = true;
        }
    }
    const int style = styleCombo.GetSelection();
    // Bits already set, for instance by a language change above, also lead in here, so the look is
    // applied again even when the style stayed the same.
    if (style >= 0 && (style != shownStyle || gChangeBits)) {
        if (style != shownStyle) gPendingStyle = InterfaceStyleFromIndex(style);
        // Both comparisons need the old uiStyle, so they come before it is overwritten below. A
        // new style alone gives 0x1 and then 0x20, together 0x21. A language change alone, with
        // the pending style equal to uiStyle, starts at 0x4F; its bit 0x2 adds 0x20, which makes
        // 0x6F.
        if (gPendingStyle != (app.uiStyle & 0x3FF)) gChangeBits |= 0x1;
        if ((app.uiStyle & 0x3FF) != gPendingStyle || (gChangeBits & 0x2)) gChangeBits |= 0x20;
        if (style != shownStyle) {
            app.uiStyle = (app.uiStyle & ~0x3FF) | gPendingStyle;
            app.uiStyleAtStart = gPendingStyle;
        }
        WriteInterfaceStyle(gPendingStyle);
        ApplyInterfaceStyle();
        RepaintToolStrips();
        changed = true;
    }
    const int preview = previewCheck.GetCheck() ? 1 : 0;
    // The stored option is reduced to 0 or 1 first, so that another nonzero value does not pass
    // for a change.
    if (preview != (app.option18496 ? 1 : 0)) {
        app.option18496 = preview;
        WriteSettingInt(Program(), SettingId(kSettingPreview), preview);
        changed = true;
    }
    // The scale of the running program stays; the next start takes it.
    const bool large = largeButtonsCheck.GetCheck() != 0;
    app.displayFlags = large ? (app.displayFlags | kLargeButtonsBit) : (app.displayFlags & ~kLargeButtonsBit);
    WriteSettingInt(Program(), SettingId(kSettingLargeIcons), large ? 1 : 0);
    // This switch and the large buttons are stored on every OK without setting changed, so
    // altering just these does not refresh the strips.
    app.useSystemFileDialog = systemFileDialogCheck.GetCheck() ? 1 : 0;
    WriteSettingInt(Program(), SettingId(kSettingSystemFileDialog), app.useSystemFileDialog);
    if (changed) {
        // Added to what is already there: a new document font alone ends as 0x80000001.
        changes |= 0x1;
        // The strips show the new fonts, language and look at once.
        UpdateDocumentStrips(doc, view);
        RefreshStripControls(1, 1);
    }
    languageIds.clear();
    return 1;
}

int ProgramOptionsDialog::PreCreate() {
    // The frame's template is numbered one below the page's, 10806 and 10807; a zero return when
    // it cannot be loaded reports the failure.
    if (!LoadTemplate(App().instance, kProgramOptionsTemplate - 1, 0)) return 0;
    return AddPage(&page, App().instance, kProgramOptionsTemplate, 0, 0);
}

int RunProgramOptionsDialog(HWND owner, View* view, Document* doc) {
    auto* dialog = new ProgramOptionsDialog();
    // The context has to be in place before Run, because OnApply uses it while the dialog is still
    // open.
    SetProgramOptionsContext(&dialog->page, view, doc);
    int ok = 0;
    // Destroy is called only after a successful Setup, while the object itself is deleted in both
    // cases.
    if (dialog->Setup(owner)) {
        ok = dialog->Run();
        dialog->Destroy();
    }
    delete dialog;
    return ok ? 1 : 0;
}
