/*
 * Translates between the words of HTML pages and style sheets and the numbers the program works
 * with, in both directions. Constant tables hold the vocabulary: a look-up by name folds the case
 * of the page's text and gives an id or -1, and a look-up by number gives back a row or word of
 * the table. Attribute ids tie the tables together, since the id of an attribute is also the group
 * under which its keywords are searched. Tags and attributes go through indexes built once, at the
 * first look-up, and style sheet lengths and font sizes come out in 1/1200 inch. Colours end as
 * indexes, either fixed ones of a small table or ones obtained from the colour functions.
 */
#include "htmlodf/html_vocabulary.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cwchar>

#include "base/int_math.h"
#include "base/string_functions.h"
#include "graphics/colours.h"

namespace {

// The ids run from 1 without a gap, so the row of an id stands at id - 1, which GetHtmlTagName
// relies on. A closing tag must stand directly after its opening tag, because GetHtmlCloseTag
// looks at the next row and nowhere else. New tags therefore go at the end, in pairs, with the
// count raised to match. The third number is 1 for form, select, table and tr, -1 for their
// closing tags and 0 elsewhere, so a balanced pair sums to 0.
const HtmlTagRow kTags[kHtmlTagCount] = {
    {L"a", 1, 0}, {L"/a", 2, 0}, {L"address", 3, 0}, {L"/Address", 4, 0}, {L"b", 5, 0}, {L"/b", 6, 0},
    {L"basefont", 7, 0}, {L"big", 8, 0}, {L"/big", 9, 0}, {L"blink", 10, 0}, {L"/blink", 11, 0},
    {L"body", 12, 0}, {L"/body", 13, 0}, {L"br", 14, 0}, {L"center", 15, 0}, {L"/center", 16, 0},
    {L"cite", 17, 0}, {L"/cite", 18, 0}, {L"div", 19, 0}, {L"/div", 20, 0}, {L"dd", 21, 0}, {L"/dd", 22, 0},
    {L"dl", 23, 0}, {L"/dl", 24, 0}, {L"dt", 25, 0}, {L"/dt", 26, 0}, {L"em", 27, 0}, {L"/em", 28, 0},
    {L"font", 29, 0}, {L"/font", 30, 0}, {L"form", 31, 1}, {L"/form", 32, -1}, {L"frame", 33, 0},
    {L"h1", 34, 0}, {L"/h1", 35, 0}, {L"h2", 36, 0}, {L"/h2", 37, 0}, {L"h3", 38, 0}, {L"/h3", 39, 0},
    {L"h4", 40, 0}, {L"/h4", 41, 0}, {L"h5", 42, 0}, {L"/h5", 43, 0}, {L"h6", 44, 0}, {L"/h6", 45, 0},
    {L"head", 46, 0}, {L"/head", 47, 0}, {L"hr", 48, 0}, {L"html", 49, 0}, {L"/html", 50, 0}, {L"i", 51, 0},
    {L"/i", 52, 0}, {L"img", 53, 0}, {L"/img", 54, 0}, {L"input", 55, 0}, {L"li", 56, 0}, {L"/li", 57, 0},
    {L"link", 58, 0}, {L"meta", 59, 0}, {L"noframes", 60, 0}, {L"/noframes", 61, 0}, {L"option", 62, 0},
    {L"/option", 63, 0}, {L"ol", 64, 0}, {L"/ol", 65, 0}, {L"p", 66, 0}, {L"/p", 67, 0}, {L"pre", 68, 0},
    {L"/pre", 69, 0}, {L"s", 70, 0}, {L"/s", 71, 0}, {L"script", 72, 0}, {L"/script", 73, 0},
    {L"select", 74, 1}, {L"/select", 75, -1}, {L"small", 76, 0}, {L"/small", 77, 0}, {L"span", 78, 0},
    {L"/span", 79, 0}, {L"strong", 80, 0}, {L"/strong", 81, 0}, {L"style", 82, 0}, {L"/style", 83, 0},
    {L"sub", 84, 0}, {L"/sub", 85, 0}, {L"sup", 86, 0}, {L"/sup", 87, 0}, {L"table", 88, 1},
    {L"/table", 89, -1}, {L"td", 90, 0}, {L"/td", 91, 0}, {L"textarea", 92, 0}, {L"/textarea", 93, 0},
    {L"th", 94, 0}, {L"/th", 95, 0}, {L"thead", 96, 0}, {L"/thead", 97, 0}, {L"title", 98, 0},
    {L"/title", 99, 0}, {L"tr", 100, 1}, {L"/tr", 101, -1}, {L"u", 102, 0}, {L"/u", 103, 0}, {L"ul", 104, 0},
    {L"/ul", 105, 0},
    {L"blockquote", 106, 0}, {L"/blockquote", 107, 0}, {L"code", 108, 0}, {L"/code", 109, 0}, {L"tt", 110, 0},
    {L"/tt", 111, 0}, {L"kbd", 112, 0}, {L"/kbd", 113, 0}, {L"samp", 114, 0}, {L"/samp", 115, 0}, {L"var", 116, 0},
    {L"/var", 117, 0}, {L"dfn", 118, 0}, {L"/dfn", 119, 0}, {L"ins", 120, 0}, {L"/ins", 121, 0}, {L"del", 122, 0},
    {L"/del", 123, 0}, {L"strike", 124, 0}, {L"/strike", 125, 0}, {L"caption", 126, 0}, {L"/caption", 127, 0},
    {L"figure", 128, 0}, {L"/figure", 129, 0}, {L"figcaption", 130, 0}, {L"/figcaption", 131, 0},
    {L"section", 132, 0}, {L"/section", 133, 0}, {L"article", 134, 0}, {L"/article", 135, 0}, {L"header", 136, 0},
    {L"/header", 137, 0}, {L"footer", 138, 0}, {L"/footer", 139, 0}, {L"nav", 140, 0}, {L"/nav", 141, 0},
    {L"main", 142, 0}, {L"/main", 143, 0}, {L"aside", 144, 0}, {L"/aside", 145, 0}, {L"tbody", 146, 0},
    {L"/tbody", 147, 0}, {L"tfoot", 148, 0}, {L"/tfoot", 149, 0}, {L"dir", 150, 0}, {L"/dir", 151, 0},
    {L"menu", 152, 0}, {L"/menu", 153, 0}, {L"q", 154, 0}, {L"/q", 155, 0}, {L"mark", 156, 0}, {L"/mark", 157, 0},
    {L"col", 158, 0}, {L"/col", 159, 0}, {L"colgroup", 160, 0}, {L"/colgroup", 161, 0},
    {L"base", 162, 0}, {L"/base", 163, 0},
};

// As stored: text-indent, text-align and text-transform stand before
// text-decoration; a scan ends at the first id of 68 or more.
const HtmlAttributeRow kAttributes[] = {
    {L"align", 1}, {L"alink", 2}, {L"alt", 3}, {L"background", 4}, {L"bgcolor", 5}, {L"border", 6},
    {L"border-style", 7}, {L"border-top", 8}, {L"border-left", 9}, {L"border-right", 10},
    {L"border-bottom", 11}, {L"padding", 12}, {L"bordercolor", 13}, {L"cellspacing", 14},
    {L"cellpadding", 15}, {L"class", 16}, {L"color", 17}, {L"colspan", 18}, {L"content", 19}, {L"face", 20},
    {L"font-family", 21}, {L"font-size", 22}, {L"font-style", 23}, {L"font-variant", 24},
    {L"font-weight", 25}, {L"height", 26}, {L"href", 27}, {L"hspace", 28}, {L"letter-spacing", 29},
    {L"line-height", 30}, {L"link", 31}, {L"margin", 32}, {L"margin-top", 33}, {L"margin-bottom", 34},
    {L"margin-left", 35}, {L"margin-right", 36}, {L"name", 37}, {L"mso-style-name", 38}, {L"noshade", 39},
    {L"point-size", 40}, {L"rel", 41}, {L"rowspan", 42}, {L"size", 43}, {L"src", 44}, {L"start", 45},
    {L"style", 46}, {L"text", 47}, {L"text-indent", 49}, {L"text-align", 50}, {L"text-transform", 51},
    {L"text-decoration", 48}, {L"type", 52}, {L"valign", 53}, {L"value", 54}, {L"vlink", 55},
    {L"vspace", 56}, {L"width", 57}, {L"list-style-type", 58}, {L"http-equiv", 59}, {L"display", 60},
    {L"blink", 61}, {L"", 68},
};

// One word that an attribute can take, with its number. The same word may have different numbers
// in different groups: "center" is 2 for align (group 1) but 1 for valign (group 53).
struct KeywordRow {
    // The id of the attribute in kAttributes, for example 25 for font-weight. Renumbering an
    // attribute there means renumbering its rows here.
    int16_t group;
    const wchar_t* keyword;
    int16_t value;
};
// Order matters where a group has two words for one value, since both searches take the first row
// that fits. Value 7 of group 25 is written as "bold" because that row stands before "700", while
// both words are read as 7. The row with group 999 ends the scans and must stay last.
const KeywordRow kKeywords[] = {
    {1, L"center", 2}, {1, L"right", 1}, {1, L"left", 0}, {1, L"justify", 3},
    {53, L"center", 1}, {53, L"top", 0}, {53, L"bottom", 2}, {53, L"justify", 3},
    {7, L"none ", 0}, {7, L"solid", 1}, {7, L"double", 2},
    {6, L"none", 0}, {6, L"solid", 1}, {6, L"double", 2},
    {23, L"italic", 128},
    {25, L"normal", 4}, {25, L"400", 4}, {25, L"bold", 7}, {25, L"700", 7},
    {24, L"small-caps", 1}, {24, L"normal", 0},
    {39, L"noshade", 0}, {41, L"stylesheet", 0}, {51, L"uppercase", 1},
    {52, L"disc", 64}, {52, L"square", 63}, {52, L"circle", 61}, {52, L"1", 0}, {52, L"I", 4}, {52, L"A", 2},
    {52, L"i", 5}, {52, L"a", 3}, {52, L"text", 0}, {52, L"checkbox", 1},
    {58, L"decimal", 0}, {58, L"lower-roman", 5}, {58, L"upper-roman", 4}, {58, L"lower-alpha", 3},
    {58, L"upper-alpha", 2},
    {48, L"underline", 16}, {48, L"line-through", 2048},
    {60, L"none", 8192},
    {999, L"", 0},
};

// A basic colour with its name, its #RRGGBB form and the fixed index by which the program knows
// it.
struct ColourRow {
    const wchar_t* name;
    const wchar_t* text;
    int16_t index;
};
// The 17 rows cover the indexes 0 to 15, with index 4 twice: Fuchsia and Magenta are both read as
// 4, and 4 is written as Fuchsia because that row comes first. No name may be longer than seven
// characters, or it would not fit the eight-character buffer that FindHtmlColour assumes.
const ColourRow kColours[17] = {
    {L"Black", L"#000000", 0},  {L"Silver", L"#C0C0C0", 15}, {L"Gray", L"#808080", 14},
    {L"White", L"#FFFFFF", 7},  {L"Maroon", L"#800000", 12}, {L"Red", L"#FF0000", 5},
    {L"Purple", L"#800080", 11}, {L"Fuchsia", L"#FF00FF", 4}, {L"Magenta", L"#FF00FF", 4},
    {L"Green", L"#008000", 10}, {L"Lime", L"#00FF00", 3},    {L"Olive", L"#808000", 13},
    {L"Yellow", L"#FFFF00", 6}, {L"Navy", L"#000080", 8},    {L"blue", L"#0000FF", 1},
    {L"Teal", L"#008080", 9},   {L"Aqua", L"#00FFFF", 2},
};

// The colour keywords of style sheets beyond the table above, sorted, as
// 0xRRGGBB.
struct NamedColour {
    const wchar_t* name;
    uint32_t rgb;
};
// FindNamedColour searches this by halves with wcscmp, so the names must be in lower case and in
// strict order; a row out of place could make itself or others unfindable. Nothing checks this
// order at compile time, unlike that of kReadEntities. Names must also stay below 24 characters,
// the size of the search's buffer.
const NamedColour kNamedColours[] = {
    {L"aliceblue", 0xf0f8ff}, {L"antiquewhite", 0xfaebd7}, {L"aqua", 0x00ffff}, {L"aquamarine", 0x7fffd4}, {L"azure", 0xf0ffff}, {L"beige", 0xf5f5dc}, {L"bisque", 0xffe4c4}, {L"black", 0x000000}, {L"blanchedalmond", 0xffebcd}, {L"blue", 0x0000ff}, {L"blueviolet", 0x8a2be2}, {L"brown", 0xa52a2a}, {L"burlywood", 0xdeb887}, {L"cadetblue", 0x5f9ea0}, {L"chartreuse", 0x7fff00}, {L"chocolate", 0xd2691e}, {L"coral", 0xff7f50}, {L"cornflowerblue", 0x6495ed}, {L"cornsilk", 0xfff8dc}, {L"crimson", 0xdc143c}, {L"cyan", 0x00ffff}, {L"darkblue", 0x00008b}, {L"darkcyan", 0x008b8b}, {L"darkgoldenrod", 0xb8860b}, {L"darkgray", 0xa9a9a9}, {L"darkgreen", 0x006400}, {L"darkgrey", 0xa9a9a9}, {L"darkkhaki", 0xbdb76b}, {L"darkmagenta", 0x8b008b}, {L"darkolivegreen", 0x556b2f}, {L"darkorange", 0xff8c00}, {L"darkorchid", 0x9932cc}, {L"darkred", 0x8b0000}, {L"darksalmon", 0xe9967a}, {L"darkseagreen", 0x8fbc8f}, {L"darkslateblue", 0x483d8b}, {L"darkslategray", 0x2f4f4f}, {L"darkslategrey", 0x2f4f4f}, {L"darkturquoise", 0x00ced1}, {L"darkviolet", 0x9400d3}, {L"deeppink", 0xff1493}, {L"deepskyblue", 0x00bfff}, {L"dimgray", 0x696969}, {L"dimgrey", 0x696969}, {L"dodgerblue", 0x1e90ff}, {L"firebrick", 0xb22222}, {L"floralwhite", 0xfffaf0}, {L"forestgreen", 0x228b22}, {L"fuchsia", 0xff00ff}, {L"gainsboro", 0xdcdcdc}, {L"ghostwhite", 0xf8f8ff}, {L"gold", 0xffd700}, {L"goldenrod", 0xdaa520}, {L"gray", 0x808080}, {L"green", 0x008000}, {L"greenyellow", 0xadff2f}, {L"grey", 0x808080}, {L"honeydew", 0xf0fff0}, {L"hotpink", 0xff69b4}, {L"indianred", 0xcd5c5c}, {L"indigo", 0x4b0082}, {L"ivory", 0xfffff0}, {L"khaki", 0xf0e68c}, {L"lavender", 0xe6e6fa}, {L"lavenderblush", 0xfff0f5}, {L"lawngreen", 0x7cfc00}, {L"lemonchiffon", 0xfffacd}, {L"lightblue", 0xadd8e6}, {L"lightcoral", 0xf08080}, {L"lightcyan", 0xe0ffff}, {L"lightgoldenrodyellow", 0xfafad2}, {L"lightgray", 0xd3d3d3}, {L"lightgreen", 0x90ee90}, {L"lightgrey", 0xd3d3d3}, {L"lightpink", 0xffb6c1}, {L"lightsalmon", 0xffa07a}, {L"lightseagreen", 0x20b2aa}, {L"lightskyblue", 0x87cefa}, {L"lightslategray", 0x778899}, {L"lightslategrey", 0x778899}, {L"lightsteelblue", 0xb0c4de}, {L"lightyellow", 0xffffe0}, {L"lime", 0x00ff00}, {L"limegreen", 0x32cd32}, {L"linen", 0xfaf0e6}, {L"magenta", 0xff00ff}, {L"maroon", 0x800000}, {L"mediumaquamarine", 0x66cdaa}, {L"mediumblue", 0x0000cd}, {L"mediumorchid", 0xba55d3}, {L"mediumpurple", 0x9370db}, {L"mediumseagreen", 0x3cb371}, {L"mediumslateblue", 0x7b68ee}, {L"mediumspringgreen", 0x00fa9a}, {L"mediumturquoise", 0x48d1cc}, {L"mediumvioletred", 0xc71585}, {L"midnightblue", 0x191970}, {L"mintcream", 0xf5fffa}, {L"mistyrose", 0xffe4e1}, {L"moccasin", 0xffe4b5}, {L"navajowhite", 0xffdead}, {L"navy", 0x000080}, {L"oldlace", 0xfdf5e6}, {L"olive", 0x808000}, {L"olivedrab", 0x6b8e23}, {L"orange", 0xffa500}, {L"orangered", 0xff4500}, {L"orchid", 0xda70d6}, {L"palegoldenrod", 0xeee8aa}, {L"palegreen", 0x98fb98}, {L"paleturquoise", 0xafeeee}, {L"palevioletred", 0xdb7093}, {L"papayawhip", 0xffefd5}, {L"peachpuff", 0xffdab9}, {L"peru", 0xcd853f}, {L"pink", 0xffc0cb}, {L"plum", 0xdda0dd}, {L"powderblue", 0xb0e0e6}, {L"purple", 0x800080}, {L"rebeccapurple", 0x663399}, {L"red", 0xff0000}, {L"rosybrown", 0xbc8f8f}, {L"royalblue", 0x4169e1}, {L"saddlebrown", 0x8b4513}, {L"salmon", 0xfa8072}, {L"sandybrown", 0xf4a460}, {L"seagreen", 0x2e8b57}, {L"seashell", 0xfff5ee}, {L"sienna", 0xa0522d}, {L"silver", 0xc0c0c0}, {L"skyblue", 0x87ceeb}, {L"slateblue", 0x6a5acd}, {L"slategray", 0x708090}, {L"slategrey", 0x708090}, {L"snow", 0xfffafa}, {L"springgreen", 0x00ff7f}, {L"steelblue", 0x4682b4}, {L"tan", 0xd2b48c}, {L"teal", 0x008080}, {L"thistle", 0xd8bfd8}, {L"tomato", 0xff6347}, {L"turquoise", 0x40e0d0}, {L"violet", 0xee82ee}, {L"wheat", 0xf5deb3}, {L"white", 0xffffff}, {L"whitesmoke", 0xf5f5f5}, {L"yellow", 0xffff00}, {L"yellowgreen", 0x9acd32},  
};

// A character with the complete reference to write for it, "&" and ";" included.
struct EntityRow {
    uint16_t code;
    const wchar_t* text;
};
// Used for writing, by a scan from the top, so the rows need no order. The longest texts have
// eight characters, which with the end mark stay within the 12 that WriteHtmlEntity expects of its
// buffer.
const EntityRow kEntities[] = {
    {34, L"&quot;"},   {38, L"&amp;"},    {60, L"&lt;"},     {62, L"&gt;"},     {169, L"&copy;"},
    {193, L"&Aacute;"}, {192, L"&Agrave;"}, {194, L"&Acirc;"}, {195, L"&Atilde;"}, {196, L"&Auml;"},
    {197, L"&Aring;"}, {198, L"&AElig;"}, {199, L"&Ccedil;"}, {201, L"&Eacute;"}, {200, L"&Egrave;"},
    {202, L"&Ecirc;"}, {203, L"&Euml;"},  {205, L"&Iacute;"}, {204, L"&Igrave;"}, {206, L"&Icirc;"},
    {207, L"&Iuml;"},  {208, L"&ETH;"},   {209, L"&Ntilde;"}, {211, L"&Oacute;"}, {210, L"&Ograve;"},
    {212, L"&Ocirc;"}, {213, L"&Otilde;"}, {214, L"&Ouml;"},  {216, L"&Oslash;"}, {218, L"&Uacute;"},
    {217, L"&Ugrave;"}, {219, L"&Ucirc;"}, {220, L"&Uuml;"},  {221, L"&Yacute;"}, {222, L"&THORN;"},
    {223, L"&szlig;"}, {225, L"&aacute;"}, {224, L"&agrave;"}, {226, L"&acirc;"}, {227, L"&atilde;"},
    {228, L"&auml;"},  {229, L"&aring;"}, {230, L"&aelig;"}, {231, L"&ccedil;"}, {233, L"&eacute;"},
    {232, L"&egrave;"}, {234, L"&ecirc;"}, {235, L"&euml;"},  {237, L"&iacute;"}, {236, L"&igrave;"},
    {238, L"&icirc;"}, {239, L"&iuml;"},  {240, L"&eth;"},    {241, L"&ntilde;"}, {242, L"&ograve;"},
    {243, L"&oacute;"}, {244, L"&ocirc;"}, {245, L"&otilde;"}, {246, L"&ouml;"},  {248, L"&oslash;"},
    {250, L"&uacute;"}, {249, L"&ugrave;"}, {251, L"&ucirc;"}, {252, L"&uuml;"},  {253, L"&yacute;"},
    {254, L"&thorn;"}, {255, L"&yuml;"},  {160, L"&nbsp;"},   {8482, L"&trade;"}, {174, L"&reg;"},
    {167, L"&sect;"},  {188, L"&frac14;"}, {189, L"&frac12;"}, {190, L"&frac34;"}, {8364, L"&euro;"},
};

// The names of HTML 4's character entity set and the upper-case forms that
// browsers also know (&AMP;, &COPY;), in the order of their UTF-16 units (a
// binary search finds them), for reading: the page's own references are
// decoded, also those the writer never writes.
struct ReadEntityRow {
    const wchar_t* name;
    uint16_t code;
};
constexpr ReadEntityRow kReadEntities[] = {
    {L"AElig", 198}, {L"AMP", 38}, {L"Aacute", 193}, {L"Acirc", 194}, {L"Agrave", 192}, {L"Alpha", 913}, {L"Aring", 197},
    {L"Atilde", 195}, {L"Auml", 196}, {L"Beta", 914}, {L"COPY", 169}, {L"Ccedil", 199}, {L"Chi", 935}, {L"Dagger", 8225},
    {L"Delta", 916}, {L"ETH", 208}, {L"Eacute", 201}, {L"Ecirc", 202}, {L"Egrave", 200}, {L"Epsilon", 917},
    {L"Eta", 919}, {L"Euml", 203}, {L"GT", 62}, {L"Gamma", 915}, {L"Iacute", 205}, {L"Icirc", 206}, {L"Igrave", 204},
    {L"Iota", 921}, {L"Iuml", 207}, {L"Kappa", 922}, {L"LT", 60}, {L"Lambda", 923}, {L"Mu", 924}, {L"Ntilde", 209}, {L"Nu", 925},
    {L"OElig", 338}, {L"Oacute", 211}, {L"Ocirc", 212}, {L"Ograve", 210}, {L"Omega", 937}, {L"Omicron", 927},
    {L"Oslash", 216}, {L"Otilde", 213}, {L"Ouml", 214}, {L"Phi", 934}, {L"Pi", 928}, {L"Prime", 8243}, {L"Psi", 936},
    {L"QUOT", 34}, {L"REG", 174}, {L"Rho", 929}, {L"Scaron", 352}, {L"Sigma", 931}, {L"THORN", 222}, {L"Tau", 932}, {L"Theta", 920},
    {L"Uacute", 218}, {L"Ucirc", 219}, {L"Ugrave", 217}, {L"Upsilon", 933}, {L"Uuml", 220}, {L"Xi", 926},
    {L"Yacute", 221}, {L"Yuml", 376}, {L"Zeta", 918}, {L"aacute", 225}, {L"acirc", 226}, {L"acute", 180},
    {L"aelig", 230}, {L"agrave", 224}, {L"alefsym", 8501}, {L"alpha", 945}, {L"amp", 38}, {L"and", 8743},
    {L"ang", 8736}, {L"aring", 229}, {L"asymp", 8776}, {L"atilde", 227}, {L"auml", 228}, {L"bdquo", 8222},
    {L"beta", 946}, {L"brvbar", 166}, {L"bull", 8226}, {L"cap", 8745}, {L"ccedil", 231}, {L"cedil", 184},
    {L"cent", 162}, {L"chi", 967}, {L"circ", 710}, {L"clubs", 9827}, {L"cong", 8773}, {L"copy", 169},
    {L"crarr", 8629}, {L"cup", 8746}, {L"curren", 164}, {L"dArr", 8659}, {L"dagger", 8224}, {L"darr", 8595},
    {L"deg", 176}, {L"delta", 948}, {L"diams", 9830}, {L"divide", 247}, {L"eacute", 233}, {L"ecirc", 234},
    {L"egrave", 232}, {L"empty", 8709}, {L"emsp", 8195}, {L"ensp", 8194}, {L"epsilon", 949}, {L"equiv", 8801},
    {L"eta", 951}, {L"eth", 240}, {L"euml", 235}, {L"euro", 8364}, {L"exist", 8707}, {L"fnof", 402},
    {L"forall", 8704}, {L"frac12", 189}, {L"frac14", 188}, {L"frac34", 190}, {L"frasl", 8260}, {L"gamma", 947},
    {L"ge", 8805}, {L"gt", 62}, {L"hArr", 8660}, {L"harr", 8596}, {L"hearts", 9829}, {L"hellip", 8230},
    {L"iacute", 237}, {L"icirc", 238}, {L"iexcl", 161}, {L"igrave", 236}, {L"image", 8465}, {L"infin", 8734},
    {L"int", 8747}, {L"iota", 953}, {L"iquest", 191}, {L"isin", 8712}, {L"iuml", 239}, {L"kappa", 954},
    {L"lArr", 8656}, {L"lambda", 955}, {L"lang", 9001}, {L"laquo", 171}, {L"larr", 8592}, {L"lceil", 8968},
    {L"ldquo", 8220}, {L"le", 8804}, {L"lfloor", 8970}, {L"lowast", 8727}, {L"loz", 9674}, {L"lrm", 8206},
    {L"lsaquo", 8249}, {L"lsquo", 8216}, {L"lt", 60}, {L"macr", 175}, {L"mdash", 8212}, {L"micro", 181},
    {L"middot", 183}, {L"minus", 8722}, {L"mu", 956}, {L"nabla", 8711}, {L"nbsp", 160}, {L"ndash", 8211},
    {L"ne", 8800}, {L"ni", 8715}, {L"not", 172}, {L"notin", 8713}, {L"nsub", 8836}, {L"ntilde", 241}, {L"nu", 957},
    {L"oacute", 243}, {L"ocirc", 244}, {L"oelig", 339}, {L"ograve", 242}, {L"oline", 8254}, {L"omega", 969},
    {L"omicron", 959}, {L"oplus", 8853}, {L"or", 8744}, {L"ordf", 170}, {L"ordm", 186}, {L"oslash", 248},
    {L"otilde", 245}, {L"otimes", 8855}, {L"ouml", 246}, {L"para", 182}, {L"part", 8706}, {L"permil", 8240},
    {L"perp", 8869}, {L"phi", 966}, {L"pi", 960}, {L"piv", 982}, {L"plusmn", 177}, {L"pound", 163}, {L"prime", 8242},
    {L"prod", 8719}, {L"prop", 8733}, {L"psi", 968}, {L"quot", 34}, {L"rArr", 8658}, {L"radic", 8730},
    {L"rang", 9002}, {L"raquo", 187}, {L"rarr", 8594}, {L"rceil", 8969}, {L"rdquo", 8221}, {L"real", 8476},
    {L"reg", 174}, {L"rfloor", 8971}, {L"rho", 961}, {L"rlm", 8207}, {L"rsaquo", 8250}, {L"rsquo", 8217},
    {L"sbquo", 8218}, {L"scaron", 353}, {L"sdot", 8901}, {L"sect", 167}, {L"shy", 173}, {L"sigma", 963},
    {L"sigmaf", 962}, {L"sim", 8764}, {L"spades", 9824}, {L"sub", 8834}, {L"sube", 8838}, {L"sum", 8721},
    {L"sup", 8835}, {L"sup1", 185}, {L"sup2", 178}, {L"sup3", 179}, {L"supe", 8839}, {L"szlig", 223}, {L"tau", 964},
    {L"there4", 8756}, {L"theta", 952}, {L"thetasym", 977}, {L"thinsp", 8201}, {L"thorn", 254}, {L"tilde", 732},
    {L"times", 215}, {L"trade", 8482}, {L"uArr", 8657}, {L"uacute", 250}, {L"uarr", 8593}, {L"ucirc", 251},
    {L"ugrave", 249}, {L"uml", 168}, {L"upsih", 978}, {L"upsilon", 965}, {L"uuml", 252}, {L"weierp", 8472},
    {L"xi", 958}, {L"yacute", 253}, {L"yen", 165}, {L"yuml", 255}, {L"zeta", 950}, {L"zwj", 8205}, {L"zwnj", 8204},
};

// Runs in the compiler: a name added in the wrong place stops the build instead of making the
// binary search in DecodeHtmlEntity miss it. Capitals sort before small letters here, so "Zeta"
// comes before "aacute".
constexpr bool EntityNamesInOrder() {
    for (size_t i = 1; i < std::size(kReadEntities); ++i) {
        const wchar_t* a = kReadEntities[i - 1].name;
        const wchar_t* b = kReadEntities[i].name;
        while (*a && *a == *b) ++a, ++b;
        // At the first difference the earlier name must have the smaller unit. A name that is the
        // beginning of the next one passes, as "sup" before "sup1", because its end mark is 0. Two
        // equal names both stop at 0 and fail, so duplicates are refused as well.
        if (*a >= *b) return false;
    }
    return true;
}
static_assert(EntityNamesInOrder(), "the entity names must stay in order for the search");

struct UnitRow {
    const wchar_t* name;
    // Also the row number in the factor tables of ParseCssSize and ParseCssLength. A new unit
    // needs a row in both of them.
    int code;
};
// cm, in, mm, pt, pc, px; code 9 ends the table.
const UnitRow kUnits[] = {{L"cm", 1}, {L"in", 2}, {L"mm", 3}, {L"pt", 4}, {L"pc", 5}, {L"px", 6}, {nullptr, 9}};

// Tests the plain ASCII ranges, so the answer does not depend on the locale and the end mark 0 is
// never a digit; the loops that count digits stop at the end of the text because of that.
bool IsHex(wchar_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsDigit(wchar_t c) { return c >= '0' && c <= '9'; }

// CharLowerW takes a value whose upper part is zero as a single character instead of a pointer to
// a string, and returns the converted character the same way. That is the reason for the casts.
wchar_t Lower(wchar_t c) { return wchar_t(reinterpret_cast<uintptr_t>(CharLowerW(reinterpret_cast<LPWSTR>(uintptr_t(c))))); }

// Case-folded equality of table names (ASCII) with a page's text. ASCII
// text is folded here without the system's case mapping, which cost more
// than the rest of reading a page; other text goes to the system's folding.
class FoldedText {
public:
    // Looks through the text once, so that the many comparisons that follow need not check it
    // again. The pointer is kept without a copy, so the text must outlive this object and stay
    // unchanged.
    explicit FoldedText(const wchar_t* text) : text(text), ascii(true) {
        for (const wchar_t* s = text; *s; ++s)
            if (*s >= 0x80) ascii = false;
    }
    bool Ascii() const { return ascii; }
    bool Equals(const wchar_t* tableName) const {
        if (!ascii) return CompareWideStrings(tableName, text, 0) == 0;
        // Both sides are folded, since the tables hold some capitals too, such as "/Address" and
        // "Black". Adding 32 turns an ASCII capital into its small letter.
        for (const wchar_t *a = tableName, *b = text;; ++a, ++b) {
            const wchar_t x = *a >= 'A' && *a <= 'Z' ? wchar_t(*a + 32) : *a;
            const wchar_t y = *b >= 'A' && *b <= 'Z' ? wchar_t(*b + 32) : *b;
            if (x != y) return false;
            // Both characters are equal here, so a zero means that both names ended together. A
            // name that is just the beginning of the other has already failed at the line above.
            if (!x) return true;
        }
    }

private:
    const wchar_t* text;
    bool ascii;
};

}  // namespace

const int16_t kHtmlFontSizes[7] = {125, 166, 200, 225, 300, 400, 600};
// Indexed by heading level: 0 is the plain paragraph and 1 to 6 are the ids of h1 to h6 in kTags.
// These numbers must follow if the tag table is renumbered.
const int16_t kHtmlHeadingTags[7] = {kTagP, 34, 36, 38, 40, 42, 44};

namespace {

// The rows of a name table chained by a bucket of their names (in the
// table's order), so that a look-up compares only the rows of its bucket.
template <int Buckets, int Rows>
struct NameIndex {
    // The row at which the chain of each bucket begins, or -1 for an empty bucket.
    int16_t first[Buckets];
    // For each row, the next row of the same bucket, or -1 at the end. In the attribute table
    // align, alink and alt are rows 0, 1 and 2, so first[0] is 0, next[0] is 1 and next[1] is 2.
    int16_t next[Rows];
    // Keeps row numbers and no pointer to the rows, so Find must be given the same table that the
    // index was built from. The count must not exceed Rows, and the bucket function must give
    // numbers from 0 to Buckets - 1.
    template <typename Row, typename Bucket>
    NameIndex(const Row* rows, int count, Bucket bucket) {
        std::fill(std::begin(first), std::end(first), int16_t(-1));
        std::fill(std::begin(next), std::end(next), int16_t(-1));
        // The tail of each chain, needed just while building. Adding at the tail keeps the table's
        // order, so where two rows would fit, Find gives the same one as a scan from the top.
        int16_t last[Buckets];
        std::fill(std::begin(last), std::end(last), int16_t(-1));
        for (int i = 0; i < count; ++i) {
            const int k = bucket(rows[i].name);
            if (last[k] < 0) first[k] = int16_t(i);
            else next[last[k]] = int16_t(i);
            last[k] = int16_t(i);
        }
    }
    // The first row of the bucket whose name folds to the text's, or -1.
    template <typename Row>
    int Find(const Row* rows, int k, const FoldedText& folded) const {
        for (int i = first[k]; i >= 0; i = next[i])
            if (folded.Equals(rows[i].name)) return i;
        return -1;
    }
};

// The folded first letter (26 for any other character).
int LetterBucket(const wchar_t* n) {
    // Folds in the same way as FoldedText::Equals. If the two differed, a name could be sought in
    // a bucket that does not hold its row. An empty name falls into bucket 26.
    const wchar_t c = *n >= 'A' && *n <= 'Z' ? wchar_t(*n + 32) : *n;
    return c >= 'a' && c <= 'z' ? c - 'a' : 26;
}

}  // namespace

int FindHtmlTag(const wchar_t* name) {
    if (!name) return -1;
    // Every tag of a page is looked up: ASCII names among the rows of the
    // same first letter and the same "/" or not, in the table's order;
    // others by the system's folding.
    auto bucket = [](const wchar_t* n) { return n[0] == '/' ? 27 + LetterBucket(n + 1) : LetterBucket(n); };
    // Buckets 0 to 26 hold opening tags and 27 to 53 closing ones: "table" goes to 19 and "/table"
    // to 27 + 19 = 46. Being a static local, the index is built at the first call and then shared
    // by later ones.
    static const NameIndex<54, kHtmlTagCount> index(kTags, kHtmlTagCount, bucket);
    const FoldedText folded(name);
    if (folded.Ascii()) {
        const int i = index.Find(kTags, bucket(name), folded);
        return i < 0 ? -1 : kTags[i].id;
    }
    // Text outside ASCII may fold to a table name of another first letter, so the buckets cannot
    // be trusted to hold the match and the whole table is compared.
    for (const HtmlTagRow& row : kTags)
        if (folded.Equals(row.name)) return row.id;
    return -1;
}

// Gives a pointer into the constant table, which callers must not free, or null for an id out of
// range.
const HtmlTagRow* GetHtmlTagName(int tagId) { return tagId >= 1 && tagId <= kHtmlTagCount ? &kTags[tagId - 1] : nullptr; }

// Gives the id of the closing tag, or the id itself when the tag has none. Table (88) gives 89,
// while br (14) gives 14 because the row after it is "center". Closing tags and ids out of range
// also come back unchanged, so a caller can tell "no closing tag" by comparing the result with
// what it passed.
int GetHtmlCloseTag(int tagId) {
    if (tagId < 1 || tagId > kHtmlTagCount - 1) return tagId;
    // Asked for every element opened: the pairs are found once.
    static const auto closing = [] {
        std::array<bool, kHtmlTagCount + 1> pairs{};
        // Stops one id before the last, because the row after it is read. With ids from 1 and rows
        // from 0, kTags[id] is the row after the tag and kTags[id - 1] the tag's own.
        for (int id = 1; id <= kHtmlTagCount - 1; ++id) {
            const wchar_t* next = kTags[id].name;
            // The comparison skips the slash and folds case, which the pair "address" and
            // "/Address" needs.
            pairs[id] = next[0] == '/' && FoldedText(next + 1).Equals(kTags[id - 1].name);
        }
        return pairs;
    }();
    return closing[tagId] ? tagId + 1 : tagId;
}

int FindHtmlAttribute(const wchar_t* name) {
    if (!name) return -1;
    // Every attribute of every tag is looked up: ASCII names among the
    // rows of their first letter, in the table's order.
    constexpr int kRows = int(sizeof kAttributes / sizeof kAttributes[0]) - 1;  // the end row left out
    // The letters alone are enough as buckets here, as no attribute name begins with a slash. The
    // row count excludes the end row, so a search can never return its id 68.
    static const NameIndex<27, kRows> index(kAttributes, kRows, LetterBucket);
    const FoldedText folded(name);
    if (folded.Ascii()) {
        const int i = index.Find(kAttributes, LetterBucket(name), folded);
        return i < 0 ? -1 : kAttributes[i].id;
    }
    for (const HtmlAttributeRow* row = kAttributes; row->id < 68; ++row)
        if (folded.Equals(row->name)) return row->id;
    return -1;
}

// Scans instead of indexing by id, because the rows are not in the order of their ids:
// text-decoration has id 48 but stands after id 51. The result points into the constant table, or
// is null for an unknown id.
const HtmlAttributeRow* GetHtmlAttributeName(int attributeId) {
    for (const HtmlAttributeRow* row = kAttributes; row->id < 68; ++row)
        if (row->id == attributeId) return row;
    return nullptr;
}

// Gives the value of the word within the attribute's group, or -1. Since 0 is a proper value, as
// for "left" of align, callers must test for a negative result and not for zero. The word must
// match as a whole; surrounding blanks are not removed here.
int FindHtmlKeyword(int group, const wchar_t* text) {
    if (!text) return -1;
    const FoldedText folded(text);
    for (const KeywordRow* row = kKeywords; row->group != 999; ++row)
        if (row->group == group && folded.Equals(row->keyword)) return row->value;
    return -1;
}

// The way back from FindHtmlKeyword, for writing. Null means that the group has no word for the
// value.
const wchar_t* GetHtmlKeyword(int group, int value) {
    for (const KeywordRow* row = kKeywords; row->group != 999; ++row)
        if (row->group == group && row->value == value) return row->keyword;
    return nullptr;
}

namespace {

// Numeric references to 0x80-0x9F stand for the characters of Windows
// code page 1252 there, as the old pages that write them mean (and
// browsers read them); 0 where that code page has none.
constexpr uint16_t kC1AsWindows1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

}  // namespace

// Maps one code and leaves the rest as they are: 0x93 becomes 0x201C, the left double quotation
// mark, while 0x81, empty in the code page, stays 0x81. The result has 16 bits, so a code above
// 0xFFFF would lose its upper part.
uint16_t HtmlWindows1252Char(uint32_t code) {
    if (code < 0x80 || code > 0x9F) return uint16_t(code);
    const uint16_t c = kC1AsWindows1252[code - 0x80];
    return c ? c : uint16_t(code);
}

// Expects the text to begin at the "&" and gives the character's code point, which may lie above
// 0xFFFF and then needs two UTF-16 units. The result 0 means that nothing was decoded, and no
// character is ever reported as 0. A missing ";" is accepted if the text ends there.
uint32_t DecodeHtmlEntity(const wchar_t* text) {
    if (!text || text[0] != '&') return 0;
    if (text[1] != '#') {
        // The name runs to the ";", matched with its exact case.
        wchar_t name[16] = {};
        int n = 0;
        // A name of more than 15 characters cannot be in the table and is given up at once, before
        // it could overrun the buffer. The zeroed array leaves the name ended in any case.
        for (const wchar_t* s = text + 1; *s && *s != ';'; ++s)
            if (n < 15) name[n++] = *s;
            else return 0;
        const auto* end = std::end(kReadEntities);
        // Finds the first row not less than the name, which need not be equal to it, so the
        // comparison afterwards decides. The order is that of wcscmp, the same that
        // EntityNamesInOrder checks.
        const auto* row = std::lower_bound(std::begin(kReadEntities), end, name, [](const ReadEntityRow& r, const wchar_t* key) {
            return std::wcscmp(r.name, key) < 0;
        });
        return row != end && std::wcscmp(row->name, name) == 0 ? row->code : 0;
    }
    // The number runs to the ";" (dropped); at most a few digits count, so
    // that a long run of digits cannot overflow.
    wchar_t digits[16] = {};
    const bool hex = text[2] == 'x' || text[2] == 'X';
    const wchar_t* s = text + (hex ? 3 : 2);
    int n = 0;
    while (*s && *s != ';' && n < 15) digits[n++] = *s++;
    uint32_t value = 0;
    int used = 0;
    // Works up the number digit by digit: "&#x20AC;" goes through 2, 32 and 522 to 8364. The first
    // character that is no digit ends the number, so what follows it is ignored. Checking the
    // limit after each digit keeps the next multiplication within 32 bits.
    for (int i = 0; i < n; ++i) {
        const wchar_t c = digits[i];
        int d;
        if (IsDigit(c)) d = c - '0';
        else if (hex && IsHex(c)) d = (c | 0x20) - 'a' + 10;
        else break;
        value = value * (hex ? 16 : 10) + uint32_t(d);
        if (value > 0x10FFFF) return 0;  // beyond Unicode: not decoded
        ++used;
    }
    // Without a single digit, as in "&#;" or "&#x;", there is no number. This must be asked before
    // the test for value 0 below, which would otherwise turn such text into a replacement
    // character.
    if (!used) return 0;
    // NUL is no character; other control codes are decoded (the reader
    // keeps them out of the text, whose escapes they would be), among them
    // the five of 0x80-0x9F that Windows-1252 leaves empty.
    if (value == 0) return 0xFFFD;
    // "&#150;" is 0x96 and becomes 0x2013, the en dash.
    if (value >= 0x80 && value <= 0x9F) {
        const uint16_t c = kC1AsWindows1252[value - 0x80];
        return c ? c : value;
    }
    // A half of a surrogate pair alone is no character.
    if (value >= 0xD800 && value <= 0xDFFF) return 0xFFFD;
    return value;
}

// Writes the character as it must stand in a page and gives the length without the end mark. The
// table comes first whatever literal says, so "<" becomes "&lt;" even then. Other characters are
// copied when literal is set and become numbers when not: 8212 gives one character or the seven of
// "&#8212;". The buffer must hold at least 12 characters.
int WriteHtmlEntity(uint16_t character, wchar_t* out, int literal) {
    for (const EntityRow& row : kEntities)
        if (row.code == character) {
            std::wcscpy(out, row.text);
            return int(std::wcslen(out));
        }
    if (literal) {
        out[0] = wchar_t(character);
        out[1] = 0;
        return 1;
    }
    return std::swprintf(out, 12, L"&#%d;", int(character));
}

// Joins two hexadecimal digits into a byte: "7" and "F" give 7 * 16 + 15 = 127. A character that
// is no digit counts as 0 without any sign of failure, so callers that care must test with IsHex
// first, as ParseHtmlColour does.
int ParseHexDigit(wchar_t first, wchar_t second) {
    auto value = [](wchar_t c) {
        c = wchar_t(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t(c)))));
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    return value(first) * 16 + value(second);
}

