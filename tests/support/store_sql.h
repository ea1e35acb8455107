#pragma once

#include <string>

namespace pos::test {

// A file of scripts/sql, the store server's SQL that `make run` also loads.
std::string storeSqlFile(const std::string& name);

}  // namespace pos::test
