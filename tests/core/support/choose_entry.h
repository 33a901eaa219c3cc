// A list entry chosen by its text, as a student's click selects it; nothing
// is selected anew when no entry has that text.
#pragma once

#include "midend/form_model.h"

#include <string_view>

inline void chooseEntry(common::FormModel& form, common::ControlId list, std::string_view text) {
    const auto& entries = form.entries(list);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text) form.select(list, static_cast<int>(i));
}
