#include "support/store_sql.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pos::test {

std::string storeSqlFile(const std::string& name) {
    // The checkout, given by the build (a compiler cache may rewrite __FILE__).
    const auto root = std::filesystem::path(POS_SOURCE_DIR);
    std::ifstream in(root / "scripts" / "sql" / name);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().empty()) throw std::runtime_error("cannot read scripts/sql/" + name);
    return text.str();
}

}  // namespace pos::test
