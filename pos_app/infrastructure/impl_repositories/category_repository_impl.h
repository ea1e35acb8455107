/*
 * Looks a category up by its code in the categories table, sending its SQL straight through the
 * data source's access.
 */
#pragma once

#include "domain/repositories/category_repository.h"
#include "infrastructure/data_sources/unread_data_sources.h"

namespace pos {

class CategoryRepositoryImpl : public CategoryRepository {
public:
    explicit CategoryRepositoryImpl(const ConnectionSource& connection) : links_(connection), categories_(connection) {}

    CategoryDto getByCategoryLv2(const std::string& categoryCode) override {
        Statement statement;
        statement.text = "SELECT name FROM categories WHERE code = " + statement.bind(categoryCode);
        const auto rows = categories_.access().query(statement);
        // No row is an error here: an unknown code reaches the caller as an exception, never as an
        // empty category.
        if (rows.empty()) throw NotFoundProductBackImageException();
        return CategoryDto::fromJson(rows.front());
    }

private:
    CategoryProductLinksDataSource links_;
    LocalCategoryDataSource categories_;
};

}  // namespace pos
