// The corpus's text packages: every one opens or is refused without harm,
// and the page of its "Standard" master page is the one its XML states.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/revisions.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/picture_frame.h"
#include "pictures/picture_record.h"
#include "htmlodf/odf_vocabulary.h"
#include "htmlodf/odf_zip.h"
#include "tests/support/zip_package.h"
#include "nativefmt/load_dispatch.h"
#include "tests/htmlodf/odf_test_support.h"
#include "test_locations.h"

namespace {

// One row of the manifest. The path is relative to the corpus folder, and the two flags decide how
// much the tests may expect of the package: an encrypted one must be refused, a hostile one may
// open or not.
struct CorpusPackage {
    std::string path;
    bool hostile;
    bool encrypted;
};

// The corpus folder; QLV_CORPUS_DIR names another one (a work tree that
// is not beside the corpus).
std::string CorpusFolder() {
    // A variable set to the empty string counts as unset, so the built-in folder is used then too.
    const char* other = std::getenv("QLV_CORPUS_DIR");
    return other && other[0] ? other : QLV_CORPUS;
}

// Without a readable manifest the loop does not run and the list is empty, which the tests take as
// a reason to skip instead of fail.
std::vector<CorpusPackage> CorpusPackages() {
    std::vector<CorpusPackage> out;
    std::ifstream manifest(CorpusFolder() + "/MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        std::stringstream fields(line);
        std::string path, format;
        std::getline(fields, path, '\t');
        std::getline(fields, format, '\t');
        // Path and format are the first two tab-separated columns. The format must match exactly,
        // so rows of other formats are dropped.
        if (format != "odt" && format != "ott" && format != "sxw" && format != "stw") continue;
        // The flags are looked for in the whole row, path included. The search minds case, and
        // "ncrypted" catches both "Encrypted" and "encrypted".
        out.push_back({path, line.find("HOSTILE") != std::string::npos,
                       line.find("ENCRYPTED") != std::string::npos || line.find("ncrypted") != std::string::npos});
    }
    return out;
}

// Widens unit by unit without decoding, which is right for ASCII paths and lengths.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// A file that cannot be opened reads like an empty one. Binary mode keeps the bytes as they were
// extracted.
std::string ReadAll(const std::wstring& path) {
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return "";
    std::string bytes;
    char block[4096];
    size_t n;
    while ((n = fread(block, 1, sizeof block, f)) > 0) bytes.append(block, n);
    fclose(f);
    return bytes;
}

// The start tag of the element with that tag name and style:name, or "".
std::string StartTagNamed(const std::string& xml, const std::string& tag, const std::string& name) {
    // The tag is matched as a prefix, so callers end it with a space: "style:page-layout " does
    // not stop at "style:page-layout-properties".
    for (size_t at = xml.find("<" + tag); at != std::string::npos; at = xml.find("<" + tag, at + 1)) {
        const size_t close = xml.find('>', at);
        if (close == std::string::npos) break;
        const std::string start = xml.substr(at, close - at + 1);
        // Both quotes are part of the search, so "Standard" does not match a style called
        // "Standard1".
        if (start.find("style:name=\"" + name + "\"") != std::string::npos) return start;
    }
    return "";
}

// The raw text between the quotes. For fo:page-width="21cm" the name has 13 characters, so the
// value starts 15 past the match and ends before the next quote. A missing attribute and an empty
// value both give "".
std::string ValueIn(const std::string& text, const std::string& attribute) {
    const size_t at = text.find(attribute + "=\"");
    if (at == std::string::npos) return "";
    const size_t from = at + attribute.size() + 2;
    return text.substr(from, text.find('"', from) - from);
}

// The page layout's properties tag: the first after its start tag.
std::string LayoutProperties(const std::string& xml, const std::string& name) {
    // OpenDocument calls the element page-layout, the older sxw and stw files page-master; the
    // first one that carries the name is taken.
    for (const char* tag : {"style:page-layout ", "style:page-master "}) {
        const std::string start = StartTagNamed(xml, tag, name);
        if (start.empty()) continue;
        const size_t at = xml.find(start);
        // Searching for the bare word finds both style:page-layout-properties and the older
        // style:properties. The search starts at the layout's own tag, so that an earlier layout's
        // properties are not taken.
        const size_t props = xml.find("properties", at);
        if (props == std::string::npos) return "";
        return xml.substr(props, xml.find('>', props) - props);
    }
    return "";
}

// Whether the body holds text of its own: what stands outside frames,
// notes and annotations once the tags are gone.
bool HasBodyText(const std::string& content) {
    const size_t body = content.find("<office:body");
    if (body == std::string::npos) return false;
    std::string xml = content.substr(body);
    for (const char* element : {"draw:frame", "text:note", "office:annotation", "text:tracked-changes"}) {
        const std::string open = std::string("<") + element, close = std::string("</") + element + ">";
        for (size_t at; (at = xml.find(open)) != std::string::npos;) {
            // An element without an end tag takes the rest of the text with it. Each pass removes
            // at least the opening it found, so the loop ends.
            const size_t end = xml.find(close, at);
            xml.erase(at, end == std::string::npos ? std::string::npos : end + close.size() - at);
        }
    }
    // A character counts when it stands outside a tag and is not white space: in "<text:p>
    // a</text:p>" the blank is passed over and the "a" answers true.
    bool inTag = false;
    for (char c : xml) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag && c != ' ' && c != '\n' && c != '\r' && c != '\t') return true;
    }
    return false;
}

