// A window's tab order, computed once from its control table: the controls
// that take the focus (controls.h, takesFocus) by their tab indexes, the
// table's order between equal indexes.
#pragma once

#include "midend/controls.h"

#include <span>
#include <vector>

namespace common {

// The indexes of the table's rows that take the focus, in tab order.
std::vector<int> tabOrder(std::span<const ControlRow> rows);
// A control's place in a tab order, 1 for the first; 0 for none.
int tabPosition(const std::vector<int>& order, ControlId id);

}  // namespace common
