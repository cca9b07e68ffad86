/*
 * Shows a document's summary texts in a dialog page and writes edits back when the user confirms.
 * The page edits a working copy, filled in OnPrepare together with a snapshot and updated from the
 * controls in OnApply. After the dialog has run, the two copies are compared, and only a
 * difference reaches the document and marks it modified. The document has to be attached to the
 * page before the dialog is set up.
 */
#include "tools/document_info_page.h"

#include <cstring>
#include <cwchar>

#include "dialogs/bound_members.h"
#include "docmodel/document.h"
#include "docstruct/field_evaluation.h"
#include "services/application_record.h"
#include "docstruct/date_pictures.h"
#include "services/language_file.h"

namespace {

constexpr uint32_t kTextTimeJoin = TEXT_ID(16650);
constexpr uint32_t kTextUntitled = TEXT_ID(16145);

struct SummaryField {
    int offset;
    int room;  // units with the terminator
};
// The order matches the page's texts array, which OnPrepare and OnApply index together with this
// table.
constexpr SummaryField kFields[5] = {
    {kSummaryTitle, 60}, {kSummarySubject, 60}, {kSummaryAuthor, 60}, {kSummaryKeywords, 120}, {kSummaryComments, 256}};

// Cuts the text to room - 1 characters, 59 for a title. wcsncpy fills the remainder with zeros, so
// no tail of a longer earlier text stays behind.
void CopyField(const wchar_t* from, wchar_t* to, int room) {
    std::wcsncpy(to, from, size_t(room - 1));
    to[room - 1] = 0;
}

}  // namespace

// Setting an empty title makes a missing summary. The result is the document's own storage, so
// writing to it changes the document.
wchar_t* GetDocumentSummaryInfo(Document* doc) {
    if (!doc) return nullptr;
    if (!doc->summary && !SetSummaryText(doc, kSummaryTitle, L"")) return nullptr;
    return doc->summary;
}

// A missing summary is not made here, so merely opening the dialog adds none to the document.
void AttachDocumentInfoPage(DocumentInfoPage* page, Document* doc) {
    page->doc = doc;
    page->summary = doc ? doc->summary : nullptr;
}

int SummaryInfoChanged(const DocumentInfoPage* page) {
    for (const SummaryField& f : kFields)
        if (std::wcscmp(page->working + f.offset, page->snapshot + f.offset) != 0) return 1;
    return 0;
}

// Either part may be missing: without a name the line is just the time, without a positive time
// just the name, and with neither it is empty. Hours and minutes get two digits, as in 09:05.
void FormatAuthorTimeLine(const wchar_t* firstName, const wchar_t* lastName, int32_t time, wchar_t* out, int capacity) {
    wchar_t name[200] = L"";
    if (firstName && firstName[0]) std::swprintf(name, 200, L"%ls", firstName);
    if (firstName && firstName[0] && lastName && lastName[0]) std::wcscat(name, L" ");
    if (lastName && lastName[0]) std::wcsncat(name, lastName, 200 - std::wcslen(name) - 1);
    wchar_t join[11] = L"", when[100] = L"";
    if (time > 0) {
        PictureDate date{};
        PictureTime clock{};
        SplitTimeStamp(time, &date, &clock);
        wchar_t day[64] = L"";
        DateFormatToText(L"autodate_short", day, 64, date, clock, App().interfaceLanguage, 0);
        std::swprintf(when, 100, L"%ls %2.2u:%2.2u", day, unsigned(clock.hour), unsigned(clock.minute));
        // The joining text (", on ") stands only between a name and the time.
        if (name[0]) GetLanguageString(kTextTimeJoin, join, 11);
    }
    std::swprintf(out, size_t(capacity), L"%ls%ls%ls", name, join, when);
}

void* DocumentInfoPage::EnumMembers(int32_t* index) {
    DialogControl* const members[] = {&fileName, &folder,   &texts[0],   &texts[1],       &texts[2],
                                      &texts[3], &texts[4], &authorLine, &authorLineLabel};
    // The ids pair with the members by position, so both lists must change together.
    static const int ids[] = {10, 11, 12, 13, 14, 15, 16, 18, 19};
    return EnumerateBoundMembers(this, members, ids, index);
}

int DocumentInfoPage::OnPrepare() {
    std::memset(working, 0, sizeof working);
    if (summary) std::memcpy(working, summary, sizeof working);
    // Taken before the user can edit, as the state SummaryInfoChanged compares with.
    std::memcpy(snapshot, working, sizeof working);

    wchar_t line[300];
    FormatAuthorTimeLine(doc ? doc->userFirstNames : nullptr, doc ? doc->userLastName : nullptr,
                         doc->creationTime, line, 300);
    authorLine.SetTextIfChanged(line);
    authorLine.SetHidden(line[0] ? 0 : 1);
    authorLineLabel.SetHidden(line[0] ? 0 : 1);

    if (doc->fileName[0]) {
        // The name starts after the last separator: C:\Letters\May.doc splits into May.doc and
        // C:\Letters\, which keeps its final backslash.
        const wchar_t* name = doc->fileName;
        for (const wchar_t* p = doc->fileName; *p; ++p)
            if (*p == L'\\' || *p == L'/' || *p == L':') name = p + 1;
        wchar_t where[262] = L"";
        std::wcsncpy(where, doc->fileName, size_t(name - doc->fileName));
        where[name - doc->fileName] = 0;
        fileName.SetTextIfChanged(name);
        folder.SetTextIfChanged(where);
    } else {
        wchar_t untitled[41] = L"", text[80];
        GetLanguageString(kTextUntitled, untitled, 41);
        std::swprintf(text, 80, L"[%ls %d]", untitled, doc->untitledNumber);
        fileName.SetTextIfChanged(text);
        folder.SetTextIfChanged(L"");
    }
    for (int i = 0; i < 5; ++i) texts[i].SetText(working + kFields[i].offset);
    return 1;
}

// Only the working copy changes here; RunDocumentInfoDialog decides whether it reaches the
// document.
int DocumentInfoPage::OnApply() {
    for (int i = 0; i < 5; ++i) {
        wchar_t text[257] = L"";
        texts[i].GetText(text, 257);
        CopyField(text, working + kFields[i].offset, kFields[i].room);
    }
    return 1;
}

int DocumentInfoDialog::PreCreate() {
    if (!LoadTemplate(App().instance, kInfoFrameTemplate, 0)) return 0;
    return AddPage(&page, App().instance, kInfoPageTemplate, 0, 0);
}

int RunDocumentInfoDialog(HWND owner, Document* doc) {
    auto* dialog = new DocumentInfoDialog();
    AttachDocumentInfoPage(&dialog->page, doc);
    int ok = 0;
    if (dialog->Setup(owner)) {
        ok = dialog->Run();
        if (ok && SummaryInfoChanged(&dialog->page)) {
            // The edits are kept in the document's summary, made when missing.
            if (wchar_t* summary = GetDocumentSummaryInfo(doc)) {
                // Copies the whole block at once, so the summary must have the same layout and
                // size as working.
                std::memcpy(summary, dialog->page.working, sizeof dialog->page.working);
                doc->modified = 1;
            }
        }
        dialog->Destroy();
    }
    // The page is part of the dialog, so its working copy has to be read before this.
    delete dialog;
    return ok ? 1 : 0;
}