struct Counts {
    int tables = 0, pictures = 0, shapes = 0, changes = 0, comments = 0;
};

// The drawing shapes of the package's content (pictures and embedded
// objects aside).
bool HasShapes(const std::string& content) {
    for (const char* tag : {"<draw:rect", "<draw:ellipse", "<draw:line", "<draw:path", "<draw:polyline",
                            "<draw:polygon", "<draw:connector", "<draw:caption", "<draw:custom-shape", "<draw:g",
                            "<draw:text-box"})
        if (content.find(tag) != std::string::npos) return true;
    return false;
}

// Tables and pictures in the body text, revisions and comments.
Counts CountContent(Document* doc) {
    Counts c;
    for (Paragraph* p : HtmlParagraphs(&doc->body))
        for (int i = 0; i < p->length && p->text[i]; i += EscapeUnitsAt(p->text, i)) {
            // An object escape is its marker, a zero unit and then the handle from the third unit
            // on. One that would run past the paragraph's end is passed over before its handle is
            // read.
            if (p->text[i] != kEscObject || i + kObjectEscUnits > p->length || p->text[i + 1] != 0) continue;
            const InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + i + 2));
            if (!o) continue;
            if (o->type == kObjectTable) ++c.tables;
            if (o->type == kObjectDrawing) {
                auto* frame = AsPictureFrame(static_cast<const DrawingInlineObject*>(o)->drawObject);
                // A picture frame without a picture counts neither as a picture nor as a shape.
                if (frame && frame->picture) ++c.pictures;
                if (!frame) ++c.shapes;
            }
            // A text box in the text is a plain text frame.
            if (o->type == kObjectFrame && !(o->flags & kObjectNote)) ++c.shapes;
        }
    // Pictures and shapes anchored to pages and paragraphs.
    for (int i = 0; doc->objectLayer && i < doc->objectLayer->count; ++i) {
        auto* frame = AsPictureFrame(doc->objectLayer->objects[i]);
        if (frame && frame->picture) ++c.pictures;
        if (!frame) ++c.shapes;
    }
    // Numbering starts at 1, and a slot below the capacity may be empty, so each is asked for.
    for (int i = 1; i < GetRevisionCapacity(doc); ++i)
        if (GetRevision(doc, i)) ++c.changes;
    c.comments = doc->comments.count;
    return c;
}

class OdfCorpusTest : public OdfImportTest {};

