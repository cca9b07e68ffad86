// The table dialogs now live with the tables.
#pragma once
#include "docstruct/table_dialogs.h"
