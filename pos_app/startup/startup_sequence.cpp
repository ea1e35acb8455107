/*
 * Brings the register from bare settings to a full service registry, one step after another.
 * Settings read first tell the later steps where the preferences, vault, `.env` file and database
 * are; what each step makes goes into the shared registry, from which the later ones draw. The
 * database connection is tried on a second thread while the vault is read, and its result is taken
 * up only after the configuration and the `.env` file have passed. Each step turns its own
 * exceptions into a StartupFailure with Japanese and English text, and the outermost method logs
 * it and passes it on.
 */
#include "startup/startup_sequence.h"

#include <exception>
#include <filesystem>
#include <future>
#include <initializer_list>
#include <memory>

#include "application/register/local_service.h"
#include "application/register/no_cached_configuration_error.h"
#include "application/unsettled_writes.h"
#include "infrastructure/config/dot_env.h"
#include "infrastructure/config/setting_value.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "platform/debug_log.h"
#include "platform/machine_device_info.h"
#include "platform/preferences_store.h"
#include "platform/setting_file.h"
#include "startup/api_initializer.h"
#include "startup/data_source_registration.h"
#include "startup/program_settings.h"
#include "startup/startup_registrations.h"

namespace pos {
namespace {

using Kind = StartupFailure::Kind;

constexpr const char* kDatabaseCaSetting = "POS_DB_CA_FILE";

// Every occurrence of each secret replaced, so that no failure text ever
// shows one, whatever a library put into its message. A secret of a
// character or three would blot out ordinary words and hides in none.
std::string redacted(std::string text, std::initializer_list<const std::string*> secrets) {
    // Works on the finished message, so a secret is masked wherever it turns up, even where it
    // equals a harmless word: with the password "register", that word is starred out all through
    // the text.
    for (const std::string* secret : secrets) {
        // This also passes over an empty secret, such as a password that is not set. An empty
        // string is found at every position, so the loop below would insert stars without end.
        if (secret->size() < 4) continue;
        // The search resumes behind the three stars just written. In "pw=hunter2 x" the secret
        // "hunter2" is found at 3, the text becomes "pw=*** x", and the next search starts at 6.
        for (auto at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 3)) {
            text.replace(at, secret->size(), "***");
        }
    }
    return text;
}

// The database keys of the `.env` file that the active environment reads.
std::string databaseKeys(const Flavor& flavor) {
    // With "prod" or "staging" the first key named is PROD_DATABASE_HOST, with any other
    // environment DATABASE_HOST. The failure text must name the keys that were really read, or the
    // operator would correct the wrong lines.
    const std::string p = flavor.env == "prod" || flavor.env == "staging" ? "PROD_" : "";
    return p + "DATABASE_HOST, " + p + "DATABASE_PORT, " + p + "DATABASE_NAME, " + p + "DATABASE_USERNAME, " + p +
           "DATABASE_PASSWORD, " + p + "SSL_REQUIRED";
}

std::string databaseTarget(const Flavor& flavor) {
    // Gives, for example, "shop" at db1:5432 as "till". The password is left out on purpose of the
    // message: the text goes to the screen and the log.
    return "\"" + flavor.databaseName + "\" at " + flavor.databaseHost + ":" +
           std::to_string(flavor.databasePortNumber()) + " as \"" + flavor.databaseUsername + "\"";
}

// The vault did not give the configuration; `cache` says why the cached copy did not either.
StartupFailure noConfiguration(const StartupSettings& settings, const std::string& cacheJapanese,
                               const std::string& cache) {
    // Only builds the failure; the caller throws it. The vault password is the one secret to mask
    // here, since no Flavor, and so no database password, has been obtained yet.
    return StartupFailure(
        Kind::configuration,
        redacted("設定を取得できません。設定保管庫（" + settings.vaultUrl + "）から読めず、" + cacheJapanese +
                     "。\n"
                     "設定 POS_VAULT_URL、POS_VAULT_USERNAME、POS_VAULT_PASSWORD_FILE、POS_CA_FILE "
                     "を確認してください。\n\nNo configuration: the configuration vault at " +
                     settings.vaultUrl + " did not give it, and " + cache +
                     ". Check POS_VAULT_URL, POS_VAULT_USERNAME, POS_VAULT_PASSWORD_FILE (or POS_VAULT_PASSWORD) "
                     "and POS_CA_FILE; the debug log says why the vault failed.",
                 {&settings.vaultPassword}));
}

PostgresSettings databaseSettings(const Flavor& flavor, const StartupSettings& settings) {
    // Used for the early attempt and for the final settings alike, so that sameServer compares
    // values derived in the same way. The server and account come from the Flavor, the authority
    // file and the time limits from the start-up settings.
    PostgresSettings database;
    database.host = flavor.databaseHost;
    database.port = std::to_string(flavor.databasePortNumber());
    database.database = flavor.databaseName;
    database.user = flavor.databaseUsername;
    database.password = flavor.databasePassword;
    database.requireTls = flavor.sslRequired;
    database.caFile = settings.databaseCaFile;
    database.limits = settings.databaseLimits;  // connect, keepalive and statement time limits
    return database;
}

bool sameServer(const PostgresSettings& a, const PostgresSettings& b) {
    // The time limits are not compared: they do not change which server or account is reached. A
    // new field that does must be added here, or an early connection made with an outdated value
    // would be kept.
    return a.host == b.host && a.port == b.port && a.database == b.database && a.user == b.user &&
           a.password == b.password && a.requireTls == b.requireTls && a.caFile == b.caFile;
}

// The database's settings are in the `.env` file alone, so its connection
// need not wait for the vault. Faults of the file are left to their own step.
StartupSequence::EarlyConnection connectEarly(const StartupSettings& settings) {
    // Three results are possible: no settings (the file could not be used), settings with an open
    // connection, or settings with the failure of the attempt. openDatabase tells them apart by
    // these fields.
    StartupSequence::EarlyConnection early;
    try {
        early.settings = databaseSettings(Flavor::databaseOf(DotEnv::load(settings.envFile)), settings);
    } catch (const std::exception&) {
        // Returned without settings, which makes openDatabase connect by itself if the later
        // reading of the file succeeds.
        return early;
    }
    try {
        early.access = std::make_shared<PostgresAccess>(*early.settings);
    } catch (const std::exception&) {
        // Kept instead of thrown, so that a fault of the vault or the `.env` file is reported
        // ahead of it. openDatabase rethrows it when its turn comes.
        early.failure = std::current_exception();
    }
    return early;
}

}  // namespace

