// Runs the page-dump tool as a separate program on writer-made native
// files, on corpus files that are no documents and on hostile ones, and
// checks its exit codes, pictures and text.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docstruct/inline_object.h"
#include "pictures/image_codec.h"
#include "view/document_life.h"
#include "tests/support/native_writer.h"
#include "tests/pagedump/dump_runner.h"
#include "tests/pagedump/rtf_picture_hex.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/zip_package.h"

namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<uint16_t> Units(const std::wstring& s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// A native file of the paragraphs (plain text, default formats).
void WriteNativeFile(const std::wstring& path, const std::vector<std::wstring>& texts,
                     std::vector<NativeRecord> more = {}) {
    std::vector<NativeParagraph> paragraphs;
    for (const std::wstring& t : texts) {
        NativeParagraph p;
        p.text = Units(t);
        p.runs = {{0}};
        paragraphs.push_back(p);
    }
    NativeParagraph end;
    end.runs = {{0}};
    paragraphs.push_back(end);
    NativeFileSpec recipe;
    recipe.major = 3;
    recipe.minor = 15;
    recipe.records.push_back({17, 2, NativeBytes(false).U16(1).Bytes()});
    for (NativeRecord& r : more) recipe.records.push_back(r);
    uint32_t at = 12 + 10 + 8 * 2 + 2;
    for (const NativeRecord& r : more) at += 8 + uint32_t(r.bytes.size());
    recipe.records.push_back({4, 0, NativeBodyText(paragraphs, 315, false, false, false, at)});
    const std::string bytes = BuildNativeFile(recipe);
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

int CountPages(const std::string& text) {
    int n = 0;
    for (size_t at = text.find("=== page "); at != std::string::npos; at = text.find("=== page ", at + 1)) ++n;
    return n;
}

class PageDump : public ::testing::Test {
protected:
    ScratchFolder scratch;
    std::wstring Out() const { return scratch.File(L"out"); }
    std::wstring Log() const { return scratch.File(L"log.txt"); }
    // Writes the document's bytes to a scratch file and dumps its pages at
    // the given dots an inch.
    DumpResult DumpBytes(const wchar_t* name, const std::string& bytes, int dpi) {
        const std::wstring file = scratch.File(name);
        FILE* f = _wfopen(file.c_str(), L"wb");
        if (!f) return DumpResult{1, "cannot write the document"};
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        return RunDump(Quote(file) + L" " + Quote(Out()) + L" " + std::to_wstring(dpi), Log());
    }
    // Dumps the document's pages and keeps a copy of the first in the test
    // output folder: the first page's path, or none when the dump failed.
    std::wstring DumpFirstPage(const wchar_t* name, const std::string& bytes, int dpi, const wchar_t* keptAs) {
        const DumpResult r = DumpBytes(name, bytes, dpi);
        EXPECT_EQ(r.exitCode, 0u) << r.output;
        if (r.exitCode != 0) return L"";
        const std::wstring page = Out() + L"\\page-0001.png";
        CopyFileW(page.c_str(), BuildOutputPath(keptAs).c_str(), FALSE);
        return page;
    }
};

}  // namespace

TEST_F(PageDump, OnePageNativeFile) {
    const std::wstring file = scratch.File(L"one.qld");
    WriteNativeFile(file, {L"Painted pages are dumped", L"Second paragraph"});
    const DumpResult r = RunDump(Quote(file) + L" " + Quote(Out()) + L" 96", Log());
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    EXPECT_EQ(atoi(r.output.c_str()), 1) << r.output;
    EXPECT_TRUE(Exists(Out() + L"\\page-0001.png"));
    EXPECT_FALSE(Exists(Out() + L"\\page-0002.png"));
    const std::string text = ReadFile(Out() + L"\\pages.txt");
    EXPECT_EQ(text, "=== page 1\nPainted pages are dumped\nSecond paragraph\n");
    // Kept for a person to look at.
    CopyFileW((Out() + L"\\page-0001.png").c_str(), BuildOutputPath(L"pagedump_one_page.png").c_str(), FALSE);
}

// A section whose header and footer frames hold a line each: the page's
// text lists them where they stand, marked.
TEST_F(PageDump, HeaderAndFooterLines) {
    Document* model = NewDocument(nullptr, 0);
    ASSERT_NE(model, nullptr);
    Section section = model->sections.items[0];
    FreeDocument(model);
    section.frameSets = nullptr;
    section.frameSetCount = 0;
    auto frame = [](uint16_t kind, int y, const wchar_t* text) {
        FrameObject f;
        memset(static_cast<void*>(&f), 0, sizeof f);
        f.type = kObjectFrame;
        f.flags = kind;
        f.x = 900;
        f.y = y;
        f.width = 9360;
        f.height = 400;
        NativeParagraph line;
        line.text.assign(text, text + wcslen(text));
        line.runs = {{0}};
        NativeParagraph end;
        end.runs = {{0}};
        NativeObjectParts parts;
        parts.story = NativeBodyText({line, end}, 315, false, false, false, 0);
        return NativeObjectRecord(&f, 315, false, parts);
    };
    NativeFrameSet set{{}, {}, 0, 0, true, true, 0};
    const std::string sections = NativeSections({{&section, {set}}}, 315, false) +
                                 frame(kObjectHeaderFrame, 600, L"Running head") +
                                 frame(kObjectFooterFrame, 12000, L"Running foot");
    const std::wstring file = scratch.File(L"header.qld");
    WriteNativeFile(file, {L"Body text"}, {{10, 1, sections}});
    const DumpResult r = RunDump(Quote(file) + L" " + Quote(Out()) + L" 48", Log());
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    const std::string text = ReadFile(Out() + L"\\pages.txt");
    EXPECT_EQ(text, "=== page 1\n[header] Running head\nBody text\n[footer] Running foot\n");
    CopyFileW((Out() + L"\\page-0001.png").c_str(), BuildOutputPath(L"pagedump_header_footer.png").c_str(), FALSE);
}

TEST_F(PageDump, ManyPagesGiveOnePicturePerPage) {
    const std::wstring file = scratch.File(L"many.qld");
    std::vector<std::wstring> texts;
    for (int i = 1; i <= 120; ++i) texts.push_back(L"Paragraph number " + std::to_wstring(i));
    WriteNativeFile(file, texts);
    const DumpResult r = RunDump(Quote(file) + L" " + Quote(Out()) + L" 48", Log());
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    const int pages = atoi(r.output.c_str());
    EXPECT_GE(pages, 2);
    const std::string text = ReadFile(Out() + L"\\pages.txt");
    EXPECT_EQ(CountPages(text), pages);
    for (int i = 1; i <= pages; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"\\page-%04d.png", i);
        EXPECT_TRUE(Exists(Out() + name)) << i;
    }
    EXPECT_NE(text.find("\nParagraph number 1\n"), std::string::npos);
    EXPECT_NE(text.find("\nParagraph number 120\n"), std::string::npos);
    CopyFileW((Out() + L"\\page-0002.png").c_str(), BuildOutputPath(L"pagedump_page_two.png").c_str(), FALSE);
}

