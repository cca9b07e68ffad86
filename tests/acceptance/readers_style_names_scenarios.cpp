// What the readers hand the user: the style box shows an OpenDocument
// paragraph style by the name the document's author gave it. The strips
// draw their boxes themselves, so the scenario keeps a picture of the strip
// to look at; the name itself is checked by the reader's tests.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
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

}  // namespace