void StartupSequence::initializeDependencies() {
    try {
        // A StartupFailure from a step is passed on unchanged, so its kind and text survive. Other
        // standard exceptions are wrapped as Kind::other, so the caller has one type to handle.
        run();
    } catch (const StartupFailure& failure) {
        debugLog()->error("start-up ended: {}", failure.what());
        throw;
    } catch (const std::exception& e) {
        const StartupFailure failure(
            Kind::other, std::string("レジを起動できません。\n\nThe register cannot start: ") + e.what() + ".");
        debugLog()->error("start-up ended: {}", failure.what());
        throw failure;
    }
}

void StartupSequence::run() {
    // Comes before the settings are read, which is why registerMachine asks lookup_ directly and
    // not settings_.
    registerMachine();
    try {
        settings_ = StartupSettings::fromEnvironment(lookup_);
        // The result is not kept. The call stands here so that a program setting it rejects ends
        // start-up now, before a store or connection is opened.
        ProgramSettings::fromEnvironment(lookup_);
    } catch (const SettingError& e) {
        // A SettingError's text is shown as it is; the handler below puts an explanation around
        // the bare text of other exceptions.
        throw StartupFailure(Kind::settings, e.what());
    } catch (const std::exception& e) {
        throw StartupFailure(Kind::settings, std::string("レジの設定を読めません。設定を確認してください。\n\n") +
                                                 "The register's settings cannot be read: " + e.what() + ".");
    }
    openPreferences();
    // Each step's line times start-up in the benchmark.
    debugLog()->info("start-up: preferences store open");
    // The order from here on matters: the connection and the Flavor must be in the registry before
    // createTables looks there, and the services are registered only once the tables are ready.
    initializeApi();
    StartupRegistrations::repositories(registry_);
    createTables();
    debugLog()->info("start-up: tables ready");
    StartupRegistrations::platform(registry_);
    StartupRegistrations::services(registry_);
    debugLog()->info("start-up complete: every service is registered");
}

