#include "wordformat/word_style_names.h"

#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "services/language_file.h"

namespace {

// One text of the language file per built-in style identifier.
const uint32_t kStyleTextIds[kBuiltInStyleCount] = {TEXT_ID(16852), TEXT_ID(16853), TEXT_ID(16854), TEXT_ID(16855), TEXT_ID(16856), TEXT_ID(16857), TEXT_ID(16858), TEXT_ID(16859), TEXT_ID(16860), TEXT_ID(16861), TEXT_ID(16862), TEXT_ID(16863), TEXT_ID(16864), TEXT_ID(16865), TEXT_ID(16866), TEXT_ID(16867), TEXT_ID(16868), TEXT_ID(16869), TEXT_ID(16870), TEXT_ID(16871), TEXT_ID(16872), TEXT_ID(16873), TEXT_ID(16874), TEXT_ID(16875), TEXT_ID(16876), TEXT_ID(16877), TEXT_ID(16878), TEXT_ID(16879), TEXT_ID(16880), TEXT_ID(16881), TEXT_ID(16882), TEXT_ID(16883), TEXT_ID(16884), TEXT_ID(16885), TEXT_ID(16886), TEXT_ID(16887), TEXT_ID(16888), TEXT_ID(16889), TEXT_ID(16890), TEXT_ID(16891), TEXT_ID(16892), TEXT_ID(16893), TEXT_ID(16894), TEXT_ID(16895), TEXT_ID(16896), TEXT_ID(16897), TEXT_ID(16898), TEXT_ID(16899), TEXT_ID(16900), TEXT_ID(16901), TEXT_ID(16902), TEXT_ID(16903), TEXT_ID(16904), TEXT_ID(16905), TEXT_ID(16906), TEXT_ID(16907), TEXT_ID(16908), TEXT_ID(16909), TEXT_ID(16910), TEXT_ID(16911), TEXT_ID(16912), TEXT_ID(16913), TEXT_ID(16914), TEXT_ID(16915), TEXT_ID(16916), TEXT_ID(16917), TEXT_ID(16918), TEXT_ID(16919), TEXT_ID(16920), TEXT_ID(16921), TEXT_ID(16922), TEXT_ID(16923), TEXT_ID(16924), TEXT_ID(16925), TEXT_ID(16926), TEXT_ID(16927), TEXT_ID(16928), TEXT_ID(16929), TEXT_ID(16930), TEXT_ID(16931), TEXT_ID(16932), TEXT_ID(16933), TEXT_ID(16934), TEXT_ID(16935), TEXT_ID(16936), TEXT_ID(16937), TEXT_ID(16938), TEXT_ID(16939), TEXT_ID(16940), TEXT_ID(16941), TEXT_ID(16942)};

// The names Word files use for the built-in styles, whatever the language.
const wchar_t* const kEnglishStyleNames[kBuiltInStyleCount] = {
    L"Normal",
    L"heading 1",
    L"heading 2",
    L"heading 3",
    L"heading 4",
    L"heading 5",
    L"heading 6",
    L"heading 7",
    L"heading 8",
    L"heading 9",
    L"index 1",
    L"index 2",
    L"index 3",
    L"index 4",
    L"index 5",
    L"index 6",
    L"index 7",
    L"index 8",
    L"index 9",
    L"toc 1",
    L"toc 2",
    L"toc 3",
    L"toc 4",
    L"toc 5",
    L"toc 6",
    L"toc 7",
    L"toc 8",
    L"toc 9",
    L"Normal Indent",
    L"footnote text",
    L"annotation text",
    L"header",
    L"footer",
    L"index heading",
    L"caption",
    L"table of figures",
    L"envelope address",
    L"envelope return",
    L"footnote reference",
    L"annotation reference",
    L"line number",
    L"page number",
    L"endnote reference",
    L"endnote text",
    L"table of authorities",
    L"macro",
    L"toa heading",
    L"List",
    L"List Bullet",
    L"List Number",
    L"List 2",
    L"List 3",
    L"List 4",
    L"List 5",
    L"List Bullet 2",
    L"List Bullet 3",
    L"List Bullet 4",
    L"List Bullet 5",
    L"List Number 2",
    L"List Number 3",
    L"List Number 4",
    L"List Number 5",
    L"Title",
    L"Closing",
    L"Signature",
    L"Default Paragraph Font",
    L"Body Text",
    L"Body Text Indent",
    L"List Continue",
    L"List Continue 2",
    L"List Continue 3",
    L"List Continue 4",
    L"List Continue 5",
    L"Message Header",
    L"Subtitle",
    L"Salutation",
    L"Date",
    L"Body Text First Indent",
    L"Body Text First Indent 2",
    L"Note Heading",
    L"Body Text 2",
    L"Body Text 3",
    L"Body Text Indent 2",
    L"Body Text Indent 3",
    L"Block Text",
    L"Hyperlink",
    L"FollowedHyperlink",
    L"Strong",
    L"Emphasis",
    L"Document Map",
    L"Plain Text"};

}  // namespace

int GetBuiltinStyleName(uint32_t sti, wchar_t* buffer, uint32_t capacity) {
    if (sti >= kBuiltInStyleCount) return 0;
    wchar_t text[255];
    const int length = GetLanguageString(kStyleTextIds[sti], text, 255);
    if (length <= 0) return 0;
    if (buffer && capacity > 0) {
        const uint32_t n = uint32_t(length) < capacity ? uint32_t(length) : capacity - 1;
        wmemcpy(buffer, text, n);
        buffer[n] = 0;
    }
    return length;
}

wchar_t* DuplicateBuiltinStyleName(uint32_t sti) {
    wchar_t text[255];
    if (GetBuiltinStyleName(sti, text, 255) <= 0) return nullptr;
    return DuplicateWideString(text);
}

int GetStiName(uint32_t sti, int localised, wchar_t* buffer, uint32_t capacity) {
    if (sti >= kBuiltInStyleCount || !buffer || capacity == 0) return 0;
    wchar_t text[255] = {};
    const wchar_t* name = kEnglishStyleNames[sti];
    if (localised) {
        GetBuiltinStyleName(sti, text, 255);
        name = text;
    }
    size_t n = wcslen(name);
    if (n + 1 > capacity) return 0;
    wmemcpy(buffer, name, n + 1);
    return 1;
}
