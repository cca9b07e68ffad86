// Switching a view back to the normal view mode before a change that the
// other modes can't show.
#pragma once

struct View;

// Asks with a Yes/No question and switches the view's document to the
// normal view mode; true when switched.
bool AskSwitchToNormalView(View* view);
