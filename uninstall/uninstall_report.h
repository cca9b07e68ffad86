// What the removal could not remove, named for the final message.
#pragma once

#include <string>
#include <vector>

#include "uninstall_checked_delete.h"

struct RemovalReport {
  std::vector<std::string> stayed;

  void Note(ItemResult result, const std::string& name) {
    if (result == ItemResult::kStayed) stayed.push_back(name);
  }
};
