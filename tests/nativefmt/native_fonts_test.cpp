// Face names through the font substitution list of the settings, and 8-bit
// paragraph text converted in the code page of its font's character set.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "nativefmt/load_dispatch.h"
#include "nativefmt/native_body_text.h"
#include "nativefmt/native_format_tables.h"
#include "nativefmt/native_reader.h"
#include "nativefmt/native_settings.h"
#include "view/document_life.h"
#include "services/language_file.h"
#include "services/settings.h"
#include "tests/support/native_writer.h"
#include "tests/support/owned_document.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {


// Takes the place of the message hook and drops what the loader reports. A test that sets it has
// to set the hook back to null at its end, or later tests would lose their messages too.
void Quiet(uint32_t, const wchar_t*) {}

// A 32-byte font entry of files before 3.15.
std::string OldFont(const char* name) {
    // The entry starts as zeros and the name is copied without its closing zero, so a name has to
    // be shorter than 32 characters to stay terminated.
    std::string e(32, '\0');
    memcpy(&e[0], name, strlen(name));
    return e;
}

// A 3.14 character format naming a font, and a paragraph format naming
// that character format.
std::string CharFormatWithFont(uint16_t font) {
    // Just the low byte of the font number is written, which is enough for fonts below 256. For
    // swapped files the test exchanges bytes 2 and 3 afterwards.
    std::string e(29, '\0');
    e[2] = char(font);
    e[4] = char(200);
    return e;
}
std::string ParaFormatWithCharFormat(uint16_t format) {
    std::string e(40, '\0');
    e[18] = char(format);  // stored at 18, the character format at 20 in memory
    return e;
}

TEST(NativeFonts, SubstitutionListOfTheSettings) {
    ScratchFolder folder;
    LanguageFileBuilder language;
    // The section and key names of the list come from the language file, so the test has to supply
    // them before it opens that file. "Font%d" gives Font1, Font2 and so on, the keys written
    // below.
    language.AddString(18445, "454");
    language.AddString(16787, "FontSubstitutes");
    language.AddString(16788, "Count");
    language.AddString(16789, "Font%d");
    WriteBytesFile(folder.File(L"qlv_us.dwr"), language.Build());
    LanguageFolderScope scope(folder.Path());
    ASSERT_EQ(1, OpenLanguageResourceFile(1033, L"454", kBuildCheckTextId));
    SetSettingsFilePath(folder.File(L"qlvconfig.ini").c_str());
    // The count is 4 although three entries follow. The entry without a comma and the missing
    // fourth must be passed over without ending the list, since Font3 still has to work.
    WriteSettingInt(L"FontSubstitutes", L"Count", 4);
    WriteSettingString(L"FontSubstitutes", L"Font1", L"Helv,Arial");
    WriteSettingString(L"FontSubstitutes", L"Font2", L"no comma");
    WriteSettingString(L"FontSubstitutes", L"Font3", L"Tms Rmn,Times New Roman");
    // Font4 is missing.
    ResetFontSubstitutions();
    SetLoadMessageHook(Quiet);
    // 3.14 stores a name as 8-bit text in 32 bytes, 3.15 as 16-bit units in 64 bytes. The
    // substitution has to give the same names for both.
    for (int version : {314, 315}) {
        SCOPED_TRACE(version);
        std::string fonts;
        for (const char* name : {"Helv", "helv", "Tms Rmn", "Courier"}) {
            if (version >= 315) {
                std::string e(64, '\0');
                // Only the low byte of each unit is set; the high byte stays zero from the fill,
                // which suits these plain ASCII names.
                for (size_t i = 0; name[i]; ++i) e[2 * i] = name[i];
                fonts += e;
            } else {
                fonts += OldFont(name);
            }
        }
        int32_t result = 0;
        DocPtr doc(LoadNativeTestFile(folder.File(L"fonts.qld"), version, false, {{0, 4, fonts}}, &result));
        ASSERT_EQ(result, 1);
        ASSERT_EQ(doc->fonts.count, 4);
        EXPECT_STREQ(doc->fonts.items[0].name, L"Arial");
        EXPECT_STREQ(doc->fonts.items[1].name, L"helv");  // names match exactly
        EXPECT_STREQ(doc->fonts.items[2].name, L"Times New Roman");
        EXPECT_STREQ(doc->fonts.items[3].name, L"Courier");
    }
    SetLoadMessageHook(nullptr);
    ResetFontSubstitutions();
    // The settings are flushed while the path still names this test's file, and the path is
    // changed after that.
    FlushIniFiles();
    SetSettingsFilePath(L"");
}