namespace {

// A keyword of kNamedColours (case folded), as 0xRRGGBB; -1 when none.
int64_t FindNamedColour(const wchar_t* text) {
    wchar_t folded[24];
    size_t n = 0;
    for (; text[n]; ++n) {
        // Leaves room for the end mark, so 23 characters are the most that can be sought. Longer
        // or non-ASCII text cannot equal a table name and ends the search here.
        if (n + 1 >= sizeof folded / sizeof folded[0] || text[n] >= 0x80) return -1;
        folded[n] = text[n] >= 'A' && text[n] <= 'Z' ? wchar_t(text[n] + 32) : text[n];
    }
    folded[n] = 0;
    // The name, if present, is always within low up to but not including high. The range shrinks
    // at each step, because mid itself is dropped when too small and becomes the excluded end when
    // too large.
    size_t low = 0, high = sizeof kNamedColours / sizeof kNamedColours[0];
    while (low < high) {
        const size_t mid = (low + high) / 2;
        const int c = std::wcscmp(kNamedColours[mid].name, folded);
        if (c == 0) return kNamedColours[mid].rgb;
        if (c < 0) low = mid + 1;
        else high = mid;
    }
    return -1;
}

// The components of rgb(...) and rgba(...): numbers 0 to 255 or
// percentages, parted by commas or blanks, held to 0 to 255; the alpha is
// not read.
bool ReadRgbComponents(const wchar_t* s, uint8_t* rgb) {
    // Starting at the bracket passes over the "a" of rgba, so both forms are read alike.
    s = std::wcschr(s, L'(');
    if (!s) return false;
    ++s;
    for (int i = 0; i < 3; ++i) {
        while (*s == ' ' || (i > 0 && *s == ',')) ++s;
        wchar_t* end = nullptr;
        double v = std::wcstod(s, &end);
        // wcstod leaves end at the start when it finds no number. Fewer than three components thus
        // fail, though rgb may by then be partly filled; callers must not use it after false.
        if (end == s) return false;
        s = end;
        if (*s == '%') {
            v = v * 255 / 100;
            ++s;
        }
        // Held to the range before the cast, which would otherwise wrap around. Rounding adds a
        // half: 50% is 127.5 and becomes 128, while 300 becomes 255 and -5 becomes 0.
        rgb[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : int(v + 0.5));
    }
    return true;
}

}  // namespace

