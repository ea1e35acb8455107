#pragma once

#include <string>
#include <vector>

namespace pos {

// Proposes the number of a new register from the numbers of the store's
// existing ones.
class IDGenerator {
public:
    // One more than the largest entry that reads as a decimal integer (entries
    // that do not read, and anything below 1, raise nothing), padded with "0"
    // to at least three characters: [] -> "001", ["010", "7"] -> "011",
    // ["999"] -> "1000".
    static std::string getNextID(const std::vector<std::string>& numbers);
};

}  // namespace pos