TEST_F(PageDump, ArgumentsAndFolders) {
    const std::wstring file = scratch.File(L"one.qld");
    WriteNativeFile(file, {L"Text"});
    for (const std::wstring& args : {std::wstring(), Quote(file) + L" " + Quote(Out()), Quote(file) + L" " + Quote(Out()) + L" 10",
                                     Quote(file) + L" " + Quote(Out()) + L" 601", Quote(file) + L" " + Quote(Out()) + L" 96x"}) {
        const DumpResult r = RunDump(args, Log());
        EXPECT_EQ(r.exitCode, 1u) << r.output;
    }
    // A folder below a file cannot be made.
    const DumpResult bad = RunDump(Quote(file) + L" " + Quote(file + L"\\sub") + L" 96", Log());
    EXPECT_EQ(bad.exitCode, 1u);
    EXPECT_NE(bad.output.find("cannot be written"), std::string::npos) << bad.output;
    const DumpResult missing = RunDump(Quote(scratch.File(L"absent.qld")) + L" " + Quote(Out()) + L" 96", Log());
    EXPECT_EQ(missing.exitCode, 2u);
    EXPECT_NE(missing.output.find("absent.qld: the file is missing"), std::string::npos) << missing.output;
}

TEST_F(PageDump, CorpusFilesThatAreNoDocuments) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
    for (const wchar_t* name : {L"png/pngsuite_basn2c08.png", L"dbf/dbfread_hostile_invalid_value.dbf"}) {
        const std::wstring path = CorpusPath(name);
        if (!Exists(path)) continue;
        const DumpResult r = RunDump(Quote(path) + L" " + Quote(Out()) + L" 48", Log());
        printf("%ls: exit %lu: %s", name, r.exitCode, r.output.c_str());
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 2u) << r.output;
        EXPECT_NE(r.output.find("a format this build does not read yet"), std::string::npos) << r.output;
    }
}

TEST_F(PageDump, HostileCorpusFilesNeitherCrashNorHang) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
    std::stringstream manifest(ReadFile(CorpusPath(L"MANIFEST.tsv")));
    std::string row;
    int tried = 0;
    while (std::getline(manifest, row)) {
        if (row.find("HOSTILE") == std::string::npos) continue;
        const std::string path = row.substr(0, row.find('\t'));
        const std::string kind = path.substr(0, path.find('/'));
        if (kind != "doc" && kind != "doc95" && kind != "rtf" && kind != "html" && kind != "odt" && kind != "txt" &&
            kind != "csv" && kind != "ole" && kind != "pwi")
            continue;
        const std::wstring wide(path.begin(), path.end());
        const DumpResult r = RunDump(Quote(CorpusPath(wide.c_str())) + L" " + Quote(Out()) + L" 24", Log(), 60000);
        printf("%s: exit %lu: %s", path.c_str(), r.exitCode, r.output.c_str());
        EXPECT_FALSE(r.timedOut) << path;
        EXPECT_TRUE(r.exitCode == 0u || r.exitCode == 2u) << path << ": " << r.output;
        ++tried;
    }
    EXPECT_GT(tried, 0);
}