void StartupSequence::registerMachine() {
    // An instance registered beforehand wins, and then the device id file is not even looked for.
    if (registry_.isRegistered<DeviceInfo>()) return;
    try {
        registry_.registerInstance<DeviceInfo>(
            std::make_shared<MachineDeviceInfo>(MachineDeviceInfo::deviceIdFile(lookup_)));
    } catch (const DeviceIdError& e) {
        // Only a DeviceIdError is explained in this way. Another exception leaves the method as it
        // is and becomes Kind::other in initializeDependencies.
        throw StartupFailure(Kind::deviceId,
                             std::string("このレジの端末IDを読めません。\n") +
                                 "設定 POS_DEVICE_ID_FILE に端末IDのファイルを指定してください（既定: " +
                                 MachineDeviceInfo::kDefaultDeviceIdFile + "）。\n\nNo device id: " + e.what() +
                                 ". Point POS_DEVICE_ID_FILE at a file holding this register's device id (default " +
                                 MachineDeviceInfo::kDefaultDeviceIdFile + ").");
    }
}

void StartupSequence::openPreferences() {
    std::shared_ptr<PreferencesStore> store;
    try {
        // Opened at once and not lazily, so that an unusable folder ends start-up here with its
        // path in the message, and not at some later first lookup.
        store = std::make_shared<PreferencesStore>(settings_.preferencesFolder);
    } catch (const std::exception& e) {
        throw StartupFailure(Kind::preferences, "設定の保存場所を開けません: " + settings_.preferencesFolder +
                                                    "\n設定 POS_PREFERENCES_DIR を確認してください。\n\n" +
                                                    "The preferences store cannot be opened in " +
                                                    settings_.preferencesFolder + ": " + e.what() +
                                                    ". Check POS_PREFERENCES_DIR and the folder's owner.");
    }
    // LocalService and UnsettledWrites are made at their first lookup, and both get this one store
    // from the registry, so they work on the same instance.
    registry_.registerInstance(store);
    registry_.registerLazySingleton<LocalService>(
        [](ServiceRegistry& r) { return std::make_shared<LocalService>(r.getShared<PreferencesStore>()); });
    registry_.registerLazySingleton<UnsettledWrites>(
        [](ServiceRegistry& r) { return std::make_shared<UnsettledWrites>(r.getShared<PreferencesStore>()); });
}

// The worker thread gets its own copy of the settings and shares no member with this thread. The
// launch policy matters: a deferred task would not start before get() and would gain no time. If a
// step throws, the destructor of the future returned by std::async blocks until the attempt has
// ended.
void StartupSequence::initializeApi() {
    // Opened while the vault is read; its outcome counts only once the steps
    // before it have passed, so a failure is reported in the same order. On
    // such a failure the attempt is waited for, within its connect time limit.
    auto early = std::async(std::launch::async, [settings = settings_] { return connectEarly(settings); });
    ApiInitializer api(registry_, settings_);
    try {
        api.initializeVault();
    } catch (const NoCachedConfigurationError&) {
        // This handler must stay ahead of the general one, which would otherwise report a missing
        // copy as one that cannot be read.
        throw noConfiguration(settings_, "前回の起動時の設定も残っていません", "no copy is kept from an earlier start");
    } catch (const std::exception& e) {
        // The exception's text is put into the message unmasked here; noConfiguration masks the
        // vault password in the whole text.
        throw noConfiguration(settings_, "前回の起動時に保存した設定も読めません",
                              std::string("the copy kept from an earlier start cannot be read (") + e.what() + ")");
    }
    debugLog()->info("start-up: configuration read");

    Flavor flavor;
    try {
        flavor = api.initializeEnvironment();
    } catch (const DotEnvExposedError& e) {
        // Handled apart from other `.env` faults because the remedy differs: the contents may be
        // right and only the file's mode has to change.
        const std::string& file = settings_.envFile;
        throw StartupFailure(Kind::envFile, ".env ファイル " + file + " はデータベースのパスワードを含むのに、" +
                                                "他のアカウントからも読めます（モード " + octalMode(e.mode()) +
                                                "）。\n所有者だけが読めるモード 0600 にしてください（chmod 600 " +
                                                file + "）。\n\nThe .env file " + file +
                                                " holds the database password and is readable by other accounts "
                                                "(mode " +
                                                octalMode(e.mode()) +
                                                "). Make it mode 0600, readable by its owner alone: chmod 600 " + file +
                                                ".");
    } catch (const DotEnvError& e) {
        // Asked only after loading has failed, to choose the advice: a missing file calls for
        // another POS_ENV_FILE, an unusable one for a correction of its contents.
        if (!std::filesystem::exists(settings_.envFile)) {
            throw StartupFailure(
                Kind::envFile,
                ".env ファイルがありません: " + settings_.envFile +
                    "\n設定 POS_ENV_FILE にこのレジの .env ファイルを指定してください。"
                    "\n\nNo .env file at " +
                    settings_.envFile +
                    ". Set POS_ENV_FILE to this register's .env file "
                    "(env.example lists its keys: share/pos_register/env.example where the register is installed).");
        }
        throw StartupFailure(Kind::envFile, ".env ファイルを使えません: " + settings_.envFile +
                                                "\nファイルの内容を確認してください。\n\nThe .env file " +
                                                settings_.envFile + " cannot be used: " + e.what() +
                                                ". Fix the file (env.example lists its keys: "
                                                "share/pos_register/env.example where the register is installed) "
                                                "or point POS_ENV_FILE at another.");
    } catch (const std::exception& e) {
        // Faults that are not the `.env` file's own end up here, so the kind is configuration and
        // the message names no file.
        throw StartupFailure(
            Kind::configuration,
            redacted(std::string("設定が正しくありません。\n\nThe configuration cannot be used: ") + e.what() + ".",
                     {&settings_.vaultPassword}));
    }
    // get() waits for the early attempt if it is still running and hands its result over, which
    // can be done only once.
    openDatabase(flavor, early.get());
}

