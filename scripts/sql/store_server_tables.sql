-- The store server's tables that the register reads but never creates.
-- Loaded before the register's first start; the register creates and
-- migrates its own tables itself. Every statement is guarded, so the file
-- can be loaded again. No index here: the register creates the ones its
-- lookups need at start-up, as a store server's database may lack them.

CREATE TABLE IF NOT EXISTS pos (
    id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
    name varchar(120),
    user_id int,
    device_id varchar(50),
    product_id varchar(50),
    store_id int,
    is_configured bool,
    exchange_money int,
    store_opening_date timestamp
);

CREATE TABLE IF NOT EXISTS payment_method (
    id serial PRIMARY KEY,
    type varchar,
    name varchar
);

CREATE TABLE IF NOT EXISTS products_product_links (
    id serial PRIMARY KEY,
    product_id int NOT NULL,
    inv_product_id int NOT NULL,
    product_order int
);

CREATE TABLE IF NOT EXISTS customers_rank_links (
    id serial PRIMARY KEY,
    customer_id int NOT NULL,
    rank_id int,
    customer_code double precision,
    customer_order double precision
);

CREATE TABLE IF NOT EXISTS up_roles (
    id serial PRIMARY KEY,
    name varchar(255),
    description varchar(255),
    type varchar(255)
);

CREATE TABLE IF NOT EXISTS up_users_role_links (
    id serial PRIMARY KEY,
    user_id int,
    role_id int,
    user_order double precision
);

CREATE TABLE IF NOT EXISTS files (
    id serial PRIMARY KEY,
    name varchar(255),
    url varchar(255),
    image varchar(255)
);

CREATE TABLE IF NOT EXISTS files_related_morphs (
    id serial PRIMARY KEY,
    file_id int,
    related_id int,
    related_type varchar(255),
    field varchar(255),
    "order" double precision
);

CREATE TABLE IF NOT EXISTS manufacturers (
    id serial PRIMARY KEY,
    name varchar(255)
);

CREATE TABLE IF NOT EXISTS products_manufacturer_links (
    id serial PRIMARY KEY,
    product_id int,
    manufacturer_id int
);

CREATE TABLE IF NOT EXISTS resources (
    id serial PRIMARY KEY,
    key varchar(255),
    value varchar(255)
);

CREATE TABLE IF NOT EXISTS coupons_coupon_policy_links (
    id serial PRIMARY KEY,
    coupon_id int,
    coupon_policy_id int
);