namespace {

// A page picture as ink counts: per line band (rows with ink between blank
// rows), the dark pixels of each column.
struct InkBand {
    std::vector<int> columns;
    int first = -1, last = -1;  // the leftmost and rightmost column with ink
};

// A page picture read for its dark pixels.
struct DarkPixels {
    PngCodec codec;
    int width = 0, height = 0, step = 0;
    explicit DarkPixels(const std::wstring& png) {
        if (!codec.Read(png.c_str(), 0, 0, 0)) return;
        width = codec.picture.header.biWidth;
        height = codec.picture.header.biHeight;
        step = codec.picture.header.biBitCount / 8;
        if (step < 3) width = height = 0;
    }
    ~DarkPixels() { ReleaseCodecPicture(&codec.picture); }
    // The grey level (0 black to 255 white) of a pixel.
    int Level(int x, int y) const {
        const PictureHandle& pic = codec.picture;
        const uint8_t* px = pic.bits + size_t(height - 1 - y) * pic.stride + size_t(x) * step;
        return (px[0] + px[1] + px[2]) / 3;
    }
    bool operator()(int x, int y) const { return Level(x, y) < 128; }
};

// The tops of the page's rules: runs of rows more than half dark across.
std::vector<int> ReadRuleRows(const DarkPixels& dark) {
    std::vector<int> rules;
    for (int y = 0; y < dark.height; ++y) {
        int n = 0;
        for (int x = 0; x < dark.width; ++x) n += dark(x, y);
        if (n > dark.width / 2 && (rules.empty() || rules.back() != y - 1)) rules.push_back(y);
    }
    return rules;
}

std::vector<InkBand> ReadInkBands(const std::wstring& png) {
    std::vector<InkBand> bands;
    const DarkPixels dark(png);
    const int w = dark.width, h = dark.height;
    bool open = false;
    for (int y = 0; y < h; ++y) {
        int inRow = 0;
        for (int x = 0; x < w; ++x) inRow += dark(x, y);
        if (!inRow) {
            open = false;
            continue;
        }
        if (!open) bands.push_back({std::vector<int>(size_t(w), 0)});
        open = true;
        for (int x = 0; x < w; ++x) bands.back().columns[size_t(x)] += dark(x, y);
    }
    for (InkBand& b : bands)
        for (int x = 0; x < int(b.columns.size()); ++x)
            if (b.columns[size_t(x)]) {
                if (b.first < 0) b.first = x;
                b.last = x;
            }
    return bands;
}

}  // namespace

// Lists of every kind the RTF reader makes (numbered, bulleted, a label
// wider than its room, bullets of the two symbol fonts, old-style paragraph
// numbering) against one plain paragraph at the same indent: each label's
// ink ends left of the first letter, with a blank column between, and the
// text is drawn as in the plain paragraph (shifted right only for the wide
// label). Bullets are solid marks, not a dot or an empty box, whatever
// symbol fonts the system has.
TEST_F(PageDump, ListLabelsEndLeftOfTheirParagraphsFirstLetter) {
    auto list = [](int id, const char* level, const char* room) {
        const std::string n = std::to_string(id);
        return "{\\list\\listtemplateid" + n + "{\\listlevel\\levelstartat1" + level + "\\fi-" + room +
               "\\li720}\\listid" + n + "}";
    };
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}"
                      "{\\f2\\fnil\\fcharset2 Wingdings;}}{\\*\\listtable";
    rtf += list(1, "\\levelnfc0{\\leveltext\\'02\\'00);}{\\levelnumbers\\'01;}", "360");
    rtf += list(2, "\\levelnfc23{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}", "360");
    rtf += list(3, "\\levelnfc0{\\leveltext\\'07Item \\'00:;}{\\levelnumbers\\'06;}", "120");
    rtf += list(4, "\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1", "360");
    rtf += list(5, "\\levelnfc23{\\leveltext\\'01\\u-3988 ?;}{\\levelnumbers;}\\f2", "360");
    rtf += list(6, "\\levelnfc23{\\leveltext\\'01\\u-3929 ?;}{\\levelnumbers;}\\f2", "360");
    rtf += "}{\\*\\listoverridetable";
    for (int i = 1; i <= 6; ++i)
        rtf += "{\\listoverride\\listid" + std::to_string(i) + "\\listoverridecount0\\ls" + std::to_string(i) + "}";
    rtf += "}\\pard\\li720\\sa240\\fs24 Mmmm\\par";
    for (int i = 1; i <= 6; ++i)
        rtf += "\\pard\\fi-" + std::string(i == 3 ? "120" : "360") + "\\li720\\ls" + std::to_string(i) +
               "\\sa240 Mmmm\\par";
    rtf += "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}\\fi-360\\li720\\sa240 Mmmm\\par";
    // Its own hang, narrower than its level's.
    rtf += "\\pard\\ls1\\fi-240\\li720\\sa240 Mmmm\\par\\pard}";
    const int dpi = 150;
    const DumpResult r = DumpBytes(L"lists.rtf", rtf, dpi);
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    CopyFileW((Out() + L"\\page-0001.png").c_str(), BuildOutputPath(L"pagedump_list_labels.png").c_str(), FALSE);
    const std::vector<InkBand> bands = ReadInkBands(Out() + L"\\page-0001.png");
    struct Case {
        const char* what;
        bool wide;
        bool bullet;
        int hang = 0;  // twips: where the label starts left of the text, when not the level's
    } cases[] = {
        {"numbered", false, false},
        {"bulleted", false, true},
        {"wide label", true, false},
        {"Symbol bullet", false, true},
        {"Wingdings filled circle", false, true},
        {"Wingdings small square", false, true},
        {"old-style numbering", false, false},
        {"a hang of its own", false, false, 240},
    };
    ASSERT_EQ(bands.size(), 1 + std::size(cases));
    const InkBand& plain = bands[0];
    const int x0 = plain.first, x1 = plain.last;
    const int room = 300 * dpi / 1200;  // the lists' 360 twips, in pixels
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        const InkBand& band = bands[k + 1];
        // Where the text is: the shift at which the band's columns match the
        // plain paragraph's.
        int shift = -1;
        for (int dx = 0; dx < 200 && shift < 0; ++dx) {
            int differ = 0, total = 0;
            for (int x = x0; x <= x1; ++x) {
                differ += std::abs(band.columns[size_t(x + dx)] - plain.columns[size_t(x)]);
                total += plain.columns[size_t(x)];
            }
            if (differ * 20 <= total) shift = dx;
        }
        ASSERT_GE(shift, 0) << "the paragraph's text is not drawn as in a plain paragraph";
        if (cases[k].wide) {
            EXPECT_GT(shift, 0);
        } else {
            EXPECT_LE(shift, 1);
            EXPECT_GE(band.first, x0 - room - 4) << "the label starts left of its room";
        }
        if (cases[k].hang) {
            EXPECT_NEAR(band.first, x0 - cases[k].hang * dpi / 1440, 4) << "the label left its start";
        }
        const int textStart = x0 + shift;
        int labelEnd = -1, ink = 0, tallest = 0;
        for (int x = 0; x < textStart; ++x)
            if (const int n = band.columns[size_t(x)]) {
                labelEnd = x;
                ink += n;
                tallest = std::max(tallest, n);
            }
        ASSERT_GE(labelEnd, 0) << "no label";
        EXPECT_LT(labelEnd, textStart - 1) << "the label runs into the first letter";
        if (cases[k].bullet) {
            const int width = labelEnd - band.first + 1;
            EXPECT_GE(width, 3) << "a dot, not a bullet";
            EXPECT_GE(ink * 100, 55 * width * tallest) << "an outline, not a solid bullet";
        }
    }
}

