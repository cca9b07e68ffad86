// The keyword dispatch: every index of list 15015 below 680 maps to one
// handler family (or none), and the dispatch keeps the footnote-mark flag.
#include "base/int_math.h"
#include "base/string_functions.h"
#include "rtf/reader/rtf_reader.h"

namespace {

// Generated from the handler table: index -> handler.
const RtfKeywordHandler kRtfHandlers[kRtfKeywordCount] = {
    HandleRtfIgnorableWord, HandleRtfAssociatedCharWord, HandleRtfFramePositionWord, HandleRtfFramePositionWord,  // 0
    HandleRtfAssociatedCharWord, HandleRtfAssociatedCharWord, HandleRtfStyleWord, HandleRtfAssociatedCharWord,  // 4
    HandleRtfAssociatedCharWord, HandleRtfAssociatedCharWord, HandleRtfAssociatedCharWord, HandleRtfFootnoteWord,  // 8
    HandleRtfFootnoteWord, HandleRtfAssociatedCharWord, HandleRtfAssociatedCharWord, HandleRtfStyleWord,  // 12
    HandleRtfAnnotationWord, HandleRtfCharacterSetWord, HandleRtfCharacterSetWord, HandleRtfAssociatedCharWord,  // 16
    HandleRtfAssociatedCharWord, HandleRtfAssociatedCharWord, HandleRtfAssociatedCharWord, HandleRtfAnnotationWord,  // 20
    HandleRtfAnnotationWord, HandleRtfAnnotationWord, HandleRtfAnnotationWord, HandleRtfAnnotationWord,  // 24
    HandleRtfAnnotationWord, HandleRtfAnnotationWord, HandleRtfAnnotationWord, HandleRtfAssociatedCharWord,  // 28
    HandleRtfAssociatedCharWord, HandleRtfAssociatedCharWord, HandleRtfAssociatedCharWord, HandleRtfAssociatedCharWord,  // 32
    HandleRtfAssociatedCharWord, HandleRtfInfoWord, HandleRtfCharacterWord, HandleRtfParagraphShadingWord,  // 36
    HandleRtfParagraphShadingWord, HandleRtfParagraphShadingWord, HandleRtfParagraphShadingWord, HandleRtfParagraphShadingWord,  // 40
    HandleRtfParagraphShadingWord, HandleRtfParagraphShadingWord, HandleRtfParagraphShadingWord, HandleRtfParagraphShadingWord,  // 44
    HandleRtfParagraphShadingWord, HandleRtfParagraphShadingWord, HandleRtfParagraphShadingWord, HandleRtfPictureWord,  // 48
    nullptr, nullptr, HandleRtfBookmarkWord, HandleRtfBookmarkWord,  // 52
    HandleRtfPictureWord, HandleRtfPictureWord, HandleRtfColourWord, HandleRtfBorderWord,  // 56
    HandleRtfBorderWord, HandleRtfBorderWord, HandleRtfBorderWord, HandleRtfBorderWord,  // 60
    HandleRtfBorderWord, HandleRtfBorderWord, HandleRtfBorderWord, HandleRtfBorderWord,  // 64
    HandleRtfBorderWord, HandleRtfBorderWord, HandleRtfBorderWord, HandleRtfBorderWord,  // 68
    HandleRtfBorderWord, HandleRtfBorderWord, HandleRtfBorderWord, HandleRtfSpecialCharWord,  // 72
    HandleRtfCharacterWord, HandleRtfColourWord, HandleRtfParagraphShadingWord, HandleRtfTableWord,  // 76
    HandleRtfTableWord, HandleRtfColourWord, HandleRtfParagraphShadingWord, HandleRtfCharacterWord,  // 80
    HandleRtfAnnotationWord, HandleRtfSpecialCharWord, HandleRtfSpecialCharWord, HandleRtfSpecialCharWord,  // 84
    HandleRtfFootnoteWord, HandleRtfSpecialCharWord, HandleRtfSpecialCharWord, HandleRtfCellShadingWord,  // 88
    HandleRtfCellShadingWord, HandleRtfCellShadingWord, HandleRtfCellShadingWord, HandleRtfCellShadingWord,  // 92
    HandleRtfCellShadingWord, HandleRtfCellShadingWord, HandleRtfCellShadingWord, HandleRtfCellShadingWord,  // 96
    HandleRtfCellShadingWord, HandleRtfCellShadingWord, HandleRtfCellShadingWord, HandleRtfBorderWord,  // 100
    HandleRtfBorderWord, HandleRtfBorderWord, HandleRtfBorderWord, HandleRtfCellShadingWord,  // 104
    HandleRtfCellShadingWord, HandleRtfTableWord, HandleRtfTableWord, HandleRtfTableWord,  // 108
    HandleRtfPaddingWord, HandleRtfPaddingWord, HandleRtfPaddingWord, HandleRtfPaddingWord,  // 112
    HandleRtfPaddingWord, HandleRtfPaddingWord, HandleRtfPaddingWord, HandleRtfPaddingWord,  // 116
    HandleRtfCellShadingWord, HandleRtfCellMergeWord, HandleRtfCellMergeWord, nullptr,  // 120
    HandleRtfCellMergeWord, HandleRtfCellMergeWord, HandleRtfTableWord, HandleRtfSectionWord,  // 124
    HandleRtfColourWord, HandleRtfSectionWord, HandleRtfSectionWord, HandleRtfSectionWord,  // 128
    HandleRtfBreakWord, HandleRtfSectionWord, HandleRtfRevisionWord, HandleRtfRevisionWord,  // 132
    HandleRtfInfoWord, HandleRtfStyleWord, HandleRtfStyleWord, nullptr,  // 136
    HandleRtfAssociatedCharWord, HandleRtfFontWord, HandleRtfCharacterSetWord, HandleRtfCharacterSetWord,  // 140
    HandleRtfTabWord, HandleRtfRevisionWord, HandleRtfRevisionWord, HandleRtfRevisionWord,  // 144
    HandleRtfFramePositionWord, HandleRtfFramePositionWord, HandleRtfRevisionWord, HandleRtfRevisionWord,  // 148
    HandleRtfRevisionWord, HandleRtfPictureWord, HandleRtfCharacterWord, HandleRtfDrawingWord,  // 152
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 156
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfInfoWord, HandleRtfDrawingWord,  // 160
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 164
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 168
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 172
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 176
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 180
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 184
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 188
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 192
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 196
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 200
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 204
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 208
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 212
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 216
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 220
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 224
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 228
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 232
    HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord, HandleRtfDrawingWord,  // 236
    HandleRtfParagraphWord, HandleRtfParagraphWord, HandleRtfFramePositionWord, HandleRtfDateTimeWord,  // 240
    HandleRtfSpecialCharWord, HandleRtfPictureWord, HandleRtfSpecialCharWord, HandleRtfFootnoteWord,  // 244
    nullptr, HandleRtfFootnoteWord, HandleRtfCharacterWord, HandleRtfFontWord,  // 248
    HandleRtfSectionWord, HandleRtfFontWord, HandleRtfFontWord, HandleRtfFormFieldWord,  // 252
    HandleRtfFormFieldWord, HandleRtfFormFieldWord, HandleRtfFormFieldWord, HandleRtfFormFieldWord,  // 256
    HandleRtfFormFieldWord, HandleRtfFormFieldWord, HandleRtfFormFieldWord, HandleRtfFormFieldWord,  // 260
    HandleRtfParagraphWord, HandleRtfFieldWord, HandleRtfSpecialCharWord, nullptr,  // 264
    HandleRtfFieldWord, HandleRtfFieldWord, HandleRtfFontWord, HandleRtfStyleWord,  // 268
    HandleRtfFontWord, HandleRtfFontWord, HandleRtfHeaderFooterWord, HandleRtfHeaderFooterWord,  // 272
    HandleRtfHeaderFooterWord, HandleRtfHeaderFooterWord, HandleRtfHeaderFooterWord, HandleRtfFootnoteWord,  // 276
    HandleRtfFormFieldWord, HandleRtfFormFieldWord, HandleRtfCalculationWord, HandleRtfFontWord,  // 280
    HandleRtfFontWord, HandleRtfFontWord, HandleRtfFontWord, HandleRtfFontWord,  // 284
    HandleRtfFootnoteWord, HandleRtfFootnoteWord, HandleRtfFootnoteWord, HandleRtfFootnoteWord,  // 288
    HandleRtfFootnoteWord, HandleRtfFootnoteWord, HandleRtfFootnoteWord, HandleRtfFootnoteWord,  // 292
    HandleRtfFootnoteWord, HandleRtfFootnoteWord, HandleRtfFootnoteWord, HandleRtfFootnoteWord,  // 296
    HandleRtfFootnoteWord, HandleRtfFootnoteWord, HandleRtfColourWord, HandleRtfSectionWord,  // 300
    HandleRtfSectionWord, HandleRtfHeaderFooterWord, HandleRtfHeaderFooterWord, HandleRtfHeaderFooterWord,  // 304
    HandleRtfHeaderFooterWord, HandleRtfHeaderFooterWord, HandleRtfAssociatedCharWord, HandleRtfCalculationWord,  // 308
    HandleRtfColourWord, HandleRtfDateTimeWord, HandleRtfDocumentOptionWord, HandleRtfParagraphWord,  // 312
    HandleRtfParagraphWord, HandleRtfCharacterWord, HandleRtfListTableWord, HandleRtfInfoWord,  // 316
    HandleRtfTableWord, nullptr, HandleRtfTableWord, nullptr,  // 320
    HandleRtfPictureWord, HandleRtfParagraphWord, HandleRtfParagraphWord, HandleRtfStyleWord,  // 324
    HandleRtfInfoWord, HandleRtfPageSetupWord, HandleRtfFontWord, HandleRtfFontWord,  // 328
    HandleRtfFontWord, HandleRtfFontWord, HandleRtfSpecialCharWord, HandleRtfParagraphWord,  // 332
    HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfListTableWord,  // 336
    HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfListTableWord,  // 340
    HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfListTableWord,  // 344
    HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfSpecialCharWord,  // 348
    HandleRtfListTableWord, HandleRtfParagraphWord, HandleRtfSpecialCharWord, HandleRtfSectionWord,  // 352
    HandleRtfSectionWord, HandleRtfSectionWord, HandleRtfSectionWord, HandleRtfSectionWord,  // 356
    nullptr, HandleRtfSectionWord, HandleRtfListTableWord, HandleRtfListTableWord,  // 360
    HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfListTableWord,  // 364
    HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfListTableWord,  // 368
    HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfListTableWord, HandleRtfListTableWord,  // 372
    HandleRtfListTableWord, HandleRtfSectionWord, HandleRtfAssociatedCharWord, HandleRtfSpecialCharWord,  // 376
    HandleRtfListTableWord, HandleRtfAssociatedCharWord, HandleRtfParagraphWord, HandleRtfCharacterSetWord,  // 380
    HandleRtfPictureWord, HandleRtfPageSetupWord, HandleRtfSectionWord, HandleRtfPageSetupWord,  // 384
    HandleRtfSectionWord, HandleRtfSectionWord, HandleRtfPageSetupWord, HandleRtfSectionWord,  // 388
    HandleRtfPageSetupWord, HandleRtfSectionWord, HandleRtfDateTimeWord, HandleRtfDateTimeWord,  // 392
    HandleRtfTableWord, HandleRtfTableWord, HandleRtfTableWord, HandleRtfTableWord,  // 396
    HandleRtfShapeWord, HandleRtfFontWord, HandleRtfCharacterWord, HandleRtfDocumentOptionWord,  // 400
    HandleRtfParagraphWord, HandleRtfFramePositionWord, HandleRtfObjectWord, HandleRtfObjectWord,  // 404
    HandleRtfObjectWord, HandleRtfObjectWord, HandleRtfObjectWord, HandleRtfObjectWord,  // 408
    HandleRtfObjectWord, HandleRtfObjectWord, HandleRtfObjectWord, HandleRtfObjectWord,  // 412
    HandleRtfRevisionWord, HandleRtfRevisionWord, HandleRtfInfoWord, HandleRtfFramePositionWord,  // 416
    HandleRtfBreakWord, HandleRtfParagraphWord, HandleRtfPageSetupWord, HandleRtfPageSetupWord,  // 420
    HandleRtfParagraphWord, HandleRtfParagraphWord, HandleRtfCharacterSetWord, HandleRtfCharacterSetWord,  // 424
    HandleRtfSectionWord, HandleRtfSectionWord, HandleRtfSectionWord, HandleRtfSectionWord,  // 428
    HandleRtfSectionWord, HandleRtfSectionWord, HandleRtfSectionWord, HandleRtfSectionWord,  // 432
    HandleRtfSectionWord, HandleRtfSectionWord, nullptr, nullptr,  // 436
    HandleRtfDestination55Word, HandleRtfSectionWord, HandleRtfFramePositionWord, HandleRtfFramePositionWord,  // 440
    HandleRtfFramePositionWord, HandleRtfPictureWord, HandleRtfPictureWord, HandleRtfPictureWord,  // 444
    HandleRtfPictureWord, HandleRtfPictureWord, HandleRtfPictureWord, HandleRtfPictureWord,  // 448
    nullptr, HandleRtfPictureWord, HandleRtfPictureWord, HandleRtfPictureWord,  // 452
    HandleRtfPictureWord, HandleRtfPictureWord, HandleRtfPictureWord, HandleRtfCharacterWord,  // 456
    HandleRtfPictureWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord,  // 460
    HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord,  // 464
    HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfPictureWord, HandleRtfLegacyNumberingWord,  // 468
    HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord,  // 472
    HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord,  // 476
    HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord,  // 480
    HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfRevisionWord,  // 484
    HandleRtfRevisionWord, HandleRtfLegacyNumberingWord, HandleRtfRevisionWord, HandleRtfRevisionWord,  // 488
    HandleRtfRevisionWord, HandleRtfRevisionWord, HandleRtfRevisionWord, HandleRtfRevisionWord,  // 492
    HandleRtfRevisionWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord,  // 496
    HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord,  // 500
    HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord,  // 504
    HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord, HandleRtfLegacyNumberingWord,  // 508
    HandleRtfFramePositionWord, HandleRtfFramePositionWord, HandleRtfFramePositionWord, HandleRtfFramePositionWord,  // 512
    HandleRtfFramePositionWord, HandleRtfFramePositionWord, HandleRtfFramePositionWord, HandleRtfFramePositionWord,  // 516
    HandleRtfFramePositionWord, HandleRtfFramePositionWord, HandleRtfFramePositionWord, HandleRtfFramePositionWord,  // 520
    HandleRtfFramePositionWord, HandleRtfRevisionWord, HandleRtfRevisionWord, HandleRtfInfoWord,  // 524
    HandleRtfFramePositionWord, HandleRtfFramePositionWord, HandleRtfFramePositionWord, HandleRtfCharacterSetWord,  // 528
    HandleRtfParagraphWord, HandleRtfParagraphWord, HandleRtfParagraphWord, HandleRtfParagraphWord,  // 532
    HandleRtfSpecialCharWord, HandleRtfColourWord, HandleRtfObjectWord, HandleRtfRevisionWord,  // 536
    HandleRtfRevisionWord, HandleRtfRevisionWord, HandleRtfRevisionWord, HandleRtfRevisionWord,  // 540
    HandleRtfRevisionWord, HandleRtfRevisionWord, HandleRtfRevisionWord, HandleRtfRevisionWord,  // 544
    HandleRtfRevisionWord, HandleRtfInfoWord, HandleRtfParagraphWord, HandleRtfTableWord,  // 548
    HandleRtfSpecialCharWord, nullptr, nullptr, nullptr,  // 552
    nullptr, nullptr, HandleRtfCharacterSetWord, HandleRtfAssociatedCharWord,  // 556
    HandleRtfParagraphWord, HandleRtfStyleWord, HandleRtfParagraphWord, HandleRtfParagraphWord,  // 560
    HandleRtfStyleWord, HandleRtfSectionWord, HandleRtfSectionWord, HandleRtfSectionWord,  // 564
    HandleRtfSectionWord, HandleRtfSectionWord, HandleRtfCharacterWord, HandleRtfDateTimeWord,  // 568
    HandleRtfSectionWord, HandleRtfSectionWord, HandleRtfSpecialCharWord, HandleRtfParagraphShadingWord,  // 572
    HandleRtfStyleWord, HandleRtfShapeWord, HandleRtfShapeWord, HandleRtfShapeWord,  // 576
    HandleRtfShapeWord, HandleRtfShapeWord, HandleRtfShapeWord, HandleRtfShapeWord,  // 580
    HandleRtfShapeWord, HandleRtfShapeWord, HandleRtfShapeWord, HandleRtfShapeWord,  // 584
    HandleRtfShapeWord, HandleRtfShapeWord, HandleRtfShapeWord, HandleRtfShapeWord,  // 588
    HandleRtfShapeWord, HandleRtfShapeWord, HandleRtfShapeWord, HandleRtfShapeWord,  // 592
    HandleRtfShapeWord, HandleRtfShapeWord, HandleRtfShapeWord, HandleRtfShapeWord,  // 596
    HandleRtfShapeWord, HandleRtfShapeWord, HandleRtfParagraphWord, HandleRtfParagraphWord,  // 600
    HandleRtfShapeWord, HandleRtfStyleWord, HandleRtfShapeWord, HandleRtfCharacterWord,  // 604
    HandleRtfStyleWord, HandleRtfCharacterWord, HandleRtfInfoWord, HandleRtfCharacterWord,  // 608
    HandleRtfShapeWord, HandleRtfTabWord, HandleRtfTabWord, HandleRtfInfoWord,  // 612
    HandleRtfSectionWord, HandleRtfTabWord, HandleRtfTabWord, HandleRtfTabWord,  // 616
    HandleRtfTabWord, HandleRtfTabWord, HandleRtfCharacterSetWord, HandleRtfTabWord,  // 620
    HandleRtfTabWord, HandleRtfTabWord, nullptr, nullptr,  // 624
    nullptr, nullptr, nullptr, nullptr,  // 628
    nullptr, HandleRtfTableWord, HandleRtfTableWord, HandleRtfTableWord,  // 632
    HandleRtfTableWord, HandleRtfTableWord, HandleRtfPaddingWord, HandleRtfPaddingWord,  // 636
    HandleRtfPaddingWord, HandleRtfPaddingWord, HandleRtfPaddingWord, HandleRtfPaddingWord,  // 640
    HandleRtfPaddingWord, HandleRtfPaddingWord, HandleRtfTableWord, nullptr,  // 644
    HandleRtfTabWord, HandleRtfFontWord, nullptr, HandleRtfCharacterWord,  // 648
    HandleRtfCharacterWord, HandleRtfCharacterWord, HandleRtfCharacterWord, HandleRtfCharacterWord,  // 652
    HandleRtfCharacterWord, nullptr, HandleRtfSpecialCharWord, HandleRtfSpecialCharWord,  // 656
    HandleRtfSpecialCharWord, HandleRtfSpecialCharWord, HandleRtfSpecialCharWord, HandleRtfSpecialCharWord,  // 660
    HandleRtfSpecialCharWord, HandleRtfSpecialCharWord, HandleRtfCharacterWord, HandleRtfRevisionWord,  // 664
    nullptr, nullptr, nullptr, nullptr,  // 668
    HandleRtfPictureWord, HandleRtfPictureWord, HandleRtfPictureWord, HandleRtfPictureWord,  // 672
    HandleRtfParagraphWord, HandleRtfPictureWord, HandleRtfIndexEntryWord, HandleRtfDateTimeWord,  // 676
};

// One keyword the reader knows by its own table rather than by its place in the list.
// FindRtfReaderWord uses the name to get the index, and GetRtfKeywordHandler uses the index to get
// the handler, so the two halves of a row are read in two separate steps that share nothing but
// the number.
struct RtfReaderWordEntry {
    const wchar_t* name;  // lower case
    // Either a kRtf constant of the reader's own or the number of a listed word, which makes the
    // name an alias of that word. Several rows may carry the same index: brdrnone, brdrnil and
    // brdrtbl all give kRtfBrdrnone, so the index doesn't tell which of the three was written.
    int index;
    // Read when the index lies outside kRtfHandlers. A row with a listed index, such as 651, is
    // dispatched through kRtfHandlers[651] instead, which is HandleRtfCharacterWord as well; keep
    // the two the same when a row is added. Rows sharing an index need the same handler too,
    // because the scan by index stops at the first of them.
    RtfKeywordHandler handler;
};

// The order of rows is free as long as names differ, since lookup goes through the hash table
// built from this array. An alias row is enough to make a new spelling behave like a listed word:
// ulwave gives 651, so its handler runs with keywordIndex 651 and treats it as that word. Rows are
// numbered from 0 by position, and those numbers are what the hash table stores.
const RtfReaderWordEntry kRtfReaderWords[] = {
    {L"widctlpar", kRtfWidctlpar, HandleRtfParagraphWord},
    {L"aspalpha", kRtfAspalpha, HandleRtfParagraphWord},
    {L"aspnum", kRtfAspnum, HandleRtfParagraphWord},
    {L"stextflow", kRtfStextflow, HandleRtfSectionWord},
    {L"contextualspace", kRtfContextualspace, HandleRtfParagraphWord},
    {L"chcbpat", kRtfChcbpat, HandleRtfColourWord},
    {L"chshdng", kRtfChshdng, HandleRtfColourWord},
    {L"chcfpat", kRtfChcfpat, HandleRtfColourWord},
    {L"linex", kRtfLinex, HandleRtfSectionWord},
    {L"rtlrow", kRtfRtlrow, HandleRtfTableWord},
    {L"ltrrow", kRtfLtrrow, HandleRtfTableWord},
    {L"trql", kRtfTrql, HandleRtfTableWord},
    {L"trqc", kRtfTrqc, HandleRtfTableWord},
    {L"trqr", kRtfTrqr, HandleRtfTableWord},
    {L"ffsize", kRtfFfsize, HandleRtfFormFieldWord},
    {L"brdrnone", kRtfBrdrnone, HandleRtfBorderWord},
    {L"brdrnil", kRtfBrdrnone, HandleRtfBorderWord},
    {L"brdrtbl", kRtfBrdrnone, HandleRtfBorderWord},
    {L"ftnalt", kRtfFtnalt, HandleRtfFootnoteWord},
    {L"aenddoc", kRtfAenddoc, HandleRtfFootnoteWord},
    {L"aendnotes", kRtfAendnotes, HandleRtfFootnoteWord},
    {L"aftnnar", kRtfAftnnar, HandleRtfFootnoteWord},
    {L"aftnnalc", kRtfAftnnalc, HandleRtfFootnoteWord},
    {L"aftnnauc", kRtfAftnnauc, HandleRtfFootnoteWord},
    {L"aftnnrlc", kRtfAftnnrlc, HandleRtfFootnoteWord},
    {L"aftnnruc", kRtfAftnnruc, HandleRtfFootnoteWord},
    {L"aftnnchi", kRtfAftnnchi, HandleRtfFootnoteWord},
    {L"aftnrstcont", kRtfAftnrstcont, HandleRtfFootnoteWord},
    {L"aftnrestart", kRtfAftnrestart, HandleRtfFootnoteWord},
    {L"aftnstart", kRtfAftnstart, HandleRtfFootnoteWord},
    // Underlines of other lines (thick, dashed, wavy) read as the single
    // one and the double wave as the double: the text keeps its underline.
    {L"ulth", 651, HandleRtfCharacterWord},
    {L"ulthd", 651, HandleRtfCharacterWord},
    {L"ulthdash", 651, HandleRtfCharacterWord},
    {L"ulthdashd", 651, HandleRtfCharacterWord},
    {L"ulthdashdd", 651, HandleRtfCharacterWord},
    {L"ulthldash", 651, HandleRtfCharacterWord},
    {L"uldash", 651, HandleRtfCharacterWord},
    {L"uldashd", 651, HandleRtfCharacterWord},
    {L"uldashdd", 651, HandleRtfCharacterWord},
    {L"ulldash", 651, HandleRtfCharacterWord},
    {L"ulwave", 651, HandleRtfCharacterWord},
    {L"ulhwave", 651, HandleRtfCharacterWord},
    {L"ululdbwave", 653, HandleRtfCharacterWord},
    // A double strike-through is struck through.
    {L"striked", 607, HandleRtfCharacterWord},
};

// The reader's words by their hash: entry numbers of kRtfReaderWords, -1
// in the free slots.
constexpr int kReaderWordSlots = 128;
// An open-addressing table with linear probing: a name sits in the slot its hash picks or, if that
// is taken, in the next free one after it. Nothing is ever removed, so a run of used slots has no
// gaps and a free slot proves that a name is absent.
struct ReaderWordTable {
    // A signed byte is enough for an entry number, since the size check below keeps the array
    // under 64 rows, and the sign leaves -1 to mark a free slot. Raising kReaderWordSlots above
    // 256 would let entry numbers pass 127 and would need a wider type here.
    int8_t slots[kReaderWordSlots];
};
// More than half of the slots must stay free. Both probing loops end at a free slot and have no
// other bound, so a full table would make them run forever, and a crowded one would make the runs
// long. With 128 slots the limit is 63 rows: the present 44 pass, a 64th would stop the build, and
// the slot count would then have to be doubled.
static_assert(sizeof kRtfReaderWords / sizeof kRtfReaderWords[0] < kReaderWordSlots / 2, "room in the table");

// Builds the hash table from kRtfReaderWords in two passes: mark all slots free, then insert the
// rows in order. It touches no shared state, and FindRtfReaderWord keeps the result, so it runs
// once.
ReaderWordTable MakeReaderWordTable() {
    // The slots hold indeterminate values at this point, so the fill on the next line has to come
    // before the first insertion tests a slot.
    ReaderWordTable t;
    // Zero can't stand for a free slot because it is a valid entry number, that of widctlpar. The
    // tests for a used slot are therefore written as >= 0.
    for (int8_t& slot : t.slots) slot = -1;
    // Rows go in by ascending number. If a name were listed twice, the earlier row would take the
    // slot nearer the start of the run, and the lookup would find that one and never reach the
    // later.
    for (int i = 0; i < int(sizeof kRtfReaderWords / sizeof kRtfReaderWords[0]); ++i) {
        // Masking with 127 keeps the low seven bits of the hash, which equals the remainder by 128
        // because the slot count is a power of two; another count would leave some slots
        // unreachable. On a collision the loop steps to the next slot and wraps from 127 to 0,
        // since 128 & 127 is 0. Two names that both hash to slot 5 end up in 5 and 6 if those are
        // free. FindRtfReaderWord must start and step in exactly the same way.
        uint32_t at = HashRtfName(kRtfReaderWords[i].name) & (kReaderWordSlots - 1);
        while (t.slots[at] >= 0) at = (at + 1) & (kReaderWordSlots - 1);
        // The loop above has stopped on a free slot, so no earlier row is overwritten. The cast
        // loses nothing: entry numbers run from 0 to 43 now and can't exceed 62 under the size
        // check.
        t.slots[at] = int8_t(i);
    }
    // Returned by value: the table is just 128 bytes and holds numbers rather than pointers, so
    // copying it is harmless.
    return t;
}

}  // namespace

