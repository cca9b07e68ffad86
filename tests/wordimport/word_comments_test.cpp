// Comments of imported Word files: ranges, authors, initials, dates and
// texts.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/comments.h"
#include "nativefmt/load_dispatch.h"
#include "tests/support/shell_language_builder.h"
#include "tests/wordimport/word_test_support.h"

namespace {

constexpr int32_t kTagEpoch = 1012229450;

std::wstring CommentText(const Document* doc, const Comment& c) {
    const InlineObject* frame = GetCommentFrame(doc, c.frame);
    std::wstring s;
    for (Paragraph* p = frame ? AsFrame(frame)->story->first : nullptr; p && p->next; p = p->next) {
        if (!s.empty()) s += L'|';
        s += VisibleText(p);
    }
    return s;
}

}  // namespace

// Expected values were read from each file's comment plexes (references
// with their ATRDs, texts, range starts and ends), the range tags and the
// owners' names.
TEST(WordComments, RangesAuthorsInitialsDatesAndTexts) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    struct Expected {
        const wchar_t* text;
        const wchar_t* author;
        const wchar_t* initials;
        int length;   // characters of the range in one paragraph; 0 for a point
        int32_t tag;  // the date's source, -1 for none
        int32_t recorded = 0;  // without a tag: the date of the comment's date record (local time)
    };
    struct Case {
        const wchar_t* file;
        std::vector<Expected> comments;
    };
    const Case cases[] = {
        {L"doc/tika_testComment.doc", {{L"Here is a comment", L"Michael McCandless", L"MM", 4, 304011693}}},
        // Inner 11-14 inside outer 7-19 (whose range holds the inner
        // reference, which takes no character), and a point comment.
        {L"doc/lo_comments-nested.doc",
         {{L"Inner", L"vmiklos", L"v", 3, 379388789},
          {L"Outer", L"vmiklos", L"v", 11, 379388790},
          {L"As in non-range.", L"Miklos Vajna", L"", 0, -1, 1389385920}}},
        {L"doc/poi_MarkAuthorsTable.doc",
         {{L"Test comment", L"Ryan Lauck", L"Ryan Lauc", 0, -1},
          {L"Who are the Project Managers?", L" ", L" ", 0, -1},
          {L"What Diagram", L" ", L" ", 0, -1}}},
        {L"doc/poi_footnote.doc", {{L"TestComment", L"Maxim Valyanskiy", L"Maxim Val", 0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(WordCorpusFile(c.file), &result);
        ASSERT_EQ(1, result);
        ASSERT_EQ(int(c.comments.size()), doc->comments.count);
        for (int i = 0; i < doc->comments.count; ++i) {
            SCOPED_TRACE(i);
            const Comment& got = doc->comments.items[i];
            const Expected& want = c.comments[size_t(i)];
            ASSERT_TRUE(IsLiveComment(got));
            EXPECT_EQ(std::wstring(want.text), CommentText(doc.get(), got));
            ASSERT_GE(got.author, 0);
            ASSERT_LT(got.author, doc->authors.count);
            EXPECT_EQ(std::wstring(want.author), std::wstring(doc->authors.items[got.author]));
            EXPECT_EQ(std::wstring(want.initials), std::wstring(got.initials, wcsnlen(got.initials, kCommentInitialsUnits)));
            if (want.length > 0) {
                EXPECT_EQ(got.start.paragraph, got.end.paragraph);
                EXPECT_EQ(want.length, got.end.offset - got.start.offset);
            } else if (!IsCellAnchor(got.start)) {
                EXPECT_TRUE(SameAnchor(got.start, got.end));
            }
            if (want.tag > 0) {
                EXPECT_LE(std::abs(got.time - (want.tag + kTagEpoch)), 30);
            } else if (want.recorded) {
                EXPECT_LE(std::abs(got.time - want.recorded), 14 * 3600);
            } else {
                EXPECT_EQ(0, got.time);
            }
        }
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}
