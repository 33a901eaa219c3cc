// What the programs' logic asks of the shell that runs it, beyond drawing and
// the form model: what only a shell can do.
#pragma once

namespace common {

class Shell {
public:
    virtual ~Shell() = default;
    // Closes the window and ends the program at once.
    virtual void End() = 0;
};

}  // namespace common