void StartupSequence::openDatabase(const Flavor& flavor, EarlyConnection early) {
    // Built anew from the final Flavor, which decides; the early settings are merely checked
    // against it.
    const PostgresSettings database = databaseSettings(flavor, settings_);
    try {
        // If the early attempt went to host db1 and the final Flavor names db2, its connection or
        // failure is dropped and a new connection is opened. With equal settings an open
        // connection is used as it stands.
        if (!early.settings || !sameServer(*early.settings, database)) {
            early.access = std::make_shared<PostgresAccess>(database);
        } else if (early.failure) {
            // The same attempt is not made twice. Rethrowing inside this try block gives the early
            // failure the same message as one from a connection opened here.
            std::rethrow_exception(early.failure);
        }
        registry_.registerInstance(early.access);
        debugLog()->info("start-up: database open");
    } catch (const std::exception& e) {
        // libpq's own words may be in the machine's language, so a failed
        // certificate check is not told apart from the other failures: with
        // TLS asked for, the message says what the check needs.
        std::string tlsJapanese, tls;
        // Without TLS both texts stay empty and add nothing to the message below.
        if (flavor.sslRequired) {
            const std::string& ca = settings_.databaseCaFile;
            tlsJapanese = "\nTLS を求める設定のため、サーバーの証明書は設定 " + std::string(kDatabaseCaSetting) +
                          " の認証局（" + (ca.empty() ? std::string("未設定: システムの認証局") : ca) +
                          "）が署名し、ホスト名 " + flavor.databaseHost + " を名乗るものでなければなりません。";
            tls = " As the .env file asks for TLS, the server's certificate must be signed by the authority in " +
                  std::string(kDatabaseCaSetting) + " (" +
                  (ca.empty() ? std::string("unset: the system's authorities") : ca) + ") and name the host " +
                  flavor.databaseHost + ".";
        }
        // The library's text in e.what() could repeat connection details, so the complete message
        // is masked, not only the parts put together here.
        throw StartupFailure(Kind::database,
                             redacted("データベースに接続できません: " + databaseTarget(flavor) + "\n.env ファイル " +
                                          settings_.envFile + " の " + databaseKeys(flavor) + " を確認してください。" +
                                          tlsJapanese + "\n\nThe database cannot be opened: " + databaseTarget(flavor) +
                                          " (" + e.what() + "). Check " + databaseKeys(flavor) + " in " +
                                          settings_.envFile + " and that the database server is running." + tls,
                                      {&flavor.databasePassword, &flavor.apiToken, &settings_.vaultPassword}));
    }
}

void StartupSequence::createTables() {
    try {
        // Runs over the connection registered by openDatabase. A failure ends run() before the
        // services that need the tables are registered.
        DataSourceRegistration::schemaFor(registry_).initializeLocalDataSource();
    } catch (const std::exception& e) {
        // The Flavor that initializeApi held is gone by now, so the registered one is read, and
        // only for the message.
        const auto& flavor = registry_.get<Flavor>();
        throw StartupFailure(Kind::database,
                             redacted("データベースの表を準備できません: " + databaseTarget(flavor) +
                                          "\n\nThe register's tables cannot be created or brought up to date in " +
                                          databaseTarget(flavor) + ": " + e.what() +
                                          ". The database account needs the right to create tables.",
                                      {&flavor.databasePassword}));
    }
}

}  // namespace pos
