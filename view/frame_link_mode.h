// Linking text frames with the mouse: the link command puts the view into
// a mode where the user picks the frame a chain starts from and then the
// frame it flows on into; the pointer tells which frames take a link.
#pragma once
#include <cstdint>

struct FrameObject;
struct HitResult;
struct InlineObject;
struct View;
class DrawObject;

// The two stages of link mode (the view's tool): picking the frame the
// text comes from, and the frame it goes on into.
constexpr uint16_t kToolLinkSource = 2;
constexpr uint16_t kToolLinkTarget = 3;

// Pointer shapes of link mode.
constexpr int kLinkPointerNone = 6;
constexpr int kLinkPointerContinued = 8;
constexpr int kLinkPointerFollowed = 9;
constexpr int kLinkPointerSource = 13;
constexpr int kLinkPointerTarget = 14;

// A frame flag: a text frame on a drawing layer that may join a chain.
constexpr uint16_t kFrameLinkable = 0x0100;

bool InFrameLinkMode(const View* view);

// The link command, and any other command while the mode runs: a selected
// frame that already continues has the chain after it cut; otherwise the
// mode starts (with a selected frame as the source) or, when it runs,
// ends.
void EndFrameLinkMode(View* view, int deselect);
// The drawing object of a hit on the body layer (answers of an item or a
// layer object), or null.
DrawObject* FindDrawingObjectForHit(View* view, int answer, InlineObject* object);
// The frame under the pointer that link mode may use, or null.
FrameObject* GetLinkableFrameAtPointer(View* view, DrawObject* drawObject, InlineObject* frame);
// The pointer shape over the hit.
int FrameLinkTrack(View* view, const HitResult& hit, int answer, DrawObject* drawObject, InlineObject* frame);
// A press in link mode: picks the source, or links it to the target.
void FrameLinkClick(View* view, const HitResult& hit, int answer, DrawObject* drawObject, InlineObject* frame);
void FrameLinkRelease(View* view);
// The source frame's drawing object while the target is picked, or null.
DrawObject* FrameLinkSource(const View* view);
