#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace pos {

class PostgresAccess;

// Terms of one or two characters, which a trigram index cannot serve: each
// searched column also has a GIN index over this function of it, the
// column's lower-cased one- and two-character substrings.
namespace short_terms {

inline constexpr const char* kFunction = "public.register_short_substrings";
inline constexpr const char* kSignature = "public.register_short_substrings(text)";

// Lower-cased as ILIKE compares, so one index serves LIKE and ILIKE alike.
// Made only where absent: a store's database may hold it under another owner.
extern const char* const kCreateFunction;

// The substrings are compared byte by byte in the index and in a search: the
// database's own collation made building the index several times slower.
inline constexpr const char* kCollation = " COLLATE \"C\"";

// One or two characters (UTF-8 code points): the terms the function's index serves.
bool isShort(std::string_view text);

// Whether the database has the function, so that a search may name it. Asked
// at each short term until it is found (start-up makes it after the finders
// may already be in use), then known; copies share the answer.
class Availability {
public:
    bool present(PostgresAccess& access) const;
    // A term of one or two characters, in a database that has the function.
    bool serves(PostgresAccess& access, std::string_view term) const { return isShort(term) && present(access); }

private:
    std::shared_ptr<std::atomic<bool>> found_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace short_terms
}  // namespace pos
