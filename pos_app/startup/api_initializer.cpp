/*
 * Builds the HTTP clients of start-up and puts them, their token holders and the configuration
 * into the registry. The vault half runs first and leaves a VaultEnvEntity there; the environment
 * half joins that with the env file into a Flavor, from which the other clients take their
 * addresses. Each token holder starts from the login saved in LocalService and writes changes back
 * to it. The registry is the link between the two halves, so they can be called separately but not
 * in reverse.
 */
#include "startup/api_initializer.h"

#include <exception>

#include "application/register/load_config_service.h"
#include "application/register/local_service.h"
#include "domain/dtos/authentication_dto.h"
#include "infrastructure/auth/oauth2_interceptor.h"
#include "infrastructure/auth/oauth2_manager.h"
#include "infrastructure/auth/vault_oauth2_interceptor.h"
#include "infrastructure/config/dot_env.h"
#include "infrastructure/data_sources/api_config_data_source.h"
#include "infrastructure/http/log_interceptor.h"
#include "infrastructure/http/store_server_client.h"
#include "infrastructure/http/tls_identity.h"
#include "infrastructure/impl_repositories/api_vault_repository_impl.h"
#include "platform/debug_log.h"
#include "platform/service_registry.h"

namespace pos {
namespace {

constexpr const char* kVaultUrlSetting = "POS_VAULT_URL";

// Every client here sends a password or a token, so its address must be https
// (plain http only to this machine); `setting` names where the address came from.
HttpClientOptions optionsFor(const std::string& baseUrl, const std::string& setting, const StartupSettings& settings) {
    HttpClientOptions options;
    options.baseUrl = baseUrl;
    options.secureAddressSetting = setting;
    options.connectTimeout = settings.httpConnectTimeout;
    options.timeout = settings.httpTimeout;
    options.maxBodyBytes = settings.httpMaxReplyBytes;
    options.caFile = settings.caFile;
    return options;
}

// A token holder persists every change without making its caller wait on
// the store; a failed save is logged, as nobody waits for it.
template <typename Token>
typename Oauth2Manager<Token>::OnChange persistWith(const std::shared_ptr<LocalService>& local,
                                                    void (LocalService::*save)(const std::optional<Token>&)) {
    // The lambda shares ownership of the service, so the holder can save for as long as it lives.
    // The member pointer picks which of the two logins is written.
    return [local, save](const std::optional<Token>& token) {
        try {
            ((*local).*save)(token);
        } catch (const std::exception& e) {
            debugLog()->error("saving a login to the preferences store failed: {}", e.what());
        }
    };
}

}  // namespace

void ApiInitializer::initializeVault() {
    auto local = registry_.getShared<LocalService>();

    // The login and the configuration's read go over one connection.
    auto vaultOptions = optionsFor(settings_.vaultUrl, kVaultUrlSetting, settings_);
    vaultOptions.keepConnections = true;
    auto vaultClient = std::make_shared<HttpClient>(std::move(vaultOptions));
    vaultClient->addInterceptor(std::make_shared<LogInterceptor>(LogInterceptor::Detail::summary));

    // Starts with the login saved by an earlier run, if there is one, and saves each later change
    // through the callback.
    auto vaultTokens = std::make_shared<Oauth2Manager<VaultAuthenticationDto>>(
        local->getVaultAuthenticationDto(), persistWith<VaultAuthenticationDto>(local, &LocalService::saveVaultAuth));
    registry_.registerInstance(vaultTokens);

    // A second client to the same address with no interceptors added: a login sent over it does
    // not pass through the token interceptor that asked for it.
    auto reloginClient = std::make_shared<HttpClient>(optionsFor(settings_.vaultUrl, kVaultUrlSetting, settings_));
    vaultClient->addInterceptor(
        std::make_shared<VaultOauth2Interceptor>(vaultClient, reloginClient, &VaultOauth2Interceptor::readLogin,
                                                 vaultTokens, settings_.vaultUsername, settings_.vaultPassword));
    registry_.registerInstance(vaultClient);

    // The load finishes within this call, so initializeVault either returns with the configuration
    // registered or throws. The loader is needed just for this one read and goes away with the
    // function.
    LoadConfigService loader(settings_.vaultUsername, settings_.vaultPassword,
                             std::make_shared<ApiVaultRepositoryImpl>(ApiConfigDataSource(vaultClient)));
    // The process's configuration from here on.
    registry_.registerInstance(std::make_shared<VaultEnvEntity>(loader.loadConfiguration(*local, *vaultTokens)));
}

void ApiInitializer::initializeApiClient(const Flavor& flavor) {
    auto local = registry_.getShared<LocalService>();
    // apiClient() returns null until this line has run.
    apiClient_ = std::make_shared<HttpClient>(optionsFor(flavor.baseUrl, flavor.baseUrlSetting(), settings_));
    apiClient_->addInterceptor(std::make_shared<LogInterceptor>(LogInterceptor::Detail::full));

    auto loginTokens = std::make_shared<Oauth2Manager<AuthenticationDto>>(
        local->getAuthenticationDto(), persistWith<AuthenticationDto>(local, &LocalService::saveAuth));
    registry_.registerInstance(loginTokens);
    // The same holder, as the services and the screens take it.
    registry_.registerInstance<TokenHolder<AuthenticationDto>>(loginTokens);

    // A bare client for the same reason as the vault's: the refresh request must not go back
    // through the interceptor that is waiting for its reply.
    auto refreshClient = std::make_shared<HttpClient>(optionsFor(flavor.baseUrl, flavor.baseUrlSetting(), settings_));
    apiClient_->addInterceptor(std::make_shared<Oauth2Interceptor<AuthenticationDto>>(
        apiClient_, refreshClient, [](const Json& reply) { return fromJson<AuthenticationDto>(reply); }, "",
        loginTokens, "refreshToken"));
}

Flavor ApiInitializer::initializeApi() {
    // Has to come first, as the next step looks up the VaultEnvEntity registered here.
    initializeVault();
    return initializeEnvironment();
}

Flavor ApiInitializer::initializeEnvironment() {
    const DotEnv dotEnv = DotEnv::load(settings_.envFile);
    Flavor flavor = Flavor::of(dotEnv, registry_.get<VaultEnvEntity>());
    // The registry gets its own copy, which Program::environment() reads; the local one is used
    // below and returned to the caller for opening the database.
    registry_.registerInstance(std::make_shared<Flavor>(flavor));

    initializeApiClient(flavor);

    auto identity = std::make_shared<TlsIdentity>();
    identity->certificateChain = bytesFromListText("CLIENT_CERT", dotEnv.get("CLIENT_CERT"));
    identity->privateKey = bytesFromListText("CLIENT_KEY", dotEnv.get("CLIENT_KEY"));
    // With an empty identity the process default stays as it was. Installing comes before
    // StoreServerClient::build, so whatever reads the default while that client is built finds it
    // set.
    if (!identity->empty()) TlsIdentity::installProcessDefault(identity);

    // The line names the database account but leaves out its password; keep it so when adding
    // fields.
    debugLog()->debug("Connection config {} -- {} -- {} -- {} -- {} -- {}", flavor.baseUrl, flavor.databaseHost,
                      flavor.databaseName, flavor.databasePort, flavor.databaseUsername, flavor.sslRequired);

    // The vault client is registered under the same type without a name, so the name is what tells
    // the two apart at lookup.
    registry_.registerInstance<HttpClient>(StoreServerClient::build(flavor, settings_),
                                           StoreServerClient::kInstanceName);
    return flavor;
}

}  // namespace pos
