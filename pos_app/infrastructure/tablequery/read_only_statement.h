#pragma once

#include <string_view>

namespace pos {

// Whether running `text` again can change nothing: a SELECT (past leading
// blanks, parentheses and comments) that writes no table and takes no lock,
// sequence value or setting. A statement of this kind whose session was lost
// under it may be sent once more on a new session. A word it does not know
// for harmless (a locking clause, a function that writes, even inside a
// quoted text) makes it no read: such a statement is simply not sent again.
bool readOnlyStatement(std::string_view text);

}  // namespace pos
