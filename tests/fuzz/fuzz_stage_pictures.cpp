// The fuzz stages of pictures inside documents and of protected Word files.
//
// "pictdoc": the case is a damaged picture, which is set into the documents
// that carry pictures the way their writers do (an RTF picture group in
// hexadecimal, a member of a text package, an HTML page's image beside
// it); each is loaded,
// laid out and painted. The reduction of a failing case thus works on the
// picture itself.
//
// "protected": the corpus's encrypted Word files, damaged and opened with
// the passwords their makers gave, so that the damages reach the
// decryption and the document under it, not only the refusal.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "nativefmt/document_protection.h"
#include "nativefmt/load_dispatch.h"
#include "tests/fuzz/fuzz_stages.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/zip_package.h"

namespace {

struct PictureKind {
    const char* extension;
    const char* rtfWord;  // null: RTF has no picture group for it
    size_t rtfSkip;       // header bytes RTF leaves out (a bitmap file's)
};

// The kind from the leading bytes; damaged ones that no longer say are
// taken as PNG, the kind most documents carry.
PictureKind KindOf(const std::vector<uint8_t>& b) {
    auto at = [&](size_t i) { return i < b.size() ? b[i] : 0; };
    if (at(0) == 0xFF && at(1) == 0xD8) return {"jpg", "\\jpegblip", 0};
    if (at(0) == 'G' && at(1) == 'I' && at(2) == 'F') return {"gif", nullptr, 0};
    if (at(0) == 'B' && at(1) == 'M') return {"bmp", "\\dibitmap0", 14};
    if ((at(0) == 'I' && at(1) == 'I' && at(2) == 42) || (at(0) == 'M' && at(1) == 'M' && at(3) == 42))
        return {"tif", nullptr, 0};
    if (at(0) == 0xD7 && at(1) == 0xCD && at(2) == 0xC6 && at(3) == 0x9A) return {"wmf", "\\wmetafile8", 22};
    if ((at(0) == 1 || at(0) == 2) && at(1) == 0 && at(2) == 9 && at(3) == 0) return {"wmf", "\\wmetafile8", 0};
    if (at(0) == 1 && at(1) == 0 && at(2) == 0 && at(3) == 0 && at(41) == 'E' && at(42) == 'M' && at(43) == 'F')
        return {"emf", "\\emfblip", 0};
    return {"png", "\\pngblip", 0};
}

std::string Hex(const std::vector<uint8_t>& b, size_t from) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve((b.size() - std::min(from, b.size())) * 2 + b.size() / 32);
    for (size_t i = from; i < b.size(); ++i) {
        out += digits[b[i] >> 4];
        out += digits[b[i] & 15];
        if ((i - from) % 64 == 63) out += "\r\n";
    }
    return out;
}

bool WriteText(const std::wstring& path, const std::string& text) {
    return WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string NarrowName(const std::wstring& path) {
    std::string s;
    for (size_t i = path.find_last_of(L'\\') + 1; i < path.size(); ++i) s += char(path[i]);
    return s;
}

}  // namespace

namespace {

// The damaged picture in an RTF picture group (a kind RTF has a group for)
// between two words; false for the other kinds.
bool WritePictureRtf(const std::wstring& rtf, const std::vector<uint8_t>& bytes, const PictureKind& kind) {
    if (!kind.rtfWord) return false;
    const std::string goal = bytes.size() % 3 ? "\\picwgoal2880\\pichgoal1440" : "";
    return WriteText(rtf, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}before{\\pict" + std::string(kind.rtfWord) +
                              "\\picw400\\pich200" + goal + " " + Hex(bytes, kind.rtfSkip) + "}after\\par}");
}

// The damaged picture as a member of a text package, in a frame between two words.
bool WritePicturePackage(const std::wstring& package, const std::vector<uint8_t>& bytes, const PictureKind& kind) {
    const std::string member = std::string("Pictures/p.") + kind.extension;
    const std::string frame = "<draw:frame draw:name=\"p\" svg:width=\"2in\" svg:height=\"1in\" text:anchor-type=\"as-char\">"
                              "<draw:image xlink:href=\"" + member + "\"/></draw:frame>";
    std::vector<ZipMember> members = {
        {"mimetype", "application/vnd.oasis.opendocument.text", 0},
        {"content.xml",
         "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
         "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><office:body><office:text><text:p>before" + frame +
             "after</text:p></office:text></office:body></office:document-content>"},
        {member, std::string(bytes.begin(), bytes.end()), 0},
    };
    return WriteZipPackage(package, members);
}

}  // namespace

