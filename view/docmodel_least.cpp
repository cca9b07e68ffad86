#include "view/docmodel_least.h"

#include <cstring>
#include <cwchar>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/section.h"

