/*
 * Sorts row indexes rather than rows, so a ControlId can be looked up by its index.
 */
#include "midend/tab_order.h"

#include <algorithm>

namespace common {

std::vector<int> tabOrder(std::span<const ControlRow> rows) {
    std::vector<int> order;
    for (size_t i = 0; i < rows.size(); ++i)
        if (takesFocus(rows[i])) order.push_back(static_cast<int>(i));
    // Stability keeps table order between equals: rows 0, 1, 2 with tab indexes 2, 1, 1 give 1, 2,
    // 0.
    std::stable_sort(order.begin(), order.end(), [&rows](int a, int b) {
        return rows[static_cast<size_t>(a)].tabIndex < rows[static_cast<size_t>(b)].tabIndex;
    });
    return order;
}

int tabPosition(const std::vector<int>& order, ControlId id) {
    const auto at = std::find(order.begin(), order.end(), id.index);
    return at == order.end() ? 0 : static_cast<int>(at - order.begin()) + 1;
}

}  // namespace common