// A commented document is dumped as printed: comments do not print, so no
// balloon strip widens the page and the text keeps its size and margin.
TEST_F(PageDump, CommentsTakeNoBalloonStripOnThePrintedPage) {
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\paperw12240\\paperh15840\\margl1440\\margr1440"
        "\\margt1440\\margb1440 \\pard\\b\\fs48 Mmmm {\\*\\atrfstart 1}commented{\\*\\atrfend 1}{\\*\\atnid AB}"
        "{\\*\\atnauthor Ann}\\chatn{\\*\\annotation{\\*\\atnref 1}\\pard A remark.\\par} text.\\par}";
    const int dpi = 96;
    const DumpResult r = DumpBytes(L"comment.rtf", rtf, dpi);
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    CopyFileW((Out() + L"\\page-0001.png").c_str(), BuildOutputPath(L"pagedump_comment.png").c_str(), FALSE);
    const std::vector<InkBand> bands = ReadInkBands(Out() + L"\\page-0001.png");
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(int(bands[0].columns.size()), 8 * dpi + dpi / 2) << "the paper's width";
    EXPECT_NEAR(bands[0].first, dpi, 3) << "the text starts at the one-inch margin";
    EXPECT_NE(ReadFile(Out() + L"\\pages.txt").find("Mmmm commented text."), std::string::npos);
}

namespace {

// The vertical lines of a page picture: runs of at least `least` dark
// pixels down one column, left to right.
struct VerticalLine {
    int x, top, bottom;
};

std::vector<VerticalLine> ReadVerticalLines(const std::wstring& png, int least) {
    std::vector<VerticalLine> lines;
    const DarkPixels dark(png);
    for (int x = 0; x < dark.width; ++x)
        for (int y = 0; y < dark.height;) {
            int end = y;
            while (end < dark.height && dark(x, end)) ++end;
            if (end - y >= least) lines.push_back({x, y, end - 1});
            y = end + 1;
        }
    return lines;
}

}  // namespace

// Two rows of different left edges (\trleft 1332 with two cells, then 2772
// with one): each row's left line stands at its own left edge and spans
// its own height; the second row's left line does not run up through the
// first row.
TEST_F(PageDump, RowsOfDifferentLeftEdgesDrawTheirOwnLeftLines) {
    const std::string border = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                               "\\clbrdrr\\brdrs\\brdrw10";
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw11906\\paperh16838"
                            "\\margl1417\\margr1417\\margt1417\\margb1134\\pard\\plain\\fs24 Text.\\par"
                            "\\trowd\\trgaph108\\trleft1332" + border + "\\cellx3600" + border + "\\cellx5760"
                            "\\pard\\intbl\\plain\\fs24 One\\cell Two\\cell\\row"
                            "\\trowd\\trgaph108\\trleft2772" + border + "\\cellx5760"
                            "\\pard\\intbl\\plain\\fs24 Three\\cell\\row\\pard\\plain\\fs24 After.\\par}";
    const DumpResult r = DumpBytes(L"two-lefts.rtf", rtf, 150);
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    CopyFileW((Out() + L"\\page-0001.png").c_str(), BuildOutputPath(L"pagedump_rows_of_two_lefts.png").c_str(), FALSE);
    // The row's lines and the letters' stems: only lines as tall as a row.
    std::vector<VerticalLine> lines = ReadVerticalLines(Out() + L"\\page-0001.png", 25);
    ASSERT_EQ(lines.size(), 4u) << "first row's left and middle, second row's left, the right edge of both";
    const VerticalLine &firstLeft = lines[0], &secondLeft = lines[1], &middle = lines[2], &right = lines[3];
    EXPECT_NEAR(firstLeft.top, middle.top, 2) << "the first row's left line is cut short";
    EXPECT_NEAR(firstLeft.bottom, middle.bottom, 2);
    EXPECT_GE(secondLeft.top, middle.bottom - 2) << "the second row's left line runs up through the first row";
    EXPECT_NEAR(right.top, firstLeft.top, 2);
    EXPECT_NEAR(right.bottom, secondLeft.bottom, 2);
}

