/*
 * Turns a numeric type code into a new shape object. The hundreds of the code choose a family
 * function, and that function maps the exact code to a class, in some cases with constructor
 * arguments taken from the code. Every path ends in Make or in null, so a caller has to test the
 * result. The codes are matched literally, and a new shape needs a case in its family or, for a
 * new hundred, a line in the final switch.
 */
#include "shapes/presets/preset_factory.h"

#include <new>

#include "shapes/presets/action_buttons.h"
#include "shapes/presets/arc_shapes.h"
#include "shapes/presets/arrow_callouts.h"
#include "shapes/presets/banner_shapes.h"
#include "shapes/presets/basic_shapes.h"
#include "shapes/presets/block_arrows.h"
#include "shapes/presets/callouts.h"
#include "shapes/presets/curved_arrows.h"
#include "shapes/presets/flowchart_shapes.h"
#include "shapes/presets/polygon_shapes.h"
#include "shapes/presets/solid_shapes.h"
#include "shapes/presets/star_shapes.h"
#include "shapes/presets/symbol_shapes.h"

namespace {

// T is named by the caller, while the argument types are deduced and passed by value. The return
// type requires T to convert to DrawObject.
template <class T, class... Args>
DrawObject* Make(Args... args) {
    // The nothrow form returns null when memory runs out, and the constructor is then not run.
    // Callers see the same null as for an unknown code.
    return new (std::nothrow) T(args...);
}

// The side an arrow points to, for the four codes of a direction family
// (right, left, up, down).
int Direction(int32_t index) {
    // Indexed in the order right, left, up, down, giving 5, 3, 1 and 7. The mask keeps the index
    // within the table even if a caller passes a larger one.
    static const int directions[4] = {5, 3, 1, 7};
    return directions[index & 3];
}

// Handles 101 to 131. Code 100 also arrives here, since 100 / 100 is 1, and falls to the default.
DrawObject* CreateBasicShape(int32_t type) {
    switch (type) {
    case 101: return Make<RoundRectShape>();
    case 102: return Make<EllipseShape>();
    case 103: return Make<ParallelogramShape>();
    case 104: return Make<TrapezoidShape>();
    case 105: return Make<DiamondShape>();
    case 106: return Make<TriangleShape>();
    case 107: return Make<RightTriangleShape>();
    case 108: return Make<HexagonShape>();
    case 109: return Make<OctagonShape>();
    // A different class from PentagonShape, which belongs to the arrows as code 218.
    case 110: return Make<RegularPentagonShape>();
    case 111: return Make<PlusShape>();
    case 112: return Make<CanShape>();
    case 113: return Make<CubeShape>();
    case 114: return Make<BevelShape>();
    case 115: return Make<FoldedCornerShape>();
    case 116: return Make<SmileyFaceShape>();
    case 117: return Make<DonutShape>();
    case 118: return Make<NoSmokingShape>();
    case 119: return Make<BlockArcShape>();
    case 120: return Make<HeartShape>();
    case 121: return Make<LightningBoltShape>();
    case 122: return Make<SunShape>();
    case 123: return Make<MoonShape>();
    case 124: return Make<ArcShape>();
    case 125: return Make<BracketPairShape>();
    case 126: return Make<BracePairShape>();
    case 127: return Make<PlaqueShape>();
    case 128:
    // Two codes share one class, and the difference from the first code becomes the argument: 128
    // passes 0 and 129 passes 1.
    case 129: return Make<BracketShape>(type - 128);
    case 130:
    // Same scheme as the brackets, so 130 passes 0 and 131 passes 1. The subtracted number must
    // stay the first code of the pair.
    case 131: return Make<BraceShape>(type - 130);
    default: return nullptr;
    }
}

DrawObject* CreateBlockArrow(int32_t type) {
    // The three direction families are tested by range before the switch, which therefore has no
    // cases for their codes. Code 202 has index 2 and so direction 1, up.
    if (type >= 200 && type <= 203) return Make<BlockArrowShape>(Direction(type - 200));
    if (type >= 212 && type <= 215) return Make<CurvedArrowShape>(Direction(type - 212));
    // Subtracting the family's first code matters, because Direction expects an index from 0. Code
    // 223 gives index 3 and direction 7, down.
    if (type >= 220 && type <= 223) return Make<ArrowCalloutShape>(Direction(type - 220));
    switch (type) {
    // The first code of the pair passes 1 and the second 0, the reverse of the brackets. The
    // double arrow callouts at 224 and 225 follow the same order.
    case 204: return Make<DoubleArrowShape>(1);
    case 205: return Make<DoubleArrowShape>(0);
    case 206: return Make<QuadArrowShape>();
    case 207: return Make<LeftRightUpArrowShape>();
    case 208: return Make<BentArrowShape>();
    case 209: return Make<UTurnArrowShape>();
    case 210: return Make<LeftUpArrowShape>();
    case 211: return Make<BentUpArrowShape>();
    case 216: return Make<StripedArrowShape>();
    case 217: return Make<NotchedArrowShape>();
    case 218: return Make<PentagonShape>();
    case 219: return Make<ChevronShape>();
    case 224: return Make<DoubleArrowCalloutShape>(1);
    case 225: return Make<DoubleArrowCalloutShape>(0);
    case 226: return Make<QuadArrowCalloutShape>();
    case 227: return Make<CircularArrowShape>();
    default: return nullptr;
    }
}

// Maps 300 to 328 one to one to classes, without arguments. Two swapped cases would still compile,
// so the order has to be checked by eye.
DrawObject* CreateFlowchartSymbol(int32_t type) {
    switch (type) {
    case 300: return Make<FlowchartProcessShape>();
    case 301: return Make<FlowchartAlternateProcessShape>();
    case 302: return Make<FlowchartDecisionShape>();
    case 303: return Make<FlowchartDataShape>();
    case 304: return Make<FlowchartPredefinedProcessShape>();
    case 305: return Make<FlowchartInternalStorageShape>();
    case 306: return Make<FlowchartDocumentShape>();
    case 307: return Make<FlowchartMultidocumentShape>();
    case 308: return Make<FlowchartTerminatorShape>();
    case 309: return Make<FlowchartPreparationShape>();
    case 310: return Make<FlowchartManualInputShape>();
    case 311: return Make<FlowchartManualOperationShape>();
    case 312: return Make<FlowchartConnectorShape>();
    case 313: return Make<FlowchartOffpageConnectorShape>();
    case 314: return Make<FlowchartPunchedCardShape>();
    case 315: return Make<FlowchartPunchedTapeShape>();
    case 316: return Make<FlowchartSummingJunctionShape>();
    case 317: return Make<FlowchartOrShape>();
    case 318: return Make<FlowchartCollateShape>();
    case 319: return Make<FlowchartSortShape>();
    case 320: return Make<FlowchartExtractShape>();
    case 321: return Make<FlowchartMergeShape>();
    case 322: return Make<FlowchartOfflineStorageShape>();
    case 323: return Make<FlowchartOnlineStorageShape>();
    case 324: return Make<FlowchartMagneticTapeShape>();
    case 325: return Make<FlowchartMagneticDiskShape>();
    case 326: return Make<FlowchartMagneticDrumShape>();
    case 327: return Make<FlowchartDisplayShape>();
    case 328: return Make<FlowchartDelayShape>();
    default: return nullptr;
    }
}

DrawObject* CreateStarOrBanner(int32_t type) {
    switch (type) {
    case 400: return Make<IrregularSeal1Shape>();
    case 401: return Make<IrregularSeal2Shape>();
    // One class serves five codes and takes a count that differs for each. Code 403 lies between
    // them but makes a class of its own.
    case 402: return Make<SealShape>(4);
    case 403: return Make<StarShape>();
    case 404: return Make<SealShape>(8);
    case 405: return Make<SealShape>(16);
    case 406: return Make<SealShape>(24);
    case 407: return Make<SealShape>(32);
    // Both ribbon classes pass 1 for their first code and 0 for the second, whereas the scrolls
    // below start with 0.
    case 408: return Make<RibbonShape>(1);
    case 409: return Make<RibbonShape>(0);
    case 410: return Make<EllipseRibbonShape>(1);
    case 411: return Make<EllipseRibbonShape>(0);
    case 412: return Make<ScrollShape>(0);
    case 413: return Make<ScrollShape>(1);
    // The wave argument is 1 or 2, not a 0 or 1 switch like those of the ribbons and scrolls.
    case 414: return Make<WaveShape>(1);
    case 415: return Make<WaveShape>(2);
    default: return nullptr;
    }
}

// The first four codes are listed singly, and the sixteen line callouts that follow are computed
// from the code.
DrawObject* CreateCallout(int32_t type) {
    switch (type) {
    case 500: return Make<WedgeRectCalloutShape>(0);
    case 501: return Make<WedgeRectCalloutShape>(1);
    case 502: return Make<WedgeEllipseCalloutShape>();
    case 503: return Make<CloudCalloutShape>();
    default: break;
    }
    // Needed because the switch lets every other code of the hundred through. Without it, 520
    // would give flags of 16 and a third argument of 4, beyond the 0 to 3 of the valid codes.
    if (type < 504 || type > 519) return nullptr;
    const int32_t flags = type - 504;
    // The offset packs three values: bit 0, bit 1 and a number from 0 to 3 above them. Code 511
    // has offset 7 and passes 1, 1, 1; code 518 has offset 14 and passes 0, 1, 3.
    return Make<LineCalloutShape>(flags & 1, (flags >> 1) & 1, flags / 4);
}

// These four codes lead to the classes whose counts or radius come from adjusts, so no argument is
// passed here.
DrawObject* CreateFurtherShape(int32_t type) {
    switch (type) {
    case 600: return Make<RegularPolygonShape>();
    case 601: return Make<PolygonStarShape>();
    case 602: return Make<GridShape>();
    case 603: return Make<SpiralShape>();
    default: return nullptr;
    }
}

// Each button is a class of its own, so the code is not handed on to the object.
DrawObject* CreateActionButton(int32_t type) {
    switch (type) {
    case 700: return Make<ActionButtonShape>();
    case 701: return Make<ActionButtonHomeShape>();
    case 702: return Make<ActionButtonHelpShape>();
    case 703: return Make<ActionButtonInformationShape>();
    case 704: return Make<ActionButtonForwardShape>();
    case 705: return Make<ActionButtonBackShape>();
    case 706: return Make<ActionButtonEndShape>();
    case 707: return Make<ActionButtonBeginningShape>();
    case 708: return Make<ActionButtonReturnShape>();
    case 709: return Make<ActionButtonDocumentShape>();
    case 710: return Make<ActionButtonSoundShape>();
    case 711: return Make<ActionButtonMovieShape>();
    default: return nullptr;
    }
}

}  // namespace

DrawObject* CreatePresetShape(int32_t type) {
    // Integer division drops the last two digits: 328 becomes 3. Negative codes and those below
    // 100 give 0 or less and reach the default, as do those from 800 up.
    switch (type / 100) {
    case 1: return CreateBasicShape(type);
    case 2: return CreateBlockArrow(type);
    case 3: return CreateFlowchartSymbol(type);
    case 4: return CreateStarOrBanner(type);
    case 5: return CreateCallout(type);
    case 6: return CreateFurtherShape(type);
    case 7: return CreateActionButton(type);
    default: return nullptr;
    }
}
