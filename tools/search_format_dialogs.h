// The dialogs of the Find and Replace dialog's Format menu: the font,
// paragraph, tab stop and language a search asks for (or a replacement
// gives). Each shows what was chosen before and changes only its own part
// of the formats; what is left empty or unticked is not asked for.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"

struct CharFormat;
struct Document;
struct FormatState;

// The items of the format menus, in their order (commands 9520-9523 of
// the Find page, 9540-9543 of the Replace page).
enum SearchFormatKind { kSearchFormatFont = 0, kSearchFormatParagraph, kSearchFormatTabs, kSearchFormatLanguage };
constexpr int kSearchFormatKinds = 4;

class SearchFormatDialog : public DialogBase {
public:
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;
    LRESULT OnConfirm();

    int32_t kind = kSearchFormatFont;
    Document* doc = nullptr;
    CharFormat* chars = nullptr;
    FormatState* para = nullptr;
    // Font: the font list, size, bold, italic, underline, strike-through.
    // Paragraph: alignment and style. Tabs: position, alignment, leader.
    // Language: the list.
    ComboControl first, second, third;
    EditControl field;
    CheckControl bold, italic, underline, strike;
    int16_t typedValue = int16_t(0x8000);  // the size or position read on OK
};

// Runs the kind's dialog over the owner on the formats; 1 when the user
// confirmed it (the formats then hold the choice).
int RunSearchFormatDialog(HWND owner, Document* doc, int kind, CharFormat* chars, FormatState* para);