// Loads each package, prints a table row of what came out, then holds the plain packages against
// marks in their own content.xml. The checks ask for more than zero and not for equal counts.
TEST_F(OdfCorpusTest, EveryPackageOpensOrIsRefused) {
    const auto packages = CorpusPackages();
    if (packages.empty()) GTEST_SKIP() << "no corpus at " << CorpusFolder();
    // Compared again after the last package, so that neither an opened nor a refused load may
    // leave a temporary folder behind.
    const auto before = TemporaryImportFolders();
    int opened = 0;
    std::printf("| file | result | paragraphs | characters | tables | pictures | shapes | changes | comments | ms |\n"
                "|---|---|---|---|---|---|---|---|---|---|\n");
    for (const CorpusPackage& p : packages) {
        const std::wstring path = Wide(CorpusFolder() + "/" + p.path);
        HtmlDocPtr doc;
        const auto start = std::chrono::steady_clock::now();
        const int32_t result = Load(path, kTypeOpenDocument, &doc);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        const auto texts = HtmlTexts(&doc->body);
        size_t characters = 0;
        for (const auto& t : texts) characters += t.size();
        const Counts counts = CountContent(doc.get());
        std::printf("| %-50s | %d | %zu | %zu | %d | %d | %d | %d | %d | %lld |\n", p.path.c_str(), result, texts.size(),
                    characters, counts.tables, counts.pictures, counts.shapes, counts.changes, counts.comments,
                    static_cast<long long>(ms));
        if (p.encrypted) {
            EXPECT_EQ(result, 0) << p.path;
        }
        // Hostile packages have been loaded and walked by now, which is their whole test; no
        // result is expected of them.
        if (p.hostile || p.encrypted) continue;
        EXPECT_EQ(result, 1) << p.path;
        const std::wstring folder = scratch.File(L"content");
        // All packages share this folder. From the second on the call fails because it exists, and
        // that is ignored.
        CreateDirectoryW(folder.c_str(), nullptr);
        const char* const wanted[] = {"content.xml", nullptr};
        ExtractZipArchive(path.c_str(), folder.c_str(), wanted);
        const std::string content = ReadAll(folder + L"\\content.xml");
        // Checked one way: a body that seems empty here may still yield characters.
        if (HasBodyText(content)) {
            EXPECT_GT(characters, 0u) << p.path;
        }
        // Pictures of the package and tracked changes show.
        if (content.find("xlink:href=\"Pictures/") != std::string::npos) {
            EXPECT_GT(counts.pictures, 0) << p.path;
        }
        if (HasShapes(content)) {
            EXPECT_GT(counts.shapes, 0) << p.path;
        }
        if (content.find("<text:changed-region") != std::string::npos) {
            EXPECT_GT(counts.changes, 0) << p.path;
        }
        opened += result;
    }
    // Keeps the test from passing on a corpus where no plain package opened.
    EXPECT_GT(opened, 0);
    EXPECT_EQ(TemporaryImportFolders(), before);
}

TEST_F(OdfCorpusTest, PageOfTheStandardMasterPageMatchesTheXml) {
    const auto packages = CorpusPackages();
    if (packages.empty()) GTEST_SKIP() << "no corpus at " << CorpusFolder();
    int checked = 0;
    for (const CorpusPackage& p : packages) {
        if (p.hostile || p.encrypted) continue;
        const std::wstring path = Wide(CorpusFolder() + "/" + p.path);
        // The number rises with each checked package, so one that is passed over leaves its folder
        // name to the next.
        const std::wstring folder = scratch.File((L"styles-" + std::to_wstring(checked)).c_str());
        CreateDirectoryW(folder.c_str(), nullptr);
        const char* const wanted[] = {"styles.xml", nullptr};
        ASSERT_EQ(ExtractZipArchive(path.c_str(), folder.c_str(), wanted), 1) << p.path;
        const std::string xml = ReadAll(folder + L"\\styles.xml");
        const std::string master = StartTagNamed(xml, "style:master-page ", "Standard");
        std::string layout = ValueIn(master, "style:page-layout-name");
        if (layout.empty()) layout = ValueIn(master, "style:page-master-name");
        // Packages without a Standard master page, or whose layout states no size, have nothing to
        // compare and are not counted.
        if (layout.empty()) continue;
        const std::string props = LayoutProperties(xml, layout);
        const std::string width = ValueIn(props, "fo:page-width");
        const std::string height = ValueIn(props, "fo:page-height");
        if (width.empty() || height.empty()) continue;
        HtmlDocPtr doc;
        ASSERT_EQ(Load(path, kTypeOpenDocument, &doc), 1) << p.path;
        ASSERT_GE(doc->sections.count, 1) << p.path;
        // The expected size goes through ParseOdfLength, so this tests which page the first
        // section got, not the parsing of lengths.
        EXPECT_EQ(doc->sections.items[0].pageWidth, ParseOdfLength(Wide(width).c_str(), nullptr)) << p.path;
        EXPECT_EQ(doc->sections.items[0].pageHeight, ParseOdfLength(Wide(height).c_str(), nullptr)) << p.path;
        ++checked;
    }
    std::printf("%d packages checked against their styles.xml\n", checked);
    // At least four packages must get this far, or the skips above could leave the test passing
    // with little compared.
    EXPECT_GT(checked, 3);
}

}  // namespace
