// Hyperlink targets: an entry of the document's hyperlink table classified
// into a Hyperlink record, and the dialog in which the user chooses a link's
// kind and target (a place in this document, a file, a web address or a
// mail address).
#pragma once
#include <windows.h>

#include "base/hyperlink.h"
#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"

struct Document;
struct HyperlinkTableEntry;

constexpr int kHyperlinkTemplate = 11823;

// The dialog's controls: the kind buttons 200 + kind, then one group of
// controls for each kind.
enum HyperlinkDialogControl : int {
    kLinkKindFirst = 200,
    kLinkKindLast = 204,
    kLinkRemove = 100,
    kLinkPlaceEdit = 302,
    kLinkBookmarkList = 304,
    kLinkFileCombo = 402,
    kLinkBrowse = 404,
    kLinkFileLocation = 408,
    kLinkWebCombo = 502,
    kLinkWebLocation = 508,
    kLinkMailCombo = 602,
    kLinkMailSubject = 608,
};

// Kind 4 for "mailto:" addresses, 3 for addresses with "://" or starting
// with "www.", 2 for other addresses (files), 1 for a location alone, else 0.
void ClassifyHyperlinkTarget(const HyperlinkTableEntry* entry, Hyperlink* out);
// Runs the dialog on the record, which holds the user's choice after OK;
// the run's result (0 when the dialog could not be set up).
int RunHyperlinkDialog(HWND owner, Document* doc, Hyperlink* link);
// The drawing host's request to edit a drawing object's hyperlink (link is
// its Hyperlink record): the dialog over the program's active window.
intptr_t EditDrawingHyperlink(void* link, Document* doc, intptr_t result);

class HyperlinkDialog : public DialogBase {
public:
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override { return 1; }

    LRESULT OnInitDialog();
    LRESULT OnKindClicked(uintptr_t id);
    LRESULT OnLocationChanged(uintptr_t id);
    LRESULT OnBookmarkChosen();
    LRESULT OnBookmarkLeft();
    LRESULT OnTargetChanged(uintptr_t id);
    LRESULT OnSubjectChanged();
    LRESULT OnBrowse();
    LRESULT OnRemove();
    void ShowKind(int kind);

    Document* doc = nullptr;
    Hyperlink* link = nullptr;
    int kindValue = 0;
    TextControl placeLabel, fileLabel, fileLocationLabel, webLabel, webLocationLabel, mailLabel, subjectLabel;
    EditControl placeEdit, fileLocation, webLocation, mailSubject;
    ListControl bookmarks;
    ComboControl files, webAddresses, mailAddresses;
    DialogControl browse;
};