// Turns a keyword's name into its index, or -1 if the reader has no such word of its own. The
// result is the index field of the row, not the row's number: striked gives 607. It can be passed
// straight to GetRtfKeywordHandler. The name must be a valid string, as it is hashed before
// anything else happens.
int FindRtfReaderWord(const wchar_t* name) {
    // Built on the first call and kept for the rest of the run. Initialisation of a local static
    // is thread-safe in C++11 and later, and the table is const afterwards, so later calls just
    // read it.
    static const ReaderWordTable table = MakeReaderWordTable();
    // Walks the run of used slots that begins at the name's hash. An unknown name whose first slot
    // is free costs no string comparison at all. The walk can't go round endlessly, because the
    // size check guarantees free slots.
    for (uint32_t at = HashRtfName(name) & (kReaderWordSlots - 1); table.slots[at] >= 0;
         at = (at + 1) & (kReaderWordSlots - 1)) {
        // The loop condition has already ruled out -1, so the slot's value is a valid row number
        // here.
        const RtfReaderWordEntry& e = kRtfReaderWords[table.slots[at]];
        // A used slot proves just that some name landed there, perhaps pushed on from an earlier
        // slot, so the text has to be compared as well. Any two spellings this comparison treats
        // as equal must also get the same hash from HashRtfName; otherwise the walk would start in
        // the wrong slot and could miss the row.
        if (CompareWideStrings(e.name, name, 1) == 0) return e.index;
    }
    // A free slot was reached, so the name isn't in the table. As -1 fails the range check in
    // GetRtfKeywordHandler, it can't be taken for a listed word.
    return -1;
}