// Gives the colour's index, or -1 for text that is no colour. The forms are tried in turn: the
// basic table, "#" with digits, rgb(...) and last the longer list of names.
int ParseHtmlColour(const wchar_t* text) {
    if (!text) return -1;
    const FoldedText folded(text);
    // The basic colours come first so that they keep their fixed indexes: "Red", "red" and
    // "#FF0000" all give 5 without asking the colour functions. Names are folded, whereas the #
    // text is compared exactly.
    for (const ColourRow& row : kColours)
        if (folded.Equals(row.name) || std::wcscmp(row.text, text) == 0) return row.index;
    uint8_t rgb[4] = {};
    if (text[0] == '#') {
        // Six digits (more, as of an alpha, are not read), or the short
        // form of three or four whose digits stand twice.
        int digits = 0;
        while (digits < 6 && IsHex(text[1 + digits])) ++digits;
        if (digits == 6) {
            // Digits stand in pairs after the "#", at 1, 3 and 5. A text such as "#FF000080" has
            // its first six read and the rest left.
            for (int i = 0; i < 3; ++i) rgb[i] = uint8_t(ParseHexDigit(text[1 + 2 * i], text[2 + 2 * i]));
        } else if (digits == 3 || digits == 4) {
            // The same digit is passed twice, so "F" gives 255 and "#F80" means the same as
            // "#FF8800". Of four digits the fourth is not used.
            for (int i = 0; i < 3; ++i) rgb[i] = uint8_t(ParseHexDigit(text[1 + i], text[1 + i]));
        } else {
            return -1;
        }
    } else if (CompareWideStringsN(text, L"rgb", 3, 0) == 0) {
        if (!ReadRgbComponents(text + 3, rgb)) return -1;
    } else {
        const int64_t named = FindNamedColour(text);
        // Black is 0 in the list, so only a negative result means that the name is unknown.
        if (named < 0) return -1;
        rgb[0] = uint8_t(named >> 16);
        rgb[1] = uint8_t(named >> 8);
        rgb[2] = uint8_t(named);
    }
    return FindOrAddColour(1, rgb, nullptr) + 1;
}

