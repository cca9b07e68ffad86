// Small documents of our own run through the page-dump tool: what a reader
// sees on each page (notes, labels, table cells, headers and footers with
// their page numbers, frames) and how many pages there are.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/pagedump/dump_runner.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_fixtures.h"
#include "tests/support/zip_package.h"

namespace {

// The pages of a dump, each its lines.
std::vector<std::vector<std::string>> Pages(const std::string& text) {
    std::vector<std::vector<std::string>> pages;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("=== page ", 0) == 0) pages.emplace_back();
        else if (!pages.empty()) pages.back().push_back(line);
    }
    return pages;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

struct Case {
    const char* what;
    std::string rtf;  // the document, behind a prologue with one font and a letter page
    int pages;
    // Per page, lines that must stand on it, in this order (other lines
    // may come between).
    std::vector<std::vector<std::string>> lines;
    // A document of tests/data instead of the text above.
    const wchar_t* file = nullptr;
};

// n paragraphs "prefix i", each followed by `words` times the text.
std::string Paragraphs(const char* prefix, int n, const std::string& text = "", int words = 0) {
    std::string out;
    for (int i = 1; i <= n; ++i) {
        out += "\\pard " + std::string(prefix) + " " + std::to_string(i);
        for (int k = 0; k < words; ++k) out += " " + text;
        out += "\\par ";
    }
    return out;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class PageText : public ::testing::TestWithParam<Case> {
protected:
    ScratchFolder scratch;
};

}  // namespace

