/*
 * Finds the next or previous form field and selects the search direction through a pair of
 * callbacks. Each callback walks a story and hands itself to the visitor, which passes it on to
 * search inside objects, so nested stories are walked in the same direction and mode.
 */
#include "docstruct/clip_form_field_search_least.h"

#include <windows.h>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/field_navigation.h"
#include "docstruct/inline_object.h"
#include "shell/services/language_file.h"
#include "tools/search_least.h"
#include "view/view_cursor.h"

namespace {

constexpr uint32_t kTextGoToCaption = TEXT_ID(16156);
// The generic "no further item": the notes have a text of their own.
constexpr uint32_t kTextNoFurther = TEXT_ID(16132);
constexpr int kSearchFormFields = 105;

struct FormFieldWalk {
    int mode;
    bool backward;
    SearchMatcher self;
};

// Mode 0 accepts drop-downs and check boxes; with another mode only drop-downs match.
bool IsWanted(const InlineObject* object, int mode) {
    if (object->type == kObjectDropDown) return true;
    return mode == 0 && object->type == kObjectCheckBox;
}

int Visit(Story* story, Paragraph* p, int pos, int units, void* user, SearchRange* out) {
    const auto* w = static_cast<const FormFieldWalk*>(user);
    if (p->text[pos] != kEscObject || units != kObjectEscUnits) return 0;
    InlineObject* object = ObjectFromHandle(story->doc, HandleAt(p->text + pos + 2));
    if (!object) return 0;
    // The object itself is tested before its contents, so a match covers its whole escape
    // sequence, from pos to pos + units, and nothing inside it is searched.
    if (IsWanted(object, w->mode)) {
        out->story = story;
        out->start = TextPosition{p, uint16_t(pos), 0, 0};
        out->end = TextPosition{p, uint16_t(pos + units), 0, 0};
        return 1;
    }
    // The walk is const here, so the nested search gets the address of a copy; the callbacks read
    // it back as an int.
    int mode = w->mode;
    return w->backward ? SearchInObjectBackward(object, w->self, &mode, out) : SearchInObject(object, w->self, &mode, out);
}

int Forward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    FormFieldWalk w{*static_cast<int*>(data), false, Forward};
    return WalkStoryItems(story, start, false, Visit, &w, out);
}

int Backward(Story* story, const TextPosition* start, void* data, SearchRange* out) {
    FormFieldWalk w{*static_cast<int*>(data), true, Backward};
    return WalkStoryItems(story, start, true, Visit, &w, out);
}

}  // namespace

int FindNextFormFieldResult(View* view, int backward, int mode) {
    if (!view) return 0;
    // The callbacks cast this pointer to int*, so the type of mode must stay in step with them.
    if (SearchWithCallbacks(view, Forward, Backward, &mode, backward, kSearchFormFields)) return 1;
    ShowMessageBox(view->window, kTextNoFurther, kTextGoToCaption, MB_ICONEXCLAMATION);
    return 0;
}
