#pragma once
#include <ostream>
#include <string>
#include <vector>

// The save-file tool for support and for moving a save between devices:
//   show FILE        prints the save record as JSON
//   write JSON FILE  writes a save file from such JSON (lists filled as Add fills them),
//                    replacing FILE safely
// Returns the exit status: 0 done, 1 bad input (with a message), 2 wrong arguments.
class SaveTool {
  public:
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
