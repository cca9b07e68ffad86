#pragma once
#include "layout/document_changes.h"
