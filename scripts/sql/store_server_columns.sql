-- Columns that the store server keeps in tables the register declares, and
-- that the register's records read and write beside the declared ones.
-- Loaded after the register has created its tables.

ALTER TABLE orders ADD COLUMN IF NOT EXISTS debit_credit_card_serial varchar;
ALTER TABLE orders ADD COLUMN IF NOT EXISTS store_code varchar;
ALTER TABLE orders ADD COLUMN IF NOT EXISTS total_quantity int;
ALTER TABLE orders ADD COLUMN IF NOT EXISTS status varchar;
ALTER TABLE order_coupon_links ADD COLUMN IF NOT EXISTS is_multiple_use bool;
