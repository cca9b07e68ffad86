// What the readers hand the user: the style box shows an OpenDocument
// paragraph style by the name the document's author gave it (the strips
// draw their boxes themselves, so the scenario keeps a picture of the strip
// to look at; the name itself is checked by the reader's tests), and a font
// declared by a list of families is set in the list's first face.
#include <gtest/gtest.h>
#include <windows.h>

#include <regex>
#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/copy_steps.h"
#include "tests/support/png_writer.h"
#include "tests/support/test_paths.h"
#include "tests/support/zip_package.h"

namespace {

const char* const kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
    "<office:styles><style:style style:name=\"Titre_20_centr\xC3\xA9\" style:display-name=\"Titre centr\xC3\xA9\" "
    "style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"center\"/></style:style></office:styles>"
    "</office:document-styles>";

const char* const kContent =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
    "<office:body><office:text><text:p text:style-name=\"Titre_20_centr\xC3\xA9\">Le titre</text:p>"
    "<text:p>Le texte</text:p></office:text></office:body></office:document-content>";

// The strip of that title, as the screen shows it, written as a picture.
bool SaveStripPicture(HWND frame, const wchar_t* title, const std::wstring& path) {
    HWND strip = FindWindowExW(frame, nullptr, L"DVCTLSTRIP", title);
    RECT r{};
    if (!strip || !GetWindowRect(strip, &r) || r.right <= r.left || r.bottom <= r.top) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    const bool saved = SaveBitmapAsPng(memory, r.right - r.left, r.bottom - r.top, path);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

TEST(AcceptanceReaders, StyleBoxShowsTheOpenDocumentStylesDisplayName) {
    ProgramSession qlv;
    ASSERT_TRUE(WriteZipPackage(qlv.Path(L"titre.odt"), {{"mimetype", "application/vnd.oasis.opendocument.text", 0},
                                                         {"styles.xml", kStyles},
                                                         {"content.xml", kContent}}));
    ASSERT_TRUE(qlv.Start(L"titre.odt"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    // The cursor stands in the title at the start: the Formatting strip's
    // style box names its style (the picture shows it).
    EXPECT_TRUE(SaveStripPicture(qlv.Frame(), L"Formatting", BuildOutputPath(L"readers-style-box.png")));
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A paragraph in a face declared by a family list, as older writers of the
// format declare their faces.
const char* const kFontListContent =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\">"
    "<office:font-face-decls><style:font-face style:name=\"Arial\" svg:font-family=\"Arial, Helvetica\"/>"
    "</office:font-face-decls><office:automatic-styles><style:style style:name=\"P1\" style:family=\"paragraph\">"
    "<style:text-properties style:font-name=\"Arial\"/></style:style></office:automatic-styles>"
    "<office:body><office:text><text:p text:style-name=\"P1\">Status of the quarterly report</text:p>"
    "</office:text></office:body></office:document-content>";

}  // namespace

TEST(AcceptanceReaders, AFontDeclaredByAFamilyListIsSetInItsFirstFace) {
    ProgramSession qlv;
    ASSERT_TRUE(WriteZipPackage(qlv.Path(L"faces.odt"), {{"mimetype", "application/vnd.oasis.opendocument.text", 0},
                                                         {"content.xml", kFontListContent}}));
    ASSERT_TRUE(qlv.Start(L"faces.odt"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(CopyWholeDocument(qlv));
    EXPECT_NE(ClipboardText().find(L"Status of the quarterly report"), std::wstring::npos);
    // The copy sets the text in the font table's Arial, and no face is
    // named after the whole list.
    const std::string rtf = ClipboardRtf();
    EXPECT_EQ(rtf.find("Helvetica"), std::string::npos) << rtf.substr(0, 3000);
    std::smatch arial;
    ASSERT_TRUE(std::regex_search(rtf, arial, std::regex("\\{\\\\f([0-9]+)[^ ;]* Arial;\\}"))) << rtf.substr(0, 3000);
    const size_t body = rtf.find("\\pard"), text = rtf.find("Status of the quarterly report");
    ASSERT_LT(body, text);
    EXPECT_TRUE(std::regex_search(rtf.substr(body, text - body), std::regex("\\\\f" + arial[1].str() + "[^0-9]")))
        << rtf.substr(0, 3000);
    EXPECT_TRUE(SaveStripPicture(qlv.Frame(), L"Formatting", BuildOutputPath(L"readers-font-box.png")));
    EXPECT_EQ(qlv.Quit(), 0u);
}
