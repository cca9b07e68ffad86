// Damaged copies of documents, made as the fuzz run makes them, handed to
// the running program one after another: the classes that broke the
// readers (RTF files cut short or left with their groups open, a picture
// whose transform carries it far away, a table column repeated billions of
// times, a packaged file whose data length runs past its stream, an object
// whose class name is a thousand letters long, metafiles the system could
// not play) and the run's own damages of each document format and of the
// structures inside sound files. Each opens or is refused with a message;
// an opened one is gone through to its end and closed, and the program
// answers all along and ends cleanly.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/hand_files.h"
#include "tests/fuzz/fuzz_mutator.h"
#include "tests/fuzz/fuzz_package.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/zip_package.h"

namespace {

struct DamagedCopy {
    std::wstring name;
    std::string bytes;
    bool mustOpen;  // what was read before the damage is there to show
};

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Hands every copy over in one session of the program; the outcomes in order.
void HandCopies(const std::vector<DamagedCopy>& copies, const std::wstring& group) {
    ProgramSession qlv;
    for (const DamagedCopy& c : copies) ASSERT_TRUE(qlv.Put(c.name, c.bytes)) << Narrow(c.name);
    ASSERT_TRUE(qlv.Start(L"/debug /N"));
    ASSERT_TRUE(qlv.WaitForFrame());
    std::string summary;
    for (const DamagedCopy& c : copies) {
        SCOPED_TRACE(Narrow(c.name));
        const Outcome o = Hand(qlv, c.name);
        ASSERT_EQ(qlv.WaitForExit(0), DWORD(STILL_ACTIVE)) << "the program ended";
        ASSERT_TRUE(qlv.Settle()) << "the program does not answer";
        if (c.mustOpen) EXPECT_TRUE(o.opened) << "refused, though most of it is sound";
        else EXPECT_TRUE(o.opened || o.messages > 0) << "neither opened nor refused with a message";
        summary += Narrow(c.name) + ": " + (o.opened ? "opened" : "refused") + "\n";
        if (o.opened) GoThroughAndClose(qlv, c.name);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_EQ(qlv.Quit(), 0u) << "the program did not end cleanly";
    WriteBytes(BuildOutputPath((L"acceptance_damaged_" + group + L".txt").c_str()), summary);
}

TEST(AcceptanceDamagedCopies, TheClassesThatBrokeTheReadersOpenAndTheProgramGoesOn) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus is not beside the checkout";
    std::vector<DamagedCopy> copies;
    // RTF files cut short, and left with every brace after a point lost.
    for (const wchar_t* name : {L"tika_testRTFVarious.rtf", L"pandoc_table_nested.rtf", L"tika_testRTFJapanese.rtf",
                                L"lo_watermark.rtf"}) {
        const std::string whole = ReadBytes(CorpusPath((std::wstring(L"rtf\\") + name).c_str()));
        ASSERT_GT(whole.size(), 200u) << Narrow(name);
        copies.push_back({std::wstring(L"cut_") + name, whole.substr(0, whole.size() * 2 / 3), true});
        std::string open = whole;
        for (size_t at = open.size() / 2; (at = open.find('}', at)) != std::string::npos;) open.erase(at, 1);
        copies.push_back({std::wstring(L"open_") + name, open, true});
    }
    // The reproducers of the formats a user opens, and the damaged
    // metafiles inside an RTF picture group and beside an HTML page.
    for (const wchar_t* name : {L"rtf_open_header_field.rtf", L"rtf_fonttbl_field.rtf", L"odf_column_repeat_missing_style.odt",
                                L"odf_cell_empty_then_tall_line.odt", L"html_crash_select_table.html",
                                L"word_table_stream_size.doc", L"word_package_data_length.dot",
                                L"rtf_object_class_name_length.rtf"})
        copies.push_back({name, ReadBytes(TestDataPath((std::wstring(L"fuzz\\") + name).c_str())), false});
    for (const auto& [name, picture] : {std::pair{L"emf_turned_far.rtf", L"emf_turned_far_hang.emf"},
                                         std::pair{L"emf_alpha_blend_usage.rtf", L"emf_alpha_blend_usage.emf"},
                                         std::pair{L"emf_alpha_blend_bits.rtf", L"emf_alpha_blend_bits_count.emf"},
                                         std::pair{L"emf_bitfields_empty_mask.rtf", L"emf_bitfields_empty_mask.emf"},
                                         std::pair{L"emf_stretch_dib.rtf", L"emf_stretch_dib_without_bitmap.emf"}})
        copies.push_back({name,
                          "{\\rtf1\\ansi before{\\pict\\emfblip\\picw400\\pich200 " +
                              Hex(ReadBytes(TestDataPath((std::wstring(L"fuzz\\") + picture).c_str()))) + "}after\\par}",
                          true});
    // A page that shows a picture beside it, as a saved page does.
    copies.push_back({L"emf_ellipse_far_too_tall.emf", ReadBytes(TestDataPath(L"fuzz\\emf_ellipse_far_too_tall.emf")), false});
    copies.push_back({L"ellipse_page.html",
                      "<html><body><p>before<img src=\"emf_ellipse_far_too_tall.emf\" width=200 height=100>after</p>"
                      "<p><img src=\"emf_ellipse_far_too_tall.emf\"></p></body></html>",
                      true});
    HandCopies(copies, L"classes");
}

TEST(AcceptanceDamagedCopies, TheRunsDamagesOfEachFormatOpenOrAreRefused) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus is not beside the checkout";
    // The fuzz run's damaged copies of a few seeds a format, by stage and case.
    const struct {
        const char* stage;
        const wchar_t* seed;
        const wchar_t* extension;
    } seeds[] = {
        {"rtf", L"rtf\\tika_testRTFVarious.rtf", L".rtf"}, {"text", L"txt\\lo_UTF-8-test.txt", L".txt"},
        {"odf", L"odt\\pandoc_table.odt", L".odt"},        {"html", L"html\\lo_hostile_ofz5909-1.html", L".html"},
        {"word95", L"doc95\\poi_Word95.doc", L".doc"},     {"worddata", L"doc\\lo_cjklist30.doc", L".doc"},
        // Damage inside sound files: style sheets and list tables, embedded
        // objects, the members of a package beside its sound content.
        {"wordstyles", L"doc\\lo_cjklist30.doc", L".doc"}, {"wordole", L"dot\\oletools_embedded-simple-2007.dot", L".dot"},
        {"rtfole", L"rtf\\lo_ole-inline.rtf", L".rtf"},     {"odfmembers", L"odt\\pandoc_image.odt", L".odt"},
    };
    std::vector<DamagedCopy> copies;
    for (const auto& s : seeds) {
        const std::wstring seed = CorpusPath(s.seed);
        for (uint32_t n = 0; n < 3; ++n) {
            const std::vector<uint8_t> bytes = MutateCase(s.stage, seed, FuzzCaseSeed(20261220, s.stage, n), nullptr);
            copies.push_back({std::wstring(s.stage, s.stage + strlen(s.stage)) + L"_" + std::to_wstring(n) + s.extension,
                              std::string(bytes.begin(), bytes.end()), false});
        }
    }
    HandCopies(copies, L"runs");
}

