// The About text of a program, the same in every shell: what the program is,
// its version and, where its window's title names an edition of its own, which
// number is which.
#pragma once

#include <string>
#include <string_view>

namespace common {

// The About text as HTML: the program's title, the package's version, the
// one line of what it teaches, and the caption of its window.
std::string aboutHtml(std::string_view title, std::string_view version, std::string_view summary,
                      std::string_view caption);

}  // namespace common