TEST(NativeFonts, EightBitTextTakesTheCodePageOfItsFont) {
    ScratchFolder folder;
    SetLoadMessageHook(Quiet);
    // Font 0 without a script word, font 1 "Arial CYR" (character set 204).
    // The paragraph starts in font 1; a format instruction switches to
    // font 0, and the not-set font returns to the paragraph's own.
    NativeParagraph p;
    // The font is found in steps: paragraph format 1 names character format 1, which names font 1.
    // The plain paragraph goes through format 0 to font 0 in the same way.
    p.paraFormat = 1;
    // An instruction takes four units, with a 1 at each end. The units at 2 to 5 switch to font 0
    // and those at 7 to 10 switch back, so the letters stand at 0, 1, 6 and 11 of twelve units.
    p.text = {0xC0, 0xE9, 1, kInstructionFont, 0, 1, 0xC0, 1, kInstructionFont, 0x8000, 1, 0xC0};
    NativeParagraph plain;
    plain.text = {0xC0};
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        NativeFileSpec recipe;
        recipe.major = 3;
        recipe.minor = 14;
        recipe.swapped = swapped;
        recipe.records.push_back({17, 2, NativeBytes(swapped).U16(0).Bytes()});
        recipe.records.push_back({0, 2, OldFont("Arial") + OldFont("Arial CYR")});
        std::string chars = CharFormatWithFont(0) + CharFormatWithFont(1);
        std::string paras = ParaFormatWithCharFormat(0) + ParaFormatWithCharFormat(1);
        if (swapped) {
            for (std::string* s : {&chars}) {
                // Character formats are 29 bytes long, with the font number in bytes 2 and 3.
                for (size_t e = 0; e < s->size(); e += 29) std::swap((*s)[e + 2], (*s)[e + 3]);
            }
            for (size_t e = 0; e < paras.size(); e += 40) std::swap(paras[e + 18], paras[e + 19]);
        }
        recipe.records.push_back({1, 2, chars});
        recipe.records.push_back({2, 2, paras});
        // The body goes last: its offsets are absolute.
        std::string probe = BuildNativeFile(recipe);
        // The file is first built without the body to learn its length. The body's data will start
        // eight bytes after that, so a probe of 500 bytes gives the offset 508. A record added
        // between this step and the body would make the offset wrong.
        uint32_t at = uint32_t(probe.size()) + 8;
        recipe.records.push_back({4, 0, NativeBodyText({plain, p}, 314, swapped, false, false, at)});
        std::wstring path = folder.File(L"cyr.qld");
        std::string bytes = BuildNativeFile(recipe);
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
        CloseHandle(f);
        DocPtr doc(NewDocument(nullptr, 0));
        wchar_t buffer[261];
        wcscpy(buffer, path.c_str());
        ASSERT_EQ(LoadDocumentByType(doc.get(), buffer, 0, 1), 1);
        // The text checks below depend on this character set, so the test stops here if the script
        // word wasn't recognised.
        ASSERT_EQ(doc->fonts.items[1].charset, 204);
        const Paragraph* first = doc->body.first;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->text[0], 0x00C0);  // the ANSI code page
        const Paragraph* second = first->next;
        ASSERT_NE(second, nullptr);
        ASSERT_EQ(second->length, 12);
        EXPECT_EQ(second->text[0], 0x0410);  // Cyrillic capital A
        // In code page 1251 the byte 0xE9 is the small Cyrillic letter U+0439. In the Western code
        // page it would have stayed 0x00E9.
        EXPECT_EQ(second->text[1], 0x0439);
        // The same byte 0xC0 as at the start, now behind the switch to font 0, so it has to come
        // out as in the first paragraph.
        EXPECT_EQ(second->text[6], 0x00C0);
        EXPECT_EQ(second->text[11], 0x0410);
        EXPECT_TRUE(doc->fileFlags & kNativeCodePageByFont);
    }
    SetLoadMessageHook(nullptr);
}

}  // namespace
