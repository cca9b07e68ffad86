// The page layout of the selected sections in a dialog: orientation, page
// size, the four margins and the paper bins of the first and the other
// pages.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"

struct Document;
struct View;

constexpr int kSectionLayoutTemplate = 11015;
constexpr int32_t kLayoutNotSet = 0x8000;

// Orientation: -1 the sections differ, 1 checked (portrait), 0 clear.
struct SectionLayoutRecord {
    int32_t orientation;
    int32_t flags;
    int32_t width, height;
    int32_t left, top, right, bottom;
};

// Entry 0 the first page, 1 the other pages.
struct PaperBinRecord {
    struct Entry {
        uint16_t bin;    // 0x8000 not set
        uint16_t flags;  // 0x100 not set
    } entries[2];
};
constexpr uint16_t kBinNotSet = 0x100;

class SectionLayoutDialog : public DialogBase {
public:
    void SetInput(SectionLayoutRecord* layoutRecord, Document* document, PaperBinRecord* binRecord) {
        layout = layoutRecord;
        doc = document;
        bins = binRecord;
    }
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnValidate() override { return accepted; }
    LRESULT OnOk();
    int CheckValues();
    int OnApply() override;
    LRESULT OnOrientation(uintptr_t id);
    LRESULT OnMarginChanged();
    DialogItem* MeasureItem(int controlId);

    // The orientation item: both buttons and the picture.
    CheckControl orientationBox;
    int shownOrientation = -1;  // -1 not chosen, 1 portrait, 0 landscape
    // Width, height, top, bottom, left, right.
    EditControl measures[6];
    ComboControl binLists[2];
    SectionLayoutRecord* layout = nullptr;
    Document* doc = nullptr;
    PaperBinRecord* bins = nullptr;
    // The margins as shown and as they came, so that one the user left
    // alone goes back unchanged.
    int32_t shown[4] = {};
    int32_t original[4] = {};
    // The same for the page's width and height: the value their text gives
    // back, and the value they came with.
    int32_t shownSize[2] = {};
    int32_t originalSize[2] = {};
    int32_t binCount = 0;
    int16_t* binCodes = nullptr;
    wchar_t* binNames = nullptr;
    int32_t binsLoaded = 0;
    int32_t accepted = 0;
};

// The dialog over the view's selected sections; 1 when confirmed and
// applied (with undo).
int SectionLayoutCommand(View* view);
// 1 when confirmed.
int RunSectionLayoutDialog(HWND owner, SectionLayoutRecord* layout, Document* doc, PaperBinRecord* bins);
// Makes the dialog the page setup of the section page of the object
// properties dialog, which stands below the view.
void InstallSectionPageSetup();
// Splits a section format into the dialog's records and merges them back.
void SectionFormatToLayout(const struct Section* format, SectionLayoutRecord* layout, PaperBinRecord* bins);
void LayoutToSectionFormat(const SectionLayoutRecord* layout, const PaperBinRecord* bins, struct Section* format);