// Files whose content says their format and that their reader cannot
// read are refused with a message that says they are damaged: a text
// package whose content inflates past what may be read (a zip bomb), and
// a Word file damaged inside its compound file (never shown as a page of
// its raw bytes).
TEST(AcceptanceDamagedCopies, APackageTooLargeAndADamagedWordFileAreRefusedAsDamaged) {
    ProgramSession qlv;
    ASSERT_TRUE(WriteZipPackage(qlv.Path(L"bomb.odt"), {{"mimetype", "application/vnd.oasis.opendocument.text", 0},
                                                        {"content.xml", std::string(40u << 20, ' ') + "<x/>", 9}}));
    std::string word("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    word += std::string(4088, '\xFF');
    ASSERT_TRUE(qlv.Put(L"damaged.doc", word));
    ASSERT_TRUE(qlv.Start(L"/debug /N"));
    ASSERT_TRUE(qlv.WaitForFrame());
    for (const wchar_t* name : {L"bomb.odt", L"damaged.doc"}) {
        SCOPED_TRACE(Narrow(name));
        const Outcome o = Hand(qlv, name);
        EXPECT_FALSE(o.opened);
        EXPECT_EQ(o.messages, 1u);
        EXPECT_NE(qlv.LastMessage().find(L"is damaged or too large to be opened"), std::wstring::npos)
            << Narrow(qlv.LastMessage());
        ASSERT_TRUE(qlv.Settle());
    }
    EXPECT_EQ(qlv.Quit(), 0u);
}

}  // namespace