// Picks the handler for an index and prepares the reader for it, so it is more than a lookup: each
// call changes keywordIndex and may clear afterFootnoteMark. Call it once for each keyword met, in
// document order, and not merely to ask whether a handler exists. The reader must not be null.
RtfKeywordHandler GetRtfKeywordHandler(RtfReader* r, int index) {
    // The flag survives just three words, so that a footnote mark, an ignorable mark and the
    // footnote word can follow one another without losing it. Any other index sets it to 0,
    // including one that has no handler and the -1 of an unknown name, because the test runs
    // before the index is looked up. This line never sets the flag; it can only keep or clear it.
    if (index != kRtfIgnorable && index != kRtfChftn && index != kRtfFootnote) r->afterFootnoteMark = 0;
    // Handlers receive the reader alone, and one handler serves many words, so this field is how
    // it learns which word it was called for. It has to be stored before the handler runs. For
    // ulth and uldash alike it holds 651. It is updated even when the result is null.
    r->keywordIndex = index;
    // The reader's own words are numbered after the list's.
    if (index >= 0 && index < kRtfKeywordCount) return kRtfHandlers[index];
    // Reached for an index below 0 or past the list. A plain scan will do for so few rows, and the
    // hash table is no help because it is arranged by name. For kRtfBrdrnone it stops at the
    // brdrnone row, which also answers for brdrnil and brdrtbl.
    for (const RtfReaderWordEntry& e : kRtfReaderWords)
        if (e.index == index) return e.handler;
    // Null has two sources: an index that is in neither table, and a listed word whose place in
    // kRtfHandlers is nullptr, such as 52 or 53. The caller can't tell them apart by the result
    // and has to test it before calling through it.
    return nullptr;
}

// Stands at place 0 of kRtfHandlers. It doesn't look at keywordIndex; it switches the reader to
// the kDestSkipped destination and hands back the result of SetRtfDestination unchanged, so a
// failure reported there reaches the caller.
int HandleRtfIgnorableWord(RtfReader* r) { return SetRtfDestination(r, kDestSkipped); }

// Converts twips, of which 1440 make an inch, to units of 1200 to the inch, a factor of 5/6. So
// 1440 becomes 1200, 720 becomes 600 and 240 becomes 200. Convert a measure once, when it is taken
// from the document: a second pass would shrink 1440 to 1000.
int RtfTwips(int twips) { return MulDivRound(twips, 1200, 1440); }