// Writes the colour to out as a name or as #RRGGBB. The buffer needs eight characters: seven for
// "Fuchsia" or "#C0C0C0" and one for the end mark.
void FindHtmlColour(wchar_t* out, int colourIndex, int intensityPercent) {
    // A name stands for the full colour, so it can be used at 100 percent alone. Any other
    // intensity changes the colour and must be written by its components, as must an index outside
    // the basic table.
    if (intensityPercent == 100)
        for (const ColourRow& row : kColours)
            if (row.index == colourIndex) {
                std::wcscpy(out, row.name);
                return;
            }
    COLORREF c = GetColourRGB(uint16_t(colourIndex));
    if (intensityPercent != 100) c = MixWithWhite(c, intensityPercent);
    std::swprintf(out, 8, L"#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
}

// Reads a font size into 1/1200 inch, with currentSize, for the relative words, in the same unit
// as the result. The caller's text is changed: it is put in lower case and cut before its unit, so
// it must be writable and not needed afterwards. Text that cannot be read gives 0, which is the
// same as a size of zero.
int16_t ParseCssSize(wchar_t* text, int currentSize) {
    if (!text) return 0;
    // The comparisons below respect case and the table words are in lower case, so this has to
    // come first.
    for (wchar_t* p = text; *p; ++p) *p = Lower(*p);
    struct Named {
        const wchar_t* name;
        int16_t size;
    };
    static const Named kNamed[] = {{L"xx-small", 49}, {L"x-small", 74}, {L"small", 111}, {L"medium", 167},
                                   {L"large", 250},   {L"x-large", 375}, {L"xx-large", 562}};
    for (const Named& n : kNamed)
        if (std::wcscmp(text, n.name) == 0) return n.size;
    if (std::wcscmp(text, L"larger") == 0) return int16_t(currentSize * 3 / 2);
    if (std::wcscmp(text, L"smaller") == 0) return int16_t(currentSize * 2 / 3);
    int unit = 4;  // points without a unit
    // Takes the first unit of the table found anywhere in the text, then cuts the text there and
    // removes the blanks before it, so "12 pt" leaves "12". Units not in the table, such as em or
    // %, stay in the text and make the size unreadable further down.
    for (const UnitRow* u = kUnits; u->name; ++u)
        if (wchar_t* at = std::wcsstr(text, u->name)) {
            unit = u->code;
            *at = 0;
            while (at > text && at[-1] == ' ') *--at = 0;
            break;
        }
    const wchar_t* s = text;
    if (!*s) return 0;
    bool negative = false;
    if (*s == '-') {
        negative = true;
        ++s;
    }
    // The number is kept as whole part, fraction and the power of ten of the fraction, so no
    // floating point is needed: "1.5" is 1, 5 and 10.
    int64_t whole = 0, fraction = 0, scale = 1;
    int wholeDigits = 0, fractionDigits = 0;
    while (IsDigit(*s)) {
        // Six digits on each side bound the products below far within 64 bits. A longer number is
        // refused, not shortened.
        if (++wholeDigits > 6) return 0;
        whole = whole * 10 + (*s++ - '0');
    }
    if (*s == '.') {
        ++s;
        while (IsDigit(*s)) {
            if (++fractionDigits > 6) return 0;
            fraction = fraction * 10 + (*s++ - '0');
            scale *= 10;
        }
    }
    // Whatever is left after the number, such as a second point or an unknown unit, makes the
    // whole size invalid.
    if (*s) return 0;
    // First the number times 1200, with the fraction rounded, then the unit's factor, which cuts
    // off the remainder. "12pt" goes 14400 / 72 = 200, and "10pt" goes 12000 / 72 = 166.
    int64_t amount = whole * 1200 + (fraction * 1200 + scale / 2) / scale;
    static const int kFactors[7][2] = {{1, 1}, {100, 254}, {1, 1}, {10, 254}, {1, 72}, {1, 6}, {1, 95}};
    amount = amount * kFactors[unit][0] / kFactors[unit][1];
    // The result has 16 bits, so larger sizes are refused. The test comes before the sign is
    // applied, so it limits negative sizes as well.
    if (amount > 32767) return 0;
    return int16_t(negative ? -amount : amount);
}

// Reads a length leniently and reports its kind in out: absolute in 1/1200 inch, relative, or
// none. The return value is 1 in all cases and says nothing about success; for null text out is
// left untouched, so callers should set it beforehand.
int ParseCssLength(const wchar_t* text, HtmlLength* out) {
    if (!text) return 1;
    if (CompareWideStrings(text, L"auto", 0) == 0) {
        *out = {kLengthNone, kLengthAutoValue};
        return 1;
    }
    int64_t number = 0;
    int fractionDigits = 0, digits = 0;
    bool negative = false, fraction = false, percent = false;
    // Stays 8 when no known unit follows, which is told apart from px for one reason: a bare 0
    // means no length, while "0px" is an absolute length of 0.
    int unit = 8;  // a number without unit
    for (const wchar_t* s = text; *s; ++s) {
        const wchar_t c = *s;
        if (c == ' ' || c == '+') continue;
        if (c == '-') {
            negative = !negative;
            continue;
        }
        if (c == '.') {
            fraction = true;
            continue;
        }
        if (IsDigit(c)) {
            // Digits beyond what the units can hold are dropped.
            if (digits < 12) {
                // Builds one integer from the digits on both sides of the point and counts those
                // after it: "1.5" is 15 with one fraction digit.
                number = number * 10 + (c - '0');
                ++digits;
                if (fraction) ++fractionDigits;
            }
            continue;
        }
        if (c == '%') {
            percent = true;
            break;
        }
        // Lengths in the font's size count from the text's usual size
        // (10 points), which is what they measure in most pages.
        if (CompareWideStringsN(s, L"em", 2, 0) == 0 || CompareWideStringsN(s, L"rem", 3, 0) == 0) {
            unit = 4;
            // A size of 2em is read as 20 points. Multiplying the integer leaves the count of
            // fraction digits valid, so "1.5em" becomes 150 with one fraction digit, which is 15.
            number *= 10;
            break;
        }
        if (CompareWideStringsN(s, L"ex", 2, 0) == 0) {
            unit = 4;
            number *= 5;
            break;
        }
        for (const UnitRow* u = kUnits; u->name; ++u)
            if (CompareWideStringsN(s, u->name, 2, 0) == 0) {
                unit = u->code;
                break;
            }
        // Reached at the first letter of anything that is no number, whether or not a unit was
        // found, since the break above leaves just the inner loop. Text after the unit is thus not
        // read, and a word like "thin" ends as number 0 without a unit.
        break;
    }
    // Brings the number to thousandths: "1.5" goes from 15 to 1500, and further digits are rounded
    // away. The sign is applied afterwards, because adding 5 before the division rounds correctly
    // for positive numbers alone.
    for (; fractionDigits < 3; ++fractionDigits) number *= 10;
    for (; fractionDigits > 3; --fractionDigits) number = (number + 5) / 10;
    if (negative) number = -number;
    // Held within 32 bits before the cast, so an absurdly long number becomes about two million
    // units of its kind instead of wrapping to some other value.
    if (number > 2000000000) number = 2000000000;
    if (number < -2000000000) number = -2000000000;
    const int32_t thousandths = int32_t(number);
    // Percentages are kept in tenths of a percent: "50%" is 50000 thousandths and becomes 500.
    if (percent) {
        *out = {kLengthRelative, MulDivRound(thousandths, 1, 100)};
        return 1;
    }
    if (unit == 8) {
        if (thousandths == 0) {
            *out = {kLengthNone, 0};
            return 1;
        }
        // A bare number other than zero counts as pixels, as old pages mean it.
        unit = 6;
    }
    // Thousandths times the first number, divided by the second, give thousandths of 1/1200 inch
    // for the unit of that row. The factors for cm and mm are a hundred and ten times larger over
    // 254, as an inch is 2.54 cm.
    static const int kFactors[7][2] = {{1, 1}, {120000, 254}, {1200, 1}, {12000, 254}, {1200, 72}, {1200, 6}, {1200, 96}};
    // In 64 bits: a long number must not overflow on its way to 1/1200 inch.
    auto divRound = [](int64_t a, int64_t b) { return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b); };
    // "1.5pt" is 1500 * 1200 / 72 = 25000, then 25. "3px" is 3000 * 1200 / 96 = 37500, which
    // rounds to 38.
    int64_t units = divRound(divRound(int64_t(thousandths) * kFactors[unit][0], kFactors[unit][1]), 1000);
    // Needed although the number was limited before: two million inches make 2.4 billion units,
    // more than 32 bits with a sign can hold.
    if (units > 2000000000) units = 2000000000;
    if (units < -2000000000) units = -2000000000;
    *out = {kLengthAbsolute, int32_t(units)};
    return 1;
}

// Reads a plain pixel count and gives 20 units for each pixel, so "10" gives 200. Any character
// other than a digit, blanks and signs included, makes the result 0, the same as for empty text.
int16_t ParseHtmlPixels(const wchar_t* text) {
    if (!text || !*text) return 0;
    int v = 0;
    for (const wchar_t* s = text; *s; ++s) {
        if (!IsDigit(*s)) return 0;
        // Stops adding digits once the value has six of them, so it cannot overflow, while the
        // loop goes on to check the remaining characters. The result is at its limit long before:
        // 1639 pixels would be 32780 and are held at 32767.
        if (v < 100000) v = v * 10 + (*s - '0');
    }
    const int units = v * 20;
    return int16_t(units > 32767 ? 32767 : units);
}

// The axis is the index handed to GetDeviceCaps, such as LOGPIXELSX or LOGPIXELSY. The result is
// always positive, so callers may divide by it: 96 stands in when there is no screen context or
// the device reports nothing useful.
int HtmlScreenDpi(int axis) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, axis) : 96;
    // A context from GetDC must be given back, or it stays in use; this happens before the result
    // is looked at, so no path skips it.
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}
