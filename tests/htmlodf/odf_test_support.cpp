/*
 * Builds OpenDocument text packages from strings and loads them through the load dispatch, so that
 * a test spells out just the styles and body it cares about. OdfContent and OdfStyles wrap
 * fragments in complete XML texts, OdfPackage turns those texts into zip members, and LoadPackage
 * writes the members to a scratch file and loads that by path. Open joins the last two steps for
 * tests that expect the load to succeed.
 */
#include "tests/htmlodf/odf_test_support.h"

#include <windows.h>

#include "nativefmt/load_dispatch.h"

namespace {

// The root element is left open; OdfContent closes it. A fragment may use only the prefixes
// declared here, so a test that needs another one must add it to this list.
const char* const kContentHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" office:version=\"1.2\">";

// Shorter than the content list: table and xlink are not declared, so style fragments that use
// them need the declaration added first.
const char* const kStylesHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\">";

}  // namespace

std::vector<ZipMember> OdfPackage(const std::string& content, const std::string& styles, const std::string& meta) {
    // OpenDocument wants mimetype as the first member of the package, so it goes in before the
    // optional texts.
    std::vector<ZipMember> members = {{"mimetype", "application/vnd.oasis.opendocument.text", 0}};
    if (!meta.empty()) members.push_back({"meta.xml", meta});
    if (!styles.empty()) members.push_back({"styles.xml", styles});
    if (!content.empty()) members.push_back({"content.xml", content});
    return members;
}

std::string OdfContent(const std::string& automaticStyles, const std::string& body) {
    return std::string(kContentHead) + "<office:automatic-styles>" + automaticStyles +
           "</office:automatic-styles><office:body><office:text>" + body +
           "</office:text></office:body></office:document-content>";
}

std::string OdfStyles(const std::string& common, const std::string& automatic, const std::string& master) {
    return std::string(kStylesHead) + "<office:styles>" + common + "</office:styles><office:automatic-styles>" +
           automatic + "</office:automatic-styles><office:master-styles>" + master +
           "</office:master-styles></office:document-styles>";
}

std::vector<std::wstring> TemporaryImportFolders() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::vector<std::wstring> out;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((std::wstring(temp) + L"OOO*").c_str(), &found);
    // No match also ends here, so an empty list is an ordinary result.
    if (h == INVALID_HANDLE_VALUE) return out;
    // FindFirstFileW has already filled in the first match, hence the test at the end of the loop.
    do {
        out.push_back(found.cFileName);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return out;
}

int32_t OdfImportTest::LoadPackage(const std::vector<ZipMember>& members, HtmlDocPtr* doc, const wchar_t* name) {
    const std::wstring path = scratch.File(name);
    // An ASSERT macro returns without a value and cannot stand in a function that returns one; a
    // failed write is recorded and the load still runs.
    EXPECT_TRUE(WriteZipPackage(path, members));
    return Load(path, kTypeOpenDocument, doc);
}

HtmlDocPtr OdfImportTest::Open(const std::string& content, const std::string& styles) {
    HtmlDocPtr doc;
    // A failed load does not stop the test here, so callers check the pointer before they use it.
    EXPECT_EQ(LoadPackage(OdfPackage(content, styles), &doc), 1);
    return doc;
}