// Rows of a page with a run of ink as wide as a shape (letters leave gaps
// long before `least` pixels): how many, how many of them have ink right of
// the run (text beside the shape), and where the runs start at the left.
struct SolidRows {
    int rows = 0, beside = 0, left = -1, top = -1;
};

SolidRows ReadSolidRows(const std::wstring& png, int least) {
    const DarkPixels dark(png);
    SolidRows s;
    for (int y = 0; y < dark.height; ++y) {
        int run = 0, longest = 0, end = 0, last = -1;
        for (int x = 0; x < dark.width; ++x) {
            run = dark(x, y) ? run + 1 : 0;
            if (run > longest) longest = run, end = x;
            if (dark(x, y)) last = x;
        }
        if (longest < least) continue;
        ++s.rows;
        if (s.top < 0) s.top = y;
        s.beside += last > end + 4;
        const int start = end - longest + 1;
        s.left = s.left < 0 ? start : std::min(s.left, start);
    }
    return s;
}

// A shape anchored in the first cell of a row that runs on to the next
// page stands by the row's start, where the row starts (the row was pushed
// below it), with the cell's lines beside it; it was also placed again at
// the top of each page the table went on to, over the text there.
TEST_F(PageDump, AShapeInASplitRowStaysOnTheRowsFirstPageWithTheTextBeside) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240\\paperh15840"
                      "\\margl1440\\margr1440\\margt1440\\margb1440 ";
    for (int i = 1; i <= 36; ++i) rtf += "\\pard Filler " + std::to_string(i) + "\\par ";
    rtf += "\\trowd\\trgaph108\\cellx4000\\cellx8000\\pard\\intbl {\\shp{\\*\\shpinst\\shpbxcolumn\\shpbypara\\shpwr2"
           "\\shpleft100\\shptop0\\shpright1500\\shpbottom1400{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 0}}}}"
           "Cell with shape\\par ";
    for (int i = 1; i <= 14; ++i) rtf += "\\pard\\intbl Line " + std::to_string(i) + " of the cell\\par ";
    rtf += "\\pard\\intbl Line last\\cell\\pard\\intbl Right cell\\cell\\row \\pard After table\\par}";
    const DumpResult r = DumpBytes(L"shape-in-split-row.rtf", rtf, 80);
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    ASSERT_EQ(CountPages(ReadFile(Out() + L"\\pages.txt")), 2);
    CopyFileW((Out() + L"\\page-0001.png").c_str(), BuildOutputPath(L"pagedump_shape_in_split_row.png").c_str(), FALSE);
    const SolidRows first = ReadSolidRows(Out() + L"\\page-0001.png", 60);
    EXPECT_GE(first.rows, 60) << "the shape is not on the row's first page";
    EXPECT_GE(first.beside, 30) << "the cell's lines do not stand beside the shape";
    EXPECT_EQ(ReadSolidRows(Out() + L"\\page-0002.png", 60).rows, 0) << "the shape is drawn again on the next page";
    // The row starts right after the text before it, not below the shape:
    // it ends on the first page with line 9 of the cell.
    const auto pages = ReadFile(Out() + L"\\pages.txt");
    EXPECT_NE(pages.find("Line 9 of the cell\n=== page 2"), std::string::npos) << pages;
}

// A shape placed from its column in a row's second cell stands that far
// from the cell's left edge, in the RTF and in the Word reader (it stood
// in the first cell, over its text).
TEST_F(PageDump, AShapeInASecondCellStandsInThatCell) {
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240\\paperh15840\\margl1440\\margr1440"
        "\\margt1440\\margb1440 \\pard Before\\par\\trowd\\trgaph108\\cellx4000\\cellx8000\\pard\\intbl Left cell text "
        "that is long enough to wrap in its cell a few times over and over.\\cell\\pard\\intbl {\\shp{\\*\\shpinst"
        "\\shpbxcolumn\\shpbypara\\shpwr2\\shpleft100\\shptop0\\shpright1500\\shpbottom1400{\\sp{\\sn shapeType}"
        "{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 0}}}}Right cell with shape and text beside it.\\cell\\row\\pard After\\par}";
    const std::wstring doc = TestDataPath(L"layout\\word-shape-in-second-cell.doc");
    for (const bool word : {false, true}) {
        SCOPED_TRACE(word ? "Word" : "RTF");
        const DumpResult r = word ? RunDump(Quote(doc) + L" " + Quote(Out()) + L" 80", Log())
                                  : DumpBytes(L"shape-in-second-cell.rtf", rtf, 80);
        ASSERT_EQ(r.exitCode, 0u) << r.output;
        const SolidRows shape = ReadSolidRows(Out() + L"\\page-0001.png", 60);
        ASSERT_GE(shape.rows, 60);
        // The second cell starts 4000 twips right of the margin's inch.
        EXPECT_GE(shape.left, (1440 + 4000) * 80 / 1440 - 6) << "the shape stands in the first cell";
    }
}

