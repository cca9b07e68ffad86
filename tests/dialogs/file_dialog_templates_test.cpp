#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/file_dialog.h"
#include "dialogs/quick_path.h"
#include "dialogs/own_file_dialog.h"
#include "file_dialog_fixture.h"
#include "shell/open_dialog.h"
#include "services/program_folders.h"
#include "services/settings.h"
#include "shell/templates_folder.h"
#include "nativefmt/load_dispatch.h"
#include "shell/templates_new_document.h"
#include "view/document_life.h"
#include "docmodel/document.h"
#include "base/time_values.h"
#include "controls/dialog_record.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/native_writer.h"
#include "tests/support/scratch_files.h"

namespace {

class Templates : public FileDialogTest {};

std::string TemplateFile(int major, int minor, const std::wstring& description, uint16_t kind = 14) {
    NativeFileSpec file;
    file.kind = kind;
    file.major = uint16_t(major);
    file.minor = uint16_t(minor);
    const int version = major * 100 + minor;
    file.records.push_back({1, 0, std::string(6, '\0')});
    file.records.push_back({23, 0, NativeSummary({L"Title", L"Subject", L"Author", L"Keys", description}, version, false)});
    return BuildNativeFile(file);
}

}  // namespace

// Descriptions of native files of both summary forms, carriage returns
// taken out; other files open without one; short files are not native.
TEST_F(Templates, DescriptionsOfNativeAndOtherFiles) {
    const struct {
        const wchar_t* name;
        std::string bytes;
        int result;
        const wchar_t* description;
    } cases[] = {
        {L"new.qld", TemplateFile(3, 15, L"Letter\r\nwith \u00e9"), 1, L"Letter\nwith \u00e9"},
        {L"old.qld", TemplateFile(3, 5, L"Old caf\u00e9"), 1, L"Old caf\u00e9"},
        {L"kind.qld", TemplateFile(3, 15, L"not a document", 9), 1, L""},
        {L"plain.dot", std::string("{\\rtf1 plain}"), 1, L""},
        {L"short.qld", std::string("\x4D\x56\x00\xFF\x0C", 5), 1, L""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteBytes(Path(c.name), c.bytes));
        wchar_t description[kTemplateDescriptionCapacity] = L"untouched";
        EXPECT_EQ(ReadTemplateDescription(Path(c.name).c_str(), description), c.result) << c.name;
        const bool native = std::wstring(c.name) == L"new.qld" || std::wstring(c.name) == L"old.qld";
        EXPECT_STREQ(description, native ? c.description : L"untouched") << c.name;
    }
    wchar_t description[kTemplateDescriptionCapacity];
    EXPECT_EQ(ReadTemplateDescription(Path(L"missing.qld").c_str(), description), 0);
    // A document block whose check word is wrong leaves the description empty.
    NativeFileSpec bad;
    bad.kind = 14;
    bad.checkWord = 0x12345678;
    ASSERT_TRUE(WriteBytes(Path(L"bad.qld"), BuildNativeFile(bad)));
    EXPECT_EQ(ReadTemplateDescription(Path(L"bad.qld").c_str(), description), 1);
    EXPECT_STREQ(description, L"");
}

TEST(FileDialogParts, FilterIndexesToDocumentTypes) {
    const int expected[] = {-1, -1, 0, 1, 2, 3, 3, 4, 5, 4, 12, 7, 8, 14, 9, 11, 0};
    for (int i = 0; i <= 16; ++i) EXPECT_EQ(FilterIndexToDocumentType(i), expected[i]) << i;
    EXPECT_EQ(FilterIndexToDocumentType(17), 16384);
    EXPECT_EQ(FilterIndexToDocumentType(20), 16387);
}

// A folder setting that names a missing folder falls back to the default
// folder, and without that to the program's own folder.
TEST_F(Templates, TheTemplateFolderFallsBack) {
    MakeFolder(L"mine");
    WriteSettingString(SettingId(16783), SettingId(16786), Path(L"mine").c_str());
    LoadTemplateFolder(L"C:\\prog\\qlv.exe");
    EXPECT_EQ(std::wstring(TemplateFolder()), Path(L"mine\\"));
    WriteSettingString(SettingId(16783), SettingId(16786), Path(L"gone").c_str());
    LoadTemplateFolder(L"C:\\prog\\qlv.exe");
    std::wstring fallback = GetProgramFolder(kFolderMakerDocuments);
    const DWORD a = GetFileAttributesW(fallback.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) {
        EXPECT_EQ(std::wstring(TemplateFolder()), fallback);
        WriteSettingString(SettingId(16783), SettingId(16786), nullptr);
    } else {
        EXPECT_EQ(std::wstring(TemplateFolder()), L"C:\\prog\\");
    }
    EXPECT_EQ(SetTemplateFolder(Path(L"gone").c_str()), 0);
    EXPECT_EQ(SetTemplateFolder(Path(L"mine").c_str()), 1);
    EXPECT_EQ(std::wstring(TemplateFolder()), Path(L"mine\\"));
    WriteSettingString(SettingId(16783), nullptr, nullptr);
    wchar_t name[261], sub[261];
    GetDefaultTemplateName(name, 261);
    EXPECT_NE(wcsstr(name, L"\\Normal.qld"), nullptr);
    EXPECT_EQ(GetDefaultTemplateSubfolder(sub, 261), 1);
    EXPECT_EQ(std::wstring(sub) + L"Normal.qld", std::wstring(name));
}

