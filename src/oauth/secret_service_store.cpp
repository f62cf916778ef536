// The refresh tokens in the desktop's secret store, through libsecret.
#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>

#include "oauth/token_store.h"
#include "text/cp1252.h"

namespace plumeroc::oauth {
namespace {

// Items are keyed by the provider and user attributes; with SECRET_SCHEMA_NONE the schema name is
// matched too, so only items stored through this schema are found.
const SecretSchema* schema() {
  static const SecretSchema kSchema = {
      "fr.plumeroc.OAuth2",
      SECRET_SCHEMA_NONE,
      {{"provider", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"user", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &kSchema;
}

// Frees the GError on every exit from the scope that owns it, whether by return or by throw.
struct ErrorHolder {
  GError* error = nullptr;
  ~ErrorHolder() {
    if (error) g_error_free(error);
  }
};

// A session bus is there (so that asking it starts no bus of its own) and a program owns the
// Secret Service's name on it.
bool secretServiceRunning() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  // An address in the environment or a bus entry in the runtime directory counts as a bus.
  const bool bus = (address && *address) ||
                   (runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0);
  if (!bus) return false;
  ErrorHolder e;
  GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &e.error);
  if (!connection) return false;
  // Asks the bus daemon whether any connection owns org.freedesktop.secrets, waiting at most 2000
  // ms; any failure counts as no service.
  GVariant* reply = g_dbus_connection_call_sync(
      connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
      &e.error);
  // Drops the reference g_bus_get_sync returned, before the reply is read.
  g_object_unref(connection);
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned != FALSE;
}

class SecretServiceStore final : public TokenStore {
 public:
  std::optional<std::string> load(const std::string& provider, const std::string& user) override {
    ErrorHolder e;
    // Attributes go through utf8 here as in save and erase, so the same cp1252 names find the same
    // item. A lookup error and a missing item both yield nullopt.
    gchar* secret = secret_password_lookup_sync(schema(), nullptr, &e.error, "provider", utf8(provider).c_str(),
                                                "user", utf8(user).c_str(), nullptr);
    if (!secret) return std::nullopt;
    // The token is copied before libsecret's buffer is freed.
    std::string token(secret);
    secret_password_free(secret);
    return token;
  }

  void save(const std::string& provider, const std::string& user, const std::string& refreshToken) override {
    ErrorHolder e;
    const std::string label = "Plumeroc OAuth2 " + utf8(provider) + " " + utf8(user);
    // Stores into the default collection; the refresh token is passed unconverted, and a failure
    // throws with GLib's message when there is one.
    if (!secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), refreshToken.c_str(), nullptr,
                                    &e.error, "provider", utf8(provider).c_str(), "user", utf8(user).c_str(), nullptr))
      throw std::runtime_error(e.error ? e.error->message : "secret store");
  }

  void erase(const std::string& provider, const std::string& user) override {
    ErrorHolder e;
    // Errors are ignored, so erasing an absent entry is silent.
    secret_password_clear_sync(schema(), nullptr, &e.error, "provider", utf8(provider).c_str(), "user",
                               utf8(user).c_str(), nullptr);
  }

 private:
  static std::string utf8(const std::string& cp1252) { return text::cp1252ToUtf8(cp1252); }
};

}  // namespace

std::unique_ptr<TokenStore> secretServiceTokenStore() {
  // nullptr when no bus is found or no program owns the Secret Service's name.
  if (!secretServiceRunning()) return nullptr;
  return std::make_unique<SecretServiceStore>();
}

}  // namespace plumeroc::oauth