TEST_P(PageText, ShowsWhatAReaderSees) {
    const Case& c = GetParam();
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\paperw12240\\paperh15840"
                            "\\margl1440\\margr1440\\margt1440\\margb1440 " + c.rtf + "}";
    const std::wstring file = c.file ? TestDataPath(c.file) : scratch.File(L"case.rtf"), out = scratch.File(L"out");
    if (!c.file) {
        FILE* f = _wfopen(file.c_str(), L"wb");
        ASSERT_NE(f, nullptr);
        fwrite(rtf.data(), 1, rtf.size(), f);
        fclose(f);
    }
    const DumpResult r = RunDump(Quote(file) + L" " + Quote(out) + L" 40", scratch.File(L"log.txt"));
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    const std::string text = ReadFile(out + L"\\pages.txt");
    const auto pages = Pages(text);
    EXPECT_EQ(int(pages.size()), c.pages) << text;
    EXPECT_EQ(atoi(r.output.c_str()), int(pages.size()));
    for (size_t p = 0; p < c.lines.size() && p < pages.size(); ++p) {
        size_t at = 0;
        for (const std::string& want : c.lines[p]) {
            while (at < pages[p].size() && pages[p][at] != want) ++at;
            EXPECT_LT(at, pages[p].size()) << "page " << p + 1 << " lacks \"" << want << "\" (in order):\n"
                                           << Joined(pages[p]);
            at = 0 < pages[p].size() && at < pages[p].size() ? at + 1 : 0;
        }
    }
    const std::string name = std::string("pagetext_") + c.what + ".png";
    CopyFileW((out + L"\\page-0001.png").c_str(), BuildOutputPath(std::wstring(name.begin(), name.end()).c_str()).c_str(),
              FALSE);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, PageText,
    ::testing::Values(
        // A footnote stands at the foot of its reference's page, with its mark.
        Case{"footnote",
             "\\pard Body text with a note{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} The note text here.}}"
             " and more.\\par",
             1,
             {{"Body text with a note1 and more.", "[note] 1 The note text here."}}},
        // A footer's page field shows each page's own number.
        Case{"footer_page_numbers",
             "{\\footer\\pard\\qc Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}" + Paragraphs("Line", 90),
             2,
             {{"Line 1", "[footer] Page 1"}, {"[footer] Page 2"}}},
        // A title page has a header of its own; odd and even pages differ.
        Case{"first_odd_even_headers",
             "\\facingp\\titlepg{\\headerf\\pard First head\\par}{\\headerl\\pard Even head\\par}"
             "{\\headerr\\pard Odd head\\par}" + Paragraphs("Line", 130),
             3,
             {{"First head", "Line 1"}, {"[header] Even head"}, {"[header] Odd head"}}},
        // Each section that starts on a new page keeps its pages.
        Case{"sections",
             Paragraphs("First", 3) + "\\sect\\sectd\\sbkpage " + Paragraphs("Second", 3) +
                 "\\sect\\sectd\\sbkpage " + Paragraphs("Third", 3),
             3,
             {{"First 1"}, {"Second 1"}, {"Third 1"}}},
        // A section that is its break alone, with a header of its own,
        // still has its page, numbered as it says.
        Case{"empty_section_with_header",
             "{\\header\\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\\pard First.\\par\\sect"
             "\\sectd\\sbkpage\\pgnucrm\\pgnrestart\\pgnstarts4{\\header\\pard Page {\\field{\\*\\fldinst PAGE}"
             "{\\fldrslt 1}}\\par}\\sect\\sectd\\sbkpage\\pgnrestart\\pgnstarts7{\\header\\pard Page "
             "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\\pard Last.\\par",
             3,
             {{"[header] Page 1", "First."}, {"[header] Page IV"}, {"[header] Page 7", "Last."}}},
        // Cells whose text is formatted stay on the page, left to right.
        Case{"formatted_table",
             "\\pard Before\\par\\trowd\\cellx3000\\cellx6000\\pard\\intbl{\\b Bold}\\cell"
             "\\pard\\intbl{\\i\\fs28 Italic}\\cell\\row\\pard After\\par",
             1,
             {{"Before", "Bold\tItalic", "After"}}},
        // Positioned paragraphs stand where their frame says: one that opens
        // the document at its page position, one at its column's left edge
        // with the next paragraph's text beside it, not over it.
        Case{"frames",
             "\\pard\\phpg\\pvpg\\posx4320\\posy7200\\absw3000 Opening frame.\\par\\pard Body before.\\par"
             "\\pard\\absw3000 Column frame.\\par\\pard Body beside the frame.\\par",
             1,
             {{"Body before.", "Column frame.\tBody beside the frame.", "Opening frame."}}},
        // A continuous section whose header is taller than the top margin:
        // on its later pages too the text stands below the header.
        Case{"continuous_section_tall_header",
             "\\margt300\\sectd\\sbknone\\headery200{\\header\\pard Head one\\par\\pard Head two\\par}" +
                 Paragraphs("First", 3) + "\\sect\\sectd\\sbknone\\headery200{\\header\\pard Head one\\par"
                 "\\pard Head two\\par}" + Paragraphs("Second", 60),
             2,
             {{"[header] Head one", "[header] Head two", "First 1", "Second 1"},
              {"[header] Head one", "[header] Head two", "Second 47", "Second 60"}}},
        // A page break in a paragraph that also anchors a shape with text.
        Case{"page_break_beside_shape",
             "\\pard One\\par\\pard{\\page Two}{\\shp{\\*\\shpinst\\shpbxmargin\\shpbypara\\shpwr3\\shpleft4000"
             "\\shptop0\\shpright7000\\shpbottom800{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt\\pard Box\\par}}}\\par"
             "\\pard Three\\par",
             2,
             {{"One"}, {"Three"}}},
        // A field result behind the ignorable mark, its text in a group.
        Case{"starred_field_result",
             "\\pard See {\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}{\\*\\fldrslt{the link}}} here.\\par",
             1,
             {{"See the link here."}}},
        // A column break in two columns: what follows it starts the second
        // column of the same page.
        Case{"column_break",
             "\\sectd\\cols2\\colsx720" + Paragraphs("Part", 4, "words and more words in a line", 3) +
                 "\\column\\pard After the break.\\par\\pard Last.\\par",
             1,
             {{"Part 1 words and more words in a line words After the break.",
               "and more words in a line words and more Last.", "Part 4 words and more words in a line words"}}},
        // Small files written by hand, as the reference lays them out.
        Case{"t_sect_continuous_tall_header", "", 2,
             {{"[header] Header line three", "Section one paragraph 1: some words to fill the line and see where it "
               "goes on the page."},
              {"[header] Header line three", "49. List item in section two, long enough to wrap across the line once "
               "or twice so that the page fills up with text."}},
             L"layout\\sect-continuous-tall-header.rtf"},
        Case{"t_page_break_in_shape_paragraph", "", 2, {{"First paragraph, page one."}, {"Third paragraph."}},
             L"layout\\page-break-in-shape-paragraph.rtf"},
        Case{"t_starred_fldrslt", "", 1,
             {{"F: click here end.", "G: click here end.", "H: click here end.", "I: click here end.",
               "J: click here end.", "K: click here end."}},
             L"layout\\starred-fldrslt.rtf"},
        Case{"t_column_break", "", 1,
             {{"Paragraph 1 in the first column: several This paragraph follows a column break",
               "of the column.\tLast paragraph."}},
             L"layout\\column-break.rtf"},
        Case{"t_odt_master_page_with_note", "", 2,
             {{"Paragraph one on page one."},
              {"Paragraph two names another master page and holds a footnote1, so it should start page two."}},
             L"layout\\odt-master-page-with-note.odt"},
        // A Word table whose first cell breaks the page before it, and a
        // paragraph after it that breaks the page before itself.
        Case{"word_table_page_breaks", "", 3,
             {{"Before the table."}, {"First cell\tSecond cell"}, {"A page of its own after the table."}},
             L"layout\\word-table-page-breaks.doc"},
        // A Word file whose first two sections are their marks alone: each
        // still has its page.
        Case{"word_empty_first_sections", "", 3,
             {{"[header] Page 1"}, {"[header] Page 2"}, {"[header] Page 3", "Text of the third section."}},
             L"layout\\word-empty-first-sections.doc"},
        // A Word title page whose header and footer hold a picture above
        // two lines: both grow with their text, and the body keeps clear.
        Case{"word_first_page_pictures", "", 2,
             {{"First header, line one", "First header, line two", "Body line 1", "Body line 30",
               "First footer, line one", "First footer, line two"},
              {"Body line 40"}},
             L"layout\\word-first-page-pictures.doc"}),

    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

namespace {

// A note of `lines` paragraphs "Note line i." after "Opening line.", its
// reference in the first body paragraph and `after` body paragraphs behind
// it, in an RTF file, the Word file the program's writer makes of it, or an
// OpenDocument file.
struct LongNote {
    const char* what;
    const char* format;  // "rtf", "doc" or "odt"
    bool endnote;        // at the document's end, else at the page foot
    int lines;
    int after;
};

void PrintTo(const LongNote& c, std::ostream* os) { *os << c.what; }

bool WriteLongNote(const LongNote& c, const std::wstring& file) {
    const std::string format = c.format;
    if (format == "odt") {
        std::string note = "<text:p>Opening line.</text:p>", after;
        for (int i = 1; i <= c.lines; ++i) note += "<text:p>Note line " + std::to_string(i) + ".</text:p>";
        for (int i = 1; i <= c.after; ++i) after += "<text:p>Body after " + std::to_string(i) + "</text:p>";
        const std::string content =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content"
            " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
            " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\"><office:body>"
            "<office:text><text:p>Body with a note<text:note text:id=\"n1\" text:note-class=\"" +
            std::string(c.endnote ? "endnote" : "footnote") +
            "\"><text:note-citation>1</text:note-citation><text:note-body>" + note +
            "</text:note-body></text:note> in it.</text:p>" + after + "</office:text></office:body></office:document-content>";
        const std::string manifest =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest"
            " xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
            "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
            "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>";
        return WriteZipPackage(file, {{"mimetype", "application/vnd.oasis.opendocument.text", 0},
                                      {"content.xml", content},
                                      {"META-INF/manifest.xml", manifest}});
    }
    std::string note = "\\pard\\plain{\\super\\chftn} Opening line.\\par";
    for (int i = 1; i <= c.lines; ++i) note += "\\pard\\plain Note line " + std::to_string(i) + ".\\par";
    const std::string rtf =
        std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\paperw12240\\paperh15840"
                    "\\margl1440\\margr1440\\margt1440\\margb1440") +
        (c.endnote ? "\\aenddoc" : "") + " \\pard Body with a note{\\super\\chftn}{\\footnote" +
        (c.endnote ? "\\ftnalt" : "") + note + "} in it.\\par" + Paragraphs("Body after", c.after) + "}";
    if (format == "doc") return WriteWordFromRtf(rtf, file);
    FILE* f = _wfopen(file.c_str(), L"wb");
    if (!f) return false;
    const bool written = fwrite(rtf.data(), 1, rtf.size(), f) == rtf.size();
    return fclose(f) == 0 && written;
}

class LongNotePages : public ::testing::TestWithParam<LongNote> {
protected:
    ScratchFolder scratch;
};

}  // namespace

