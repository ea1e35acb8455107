-- Demonstration data for `make run`: a few stores, staff with 15-character
-- barcodes and roles, a few hundred products with JAN codes (8 and 13 digits,
-- valid check digits) at 8 % and 10 %, members with 20-character card codes
-- and ranks, coupons with 17-character codes, payment methods and flyers.
-- Loaded once, after store_server_tables.sql and after the register has
-- created its own tables.

-- A JAN payload followed by its check digit: weights 3 and 1 alternate from
-- the rightmost payload digit, for 8- and 13-digit codes alike.
CREATE FUNCTION pg_temp.jan(payload text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT payload || ((10 - sum(substr(reverse(payload), i, 1)::int * CASE WHEN i % 2 = 1 THEN 3 ELSE 1 END) % 10)
                       % 10)::text
    FROM generate_series(1, length(payload)) AS i
$$;

INSERT INTO stores (id, store_code, name, name_kana, phone, zip_code, prefecture, city, full_address, status,
                    created_at, updated_at, is_old_system)
VALUES (1, 'S001', '本店', 'ホンテン', '0312345678', '1000001', '東京都', '千代田区', '東京都千代田区千代田1-1', true,
        now(), now(), false),
       (2, 'S002', '駅前店', 'エキマエテン', '0661234567', '5300001', '大阪府', '大阪市北区', '大阪府大阪市北区梅田2-2', true,
        now(), now(), false),
       (3, 'S003', '港町店', 'ミナトマチテン', '0451234567', '2310001', '神奈川県', '横浜市中区', '神奈川県横浜市中区新港3-3',
        true, now(), now(), false);
SELECT setval(pg_get_serial_sequence('stores', 'id'), 3);

-- ROLE3 is the settings role: the settings option and "Reset" ask for it.
INSERT INTO up_roles (id, name, description, type)
VALUES (1, 'Store manager', '店長', 'manager'),
       (2, 'Cashier', 'レジ担当', 'cashier'),
       (3, 'Pharmacist', '薬剤師', 'pharmacist'),
       (4, 'Settings administrator', '設定管理者', 'ROLE3');
SELECT setval(pg_get_serial_sequence('up_roles', 'id'), 4);

-- Twelve staff: the card carries the staff code, so barcode and user_code agree.
INSERT INTO up_users (id, username, name, name_kana, email, user_code, confirmed, blocked, gender, licensed_seller,
                      licenced_seller, created_at, updated_at, account_type, barcode, user_role)
SELECT n,
       'staff' || lpad(n::text, 2, '0'),
       (ARRAY['山田 太郎', '佐藤 花子', '鈴木 一郎', '高橋 美咲', '田中 健', '伊藤 さくら', '渡辺 翔', '中村 愛',
              '小林 大輔', '加藤 結衣', '吉田 拓海', '山本 陽菜'])[n],
       (ARRAY['ヤマダ タロウ', 'サトウ ハナコ', 'スズキ イチロウ', 'タカハシ ミサキ', 'タナカ ケン', 'イトウ サクラ',
              'ワタナベ ショウ', 'ナカムラ アイ', 'コバヤシ ダイスケ', 'カトウ ユイ', 'ヨシダ タクミ', 'ヤマモト ヒナ'])[n],
       'staff' || lpad(n::text, 2, '0') || '@example.jp',
       '1000000000000' || lpad(n::text, 2, '0'),
       true,
       n = 12,  -- one blocked card, for the refused login
       CASE WHEN n % 2 = 0 THEN 'female' ELSE 'male' END,
       n % 4 = 0,
       n % 4 = 0,
       now(), now(), 'staff',
       '1000000000000' || lpad(n::text, 2, '0'),
       CASE WHEN n = 1 THEN 'manager' WHEN n % 4 = 0 THEN 'pharmacist' ELSE 'cashier' END
FROM generate_series(1, 12) AS n;

-- The one staff member with the settings role, for the settings and "Reset".
INSERT INTO up_users (id, username, name, name_kana, email, user_code, confirmed, blocked, gender, licensed_seller,
                      licenced_seller, created_at, updated_at, account_type, barcode, user_role)
VALUES (13, 'staff13', '松本 蓮', 'マツモト レン', 'staff13@example.jp', '100000000000013', true, false, 'male', false,
        false, now(), now(), 'staff', '100000000000013', 'ROLE3');
SELECT setval(pg_get_serial_sequence('up_users', 'id'), 13);

INSERT INTO up_users_role_links (user_id, role_id, user_order)
SELECT n, CASE WHEN n = 1 THEN 1 WHEN n = 13 THEN 4 WHEN n % 4 = 0 THEN 3 ELSE 2 END, 1
FROM generate_series(1, 13) AS n;

INSERT INTO manufacturers (id, name)
VALUES (1, '日の出食品'), (2, 'さくら製薬'), (3, 'みどり飲料'), (4, '富士日用品'), (5, '青空製菓'), (6, '港町乳業');
SELECT setval(pg_get_serial_sequence('manufacturers', 'id'), 6);

INSERT INTO resources (key, value)
VALUES ('item', '個'), ('bottle', '本'), ('box', '箱'), ('pack', 'パック'), ('bag', '袋');

INSERT INTO categories (code, name, name_kana, abbreviation, description)
VALUES ('C01', '米・穀類', 'コメ・コクルイ', '米', '国産米と雑穀'),
       ('C02', '飲料', 'インリョウ', '飲', '茶・水・清涼飲料'),
       ('C03', '医薬品', 'イヤクヒン', '薬', 'セルフメディケーション対象品を含む'),
       ('C04', '日用品', 'ニチヨウヒン', '日', '洗剤・衛生用品'),
       ('C05', '菓子', 'カシ', '菓', 'チョコレート・スナック'),
       ('C06', '乳製品', 'ニュウセイヒン', '乳', '牛乳・ヨーグルト');

-- 300 products: the first 60 carry 8-digit codes, the rest 13-digit codes.
-- Every third product is food at the reduced 8 % rate.
INSERT INTO products (id, code, quantity, name_full_size_25, name_full_size_14, size_width, size_height, size_length,
                      sale_point, manufacturer_name, retail_price, unit_type, tax_type, tax_percentage, price,
                      max_discount_rate, is_pharma_self_medication, standard_price, final_price, after_discount_price,
                      price_info_is_negotiation, category_level_2)
SELECT n,
       CASE WHEN n <= 60 THEN pg_temp.jan('4912' || lpad(n::text, 3, '0'))
            ELSE pg_temp.jan('4901234' || lpad(n::text, 5, '0')) END,
       20 + n % 80,
       (ARRAY['国産こしひかり', '緑茶ペットボトル', 'かぜ薬顆粒', '洗濯用洗剤', 'チョコレート', '低脂肪牛乳'])[1 + n % 6]
           || ' ' || n || '号',
       (ARRAY['こしひかり', '緑茶', 'かぜ薬', '洗剤', 'チョコ', '牛乳'])[1 + n % 6] || n,
       50 + n % 7 * 10, 80 + n % 5 * 20, 30 + n % 3 * 10,
       n % 10,
       (ARRAY['日の出食品', 'さくら製薬', 'みどり飲料', '富士日用品', '青空製菓', '港町乳業'])[1 + n % 6],
       (100 + (n * 37) % 50 * 20) * 11 / 10,
       (ARRAY['item', 'bottle', 'box', 'pack', 'bag'])[1 + n % 5],
       'exclusive',
       CASE WHEN n % 3 = 0 THEN 8 ELSE 10 END,
       100 + (n * 37) % 50 * 20,
       CASE WHEN n % 5 = 0 THEN 20 ELSE 10 END,
       n % 6 = 2,
       100 + (n * 37) % 50 * 20,
       90 + (n * 37) % 50 * 18,
       80 + (n * 37) % 50 * 16,
       n % 7 = 0,
       'C' || lpad((1 + n % 6)::text, 2, '0')
FROM generate_series(1, 300) AS n;
SELECT setval(pg_get_serial_sequence('products', 'id'), 300);

INSERT INTO products_manufacturer_links (product_id, manufacturer_id)
SELECT n, 1 + n % 6 FROM generate_series(1, 300) AS n;

INSERT INTO ranks (id, discount_value, key, name)
VALUES (1, 0, 1, 'レギュラー'), (2, 3, 2, 'シルバー'), (3, 5, 3, 'ゴールド'), (4, 10, 4, 'プラチナ');
SELECT setval(pg_get_serial_sequence('ranks', 'id'), 4);

-- Sixty members with 20-character card codes.
INSERT INTO customers (id, code, name, name_kana, full_address, phone, member_type, rank, barcode, dob, gender, email,
                       point)
SELECT n,
       '20000000000000' || lpad(n::text, 6, '0'),
       (ARRAY['青木', '石井', '上田', '遠藤', '岡本', '川口', '木村', '清水'])[1 + n % 8] || ' '
           || (ARRAY['陽子', '誠', '由美', '隆', '真理', '浩'])[1 + n % 6],
       (ARRAY['アオキ', 'イシイ', 'ウエダ', 'エンドウ', 'オカモト', 'カワグチ', 'キムラ', 'シミズ'])[1 + n % 8] || ' '
           || (ARRAY['ヨウコ', 'マコト', 'ユミ', 'タカシ', 'マリ', 'ヒロシ'])[1 + n % 6],
       '東京都千代田区千代田' || n || '-' || (n % 9 + 1),
       '090' || lpad((n * 7919)::text, 8, '0'),
       CASE WHEN n % 3 = 0 THEN 'himawari' ELSE 'regular' END,
       1 + n % 4,
       '20000000000000' || lpad(n::text, 6, '0'),
       timestamp '1960-01-01' + (n * 211) * interval '1 day',
       (ARRAY['female', 'male', 'other'])[1 + n % 3],
       'member' || n || '@example.jp',
       n * 15 % 900
FROM generate_series(1, 60) AS n;
SELECT setval(pg_get_serial_sequence('customers', 'id'), 60);

INSERT INTO customers_rank_links (customer_id, rank_id, customer_order)
SELECT n, 1 + n % 4, 1 FROM generate_series(1, 60) AS n;

-- Twenty coupons with 17-character codes, valid around today: odd ones take a
-- percentage off, even ones an amount, each on five products of its own (a
-- coupon applies only to the products it lists); the last five have a release
-- condition of 1,000 yen.
INSERT INTO coupons (id, code, name, sub_name, content, discount_amount, max_discount_amount, release_condition,
                     amount_condition, valid_from_date, valid_to_date, use_from_date, use_to_date, is_multiple_use,
                     status, customer_id, day_of_week_used, coupon_type, applicable_products, applicable_stores,
                     is_multiple_product)
SELECT n,
       '3000000000000' || lpad(n::text, 4, '0'),
       CASE WHEN n % 2 = 1 THEN (5 * (1 + n % 4)) || '%オフクーポン' ELSE (50 * (1 + n % 4)) || '円引きクーポン' END,
       'デモクーポン' || n,
       '対象商品のお買い上げでご利用いただけます。',
       CASE WHEN n % 2 = 1 THEN 5 * (1 + n % 4) ELSE 50 * (1 + n % 4) END,
       CASE WHEN n % 2 = 1 THEN 500 END,
       CASE WHEN n > 15 THEN 1 ELSE 2 END,
       CASE WHEN n > 15 THEN 1000 ELSE 0 END,
       date_trunc('day', now()) - interval '30 days',
       date_trunc('day', now()) + interval '60 days',
       date_trunc('day', now()) - interval '7 days',
       date_trunc('day', now()) + interval '30 days',
       n % 5 = 0,
       1,
       NULL,
       '0, 1, 2, 3, 4, 5, 6',
       CASE WHEN n % 2 = 1 THEN 1 ELSE 2 END,
       (SELECT json_agg(code ORDER BY id)::text FROM products WHERE id BETWEEN n * 10 AND n * 10 + 4),
       '["S001","S002","S003"]',
       n % 4 = 0
FROM generate_series(1, 20) AS n;
SELECT setval(pg_get_serial_sequence('coupons', 'id'), 20);

INSERT INTO payment_method (id, type, name)
VALUES (1, 'cash', '現金'), (2, 'credit', 'クレジットカード'), (3, 'emoney', '電子マネー');
SELECT setval(pg_get_serial_sequence('payment_method', 'id'), 3);

INSERT INTO flyers (name, start_of_release_date, end_of_release_date, start_of_use_date, end_of_use_date, description,
                    flyer_template, flyer_type, code, status, applicable_product_codes, applicable_store_codes)
SELECT '週末セール' || n,
       date_trunc('day', now()) - interval '10 days',
       date_trunc('day', now()) + interval '10 days',
       date_trunc('day', now()) - interval '3 days',
       date_trunc('day', now()) + interval '4 days',
       'チラシ掲載商品がお得です。',
       (ARRAY['a', 'b'])[n],
       'store',
       'FLY' || lpad(n::text, 4, '0'),
       'active',
       (SELECT json_agg(code)::jsonb FROM products WHERE id BETWEEN 100 + n * 5 AND 104 + n * 5),
       '["S001"]'
FROM generate_series(1, 2) AS n;

-- The checkout's member figures: the first twenty members have this month's and
-- all time's, the others none (their panel shows zeros).
INSERT INTO revenue_stat (user_id, revenue, profit, profit_percent, to_store, refund, type)
SELECT n, r.revenue, r.revenue * (8 + n % 10) / 100, 8 + n % 10, r.visits, r.refund, r.type
FROM generate_series(1, 20) AS n,
     LATERAL (VALUES (12000 + n * 3170, 2 + n % 5, (n % 4) * 500, 'monthly'),
                     (240000 + n * 48100, 30 + n * 3, (n % 3) * 1500, 'all')) AS r(revenue, visits, refund, type);
