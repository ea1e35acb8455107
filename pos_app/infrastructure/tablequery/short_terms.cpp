#include "infrastructure/tablequery/short_terms.h"

#include "infrastructure/tablequery/postgres_access.h"

namespace pos::short_terms {

// Parallel unsafe, though it is not: a short term reads few rows, and
// starting parallel workers for a search that names it cost a busy server up
// to a hundred times the search itself.
const char* const kCreateFunction =
    "DO $$\n"
    "BEGIN\n"
    "    IF to_regprocedure('public.register_short_substrings(text)') IS NULL THEN\n"
    "        CREATE FUNCTION public.register_short_substrings(t text) RETURNS text[]\n"
    "        LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL UNSAFE AS $f$\n"
    "        DECLARE\n"
    "            r text[] := '{}';\n"
    "            c text;\n"
    "            p text;\n"
    "        BEGIN\n"
    "            FOREACH c IN ARRAY pg_catalog.string_to_array(pg_catalog.lower(t), NULL) LOOP\n"
    "                IF p IS NULL THEN\n"
    "                    r := r || c;\n"
    "                ELSE\n"
    "                    r := r || ARRAY[c, p || c];\n"
    "                END IF;\n"
    "                p := c;\n"
    "            END LOOP;\n"
    "            RETURN r;\n"
    "        END\n"
    "        $f$;\n"
    "    END IF;\n"
    "END $$;";

bool isShort(std::string_view text) {
    int characters = 0;
    for (const char c : text) {
        // Continuation bytes of a UTF-8 sequence do not start a character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    }
    return characters == 1 || characters == 2;
}

bool Availability::present(PostgresAccess& access) const {
    if (found_->load()) return true;
    const auto rows = access.query(std::string("SELECT to_regprocedure('") + kSignature + "') IS NOT NULL AS present");
    const bool present = !rows.empty() && rows[0].value("present", false);
    if (present) found_->store(true);
    return present;
}

}  // namespace pos::short_terms