std::string RunPicturesInDocuments(const std::wstring& path) {
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    const PictureKind kind = KindOf(bytes);
    std::string result;
    auto add = [&](const char* name, const std::string& what) {
        result += (result.empty() ? "" : "; ") + std::string(name) + " " + what;
    };
    const std::wstring rtf = path + L".rtf";
    if (WritePictureRtf(rtf, bytes, kind)) add("rtf", RenderDocumentAs(rtf, kTypeRtf));
    DeleteFileW(rtf.c_str());
    const std::wstring package = path + L".odt";
    if (WritePicturePackage(package, bytes, kind)) add("odt", RenderDocumentAs(package, kTypeOpenDocument));
    DeleteFileW(package.c_str());
    // The page and its picture side by side, as a saved page has them.
    const std::wstring picture = path + L"." + std::wstring(kind.extension, kind.extension + strlen(kind.extension));
    const std::wstring page = path + L".html";
    if (WriteWholeFile(picture, bytes) &&
        WriteText(page, "<html><body><p>before<img src=\"" + NarrowName(picture) +
                            "\" width=200 height=100>after</p><p><img src=\"" + NarrowName(picture) + "\"></p></body></html>"))
        add("html", RenderDocumentAs(page, kTypeHtml));
    DeleteFileW(page.c_str());
    DeleteFileW(picture.c_str());
    return result;
}

// The damaged picture read from RTF (or, for the kinds RTF has no group
// for, a text package) into a document that our Word writer writes as a
// Word 97 file and, one case in two, a Word 6 file; the Word file is then
// opened, laid out and painted. The writer keeps a picture's bytes as
// they came, so the Word file is sound around a damaged picture.
std::string RunPicturesInWord(const std::wstring& path) {
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    const PictureKind kind = KindOf(bytes);
    const std::wstring source = path + (kind.rtfWord ? L".rtf" : L".odt");
    const bool written = kind.rtfWord ? WritePictureRtf(source, bytes, kind) : WritePicturePackage(source, bytes, kind);
    const int documentType = bytes.size() % 2 ? 13 : 2;
    const std::wstring word = path + L".doc";
    std::string result = documentType == 13 ? "word6 " : "word97 ";
    if (written && WriteAsWord(source, kind.rtfWord ? kTypeRtf : kTypeOpenDocument, word, documentType))
        result += RenderDocumentAs(word, kTypeNative);
    else
        result += "not written";
    DeleteFileW(source.c_str());
    DeleteFileW(word.c_str());
    return result;
}

namespace {

// The passwords the corpus's makers gave its encrypted files, three at a
// time, as the viewer asks three times.
const wchar_t* const kPasswords[] = {L"myhovercraftisfullofeels", L"password", L"1234567890123456",
                                     L"Password1234_", L"tika", L"123456"};
constexpr int kPasswordCount = int(sizeof kPasswords / sizeof *kPasswords);
int gPasswordBase = 0, gPasswordAsked = 0;

bool AnswerPassword(int, wchar_t* entered, int capacity) {
    const int k = gPasswordBase + gPasswordAsked++;
    if (k >= kPasswordCount) return false;
    wcsncpy(entered, kPasswords[k], size_t(capacity - 1));
    entered[capacity - 1] = 0;
    return true;
}

}  // namespace

std::string RunProtectedWord(const std::wstring& path) {
    SetPasswordPrompt(AnswerPassword);
    std::string result;
    // Another three passwords only when the first three were all tried.
    for (gPasswordBase = 0; gPasswordBase < kPasswordCount; gPasswordBase += 3) {
        gPasswordAsked = 0;
        result = RenderDocumentAs(path, kTypeNative);
        if (result != "refused" || gPasswordAsked < 3) break;
    }
    SetPasswordPrompt(nullptr);
    return result + (gPasswordAsked ? ", asked " + std::to_string(gPasswordAsked) : "");
}