// Every line of a note taller than the room on its page stands on some
// page, once, marked as note text and in order; the body's text after the
// reference goes on as before.
TEST_P(LongNotePages, EveryLineOfTheNoteStandsOnAPage) {
    const LongNote& c = GetParam();
    const std::string format = c.format;
    const std::wstring file = scratch.File((L"note." + std::wstring(format.begin(), format.end())).c_str());
    const std::wstring out = scratch.File(L"out");
    ASSERT_TRUE(WriteLongNote(c, file));
    const DumpResult r = RunDump(L"--text " + Quote(file) + L" " + Quote(out) + L" 40", scratch.File(L"log.txt"));
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    const std::string text = ReadFile(out + L"\\pages.txt");
    const auto pages = Pages(text);
    ASSERT_GT(pages.size(), 2u) << text;
    // The note's lines and the body's, each in its order over the pages.
    int nextNote = 1, nextBody = 1, notePages = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        bool noteHere = false;
        for (const std::string& line : pages[p]) {
            if (line == "[note] Note line " + std::to_string(nextNote) + ".") {
                ++nextNote;
                noteHere = true;
            } else if (line == "Body after " + std::to_string(nextBody)) {
                ++nextBody;
            } else {
                EXPECT_EQ(line.find("Note line"), std::string::npos) << "page " << p + 1 << ": " << line;
            }
        }
        notePages += noteHere;
    }
    EXPECT_EQ(nextNote, c.lines + 1) << "the note's lines stop before its end:\n" << text;
    EXPECT_EQ(nextBody, c.after + 1) << text;
    EXPECT_GT(notePages, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Notes, LongNotePages,
    ::testing::Values(
        // Longer than a page and longer than the tall area a note story is
        // laid out in: its rest goes on at the foot of the pages after, and
        // past the body's end on pages of notes.
        LongNote{"footnote", "rtf", false, 160, 60},
        // Longer than the three quarters of a page a note may take, shorter
        // than a page.
        LongNote{"footnote_most_of_a_page", "rtf", false, 40, 60},
        // After the document's text: from below it on, then on pages of
        // notes from the top margin.
        LongNote{"endnote", "rtf", true, 160, 20},
        // The same notes read from the other formats.
        LongNote{"word_footnote", "doc", false, 160, 60}, LongNote{"word_endnote", "doc", true, 160, 20},
        LongNote{"odt_footnote", "odt", false, 160, 60}, LongNote{"odt_endnote", "odt", true, 160, 20}),
    [](const ::testing::TestParamInfo<LongNote>& info) { return std::string(info.param.what); });
