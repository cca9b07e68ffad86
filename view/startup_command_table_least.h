// Which commands may run now is the view's command table's question.
#pragma once
#include "view/view_commands.h"