// A shape placed from its paragraph in a table's third row stands by that
// row, the row's lines beside it (it stood at the table's top, over the
// first row), in the RTF and in the Word reader.
TEST_F(PageDump, AShapeInALaterRowStandsByItsRow) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240\\paperh15840\\margl1440"
                      "\\margr1440\\margt1440\\margb1440 \\pard Filler 1\\par\\pard Filler 2\\par\\pard Filler 3\\par ";
    for (int i = 1; i <= 4; ++i)
        rtf += "\\trowd\\trgaph108\\cellx4000\\cellx8000\\pard\\intbl " +
               std::string(i == 3 ? "{\\shp{\\*\\shpinst\\shpbxcolumn\\shpbypara\\shpwr2\\shpleft100\\shptop0\\shpright1500"
                                    "\\shpbottom1400{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 0}}}}"
                                  : "") +
               "Row " + std::to_string(i) + " left cell with some text that wraps in the cell, more than once here."
               "\\cell\\pard\\intbl Row " + std::to_string(i) + " right\\cell\\row ";
    rtf += "\\pard After table\\par}";
    const std::wstring doc = TestDataPath(L"layout\\word-shape-in-third-row.doc");
    for (const bool word : {false, true}) {
        SCOPED_TRACE(word ? "Word" : "RTF");
        const DumpResult r = word ? RunDump(Quote(doc) + L" " + Quote(Out()) + L" 80", Log())
                                  : DumpBytes(L"shape-in-third-row.rtf", rtf, 80);
        ASSERT_EQ(r.exitCode, 0u) << r.output;
        const SolidRows shape = ReadSolidRows(Out() + L"\\page-0001.png", 60);
        ASSERT_GE(shape.rows, 60);
        // Below the three filler lines and the two rows of two lines each.
        EXPECT_GE(shape.top, 1440 * 80 / 1440 + 7 * 14) << "the shape stands at the table's top";
        EXPECT_GE(shape.beside, 30) << "the row's lines do not stand beside the shape";
    }
}

// A vertical page (RTF \stextflow1) shows its footnote at the foot of its
// lines, by the left margin, and reads it after the body's lines; it was
// drawn across, off the page.
TEST_F(PageDump, AVerticalPageShowsItsNoteByTheLeftMargin) {
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw11906\\paperh8391"
                            "\\margl1440\\margr1440\\margt1440\\margb1440\\sectd\\stextflow1\\pard\\plain\\fs24 Body text"
                            "{\\super\\chftn{\\footnote\\pard\\plain\\fs20{\\super\\chftn} The note text.}} after it.\\par}";
    const DumpResult r = DumpBytes(L"vertical-note.rtf", rtf, 60);
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    const std::vector<InkBand> bands = ReadInkBands(Out() + L"\\page-0001.png");
    ASSERT_FALSE(bands.empty());
    // The page is 11906 twips wide, its left margin an inch: the note's
    // letters stand within the first two inches, the body's at the right.
    int left = 1 << 30, right = -1;
    for (const InkBand& b : bands) {
        left = std::min(left, b.first);
        right = std::max(right, b.last);
    }
    EXPECT_LT(left, 2 * 60) << "no note by the left margin";
    EXPECT_GT(right, (11906 - 1440) * 60 / 1440 - 60);
    const std::string text = ReadBytes(Out() + L"\\pages.txt");
    const size_t body = text.find("Body text"), note = text.find("The note text.");
    ASSERT_NE(note, std::string::npos) << text;
    EXPECT_LT(body, note);
}

