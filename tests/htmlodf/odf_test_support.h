// Shared by the OpenDocument import tests: zip packages written in code,
// loaded through the load dispatch.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tests/htmlodf/html_test_support.h"
#include "tests/support/zip_package.h"


// A text package of the given member texts (empty texts are left out).
std::vector<ZipMember> OdfPackage(const std::string& content, const std::string& styles = "",
                                  const std::string& meta = "");
// A content.xml with the automatic styles and the body text given.
std::string OdfContent(const std::string& automaticStyles, const std::string& body);
// A styles.xml with the common, automatic and master styles given.
std::string OdfStyles(const std::string& common, const std::string& automatic = "", const std::string& master = "");

// The folders named OOO* in the temporary folder.
std::vector<std::wstring> TemporaryImportFolders();

class OdfImportTest : public HtmlReaderTest {
protected:
    // Loads the package as type 3; the result.
    int32_t LoadPackage(const std::vector<ZipMember>& members, HtmlDocPtr* doc, const wchar_t* name = L"t.odt");
    HtmlDocPtr Open(const std::string& content, const std::string& styles = "");
};
