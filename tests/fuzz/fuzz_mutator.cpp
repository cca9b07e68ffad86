/*
 * Turns a seed file into damaged copies for fuzzing, with the damage fixed entirely by the input
 * bytes and a 64-bit case seed. Each entry point builds its own FuzzRandom from that seed and
 * hands it by reference to the damage steps, which edit a working copy in place. Because the steps
 * share one stream of draws, adding, dropping or reordering a draw changes what existing case
 * seeds produce. A step describes itself in a small buffer that the caller empties beforehand and
 * then appends to the optional `what` text; a step that finds nothing to work on can leave it
 * empty.
 */
#include "tests/fuzz/fuzz_mutator.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// The state moves on by an odd constant, and only a mixed copy of it is returned, so the mixing
// never feeds back into the state. A zero state needs no special care, since the constant is added
// before anything is mixed.
uint64_t FuzzRandom::Next() {
    // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    // The multiplications are meant to wrap at 64 bits. Each shift folds high bits into the low
    // ones first, which matters here because Below takes a remainder and so leans on the low bits.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The result lies in 0 to bound - 1. A bound of 0 gives 0 without drawing, so the stream does not
// move on; callers with an empty buffer get offset 0 instead of a division by zero, but 0 is then
// not an offset that can be indexed.
uint32_t FuzzRandom::Below(uint32_t bound) { return bound ? uint32_t(Next() % bound) : 0; }

// The same run seed, reader name and case number give the same case seed, so a single case can be
// made again without running those before it. The name is hashed in so that readers sharing a run
// seed and a case number get different damage.
uint64_t FuzzCaseSeed(uint64_t runSeed, const std::string& reader, uint32_t caseNumber) {
    uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a of the reader's name
    // The cast to uint8_t keeps a negative char from being sign-extended, which would flip the
    // upper bits of the hash and make the seed depend on whether char is signed.
    for (char c : reader) h = (h ^ uint8_t(c)) * 0x100000001B3ull;
    // The case number takes up bits 20 to 51, so case 1 differs from case 0 in bit 20 alone. The
    // single Next below spreads that small difference over the whole seed.
    FuzzRandom mix(runSeed ^ h ^ (uint64_t(caseNumber) << 20));
    return mix.Next();
}

namespace {

// Values that counts, sizes and sector numbers go wrong with.
const uint32_t kEdgeValues32[] = {0,          1,          2,          0x7F,       0x80,       0xFF,
                                  0x100,      0x7FFF,     0x8000,     0xFFFF,     0x10000,    0x7FFFFFFF,
                                  0x80000000, 0xFFFFFFF7, 0xFFFFFFFA, 0xFFFFFFFC, 0xFFFFFFFD, 0xFFFFFFFE,
                                  0xFFFFFFFF};
// The places that pick from these two tables divide sizeof by 2 and by 4, so a change of element
// type needs the divisors changed with it.
const uint16_t kEdgeValues16[] = {0, 1, 3, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};

// Where a damage goes: often among the first kilobytes, where the headers
// and the first tables of most formats are.
uint32_t PickOffset(FuzzRandom& r, size_t size) {
    // The 0 returned here is only a placeholder, because an empty buffer has no valid offset.
    // MutateBytes calls this only while its buffer holds something.
    if (size == 0) return 0;
    // One time in three the offset is held to the first 1024 bytes; otherwise it is drawn over the
    // whole buffer and can still land there. The draw stands before the size test, so small and
    // large buffers use up the same number of draws.
    if (r.Below(3) == 0 && size > 1024) return r.Below(1024);
    return r.Below(uint32_t(size));
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void Insert(std::vector<uint8_t>& b, size_t at, const std::string& text) {
    // An offset past the end appends instead of forming an invalid iterator. The text goes in by
    // its length, so zero bytes inside a std::string survive, whereas a literal passed in ends at
    // its first zero byte.
    b.insert(b.begin() + std::ptrdiff_t(at < b.size() ? at : b.size()), text.begin(), text.end());
}

// The offset of the first byte `c` at or after `from`, wrapping round;
// npos without one.
size_t FindFrom(const std::vector<uint8_t>& b, size_t from, uint8_t c) {
    // With size 10 and `from` 8 the order is 8, 9, 0, 1 and so on to 7, so each byte is looked at
    // once. `from` may lie past the end, since the remainder brings it back, and an empty buffer
    // skips the loop and with it the division by zero.
    for (size_t k = 0; k < b.size(); ++k) {
        const size_t at = (from + k) % b.size();
        if (b[at] == c) return at;
    }
    return std::string::npos;
}

// A line of 10,000 letters and up to `range` more inserted at `at`, one
// time in two broken into words every `period` letters by a space or (one
// time in `tabOneIn`) a tab; its length.
uint32_t InsertLongLine(std::vector<uint8_t>& b, FuzzRandom& r, size_t at, uint32_t range, uint32_t period,
                        uint32_t tabOneIn) {
    // The length runs from 10,000 to 9,999 + range.
    const uint32_t n = 10000 + r.Below(range);
    std::string line(n, 'w');
    if (r.Below(2))
        for (uint32_t k = period - 1; k < n; k += period) line[k] = r.Below(tabOneIn) ? ' ' : '\t';
    Insert(b, at, line);
    return n;
}

// One damage of the kind that RTF files suffer: the file's own syntax
// broken where the group reader and the destinations feel it.
void DamageRtf(std::vector<uint8_t>& b, FuzzRandom& r, char* note, size_t room) {
    // One offset is drawn before the kind of damage is chosen, and the cases start from it. A case
    // that needs a backslash or brace the buffer does not have breaks out early, leaving the
    // buffer and the note as they were.
    const size_t at = r.Below(uint32_t(b.size()));
    switch (r.Below(7)) {
        case 0: {  // a control word's number set to an extreme
            static const char* const kNumbers[] = {"2147483647", "-2147483648", "99999999999999", "-1", "0",
                                                   "32767", "-32768", "65535", "4294967295"};
            size_t w = FindFrom(b, at, '\\');
            if (w == std::string::npos) break;
            // For \fs24 with the backslash at w, e stops at w + 3 behind the letters and d at w +
            // 5 behind the digits, so just "24" is replaced. A word without a number has e equal
            // to d: nothing is erased and \par becomes, for example, \par-1.
            size_t e = w + 1;
            while (e < b.size() && IsLetter(b[e])) ++e;
            size_t d = e;
            if (d < b.size() && b[d] == '-') ++d;
            while (d < b.size() && IsDigit(b[d])) ++d;
            const char* number = kNumbers[r.Below(sizeof kNumbers / sizeof *kNumbers)];
            // Only the number goes, sign included, so the control word itself is still recognised
            // and the extreme value reaches the code behind it.
            b.erase(b.begin() + std::ptrdiff_t(e), b.begin() + std::ptrdiff_t(d));
            Insert(b, e, number);
            std::snprintf(note, room, "rtf-number@%zu=%s ", w, number);
            break;
        }
        case 1: {  // groups opened and never closed
            const uint32_t n = 1 + r.Below(8);
            static const char* const kOpens[] = {"{", "{\\*\\fldinst ", "{\\field{\\*\\fldinst ", "{\\header ",
                                                 "{\\fonttbl{\\f0 ", "{\\*\\bkmkstart ", "{\\footnote ",
                                                 "{\\pict\\wmetafile8 ", "{\\stylesheet{\\s1 "};
            const char* open = kOpens[r.Below(sizeof kOpens / sizeof *kOpens)];
            // The copies are identical and go in at the same offset, so they end up side by side
            // and, depending on the opening text, nest n or more groups deep.
            for (uint32_t k = 0; k < n; ++k) Insert(b, at, open);
            std::snprintf(note, room, "rtf-open%u@%zu ", n, at);
            break;
        }
        case 2: {  // closing braces removed: one, a run of them, or every one after a point
            const uint32_t mode = r.Below(3);
            uint32_t removed = 0;
            // Mode 0 removes one brace, mode 1 up to 16, and mode 2 has a limit no buffer reaches.
            // Braces met after the limit are copied like other bytes.
            const uint32_t limit = mode == 0 ? 1 : mode == 1 ? 1 + r.Below(16) : 0xFFFFFFFFu;
            // The bytes are closed up in place. `out` never overtakes k, so a byte is read before
            // its place is written over, and the resize below drops the stale tail. With a limit
            // of 1, "a}b}" becomes "ab}".
            size_t out = at;
            for (size_t k = at; k < b.size(); ++k) {
                if (b[k] == '}' && removed < limit) ++removed;
                else b[out++] = b[k];
            }
            b.resize(out);
            std::snprintf(note, room, "rtf-unclosed%u@%zu ", removed, at);
            break;
        }
        case 3: {  // a destination's opening repeated
            size_t g = FindFrom(b, at, '{');
            if (g == std::string::npos) break;
            // The head is the brace and at most 39 bytes after it, ending before the next brace or
            // space. From "{\fonttbl{\f0 " it takes "{\fonttbl".
            size_t e = g + 1;
            while (e < b.size() && e < g + 40 && b[e] != '{' && b[e] != '}' && b[e] != ' ') ++e;
            const std::string head(b.begin() + std::ptrdiff_t(g), b.begin() + std::ptrdiff_t(e));
            // This gives 2 to 9 copies or 2 to 2001, with even chances. They go in right behind
            // the original head and none is closed, so the rest of the old group ends up at the
            // bottom of the new nest.
            const uint32_t n = 2 + r.Below(r.Below(2) ? 8 : 2000);
            std::string copies;
            for (uint32_t k = 0; k < n; ++k) copies += head + " ";
            Insert(b, e, copies);
            std::snprintf(note, room, "rtf-repeat%u@%zu ", n, g);
            break;
        }
        case 4: {  // binary data whose count runs past the end
            // Half of the time the count is just the old file size. Only size - at bytes follow
            // the insertion point, so even that covers all that is left. Otherwise up to 2^31 - 1
            // is added, in 64 bits so that the sum cannot wrap.
            const uint64_t past = uint64_t(b.size()) + r.Below(2) * r.Below(1u << 31);
            const std::string bin = "{\\pict\\bin" + std::to_string(past) + " ";
            Insert(b, at, r.Below(2) ? bin : "\\bin" + std::to_string(past) + " ");
            std::snprintf(note, room, "rtf-bin@%zu ", at);
            break;
        }
        case 5: {  // deep nesting, closed or not
            // The depth is 100 to 2099 or 20,000 to 119,999. The small range gives nesting a
            // reader may still accept, the large one strains recursion and depth limits.
            const uint32_t depth = r.Below(2) ? 100 + r.Below(2000) : 20000 + r.Below(100000);
            std::string deep(depth, '{');
            if (r.Below(2)) deep += "x" + std::string(depth, '}');
            Insert(b, at, deep);
            std::snprintf(note, room, "rtf-deep%u@%zu ", depth, at);
            break;
        }
        default: {  // the file cut inside a group
            // The offset may be 0, which leaves an empty buffer; the loop in MutateBytes tests for
            // that before the next damage.
            b.resize(at);
            std::snprintf(note, room, "rtf-cut@%zu ", at);
            break;
        }
    }
}

// One damage of the kind that pages from the web carry: tags left open by
// the thousand, attributes repeated and huge, entities and references cut,
// comments and quotes never closed, closing tags lost, deep nesting.
void DamageHtml(std::vector<uint8_t>& b, FuzzRandom& r, char* note, size_t room) {
    // As in DamageRtf, the offset is drawn first and shared by the cases. The order of the case
    // labels has no meaning, but the bound of 10 has to match their number, with the default
    // standing for the last value.
    const size_t at = r.Below(uint32_t(b.size()));
    switch (r.Below(10)) {
        case 7: {  // a character set declared that the page is not in, or none that exists
            static const char* const kSets[] = {"utf-16", "utf-7", "x-no-such-set", "shift_jis", "utf-32be", "",
                                                "iso-2022-jp", "windows-1252\xC3"};
            const std::string meta = std::string("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
                                     kSets[r.Below(8)] + "\">";
            // The declaration goes to the very front so that it comes before one the page may
            // already hold. The stray bytes then land at an offset drawn over the lengthened page,
            // so they can also fall inside the declaration.
            Insert(b, 0, meta);
            Insert(b, r.Below(uint32_t(b.size())), r.Below(2) ? "\xFF\xFE\x00" : "\xC3\x28\xA0\xA1");
            std::snprintf(note, room, "html-charset ");
            break;
        }
        case 8: {  // a very long line: one word, or words without a break
            // A period of 8 makes seven-letter words, and half of the breaks are tabs. The longest
            // line here is 1,058,575 letters.
            const uint32_t n = InsertLongLine(b, r, at, 1u << 20, 8, 2);
            std::snprintf(note, room, "html-longline%u@%zu ", n, at);
            break;
        }
        case 9: {  // a character reference of thousands of digits, many entities, or a table of them
            // Even the shortest run, 1000 digits, is far beyond what 64 bits hold, so a reader
            // that adds up the number digit by digit has to cope with overflow.
            const uint32_t digits = 1000 + r.Below(100000);
            std::string ref = r.Below(2) ? "&#" + std::string(digits, '9') + ";" : "&#x" + std::string(digits, 'F') + ";";
            if (r.Below(2)) ref = "<table><tr><td>" + ref + "</td></tr></table>";
            Insert(b, at, ref);
            std::snprintf(note, room, "html-bigref%u@%zu ", digits, at);
            break;
        }
        case 0: {  // tags left open
            static const char* const kOpens[] = {"<div>", "<table>", "<tr><td>", "<ol><li>", "<b><i><u>",
                                                 "<font size=+7 color=red>", "<select><option>", "<textarea>",
                                                 "<pre>", "<p style='margin-left:9999in'>", "<h1>", "<a name=x href=#y>",
                                                 "<ul type=square><li value=99999>", "<span class=note>"};
            const char* open = kOpens[r.Below(sizeof kOpens / sizeof *kOpens)];
            const uint32_t n = r.Below(2) ? 1 + r.Below(64) : 1000 + r.Below(100000);
            // The run is built up first and inserted once. Inserting up to 100,999 pieces one by
            // one would move the rest of the page each time.
            std::string run;
            for (uint32_t k = 0; k < n; ++k) run += open;
            Insert(b, at, run);
            std::snprintf(note, room, "html-open%u@%zu ", n, at);
            break;
        }
        case 1: {  // attributes repeated and huge
            size_t t = FindFrom(b, at, '<');
            if (t == std::string::npos) break;
            // The attributes go in directly behind the letters of the tag name and so ahead of the
            // tag's own. In a closing tag such as </p> the scan stops at once, and they land
            // between '<' and '/'.
            size_t e = t + 1;
            while (e < b.size() && IsLetter(b[e])) ++e;
            std::string attrs;
            const uint32_t mode = r.Below(4);
            if (mode == 0) {
                const uint32_t n = 16 + r.Below(2000);
                for (uint32_t k = 0; k < n; ++k) attrs += " style=\"color:red;font-size:99999pt\"";
            } else if (mode == 1) {
                attrs = " style=\"" + std::string(1 + r.Below(200000), 'x') + "\"";
            } else if (mode == 2) {
                attrs = " colspan=99999 rowspan=2147483647 width=99999999% height=-5 border=99999 size=+2147483647";
            } else {
                attrs = " src=\"" + std::string(1 + r.Below(5000), '/') + "..\\..\\x.png\" href=\"file:////x\"";
            }
            Insert(b, e, attrs);
            std::snprintf(note, room, "html-attrs%u@%zu ", mode, t);
            break;
        }
        case 2: {  // entities and references cut or out of range
            static const char* const kEntities[] = {"&#", "&#x", "&eacute", "&#99999999999999;", "&#x110000;",
                                                    "&#0;", "&#x1;", "&;", "&&&&&&&&", "%", "%0", "%00%01"};
            const char* e = kEntities[r.Below(sizeof kEntities / sizeof *kEntities)];
            const uint32_t n = 1 + r.Below(r.Below(2) ? 4 : 20000);
            std::string run;
            for (uint32_t k = 0; k < n; ++k) run += e;
            Insert(b, at, run);
            // Half of the time the page ends inside the run, so that a reference can be the last
            // thing in it. With `at` 100 and ten copies of "&#0;" (40 bytes) the new size is 121:
            // five whole references and the '&' of the sixth.
            if (r.Below(2)) b.resize(at + run.size() / 2 + 1 < b.size() ? at + run.size() / 2 + 1 : b.size());
            std::snprintf(note, room, "html-entity%u@%zu ", n, at);
            break;
        }
        case 3: {  // a comment, a quote or a tag never closed
            static const char* const kOpeners[] = {"<!--", "<a href=\"", "<img src='", "<", "<style>", "<script>",
                                                   "<title>"};
            Insert(b, at, kOpeners[r.Below(sizeof kOpeners / sizeof *kOpeners)]);
            std::snprintf(note, room, "html-unclosed@%zu ", at);
            break;
        }
        case 4: {  // closing tags lost after a point
            size_t out = at;
            for (size_t k = at; k < b.size(); ++k) {
                // Only the slash is dropped, so </b> turns into <b> and opens another element
                // where one should have closed. Looking back at b[k - 1] is sound while closing up
                // in place, because `out` never passes k and that byte still has its old value.
                if (b[k] == '/' && k > 0 && b[k - 1] == '<') continue;
                b[out++] = b[k];
            }
            b.resize(out);
            std::snprintf(note, room, "html-noclose@%zu ", at);
            break;
        }
        case 5: {  // deep nesting, closed or not
            const uint32_t depth = 20 + r.Below(r.Below(2) ? 200 : 50000);
            std::string deep;
            // Each level opens three elements, so a depth of 50,019, the largest possible, means
            // about 150,000 open elements.
            for (uint32_t k = 0; k < depth; ++k) deep += "<table><tr><td>";
            if (r.Below(2))
                for (uint32_t k = 0; k < depth; ++k) deep += "</td></tr></table>";
            Insert(b, at, deep);
            std::snprintf(note, room, "html-deep%u@%zu ", depth, at);
            break;
        }
        default: {  // the page cut inside a tag
            size_t t = FindFrom(b, at, '<');
            // The page keeps the '<' and zero to seven bytes behind it. When the tag starts within
            // the last bytes this can lengthen the page instead, and resize fills the gap with
            // zeros. Without a '<' the cut is at the drawn offset.
            b.resize(t == std::string::npos ? at : t + 1 + r.Below(8));
            std::snprintf(note, room, "html-cut@%zu ", at);
            break;
        }
    }
}

// The element that starts at `at` ('<' of its start tag): the offset
// behind its end tag (or behind the start tag when it is empty or the end
// is not found).
size_t ElementEnd(const std::vector<uint8_t>& b, size_t at) {
    // The tag is taken to end at the first '>', even one inside a quoted value. `close` ends up
    // above `at`, which holds '<', so looking at close - 1 below stays in range.
    size_t close = at;
    while (close < b.size() && b[close] != '>') ++close;
    if (close >= b.size()) return b.size();
    if (b[close - 1] == '/') return close + 1;
    // Tags are counted without comparing their names. The loop starts on the element's own start
    // tag, which brings depth to 1. In "<a><b/><c></c></a>" it stays 1 at <b/>, rises to 2 at <c>,
    // falls to 1 at </c> and reaches 0 at </a>, giving 18.
    int depth = 0;
    for (size_t k = at; k + 1 < b.size(); ++k) {
        if (b[k] != '<') continue;
        if (b[k + 1] == '/') {
            if (--depth == 0) {
                while (k < b.size() && b[k] != '>') ++k;
                return k < b.size() ? k + 1 : b.size();
            }
        } else if (b[k + 1] != '?' && b[k + 1] != '!') {
            size_t e = k;
            while (e < b.size() && b[e] != '>') ++e;
            if (e < b.size() && b[e - 1] != '/') ++depth;
        }
    }
    // The end tags do not balance, so only the start tag is treated as the element. Callers then
    // delete or copy a small piece instead of the rest of the member.
    return close + 1;
}

// The '<' of a start tag at or after `from` (wrapping round); npos without one.
size_t FindStartTag(const std::vector<uint8_t>& b, size_t from) {
    for (size_t k = 0; k < b.size(); ++k) {
        const size_t at = (from + k) % b.size();
        // The letter test passes over end tags, comments and processing instructions, and a '<' in
        // the last place is not taken because nothing follows it.
        if (b[at] == '<' && at + 1 < b.size() && IsLetter(b[at + 1])) return at;
    }
    return std::string::npos;
}

// The '<' of the first start tag whose name holds `part`, from `from` on.
size_t FindTagNamed(const std::vector<uint8_t>& b, size_t from, const char* part) {
    // The needle is matched against the beginning of the name, so "text:list" also finds
    // <text:list-item> and "text:p" also finds <text:page-number>.
    const std::string needle = std::string("<") + part;
    const std::string text(b.begin(), b.end());
    size_t at = text.find(needle, from);
    // The second search from the start does the wrapping round. It also covers a `from` past the
    // end, for which find simply reports nothing.
    if (at == std::string::npos) at = text.find(needle);
    return at;
}

// One damage of the structure of an XML member (the content, the styles or
// the meta data of a text package): elements deleted, duplicated or nested
// thousands deep; numeric attributes set to zero, negative, huge or not a
// number; style and list references left dangling; spans and repeats out of
// range; chains of styles each the parent of the next; broken UTF-8.
void DamageXml(std::vector<uint8_t>& b, FuzzRandom& r, char* note, size_t room) {
    // The damages here keep the tags recognisable as far as they can, so that a reader gets past
    // its parser and into the code that uses the elements. A case without a fitting tag or
    // attribute breaks out with the note empty, and that round is spent.
    const size_t at = r.Below(uint32_t(b.size()));
    switch (r.Below(8)) {
        case 0: {  // an element deleted
            const size_t t = FindStartTag(b, at);
            if (t == std::string::npos) break;
            // If the tag found is the root element, nearly the whole member goes, and possibly all
            // of it; the callers' loops check for an empty buffer.
            const size_t e = ElementEnd(b, t);
            b.erase(b.begin() + std::ptrdiff_t(t), b.begin() + std::ptrdiff_t(e));
            std::snprintf(note, room, "xml-delete@%zu ", t);
            break;
        }
        case 1: {  // an element duplicated, a few or thousands of times
            const size_t t = FindStartTag(b, at);
            if (t == std::string::npos) break;
            const size_t e = ElementEnd(b, t);
            // Elements over 1 MiB are left alone, which together with the count below bounds the
            // growth of one damage.
            if (e - t > (1u << 20)) break;
            const std::string element(b.begin() + std::ptrdiff_t(t), b.begin() + std::ptrdiff_t(e));
            // The large count aims at about 4 MiB in total. A 100-byte element gives 1 + 4194304 /
            // 101 = 41,528 copies, a 10-byte one is held to 50,000, and one of 1 MiB gives 4. The
            // added 1 in the divisor rules out a division by zero.
            const uint32_t n = r.Below(2) ? 1 + r.Below(8) : std::min<uint32_t>(50000, 1 + (4u << 20) / uint32_t(element.size() + 1));
            std::string copies;
            for (uint32_t k = 0; k < n; ++k) copies += element;
            Insert(b, e, copies);
            std::snprintf(note, room, "xml-dup%u@%zu ", n, t);
            break;
        }
        case 2: {  // an element's start tag nested thousands deep, closed or not
            static const char* const kNested[] = {"table:table-cell", "text:list-item", "text:span", "table:table",
                                                  "text:section", "draw:frame", "text:p", "text:list"};
            const size_t t = r.Below(2) ? FindTagNamed(b, at, kNested[r.Below(8)]) : FindStartTag(b, at);
            if (t == std::string::npos) break;
            size_t close = t;
            while (close < b.size() && b[close] != '>') ++close;
            // An empty element has no inside to nest in, and a tag without its '>' cannot be
            // repeated as a whole.
            if (close >= b.size() || b[close - 1] == '/') break;
            const std::string open(b.begin() + std::ptrdiff_t(t), b.begin() + std::ptrdiff_t(close + 1));
            // The end tag needs the bare name: <text:p text:style-name="P1"> gives </text:p>,
            // while the repeated start tag keeps its attributes.
            size_t name = t + 1;
            while (name < close && b[name] != ' ' && b[name] != '\t' && b[name] != '\n') ++name;
            const std::string end = "</" + std::string(b.begin() + std::ptrdiff_t(t + 1), b.begin() + std::ptrdiff_t(name)) + ">";
            const uint32_t depth = r.Below(2) ? 50 + r.Below(500) : 5000 + r.Below(50000);
            std::string deep;
            for (uint32_t k = 0; k < depth; ++k) deep += open;
            if (r.Below(2))
                for (uint32_t k = 0; k < depth; ++k) deep += end;
            // The nest goes in before the original tag. Closed, it is a complete sibling ahead of
            // the element; left open, the element and what follows it sit at the bottom of the
            // nest.
            Insert(b, t, deep);
            std::snprintf(note, room, "xml-nest%u@%zu ", depth, t);
            break;
        }
        case 3: {  // numeric attributes set to extremes
            static const char* const kValues[] = {"0", "-1", "-2147483648", "2147483647", "99999999999999999999",
                                                  "1e308", "NaN", "", "65536%", "-5cm", "99999in", "0.0000001pt",
                                                  "-99999%", "4294967296", "1,5cm"};
            // Up to 4 or up to 200 values are asked for. `set` counts those really replaced and is
            // what the note reports, so it can be lower, even 0.
            const uint32_t n = 1 + r.Below(r.Below(2) ? 4 : 200);
            uint32_t set = 0;
            size_t from = at;
            // Values are looked for among the next few thousand quotes.
            for (uint32_t k = 0; set < n && k < 4096 && !b.empty(); ++k) {
                size_t q = FindFrom(b, from, '"');
                // An opening quote is told from a closing one by the '=' before it. A quote that
                // fails the test is stepped over, and since FindFrom wraps, the search goes on
                // from the start of the member; the limit on k ends it when nothing fits.
                if (q == std::string::npos || q == 0 || b[q - 1] != '=') {
                    from = q == std::string::npos ? 0 : q + 1;
                    continue;
                }
                size_t e = q + 1;
                while (e < b.size() && b[e] != '"') ++e;
                // Only values that begin like a number are replaced, so names and references stay
                // whole. Empty values and a quote without a partner are passed over.
                if (e >= b.size() || e == q + 1 || !(IsDigit(b[q + 1]) || b[q + 1] == '-' || b[q + 1] == '.')) {
                    from = e + 1;
                    continue;
                }
                b.erase(b.begin() + std::ptrdiff_t(q + 1), b.begin() + std::ptrdiff_t(e));
                Insert(b, q + 1, kValues[r.Below(sizeof kValues / sizeof *kValues)]);
                ++set;
                // This is behind the opening quote just handled, so the same value is not taken
                // again at once. For an empty replacement q + 1 is the closing quote, and q + 2 is
                // already behind it.
                from = q + 2;
            }
            std::snprintf(note, room, "xml-number%u@%zu ", set, at);
            break;
        }
        case 4: {  // style and list references that lead nowhere, or to themselves
            const std::string text(b.begin(), b.end());
            // The search text is only the end of an attribute name, so it also finds longer ones
            // such as style:parent-style-name.
            size_t q = text.find("style-name=\"", at);
            if (q == std::string::npos) q = text.find("style-name=\"");
            if (q == std::string::npos) break;
            // The search text is 12 characters long, so q now stands on the first character of the
            // value, or on the closing quote if the value is empty.
            q += 12;
            const size_t e = text.find('"', q);
            if (e == std::string::npos) break;
            const std::string value = r.Below(2) ? "Missing" + std::to_string(r.Below(1000)) : "";
            b.erase(b.begin() + std::ptrdiff_t(q), b.begin() + std::ptrdiff_t(e));
            Insert(b, q, value);
            std::snprintf(note, room, "xml-dangling@%zu ", q);
            break;
        }
        case 5: {  // spans and repeats out of range
            static const char* const kTags[] = {"table:table-cell", "table:table-column", "table:table-row",
                                                "text:list", "text:p"};
            static const char* const kAttrs[] = {" table:number-columns-spanned=\"%s\"",
                                                 " table:number-rows-spanned=\"%s\"",
                                                 " table:number-columns-repeated=\"%s\"",
                                                 " table:number-rows-repeated=\"%s\"", " text:c=\"%s\"",
                                                 " text:start-value=\"%s\"", " text:outline-level=\"%s\"",
                                                 " text:level=\"%s\"", " fo:font-size=\"%s\""};
            static const char* const kCounts[] = {"0", "-1", "65535", "1000000", "2147483647", "99999999999", "x"};
            // Tag and attribute are drawn independently, so an attribute can land on an element
            // that has no use for it. The 5 has to follow the length of kTags.
            const size_t t = FindTagNamed(b, at, kTags[r.Below(5)]);
            if (t == std::string::npos) break;
            // The new attribute goes directly behind the name, ahead of the existing ones, and may
            // repeat one that is already there.
            size_t e = t + 1;
            while (e < b.size() && b[e] != ' ' && b[e] != '>' && b[e] != '/') ++e;
            // The longest pattern with the longest count comes to 44 characters and the closing
            // zero. The patterns serve as format strings, so a new one has to hold exactly one %s
            // and no other percent sign.
            char attr[96];
            std::snprintf(attr, sizeof attr, kAttrs[r.Below(sizeof kAttrs / sizeof *kAttrs)],
                          kCounts[r.Below(sizeof kCounts / sizeof *kCounts)]);
            Insert(b, e, attr);
            std::snprintf(note, room, "xml-span@%zu ", t);
            break;
        }
        case 6: {  // a long chain of styles, each the parent of the next
            const std::string text(b.begin(), b.end());
            // This finds names with a prefix before "styles", such as office:automatic-styles; the
            // plain office:styles has no hyphen there and needs the second search. Both search
            // texts end in '>', so the find below cannot fail.
            size_t t = text.find("-styles>");
            if (t == std::string::npos) t = text.find("<office:styles>");
            if (t == std::string::npos) break;
            t = text.find('>', t) + 1;
            const uint32_t n = r.Below(2) ? 100 + r.Below(1000) : 10000 + r.Below(50000);
            const bool loop = r.Below(4) == 0;  // the last one the parent of the first
            std::string chain;
            for (uint32_t k = 0; k < n; ++k) {
                // With n = 100, F0 has F1 as parent, and so on up to F98 with F99. F99 then points
                // at F100, which the chain does not define, or in a loop back at F0, so that a
                // reader following parents without a limit would not come to an end.
                const uint32_t parent = k + 1 < n ? k + 1 : loop ? 0 : n;
                chain += "<style:style style:name=\"F" + std::to_string(k) + "\" style:family=\"paragraph\""
                         " style:parent-style-name=\"F" + std::to_string(parent) + "\"/>";
            }
            Insert(b, t, chain);
            std::snprintf(note, room, "xml-chain%u%s@%zu ", n, loop ? "-loop" : "", t);
            break;
        }
        default: {  // broken UTF-8: lone lead bytes, stray continuations, surrogates, overlong forms
            static const char* const kBroken[] = {"\xC3", "\xFF\xFE", "\xED\xA0\x80", "\xC0\x80", "\x80\x80",
                                                  "\xF4\x90\x80\x80", "\xE2\x82", "\x01\x02\x1F"};
            const uint32_t n = 1 + r.Below(16);
            // The size is read afresh for each piece because the buffer grows. Pieces may land
            // inside tags, names or values, and inside one another.
            for (uint32_t k = 0; k < n; ++k) Insert(b, r.Below(uint32_t(b.size())), kBroken[r.Below(8)]);
            std::snprintf(note, room, "xml-utf8x%u ", n);
            break;
        }
    }
}

void DamageText(std::vector<uint8_t>& b, FuzzRandom& r, char* note, size_t room) {
    // Unlike the other format damages this one also takes an empty buffer, since MutateText does
    // not stop at one. An offset of 0 then serves the cases that insert.
    const size_t at = b.empty() ? 0 : r.Below(uint32_t(b.size()));
    switch (r.Below(8)) {
        case 0: {  // a byte-order mark the text does not follow
            static const char* const kMarks[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "\xFF\xFE\x00\x00",
                                                 "\x00\x00\xFE\xFF", "+/v8", "\xEF\xBB", "\xFF"};
            // The lengths are needed because two of the marks contain zero bytes, where a C string
            // would end. Both tables and the bound of 8 have to stay in step.
            static const size_t kLengths[] = {3, 2, 2, 4, 4, 4, 2, 1};
            const uint32_t k = r.Below(8);
            b.insert(b.begin(), kMarks[k], kMarks[k] + kLengths[k]);
            std::snprintf(note, room, "text-bom%u ", k);
            break;
        }
        case 1: {  // widened to UTF-16 (either order), cut at an odd byte now and then
            const bool big = r.Below(2);
            std::vector<uint8_t> wide(big ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE});
            for (uint8_t c : b) {
                // Each byte becomes one unit of its own, so 'A' is written as 41 00 or 00 41.
                // Multi-byte characters are not decoded first, and a mark the text already has is
                // widened with the rest.
                wide.push_back(big ? 0 : c);
                wide.push_back(big ? c : 0);
            }
            // The new size is odd and below the old one, so the last unit is left half there. Ten
            // bytes widen to 22 with the mark, and the cut is then at 3, 5 and so on up to 21. The
            // size test keeps the bound at 1 or more.
            if (r.Below(2) && wide.size() > 3) wide.resize(3 + 2 * r.Below(uint32_t(wide.size() / 2 - 1)));
            b.swap(wide);
            std::snprintf(note, room, "text-utf16%s ", big ? "be" : "le");
            break;
        }
        case 2: {  // lone and reversed surrogates in UTF-16 text
            // Text without a mark gets the little-endian one put in front but is not widened, so
            // its bytes are then read in pairs as units.
            if (b.size() < 2 || !((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
                b.insert(b.begin(), {0xFF, 0xFE});
            // The order is read after the insertion above, when b[0] is certain to belong to a
            // mark.
            const bool big = b[0] == 0xFE;
            static const uint16_t kUnits[] = {0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFE, 0xFFFF, 0x0000, 0xFEFF};
            const uint32_t n = 1 + r.Below(r.Below(2) ? 8 : 5000);
            for (uint32_t k = 0; k < n; ++k) {
                const uint16_t u = kUnits[r.Below(8)];
                // The offset is even and behind the mark, so whole units stay aligned and the
                // damage is in their values. With 10 bytes the choices are 2, 4, 6, 8 and 10, the
                // last of which appends.
                const size_t p = 2 + 2 * r.Below(uint32_t((b.size() - 2) / 2 + 1));
                const uint8_t unit[2] = {uint8_t(big ? u >> 8 : u), uint8_t(big ? u : u >> 8)};
                b.insert(b.begin() + std::ptrdiff_t(std::min(p, b.size())), unit, unit + 2);
            }
            std::snprintf(note, room, "text-surrogates%u ", n);
            break;
        }
        case 3: {  // broken UTF-8 after a mark that promises UTF-8
            static const char* const kBroken[] = {"\xC3", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                                  "\xF8\x88\x80\x80\x80", "\xFE", "\xE2\x82"};
            if (r.Below(2)) b.insert(b.begin(), {0xEF, 0xBB, 0xBF});
            const uint32_t n = 1 + r.Below(r.Below(2) ? 16 : 2000);
            // Adding 1 to the size lets a piece be appended and keeps an empty text valid, with
            // offset 0 as the one choice.
            for (uint32_t k = 0; k < n; ++k) Insert(b, r.Below(uint32_t(b.size() + 1)), kBroken[r.Below(8)]);
            std::snprintf(note, room, "text-utf8x%u ", n);
            break;
        }
        case 4: {  // a very long line: one word, or words without a line end
            // A period of 6 makes five-letter words, and one break in four is a tab. The line can
            // reach 2,107,151 letters.
            const uint32_t n = InsertLongLine(b, r, at, 2u << 20, 6, 4);
            std::snprintf(note, room, "text-longline%u@%zu ", n, at);
            break;
        }
        case 5: {  // floods of line ends, form feeds or tabs
            static const char* const kFloods[] = {"\r", "\n", "\r\n", "\f", "\t", "\r\r\n", "\x0B", "\n\f"};
            const char* unit = kFloods[r.Below(8)];
            const uint32_t n = r.Below(2) ? 1 + r.Below(100) : 10000 + r.Below(200000);
            // Gathered into one string so that a flood of up to 209,999 units costs a single move
            // of the tail.
            std::string run;
            for (uint32_t k = 0; k < n; ++k) run += unit;
            Insert(b, at, run);
            std::snprintf(note, room, "text-flood%u@%zu ", n, at);
            break;
        }
        case 6: {  // null and control bytes, scattered or in a run
            const bool scattered = r.Below(2);
            // Scattered bytes are kept to 32 because each one is an insertion of its own; a run of
            // up to 100,000 is a single insertion of one repeated value.
            const uint32_t n = 1 + r.Below(scattered ? 32 : 100000);
            if (scattered) {
                for (uint32_t k = 0; k < n; ++k) b.insert(b.begin() + r.Below(uint32_t(b.size() + 1)), uint8_t(r.Below(32)));
            } else {
                b.insert(b.begin() + std::ptrdiff_t(std::min(at, b.size())), n, uint8_t(r.Below(2) ? 0 : r.Below(32)));
            }
            std::snprintf(note, room, "text-control%u@%zu ", n, at);
            break;
        }
        default: {  // cut at an odd byte
            // Setting the lowest bit makes the new length odd, which splits a unit of UTF-16: 6
            // becomes 7 and 7 stays. If that is not below the size, the text keeps its length, so
            // an empty one stays empty.
            b.resize((at | 1) < b.size() ? (at | 1) : b.size());
            std::snprintf(note, room, "text-cut@%zu ", at | 1);
            break;
        }
    }
}

}  // namespace

bool LooksLikeHtml(const std::vector<uint8_t>& bytes) {
    const size_t n = bytes.size() < 2048 ? bytes.size() : 2048;
    // The bound leaves five bytes behind the '<', the longest word compared, so the inner loop
    // stays inside the part looked at.
    for (size_t i = 0; i + 5 < n; ++i) {
        if (bytes[i] != '<') continue;
        char word[6] = {};
        // Setting bit 0x20 turns capital ASCII letters into small ones. The '!' of a doctype
        // already has that bit and is not changed.
        for (int k = 0; k < 5; ++k) word[k] = char(bytes[i + 1 + k] | 0x20);
        // Only the beginning of a tag name is compared, so <header> counts by way of "head". End
        // tags do not match, as the slash comes first.
        if (!std::memcmp(word, "html", 4) || !std::memcmp(word, "body", 4) || !std::memcmp(word, "head", 4) ||
            !std::memcmp(word, "!doct", 5) || !std::memcmp(word, "table", 5))
            return true;
    }
    return false;
}

bool LooksLikeXml(const std::vector<uint8_t>& bytes) {
    // Only the first 512 bytes are copied, so an office element that starts later is not seen. A
    // shorter input is no problem, since compare then finds the strings unequal.
    const std::string head(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() < 512 ? bytes.size() : 512));
    return head.compare(0, 5, "<?xml") == 0 || head.find("<office:") != std::string::npos;
}

bool LooksLikeRtf(const std::vector<uint8_t>& bytes) {
    // The length test comes first and guards the five reads behind it. Two openings are accepted,
    // {\rtf and {\pwd.
    return bytes.size() >= 5 && bytes[0] == '{' && bytes[1] == '\\' &&
           ((bytes[2] == 'r' && bytes[3] == 't' && bytes[4] == 'f') || (bytes[2] == 'p' && bytes[3] == 'w' && bytes[4] == 'd'));
}

// The same seed and case seed give the same bytes and the same description. `what` may be null;
// otherwise it is emptied here, so a caller that collects several descriptions has to pass a
// string of its own.
std::vector<uint8_t> MutateBytes(const std::vector<uint8_t>& seed, uint64_t caseSeed, std::string* what) {
    FuzzRandom r(caseSeed);
    std::vector<uint8_t> b = seed;
    const uint32_t damages = 1 + r.Below(4);
    char note[96];
    if (what) what->clear();
    // The kind is judged once, on the undamaged seed, so a damaged opening does not change which
    // damages follow. At most one of the three flags is set: a page that starts with <?xml counts
    // as XML even if it holds an html tag.
    const bool rtf = LooksLikeRtf(seed);
    const bool xml = !rtf && LooksLikeXml(seed);
    const bool html = !rtf && !xml && LooksLikeHtml(seed);
    // There are one to four rounds, fewer if a cut empties the buffer, because the damages below
    // index into it.
    for (uint32_t k = 0; k < damages && !b.empty(); ++k) {
        // Emptied each round so that a damage which breaks out early does not repeat the
        // description of the one before.
        note[0] = 0;
        // RTF seeds get damages of their own syntax half of the time.
        if (rtf && r.Below(2)) {
            DamageRtf(b, r, note, sizeof note);
            if (what) *what += note;
            continue;
        }
        // XML members of text packages get damages of their structure.
        if (xml && r.Below(4) != 0) {
            DamageXml(b, r, note, sizeof note);
            if (what) *what += note;
            continue;
        }
        // HTML seeds likewise get damages of their markup.
        if (html && r.Below(2)) {
            DamageHtml(b, r, note, sizeof note);
            if (what) *what += note;
            continue;
        }
        const uint32_t at = PickOffset(r, b.size());
        switch (r.Below(6)) {
            case 0:
                b[at] ^= uint8_t(1u << r.Below(8));
                std::snprintf(note, sizeof note, "flip@%u ", at);
                break;
            case 1: {
                static const uint8_t kBytes[] = {0, 0xFF, 0x7F, 0x80, 0x01};
                b[at] = r.Below(2) ? uint8_t(r.Next()) : kBytes[r.Below(5)];
                std::snprintf(note, sizeof note, "byte@%u=%02x ", at, b[at]);
                break;
            }
            case 2: {
                // Rounded down to an even offset, where 16-bit fields usually lie. In a buffer of
                // odd size the last byte has no partner, and the round then passes without a
                // change.
                uint32_t p = at & ~1u;
                if (p + 2 > b.size()) break;
                uint16_t v = r.Below(4) ? kEdgeValues16[r.Below(sizeof kEdgeValues16 / 2)] : uint16_t(r.Next());
                b[p] = uint8_t(v);
                b[p + 1] = uint8_t(v >> 8);
                std::snprintf(note, sizeof note, "u16@%u=%04x ", p, v);
                break;
            }
            case 3: {
                // Half of the offsets are aligned to four bytes and half are not, as some formats
                // pack their fields without padding.
                uint32_t p = r.Below(2) ? at & ~3u : at;
                if (p + 4 > b.size()) break;
                // Three times in four an edge value is written. The rest is split evenly between a
                // random value and one from the buffer's size to 4095 above it, which as an offset
                // or length points just past the end.
                uint32_t v = r.Below(4) ? kEdgeValues32[r.Below(sizeof kEdgeValues32 / 4)]
                                        : (r.Below(2) ? uint32_t(b.size()) + r.Below(4096) : uint32_t(r.Next()));
                // Written byte by byte in little-endian order, so the result does not depend on
                // the machine and needs no alignment.
                for (int i = 0; i < 4; ++i) b[p + i] = uint8_t(v >> (8 * i));
                std::snprintf(note, sizeof note, "u32@%u=%08x ", p, v);
                break;
            }
            case 4:
                b.resize(at);
                std::snprintf(note, sizeof note, "cut@%u ", at);
                break;
            default: {
                // The block is 1 to 8192 bytes long and no longer than the buffer, which keeps
                // size - length + 1 at 1 or more. `to` may equal the size and then appends.
                uint32_t length = 1 + r.Below(uint32_t(b.size() < 8192 ? b.size() : 8192));
                uint32_t from = r.Below(uint32_t(b.size() - length + 1));
                uint32_t to = r.Below(uint32_t(b.size() + 1));
                // The block is copied out first, because inserting a vector's own range into
                // itself is not allowed: the insertion can move the bytes it is still reading.
                std::vector<uint8_t> block(b.begin() + from, b.begin() + from + length);
                b.insert(b.begin() + to, block.begin(), block.end());
                std::snprintf(note, sizeof note, "dup%u@%u->%u ", length, from, to);
                break;
            }
        }
        if (what) *what += note;
    }
    return b;
}

// Applies one to three structural damages and no plain byte damage, so the member has to be the
// XML text itself. The description is appended and `what` is not emptied first, which lets a
// caller put its own words before it.
std::vector<uint8_t> MutateXmlMember(const std::vector<uint8_t>& member, uint64_t caseSeed, std::string* what) {
    FuzzRandom r(caseSeed);
    std::vector<uint8_t> b = member;
    char note[96];
    const uint32_t damages = 1 + r.Below(3);
    for (uint32_t k = 0; k < damages && !b.empty(); ++k) {
        note[0] = 0;
        DamageXml(b, r, note, sizeof note);
        if (what) *what += note;
    }
    return b;
}

std::vector<uint8_t> MutateText(const std::vector<uint8_t>& seed, uint64_t caseSeed, std::string* what) {
    FuzzRandom r(caseSeed);
    std::vector<uint8_t> b = seed;
    char note[96];
    if (what) what->clear();
    const uint32_t damages = 1 + r.Below(3);
    // The loop has no test for an empty buffer, because DamageText can start from nothing; only
    // the byte damages below are held back.
    for (uint32_t k = 0; k < damages; ++k) {
        note[0] = 0;
        if (r.Below(4) == 0 && !b.empty()) {
            // MutateBytes empties the string it is given, so a local one keeps the notes of
            // earlier rounds from being lost. It also gets a seed drawn from this stream, so its
            // own number of draws does not affect later rounds.
            std::string bytes;
            b = MutateBytes(b, r.Next(), &bytes);
            if (what) *what += bytes;
            continue;
        }
        DamageText(b, r, note, sizeof note);
        if (what) *what += note;
    }
    return b;
}

namespace {

// The headers of a package's members: local ones (PK 3 4) and the central
// directory's (PK 1 2), those of members named in `spared` left out.
std::vector<std::pair<size_t, bool>> ZipHeaders(const std::vector<uint8_t>& b, const std::vector<std::string>& spared) {
    std::vector<std::pair<size_t, bool>> headers;
    // 46 bytes is the fixed part of a central header. Requiring that many for both kinds keeps
    // each field that DamageZipHeaders writes inside the buffer, the furthest being the four bytes
    // at 42. A local header closer to the end is not listed.
    for (size_t k = 0; k + 46 <= b.size(); ++k) {
        // The package is scanned byte by byte instead of through its directory, so headers are
        // found even where the directory is broken. Stored data that happens to hold the same four
        // bytes is listed too.
        if (b[k] != 'P' || b[k + 1] != 'K') continue;
        const bool local = b[k + 2] == 3 && b[k + 3] == 4;
        if (!local && !(b[k + 2] == 1 && b[k + 3] == 2)) continue;
        // The fixed part is 30 bytes in a local header and 46 in a central one, with the name
        // right behind it. Its length is a little-endian 16-bit number at 26 or 28.
        const size_t nameAt = k + (local ? 30 : 46), nameLength = b[k + (local ? 26 : 28)] | b[k + (local ? 27 : 29)] << 8;
        // The length comes from the package and may run past the end, so both ends of the name are
        // held to the size.
        const std::string name(b.begin() + std::ptrdiff_t(std::min(nameAt, b.size())),
                               b.begin() + std::ptrdiff_t(std::min(nameAt + nameLength, b.size())));
        // Names are compared exactly, case included. A spared member has both its local and its
        // central header left out.
        if (std::find(spared.begin(), spared.end(), name) == spared.end()) headers.push_back({k, local});
    }
    return headers;
}

// One to three fields of the headers set to extremes: sizes, checksums,
// name lengths and offsets, and with `methods` the compression methods.
void DamageZipHeaders(std::vector<uint8_t>& b, const std::vector<std::pair<size_t, bool>>& headers, FuzzRandom& r,
                      std::string* what, bool methods) {
    char note[96];
    const uint32_t n = 1 + r.Below(3);
    for (uint32_t k = 0; k < n; ++k) {
        // The list must not be empty, since Below(0) gives 0 and there would be no first entry;
        // both callers test for that. The offsets stay valid through all rounds because fields are
        // overwritten and nothing moves.
        const auto [at, local] = headers[r.Below(uint32_t(headers.size()))];
        // Local: method 8, crc 14, sizes 18 and 22, name length 26. Central:
        // method 10, crc 16, sizes 20 and 24, name length 28, offset 42.
        static const int kLocal[] = {14, 18, 22, 26, 8};
        static const int kCentral[] = {16, 20, 24, 28, 42, 10};
        // The method stands last in both tables, so a bound lower by one leaves it out. A new
        // field therefore has to go before it, with both bounds raised.
        const int field = local ? kLocal[r.Below(methods ? 5 : 4)] : kCentral[r.Below(methods ? 6 : 5)];
        // These four are the 16-bit fields. Two bytes must be written there, as four would run
        // into the field behind.
        const bool narrow = field == 26 || field == 28 || field == 8 || field == 10;
        const uint32_t v = r.Below(2) ? kEdgeValues32[r.Below(sizeof kEdgeValues32 / 4)] : uint32_t(r.Next());
        // A narrow field takes the low half of the value, so 0x7FFFFFFF is stored as FFFF and
        // 0x10000 as 0, while the note shows the full value.
        for (int i = 0; i < (narrow ? 2 : 4); ++i) b[at + size_t(field) + size_t(i)] = uint8_t(v >> (8 * i));
        std::snprintf(note, sizeof note, "zip-%s%d@%zu=%08x ", local ? "local" : "central", field, at, v);
        if (what) *what += note;
    }
}

}  // namespace

std::vector<uint8_t> DamageZip(const std::vector<uint8_t>& package, uint64_t caseSeed, std::string* what) {
    FuzzRandom r(caseSeed);
    std::vector<uint8_t> b = package;
    const std::vector<std::pair<size_t, bool>> headers = ZipHeaders(b, {});
    // Without headers, or one time in four, the package is damaged as plain bytes, which can also
    // move or cut things. Otherwise only header fields change and the size stays the same.
    if (headers.empty() || r.Below(4) == 0) {
        std::string bytes;
        b = MutateBytes(b, r.Next(), &bytes);
        if (what) *what += "zip " + bytes;
        return b;
    }
    // The methods are left alone here, so a changed method is not what stops a reader from
    // unpacking the members.
    DamageZipHeaders(b, headers, r, what, false);
    return b;
}

std::vector<uint8_t> DamageZipMembers(const std::vector<uint8_t>& package, uint64_t caseSeed, std::string* what,
                                      const std::vector<std::string>& spared) {
    FuzzRandom r(caseSeed);
    std::vector<uint8_t> b = package;
    const std::vector<std::pair<size_t, bool>> headers = ZipHeaders(b, spared);
    // If all headers are spared or none is found, the package comes back unchanged and `what` is
    // not touched.
    if (!headers.empty()) DamageZipHeaders(b, headers, r, what, true);
    return b;
}

// Damages only the bytes from `from` up to but not including `to`, and overwrites without
// inserting or cutting, so the size and the offsets of everything outside stay as they were. That
// suits a structure inside a container that must still be found.
void DamageRange(std::vector<uint8_t>& b, size_t from, size_t to, uint64_t caseSeed, std::string* what) {
    FuzzRandom r(caseSeed);
    to = std::min(to, b.size());
    // An empty or reversed range, or one wholly past the end, is left alone with nothing added to
    // `what`.
    if (from >= to) return;
    const uint32_t size = uint32_t(to - from);
    const uint32_t damages = 1 + r.Below(4);
    char note[96];
    for (uint32_t k = 0; k < damages; ++k) {
        // Often among the first bytes, where the counts and sizes of most
        // structures stand.
        const uint32_t at = r.Below(3) == 0 ? r.Below(std::min<uint32_t>(size, 64)) : r.Below(size);
        switch (r.Below(6)) {
            case 0:
                b[from + at] ^= uint8_t(1u << r.Below(8));
                std::snprintf(note, sizeof note, "flip@+%u ", at);
                break;
            case 1:
                b[from + at] = r.Below(2) ? uint8_t(r.Next()) : uint8_t(r.Below(2) ? 0xFF : 0);
                std::snprintf(note, sizeof note, "byte@+%u=%02x ", at, b[from + at]);
                break;
            case 2: {
                const uint32_t p = at & ~1u;
                // Offsets are aligned relative to `from`, not to the start of the buffer. A field
                // that would cross the end of the range is skipped, so the bytes behind it keep
                // their values.
                if (p + 2 > size) break;
                const uint16_t v = r.Below(4) ? kEdgeValues16[r.Below(sizeof kEdgeValues16 / 2)] : uint16_t(r.Next());
                b[from + p] = uint8_t(v);
                b[from + p + 1] = uint8_t(v >> 8);
                std::snprintf(note, sizeof note, "u16@+%u=%04x ", p, v);
                break;
            }
            case 3: {
                // Aligned to four bytes or to two: an offset of 7 gives 4 or 6.
                const uint32_t p = r.Below(2) ? at & ~3u : at & ~1u;
                if (p + 4 > size) break;
                const uint32_t v = r.Below(4) ? kEdgeValues32[r.Below(sizeof kEdgeValues32 / 4)] : uint32_t(r.Next());
                for (int i = 0; i < 4; ++i) b[from + p + i] = uint8_t(v >> (8 * i));
                std::snprintf(note, sizeof note, "u32@+%u=%08x ", p, v);
                break;
            }
            case 4: {
                // `at` is below size, so at least one byte remains and the run ends inside the
                // range.
                const uint32_t length = 1 + r.Below(std::min<uint32_t>(size - at, 256));
                const uint8_t value = r.Below(2) ? 0 : 0xFF;
                std::fill(b.begin() + std::ptrdiff_t(from + at), b.begin() + std::ptrdiff_t(from + at + length), value);
                std::snprintf(note, sizeof note, "run%u@+%u=%02x ", length, at, value);
                break;
            }
            default: {
                // The block is at most 512 bytes and no longer than the range, so source and
                // target both have room for it. It replaces what was at the target, unlike the
                // block in MutateBytes, which is inserted.
                const uint32_t length = 1 + r.Below(std::min<uint32_t>(size, 512));
                const uint32_t source = r.Below(size - length + 1), target = r.Below(size - length + 1);
                std::copy_n(b.begin() + std::ptrdiff_t(from + source), length, b.begin() + std::ptrdiff_t(from + target));
                std::snprintf(note, sizeof note, "copy%u@+%u->+%u ", length, source, target);
                break;
            }
        }
        if (what) *what += note;
    }
}

// Damages the binary data behind an \objdata word instead of its hex text: the digits are decoded,
// the bytes damaged and then written out as digits again. The reader thus gets well-formed hex and
// the damage reaches the code that parses the object. `what` is appended to, except that without
// an object MutateBytes takes over and empties it first.
std::vector<uint8_t> MutateRtfObject(const std::vector<uint8_t>& seed, uint64_t caseSeed, std::string* what) {
    static const char kWord[] = "\\objdata";
    std::vector<size_t> groups;
    // The word is 8 characters with its backslash, and the offsets kept are those right behind it.
    // Going on by 8 cannot pass the end, since a match has that many bytes.
    for (auto at = seed.begin(); (at = std::search(at, seed.end(), kWord, kWord + 8)) != seed.end(); at += 8)
        groups.push_back(size_t(at - seed.begin()) + 8);
    if (groups.empty()) return MutateBytes(seed, caseSeed, what);
    FuzzRandom r(caseSeed);
    const size_t from = groups[r.Below(uint32_t(groups.size()))];
    auto digit = [](uint8_t c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    std::vector<uint8_t> data;
    size_t end = from;
    int high = -1;
    // The data ends at a brace or at the next control word, or with the file if neither comes.
    for (; end < seed.size() && seed[end] != '}' && seed[end] != '{' && seed[end] != '\\'; ++end) {
        const int d = digit(seed[end]);
        // Line breaks, spaces and other characters that are not hex digits are skipped, even
        // between the two digits of a byte: "01 0 5" gives 01 and 05. A single digit left at the
        // end is dropped.
        if (d < 0) continue;
        if (high < 0) high = d;
        else data.push_back(uint8_t(high << 4 | d)), high = -1;
    }
    std::string note;
    const std::vector<uint8_t> damaged = MutateBytes(data, r.Next(), &note);
    // The size given is that of the decoded data before the damage.
    if (what) *what += "objdata@" + std::to_string(from) + " " + std::to_string(data.size()) + " bytes: " + note;
    static const char kDigits[] = "0123456789abcdef";
    std::vector<uint8_t> b(seed.begin(), seed.begin() + std::ptrdiff_t(from));
    // The line break parts the control word from the data. Digits directly behind \objdata would
    // be read as the word's number.
    b.push_back('\r');
    b.push_back('\n');
    for (size_t k = 0; k < damaged.size(); ++k) {
        b.push_back(uint8_t(kDigits[damaged[k] >> 4]));
        b.push_back(uint8_t(kDigits[damaged[k] & 15]));
        // A new line starts after each 64 bytes, that is 128 digits. The line layout of the seed
        // is not kept.
        if (k % 64 == 63) b.push_back('\n');
    }
    // `end` still refers to the seed, so the rest of the file follows unchanged from the character
    // that ended the data.
    b.insert(b.end(), seed.begin() + std::ptrdiff_t(end), seed.end());
    // One time in four the rebuilt file is damaged once more as a whole, so broken object data
    // also meets broken RTF around it.
    if (r.Below(4) == 0) {
        std::string syntax;
        b = MutateBytes(b, r.Next(), &syntax);
        if (what) *what += "; " + syntax;
    }
    return b;
}
