// Heading styles: paragraph styles with an outline level, made on demand
// with fixed fonts, sizes and shortcuts, and the outline bits that the
// outline view keeps in each paragraph.
#pragma once
#include <cstdint>

struct Document;
struct Paragraph;

// Bits of a paragraph's outline word.
constexpr uint16_t kOutlineLevelMask = 0x000F;
constexpr uint16_t kOutlineHidden = 0x0020;
constexpr uint16_t kOutlineDepthShift = 8;
constexpr uint16_t kOutlineDepthMask = 0x0F00;
constexpr uint16_t kOutlineFirstLineOnly = 0x2000;
constexpr uint16_t kOutlineExpanded = 0x4000;
// Paragraph flags of paragraphs that are never headings.
constexpr uint16_t kOutlineNeverHeading = 0x2181;
// The document's second options word: body text shows its first line only.
constexpr uint16_t kDocOutlineFirstLineOnly = 0x0800;

// The paragraph style of a heading level (0: the default style), made when
// missing; -1 without its name or memory.
int GetHeadingStyle(Document* doc, int level);
// Levels 1 to 3; 1, or 0 when one could not be made.
int CreateDefaultHeadingStyles(Document* doc);
// The indent step count of a paragraph in the outline view, by its depth.
int GetParagraphSpacingFactor(const Document* doc, const Paragraph* paragraph);

inline int OutlineLevel(const Paragraph* p);
inline int OutlineDepth(const Paragraph* p);

// Inline accessors.
#include "docmodel/story.h"
inline int OutlineLevel(const Paragraph* p) { return p->outlineWord & kOutlineLevelMask; }
inline int OutlineDepth(const Paragraph* p) { return (p->outlineWord & kOutlineDepthMask) >> kOutlineDepthShift; }
