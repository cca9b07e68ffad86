// The shipped list 15015: the reader's binary search needs entries 0-679
// lower case and strictly ascending, and every word the reader's code
// names by index must stand at that index.
#include <gtest/gtest.h>

#include <cwchar>

#include "rtf/reader/rtf_reader.h"
#include "services/language_file.h"
#include "tests/support/shell_language_builder.h"

namespace {

struct Named {
    int index;
    const wchar_t* word;
};
// Every index-word pair that the reader's handlers are written against.
const Named kNamed[] = {
    {0, L"*"}, {1, L"ab"}, {2, L"absh"}, {3, L"absw"}, {4, L"acaps"}, {5, L"acf"}, {6, L"additive"},
    {7, L"adn"}, {8, L"aexpnd"}, {9, L"af"}, {10, L"afs"}, {13, L"ai"}, {14, L"alang"}, {15, L"alt"},
    {16, L"annotation"}, {17, L"ansi"}, {18, L"ansicpg"}, {19, L"aoutl"}, {20, L"ascaps"}, {21, L"ashad"},
    {22, L"astrike"}, {23, L"atnauthor"}, {24, L"atndate"}, {25, L"atnicn"}, {26, L"atnid"}, {27, L"atnref"},
    {28, L"atntime"}, {29, L"atrfend"}, {30, L"atrfstart"}, {31, L"aul"}, {32, L"auld"}, {33, L"auldb"},
    {34, L"aulnone"}, {35, L"aulw"}, {36, L"aup"}, {37, L"author"}, {38, L"b"}, {51, L"bin"},
    {55, L"bkmkstart"}, {56, L"bliptag"}, {57, L"blipuid"}, {58, L"blue"}, {59, L"box"}, {60, L"brdrb"},
    {62, L"brdrcf"}, {63, L"brdrdb"}, {66, L"brdrl"}, {67, L"brdrr"}, {68, L"brdrs"}, {69, L"brdrsh"},
    {70, L"brdrt"}, {71, L"brdrth"}, {73, L"brdrw"}, {74, L"brsp"}, {75, L"bullet"}, {76, L"caps"},
    {77, L"cb"}, {79, L"cell"}, {80, L"cellx"}, {81, L"cf"}, {83, L"charscalex"}, {84, L"chatn"},
    {85, L"chdate"}, {86, L"chdpa"}, {87, L"chdpl"}, {88, L"chftn"}, {89, L"chpgn"}, {90, L"chtime"},
    {103, L"clbrdrb"}, {104, L"clbrdrl"}, {105, L"clbrdrr"}, {106, L"clbrdrt"}, {109, L"clftswidth"},
    {110, L"clmgf"}, {111, L"clmrg"}, {112, L"clpadb"}, {113, L"clpadfb"}, {114, L"clpadfl"},
    {115, L"clpadfr"}, {116, L"clpadft"}, {117, L"clpadl"}, {118, L"clpadr"}, {119, L"clpadt"},
    {126, L"clwwidth"}, {127, L"colno"}, {128, L"colortbl"}, {129, L"cols"}, {130, L"colsr"}, {131, L"colsx"},
    {133, L"colw"}, {134, L"crauth"}, {135, L"crdate"}, {136, L"creatim"}, {137, L"cs"}, {138, L"ctrl"},
    {139, L"datafield"}, {140, L"dbch"}, {141, L"deff"}, {142, L"deflang"}, {143, L"deflangfe"}, {144, L"deftab"},
    {145, L"deleted"}, {146, L"dfrauth"}, {147, L"dfrdate"}, {148, L"dfrmtxtx"}, {149, L"dfrmtxty"},
    {150, L"dfrstart"}, {151, L"dfrstop"}, {152, L"dfrxst"}, {153, L"dibitmap"}, {154, L"dn"}, {155, L"do"},
    {156, L"dobxcolumn"}, {157, L"dobxmargin"}, {158, L"dobxpage"}, {159, L"dobymargin"}, {160, L"dobypage"},
    {161, L"dobypara"}, {162, L"doccomm"}, {163, L"dodhgt"}, {164, L"dolock"}, {165, L"dpaendhol"},
    {166, L"dpaendl"}, {167, L"dpaendsol"}, {168, L"dpaendw"}, {169, L"dparc"}, {170, L"dparcflipx"},
    {171, L"dparcflipy"}, {172, L"dpastarthol"}, {173, L"dpastartl"}, {174, L"dpastartsol"},
    {175, L"dpastartw"}, {176, L"dpcallout"}, {177, L"dpcoa"}, {178, L"dpcoaccent"}, {179, L"dpcobestfit"},
    {180, L"dpcoborder"}, {181, L"dpcodabs"}, {182, L"dpcodbottom"}, {183, L"dpcodcenter"},
    {184, L"dpcodescent"}, {185, L"dpcodtop"}, {186, L"dpcolength"}, {187, L"dpcominusx"},
    {188, L"dpcominusy"}, {189, L"dpcooffset"}, {190, L"dpcosmarta"}, {191, L"dpcotdouble"},
    {192, L"dpcotright"}, {193, L"dpcotsingle"}, {194, L"dpcottriple"}, {195, L"dpcount"}, {196, L"dpellipse"},
    {197, L"dpendgroup"}, {198, L"dpfillbgcb"}, {199, L"dpfillbgcg"}, {200, L"dpfillbgcr"},
    {201, L"dpfillbggray"}, {202, L"dpfillbgpal"}, {203, L"dpfillfgcb"}, {204, L"dpfillfgcg"},
    {205, L"dpfillfgcr"}, {206, L"dpfillfggray"}, {207, L"dpfillfgpal"}, {208, L"dpfillpat"},
    {209, L"dpgroup"}, {210, L"dpline"}, {211, L"dplinecob"}, {212, L"dplinecog"}, {213, L"dplinecor"},
    {214, L"dplinedado"}, {215, L"dplinedadodo"}, {216, L"dplinedash"}, {217, L"dplinedot"},
    {218, L"dplinegray"}, {219, L"dplinehollow"}, {220, L"dplinepal"}, {221, L"dplinesolid"},
    {222, L"dplinew"}, {223, L"dppolycount"}, {224, L"dppolygon"}, {225, L"dppolyline"}, {226, L"dpptx"},
    {227, L"dppty"}, {228, L"dprect"}, {229, L"dproundr"}, {230, L"dpshadow"}, {231, L"dpshadx"},
    {232, L"dpshady"}, {233, L"dptxbx"}, {234, L"dptxbxmar"}, {235, L"dptxbxtext"}, {236, L"dpx"},
    {237, L"dpxsize"}, {238, L"dpy"}, {239, L"dpysize"}, {240, L"dropcapli"}, {241, L"dropcapt"},
    {242, L"dxfrtext"}, {243, L"dy"}, {244, L"emdash"}, {245, L"emfblip"}, {246, L"endash"}, {247, L"enddoc"},
    {249, L"endnotes"}, {250, L"expndtw"}, {251, L"f"}, {252, L"facingp"}, {253, L"fcharset"},
    {254, L"fdecor"}, {255, L"ffdefres"}, {256, L"ffdeftext"}, {257, L"ffhaslistbox"}, {258, L"ffhps"},
    {259, L"ffl"}, {260, L"ffname"}, {261, L"ffres"}, {262, L"fftype"}, {263, L"fftypetxt"}, {264, L"fi"},
    {265, L"field"}, {268, L"fldinst"}, {269, L"fldrslt"}, {270, L"fmodern"}, {271, L"fn"}, {272, L"fnil"},
    {273, L"fonttbl"}, {274, L"footer"}, {275, L"footerf"}, {276, L"footerl"}, {277, L"footerr"},
    {278, L"footery"}, {279, L"footnote"}, {280, L"formfield"}, {281, L"formprot"}, {283, L"froman"},
    {284, L"fs"}, {285, L"fscript"}, {286, L"fswiss"}, {287, L"ftech"}, {288, L"ftnbj"}, {289, L"ftnnalc"},
    {290, L"ftnnar"}, {291, L"ftnnauc"}, {292, L"ftnnchi"}, {293, L"ftnnrlc"}, {294, L"ftnnruc"},
    {295, L"ftnrestart"}, {296, L"ftnrstcont"}, {297, L"ftnrstpg"}, {298, L"ftnsep"}, {299, L"ftnsepc"},
    {300, L"ftnstart"}, {301, L"ftntj"}, {302, L"green"}, {303, L"gutter"}, {304, L"guttersxn"},
    {305, L"header"}, {306, L"headerf"}, {307, L"headerl"}, {308, L"headerr"}, {309, L"headery"},
    {310, L"hich"}, {312, L"highlight"}, {313, L"hr"}, {316, L"hyphpar"}, {317, L"i"}, {318, L"ilvl"},
    {319, L"info"}, {320, L"intbl"}, {322, L"itap"}, {323, L"jclisttab"}, {324, L"jpegblip"}, {325, L"keep"},
    {326, L"keepn"}, {327, L"keycode"}, {328, L"keywords"}, {329, L"landscape"}, {330, L"lang"},
    {331, L"langfe"}, {332, L"langfenp"}, {333, L"langnp"}, {334, L"ldblquote"}, {335, L"level"},
    {336, L"levelfollow"}, {337, L"levelindent"}, {338, L"leveljc"}, {339, L"leveljcn"}, {340, L"levellegal"},
    {341, L"levelnfc"}, {342, L"levelnfcn"}, {343, L"levelnorestart"}, {344, L"levelnumbers"},
    {345, L"levelold"}, {348, L"levelspace"}, {349, L"levelstartat"}, {350, L"leveltext"}, {352, L"lfolevel"},
    {353, L"li"}, {354, L"line"}, {355, L"linebetcol"}, {362, L"list"}, {363, L"listhybrid"}, {364, L"listid"},
    {365, L"listlevel"}, {366, L"listname"}, {367, L"listoverride"}, {368, L"listoverridecount"},
    {371, L"listoverridetable"}, {372, L"listrestarthdn"}, {373, L"listsimple"}, {374, L"listtable"},
    {375, L"listtemplateid"}, {376, L"listtext"}, {377, L"lndscpsxn"}, {378, L"loch"}, {379, L"lquote"},
    {380, L"ls"}, {381, L"ltrch"}, {382, L"ltrpar"}, {383, L"mac"}, {384, L"macpict"}, {385, L"margb"},
    {386, L"margbsxn"}, {387, L"margl"}, {388, L"marglsxn"}, {389, L"margmirror"}, {390, L"margr"},
    {391, L"margrsxn"}, {392, L"margt"}, {393, L"margtsxn"}, {394, L"min"}, {395, L"mo"}, {396, L"nestcell"},
    {397, L"nestrow"}, {398, L"nesttableprops"}, {399, L"nonesttables"}, {400, L"nonshppict"},
    {401, L"noproof"}, {402, L"nosupersub"}, {404, L"nowidctlpar"}, {405, L"nowrap"}, {406, L"objautlink"},
    {407, L"objclass"}, {408, L"objdata"}, {409, L"object"}, {410, L"objemb"}, {411, L"objh"},
    {412, L"objlink"}, {413, L"objscalex"}, {414, L"objscaley"}, {415, L"objw"}, {416, L"oldcprops"},
    {417, L"oldpprops"}, {418, L"operator"}, {419, L"overlay"}, {421, L"pagebb"}, {422, L"paperh"},
    {423, L"paperw"}, {424, L"par"}, {425, L"pard"}, {426, L"pc"}, {427, L"pca"}, {428, L"pghsxn"},
    {429, L"pgncont"}, {433, L"pgnrestart"}, {434, L"pgnstart"}, {435, L"pgnstarts"}, {441, L"pgwsxn"},
    {442, L"phcol"}, {443, L"phmrg"}, {444, L"phpg"}, {445, L"picbmp"}, {446, L"piccropb"}, {447, L"piccropl"},
    {448, L"piccropr"}, {449, L"piccropt"}, {450, L"pich"}, {451, L"pichgoal"}, {453, L"picscaled"},
    {454, L"picscalex"}, {455, L"picscaley"}, {456, L"pict"}, {457, L"picw"}, {458, L"picwgoal"},
    {459, L"plain"}, {460, L"pmmetafile"}, {461, L"pn"}, {462, L"pnacross"}, {463, L"pnb"}, {464, L"pncaps"},
    {465, L"pncard"}, {466, L"pncf"}, {467, L"pndec"}, {468, L"pnf"}, {469, L"pnfs"}, {470, L"pngblip"},
    {471, L"pnhang"}, {472, L"pni"}, {473, L"pnindent"}, {474, L"pnlcltr"}, {475, L"pnlcrm"}, {476, L"pnlvl"},
    {477, L"pnlvlblt"}, {478, L"pnlvlbody"}, {479, L"pnlvlcont"}, {480, L"pnnumonce"}, {481, L"pnord"},
    {482, L"pnordt"}, {483, L"pnprev"}, {484, L"pnqc"}, {485, L"pnql"}, {486, L"pnqr"}, {487, L"pnrauth"},
    {488, L"pnrdate"}, {489, L"pnrestart"}, {490, L"pnrnfc"}, {491, L"pnrnot"}, {492, L"pnrpnbr"},
    {493, L"pnrrgb"}, {494, L"pnrstart"}, {495, L"pnrstop"}, {496, L"pnrxst"}, {497, L"pnscaps"},
    {498, L"pnseclvl"}, {499, L"pnsp"}, {500, L"pnstart"}, {501, L"pnstrike"}, {502, L"pntext"},
    {503, L"pntxta"}, {504, L"pntxtb"}, {505, L"pnucltr"}, {506, L"pnucrm"}, {507, L"pnul"}, {508, L"pnuld"},
    {509, L"pnuldb"}, {510, L"pnulnone"}, {511, L"pnulw"}, {512, L"posnegx"}, {513, L"posnegy"},
    {514, L"posx"}, {515, L"posxc"}, {516, L"posxi"}, {517, L"posxl"}, {518, L"posxo"}, {519, L"posxr"},
    {520, L"posy"}, {521, L"posyb"}, {522, L"posyc"}, {523, L"posyin"}, {524, L"posyt"}, {525, L"prauth"},
    {526, L"prdate"}, {527, L"printim"}, {528, L"pvmrg"}, {529, L"pvpara"}, {530, L"pvpg"}, {531, L"pwd"},
    {532, L"qc"}, {533, L"qj"}, {535, L"qr"}, {536, L"rdblquote"}, {537, L"red"}, {538, L"result"},
    {539, L"revauth"}, {540, L"revauthdel"}, {541, L"revbar"}, {542, L"revdttm"}, {543, L"revdttmdel"},
    {544, L"revised"}, {545, L"revisions"}, {546, L"revprop"}, {547, L"revprot"}, {548, L"revtbl"},
    {549, L"revtim"}, {550, L"ri"}, {551, L"row"}, {552, L"rquote"}, {558, L"rtf"}, {559, L"rtlch"},
    {560, L"rtlpar"}, {561, L"s"}, {562, L"sa"}, {563, L"sb"}, {564, L"sbasedon"}, {565, L"sbkcol"},
    {566, L"sbkeven"}, {567, L"sbknone"}, {568, L"sbkodd"}, {569, L"sbkpage"}, {570, L"scaps"}, {571, L"sec"},
    {572, L"sect"}, {573, L"sectd"}, {574, L"sectnum"}, {576, L"shift"}, {577, L"shp"}, {578, L"shpbottom"},
    {579, L"shpbxcolumn"}, {580, L"shpbxignore"}, {581, L"shpbxmargin"}, {582, L"shpbxpage"},
    {583, L"shpbyignore"}, {584, L"shpbymargin"}, {585, L"shpbypage"}, {586, L"shpbypara"},
    {587, L"shpfblwtxt"}, {588, L"shpfhdr"}, {589, L"shpgrp"}, {590, L"shpinst"}, {591, L"shpleft"},
    {592, L"shplid"}, {593, L"shplockanchor"}, {594, L"shppict"}, {595, L"shpright"}, {596, L"shprslt"},
    {597, L"shptop"}, {598, L"shptxt"}, {599, L"shpwr"}, {600, L"shpwrk"}, {601, L"shpz"}, {602, L"sl"},
    {603, L"slmult"}, {604, L"sn"}, {605, L"snext"}, {606, L"sp"}, {607, L"strike"}, {608, L"stylesheet"},
    {609, L"sub"}, {610, L"subject"}, {611, L"super"}, {612, L"sv"}, {613, L"tab"}, {615, L"title"},
    {616, L"titlepg"}, {617, L"tldot"}, {619, L"tlhyph"}, {620, L"tlth"}, {623, L"tqc"}, {624, L"tqdec"},
    {625, L"tqr"}, {633, L"trgaph"}, {634, L"trhdr"}, {635, L"trkeep"}, {636, L"trleft"}, {637, L"trowd"},
    {638, L"trpaddb"}, {639, L"trpaddfb"}, {640, L"trpaddfl"}, {641, L"trpaddfr"}, {642, L"trpaddft"},
    {643, L"trpaddl"}, {644, L"trpaddr"}, {645, L"trpaddt"}, {646, L"trrh"}, {648, L"tx"}, {649, L"uc"},
    {650, L"ud"}, {653, L"uldb"}, {654, L"ulnone"}, {655, L"ulw"}, {656, L"up"}, {657, L"upr"}, {666, L"v"},
    {667, L"version"}, {672, L"wbitmap"}, {673, L"wbmbitspixel"}, {674, L"wbmplanes"}, {675, L"wbmwidthbytes"},
    {676, L"widowctrl"}, {677, L"wmetafile"}, {678, L"xe"}, {679, L"yr"},
};

TEST(RtfKeywordList, ShippedListIsSortedLowerCaseAndHoldsTheNamedWords) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    int count = 0;
    void* block = LoadLanguageStringList(LIST_ID(15015), &count);
    ASSERT_TRUE(block);
    auto** words = static_cast<wchar_t**>(block);
    ASSERT_GE(count, kRtfKeywordCount + 2);
    for (int i = 0; i < kRtfKeywordCount; ++i) {
        for (const wchar_t* c = words[i]; *c; ++c) {
            EXPECT_FALSE(*c >= L'A' && *c <= L'Z') << i;
        }
        if (i > 0) {
            EXPECT_LT(std::wcscmp(words[i - 1], words[i]), 0) << "entry " << i;
        }
    }
    for (const Named& n : kNamed) EXPECT_STREQ(words[n.index], n.word) << "entry " << n.index;
    EXPECT_STREQ(words[kRtfStylePatternEntry], L"heading %d");
    EXPECT_STREQ(words[kRtfTocSwitchEntry], L"\\o");
    FreeLanguageStringList(block);
}

}  // namespace