// The open dialog of the open command: the title, several files, the list
// of file types, and what the chosen type means.
TEST_F(Templates, TheOpenDialogHandsBackPathTypeAndWindow) {
    MakeFile(L"letter.rtf", 3);
    SetUseSystemFileDialog(0);
    // The dialog starts in the documents folder chosen last.
    SetStandardFolder(kStandardDocuments, scratch.c_str());
    static wchar_t multi[kMultiBufferCapacity];
    wchar_t path[kFileNameCapacity] = L"";
    int offset = 0, type = 99, newWindow = 99;
    DialogDriver d;
    d.Then([](HWND w) {
        wchar_t caption[80];
        GetWindowTextW(w, caption, 80);
        EXPECT_STREQ(caption, L"Open Document");
        // At least 17 file types, the second one selected.
        EXPECT_GE(SendDialogControlMessage(w, kOwnTypes, 1257, 0, 0), 17);
        EXPECT_EQ(SendDialogControlMessage(w, kOwnTypes, 1248, 0, 0), 1);
        SendDialogControlMessage(w, kOwnTypes, 1242, 3, 0);
        SendDialogControlMessage(w, kOwnName, WM_SETTEXT, 0, LPARAM(L"letter"));
        DialogDriver::Command(w, IDOK);
    });
    const int result = d.Run([&] {
        return RunOpenFileDialog(nullptr, path, multi, &offset, &type, &newWindow, kFileDialogOpenDocument);
    });
    SetUseSystemFileDialog(1);
    SetStandardFolder(kStandardDocuments, L"");
    EXPECT_EQ(result, kFileDialogChosen);
    EXPECT_EQ(std::wstring(path), Path(L"letter.rtf"));
    EXPECT_EQ(type, 1);       // filter index 3: RTF
    EXPECT_EQ(newWindow, 1);  // no document window: -2, shown checked and disabled
    EXPECT_EQ(offset, int(scratch.size()) + 1);
}

// The default template is read as a new document: no file name, not
// read-only although the template is, created now, saved in the format of
// the default-format setting; a missing template gives no path.
TEST_F(Templates, TheDefaultTemplateOpensAsANewDocument) {
    MakeFolder(L"tpl");
    ASSERT_EQ(SetTemplateFolder(Path(L"tpl").c_str()), 1);
    WriteSettingString(SettingId(16783), SettingId(16785), L"Normal.qld");
    wchar_t path[261] = L"?";
    GetDefaultTemplatePath(path, 261);
    EXPECT_STREQ(path, L"");  // not there yet

    std::vector<uint32_t> loadMessages;
    static std::vector<uint32_t>* sink = nullptr;
    sink = &loadMessages;
    SetLoadMessageHook([](uint32_t id, const wchar_t*) { sink->push_back(id); });
    int32_t result = 0;
    Document* written = LoadNativeTestFile(Path(L"tpl\\Normal.qld"), 315, false, {}, &result);
    ASSERT_EQ(result, 1);
    FreeDocument(written);
    ASSERT_TRUE(SetFileAttributesW(Path(L"tpl\\Normal.qld").c_str(), FILE_ATTRIBUTE_READONLY));
    GetDefaultTemplatePath(path, 261);
    EXPECT_EQ(std::wstring(path), Path(L"tpl\\Normal.qld"));
    // An absolute name stands alone.
    WriteSettingString(SettingId(16783), SettingId(16785), Path(L"tpl\\Normal.qld").c_str());
    GetDefaultTemplatePath(path, 261);
    EXPECT_EQ(std::wstring(path), Path(L"tpl\\Normal.qld"));

    const struct {
        const wchar_t* setting;  // 18384, null: not set
        int format;              // -1: the reader's own
    } cases[] = {{nullptr, -1}, {L"1", 15}, {L"2", 2}, {L"5", 13}};
    for (const auto& c : cases) {
        WriteSettingString(SettingId(1012), SettingId(18384), c.setting);
        Document* doc = NewDocument(nullptr, 0);
        ASSERT_TRUE(doc);
        int32_t before = 0;
        GetCurrentTime(&before);
        ASSERT_EQ(LoadDocumentAsNew(doc, path), 1);
        EXPECT_STREQ(doc->fileName, L"");
        EXPECT_EQ(doc->readOnly, 0);
        EXPECT_EQ(doc->modified, 0);
        EXPECT_GE(doc->creationTime, before);
        EXPECT_EQ(doc->openFile, nullptr);  // the template is not kept open
        if (c.format >= 0) {
            EXPECT_EQ(doc->detectedFormat, c.format);
        } else {
            EXPECT_EQ(doc->detectedFormat, 0);
        }
        FreeDocument(doc);
    }
    WriteSettingString(SettingId(1012), SettingId(18384), nullptr);
    SetFileAttributesW(Path(L"tpl\\Normal.qld").c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteSettingString(SettingId(16783), nullptr, nullptr);
    EXPECT_TRUE(loadMessages.empty());
    Document* none = NewDocument(nullptr, 0);
    EXPECT_EQ(LoadDocumentAsNew(none, Path(L"tpl\\missing.qld").c_str()), 0);
    FreeDocument(none);
    EXPECT_EQ(loadMessages.size(), 1u) << "the reader said why";
    SetLoadMessageHook(nullptr);
}
