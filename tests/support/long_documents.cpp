#include "tests/support/long_documents.h"

#include <windows.h>

#include <minizip/zip.h>

namespace {

constexpr int kParagraphsPerSection = 5;

const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing", "elit",
                              "sed", "do", "eiusmod", "tempor", "incididunt", "ut", "labore", "et", "dolore",
                              "magna", "aliqua", "enim", "ad", "minim", "veniam", "quis", "nostrud"};

std::string ParagraphText(int n) {
    std::string text;
    for (int i = 0; i < 95; ++i) {
        if (i) text += ' ';
        text += kWords[(n * 7 + i) % (sizeof kWords / sizeof kWords[0])];
    }
    return text;
}

bool AddZipMember(zipFile zip, const char* name, const std::string& bytes, bool stored) {
    zip_fileinfo info = {};
    if (zipOpenNewFileInZip(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, stored ? 0 : Z_DEFLATED,
                            stored ? 0 : Z_DEFAULT_COMPRESSION) != ZIP_OK)
        return false;
    const bool written = zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

}  // namespace

std::string LongRtf(int sections, bool pageBreaks, int paragraphs) {
    std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\paperw12240\\paperh15840"
                      "\\margl1440\\margr1440\\margt1440\\margb1440\\f0\\fs24\n\\pard\\plain\\f0\\fs32\\b Contents\\par\n";
    for (int s = 1; s <= sections; ++s)
        out += "\\pard\\plain\\f0\\fs24\\tqr\\tldot\\tx9000 Section " + std::to_string(s) +
               "\\tab {\\field{\\*\\fldinst PAGEREF sec" + std::to_string(s) + "}{\\fldrslt 1}}\\par\n";
    for (int s = 1; s <= sections; ++s) {
        const std::string n = std::to_string(s);
        out += std::string("\\pard\\plain") + (pageBreaks ? "\\pagebb" : "") + "\\f0\\fs32\\b\\sb240\\sa120" +
               "{\\*\\bkmkstart sec" + n + "}Section " + n + "{\\*\\bkmkend sec" + n + "}\\par\n";
        for (int p = 0; p < paragraphs; ++p)
            out += "\\pard\\plain\\f0\\fs24\\sa120 " + ParagraphText(s * kParagraphsPerSection + p) + "\\par\n";
    }
    return out + "}";
}

std::string LongOdtContent(int sections) {
    std::string body = "<text:p>Contents</text:p>";
    for (int s = 1; s <= sections; ++s)
        body += "<text:p>Section " + std::to_string(s) +
                "<text:tab/><text:bookmark-ref text:reference-format=\"page\" text:ref-name=\"sec" +
                std::to_string(s) + "\">1</text:bookmark-ref></text:p>";
    for (int s = 1; s <= sections; ++s) {
        const std::string n = std::to_string(s);
        body += "<text:h text:outline-level=\"1\"><text:bookmark-start text:name=\"sec" + n + "\"/>Section " + n +
                "<text:bookmark-end text:name=\"sec" + n + "\"/></text:h>";
        for (int p = 0; p < kParagraphsPerSection; ++p)
            body += "<text:p>" + ParagraphText(s * kParagraphsPerSection + p) + "</text:p>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
           "<office:body><office:text>" +
           body + "</office:text></office:body></office:document-content>";
}

bool WriteLongOdt(const std::wstring& path, int sections) {
    // The zip writer takes a path in the ANSI code page.
    char narrow[MAX_PATH * 2] = "";
    if (!WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr)) return false;
    zipFile zip = zipOpen(narrow, APPEND_STATUS_CREATE);
    if (!zip) return false;
    const std::string manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"><manifest:file-entry "
        "manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    const bool ok = AddZipMember(zip, "mimetype", "application/vnd.oasis.opendocument.text", true) &&
                    AddZipMember(zip, "content.xml", LongOdtContent(sections), false) &&
                    AddZipMember(zip, "META-INF/manifest.xml", manifest, false);
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}