// A picture in a line of a vertical page stands upright, as the reference
// keeps it: its black left edge (a tenth of its width, as tall as the
// picture) is a line down the page at the picture's left; drawn turned with
// the line it lay across the page.
TEST_F(PageDump, APictureInAVerticalLineStandsUpright) {
    // 40 x 20 pixels shown 1 x 0.5 inches: the four columns at the left black.
    const std::string hex = BlackEdgedDibHex(40, 20, 4);
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw11906\\paperh8391"
                            "\\margl1440\\margr1440\\margt1440\\margb1440\\sectd\\stextflow1\\pard\\plain\\fs24 Text "
                            "{\\pict\\dibitmap0\\picw40\\pich20\\picwgoal1440\\pichgoal720 " + hex + "} after.\\par}";
    const DumpResult r = DumpBytes(L"vertical-picture.rtf", rtf, 60);
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    const std::wstring page = Out() + L"\\page-0001.png";
    CopyFileW(page.c_str(), BuildOutputPath(L"pagedump_vertical_picture.png").c_str(), FALSE);
    // Turned Latin letters are at most a letter's width tall in a column.
    const std::vector<VerticalLine> lines = ReadVerticalLines(page, 25);
    ASSERT_FALSE(lines.empty()) << "the picture's edge is not upright";
    EXPECT_NEAR(lines[0].bottom - lines[0].top + 1, 30, 3) << "half an inch at 60 dpi";
    EXPECT_NEAR(lines.back().x - lines[0].x + 1, 6, 2) << "a tenth of an inch wide";
    // The edge stands at the left of all the line's ink; upside down it
    // stood at the right.
    const DarkPixels dark(page);
    int left = dark.width, right = -1;
    for (int y = 0; y < dark.height; ++y)
        for (int x = 0; x < dark.width; ++x)
            if (dark(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_EQ(lines[0].x, left);
    // The picture, an inch across, is centred on the letters: its edge
    // half an inch left of their middle.
    EXPECT_GT(right - left, 20) << "the edge stands among the letters";
}

// A picture in the washout look of picture watermarks (contrast 0.3 with
// brightness 0.35, in RTF as in Word) shows light with its black half in
// it, neither white nor dark; read as the two settings apart it was white.
TEST_F(PageDump, AWashedOutPictureShowsLight) {
    // 40 x 20 pixels, the left half black, shown 2 x 1 inches an inch from
    // the page's corner.
    const std::string hex = BlackEdgedDibHex(40, 20, 20);
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240\\paperh15840"
                            "\\margl1440\\margr1440\\margt1440\\margb1440\\pard\\plain\\fs24 {\\shp{\\*\\shpinst"
                            "\\shpleft1440\\shptop1440\\shpright4320\\shpbottom2880\\shpbxpage\\shpbypage\\shpwr3"
                            "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fLine}{\\sv 0}}"
                            "{\\sp{\\sn pictureContrast}{\\sv 19661}}{\\sp{\\sn pictureBrightness}{\\sv 22938}}"
                            "{\\sp{\\sn pib}{\\sv {\\pict\\dibitmap0\\picw40\\pich20 " + hex + "}}}}}\\par}";
    const std::wstring page = DumpFirstPage(L"washout.rtf", rtf, 60, L"pagedump_washout.png");
    ASSERT_FALSE(page.empty());
    const DarkPixels pixels(page);
    ASSERT_GT(pixels.width, 200);
    // At 60 dpi the picture spans 60 to 180 across and 60 to 120 down;
    // its black half is the left 60 columns. Look inside, off the edges.
    int darkest = 255, lightest = 0;
    for (int y = 70; y < 110; ++y)
        for (int x = 70; x < 110; ++x) {
            darkest = std::min(darkest, pixels.Level(x, y));
            lightest = std::max(lightest, pixels.Level(x, y));
        }
    EXPECT_LT(lightest, 245) << "the picture's black half is washed out to white";
    EXPECT_GT(darkest, 190) << "the picture's black half is not washed out";
}

// The rule an empty header paragraph draws below itself, and an empty
// footer paragraph above itself, stands on the page at every resolution
// (the header's stands on its frame's very edge, which cut it away at
// most).
TEST_F(PageDump, RulesOfEmptyHeaderAndFooterParagraphsAreDrawn) {
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\paperw12240\\paperh15840"
                            "\\margl1440\\margr1440\\margt1440\\margb1440{\\header\\pard\\brdrb\\brdrs\\brdrw15\\brsp20 \\par}"
                            "{\\footer\\pard\\brdrt\\brdrs\\brdrw15\\brsp20 \\par}\\pard Body\\par}";
    for (int dpi : {40, 50, 60, 96}) {
        SCOPED_TRACE(dpi);
        const DumpResult r = DumpBytes(L"rules.rtf", rtf, dpi);
        ASSERT_EQ(r.exitCode, 0u) << r.output;
        // The two rules, one in the top margin and one in the bottom margin.
        const DarkPixels dark(Out() + L"\\page-0001.png");
        ASSERT_GT(dark.width, 0);
        const std::vector<int> rules = ReadRuleRows(dark);
        ASSERT_EQ(rules.size(), 2u);
        EXPECT_LT(rules[0], dpi);  // above the body's inch
        EXPECT_GT(rules[1], dark.height - dpi);
    }
}

// Facing pages: the rule a line shape of the left-page header draws shows
// on the even page as the right-page header's does on the odd pages, below
// the header's text (the even page's was painted a page height too low,
// off the page).
TEST_F(PageDump, LineShapesOfLeftAndRightHeadersShowOnTheirPages) {
    const std::string line = "{\\shp{\\*\\shpinst\\shpleft0\\shptop400\\shpright9360\\shpbottom400\\shpbxcolumn"
                             "\\shpbypara\\shpwr3{\\sp{\\sn shapeType}{\\sv 20}}{\\sp{\\sn lineWidth}{\\sv 25400}}}}";
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\paperw12240\\paperh15840"
                            "\\margl1440\\margr1440\\margt1440\\margb1440\\facingp{\\headerl\\pard Left" + line +
                            "\\par}{\\headerr\\pard Right" + line + "\\par}\\pard Body\\page Two\\page Three\\par}";
    const int dpi = 40;
    const DumpResult r = DumpBytes(L"facing-rules.rtf", rtf, dpi);
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        wchar_t name[32];
        swprintf(name, 32, L"\\page-%04d.png", page);
        const DarkPixels dark(Out() + name);
        ASSERT_GT(dark.width, 0);
        // One rule, in the top margin.
        const std::vector<int> rules = ReadRuleRows(dark);
        ASSERT_EQ(rules.size(), 1u);
        EXPECT_LT(rules[0], dpi);
    }
}

// A page's style sheet names its paper (@page size): the pages are laid
// and drawn on it, a landscape A5 here, where they took the default paper.
TEST_F(PageDump, AnHtmlPageIsLaidOnThePaperItsStyleSheetNames) {
    std::string words;
    for (int i = 0; i < 60; ++i) words += "<p>Paragraph " + std::to_string(i) + " of the page</p>";
    const DumpResult r =
        DumpBytes(L"paper.html", "<html><head><style>@page { size: A5 landscape }</style></head><body>" + words + "</body></html>", 24);
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    const DarkPixels page(Out() + L"\\page-0001.png");
    EXPECT_EQ(page.width, 9922 * 24 / 1200);
    EXPECT_EQ(page.height, 6993 * 24 / 1200);
    // The shorter page holds fewer lines: the text goes on over more pages.
    const std::string text = ReadFile(Out() + L"\\pages.txt");
    EXPECT_GE(CountPages(text), 5) << text;
    EXPECT_NE(text.find("Paragraph 59 of the page"), std::string::npos);
}

// A word processor's XHTML export closes an empty title in its own tag
// (<title xml:lang="en-US"/>), and pages of that kind write scripts as
// <script src="a.js"/>: neither holds the page's text. Read as open, they
// took the whole page for the title or a script and page 1 of this one,
// a table longer than a page, came out empty.
TEST_F(PageDump, AnXhtmlPagesSelfClosedTitleAndScriptHoldNothing) {
    std::string rows;
    for (int i = 0; i < 80; ++i) rows += "<tr><td><p>Row " + std::to_string(i) + "</p></td><td><p>more</p></td></tr>";
    const std::string page = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en-US\"><head>"
                             "<title xml:lang=\"en-US\"/><script type=\"text/javascript\" src=\"none.js\"/>"
                             "<style type=\"text/css\">td { border: 1px solid #000000 }</style></head>"
                             "<body><table>" + rows + "</table><p>After the table</p></body></html>";
    const DumpResult r = DumpBytes(L"export.html", page, 24);
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    const std::string text = ReadFile(Out() + L"\\pages.txt");
    EXPECT_GE(CountPages(text), 2) << text;
    EXPECT_EQ(text.rfind("=== page 1\nRow 0\tmore\nRow 1\tmore\n", 0), 0u) << text.substr(0, 200);
    EXPECT_NE(text.find("After the table"), std::string::npos);
}

// A positioned paragraph's text stands where its position and width say,
// its border line round it, and the distance from the text round it lies
// outside both.
TEST_F(PageDump, AFramesTextKeepsItsPlaceAndWidthInsideItsDistance) {
    // At 100 dpi each frame's text spans 200 to 400 across (2 to 4 inches),
    // the first from 200 down, the second, boxed, from 500 down.
    const std::string text = "MMMMMMMMMMMMMMMMMMMM MMMMMMMMMMMMMMMMMMMM MMMMMMMMMMMMMMMMMMMM";
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\paperw12240\\paperh15840"
                            "\\margl1440\\margr1440\\margt1440\\margb1440\\pard\\phpg\\pvpg\\posx2880\\posy2880"
                            "\\absw2880\\dxfrtext360\\fs20 " + text + "\\par\\pard\\phpg\\pvpg\\posx2880\\posy7200"
                            "\\absw2880\\dxfrtext360\\box\\brdrs\\brdrw15\\fs20 " + text + "\\par\\pard\\par}";
    const std::wstring page = DumpFirstPage(L"frame.rtf", rtf, 100, L"pagedump_frame_distance.png");
    ASSERT_FALSE(page.empty());
    const DarkPixels dark(page);
    ASSERT_GT(dark.height, 800);
    const struct {
        const char* what;
        int from, to;  // rows searched
        int top;       // of the text, or of the border line
    } cases[] = {{"plain", 100, 400, 200}, {"boxed", 400, 800, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int left = dark.width, right = -1, top = -1;
        for (int y = c.from; y < c.to; ++y)
            for (int x = 0; x < dark.width; ++x)
                if (dark(x, y)) {
                    if (top < 0) top = y;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(top, 0) << "nothing drawn";
        // The text, or the line right round it: the distance (25 pixels)
        // stays outside.
        EXPECT_GE(left, 197);
        EXPECT_LE(left, 204);
        EXPECT_LE(right, 403);
        EXPECT_GE(right, 380);  // the lines fill the width
        EXPECT_GE(top, c.top - 3);
        EXPECT_LE(top, c.top + 6);
    }
}

// An OpenDocument footer's text starts at the top of its area, below its
// spacing, as a header's does: a least height taller than the text leaves
// the room under the text, where the text stood at the area's foot.
TEST_F(PageDump, AnOpenDocumentFootersTextStandsAtTheTopOfItsArea) {
    const std::string ns =
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"";
    const std::string content = "<office:document-content " + ns + "><office:body><office:text><text:p>body</text:p>"
                                "</office:text></office:body></office:document-content>";
    const std::string styles =
        "<office:document-styles " + ns + "><office:automatic-styles><style:page-layout style:name=\"pm1\">"
        "<style:page-layout-properties fo:page-width=\"8.5in\" fo:page-height=\"11in\" fo:margin=\"0.8in\"/>"
        "<style:footer-style><style:header-footer-properties fo:min-height=\"1.5in\" fo:margin-top=\"0.1in\"/>"
        "</style:footer-style></style:page-layout></office:automatic-styles><office:master-styles>"
        "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"><style:footer><text:p>Footer line"
        "</text:p></style:footer></style:master-page></office:master-styles></office:document-styles>";
    const std::wstring file = scratch.File(L"footer.odt");
    ASSERT_TRUE(WriteZipPackage(file, {{"mimetype", "application/vnd.oasis.opendocument.text", 0},
                                       {"content.xml", content}, {"styles.xml", styles}}));
    const DumpResult r = RunDump(Quote(file) + L" " + Quote(Out()) + L" 100", Log());
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    const DarkPixels page(Out() + L"\\page-0001.png");
    ASSERT_EQ(page.height, 1100);
    int top = -1;  // the footer's first dark row, below the body's line
    for (int y = 500; y < page.height && top < 0; ++y)
        for (int x = 0; x < page.width && top < 0; ++x)
            if (page(x, y)) top = y;
    // The area starts 0.8 + 1.5 in above the page's foot, the text 0.1 in
    // below that: 8.8 in, with its ascent's top room.
    EXPECT_GE(top, 880);
    EXPECT_LE(top, 900);
}
