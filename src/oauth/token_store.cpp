/*
 * Keeps refresh tokens per provider and user. FileTokenStore rewrites a tab-separated file whole
 * on every change, and LayeredTokenStore puts the secret store in front of it. openTokenStore
 * builds the layered store only when secretServiceTokenStore returns one. A save may throw
 * std::runtime_error, and the layered store takes that as its cue to fall back to the file.
 */
#include "oauth/token_store.h"

#include <stdexcept>
#include <vector>

#include "platform/file_io.h"

namespace plumeroc::oauth {
namespace {

class FileTokenStore final : public TokenStore {
 public:
  explicit FileTokenStore(std::string dataDir) : path_(std::move(dataDir) + std::string(kTokenFile)) {}

  std::optional<std::string> load(const std::string& provider, const std::string& user) override {
    for (const auto& e : entries())
      if (e.provider == provider && e.user == user) return e.token;
    return std::nullopt;
  }

  void save(const std::string& provider, const std::string& user, const std::string& refreshToken) override {
    // A tab or line break inside a field would split the line differently when read back, so such
    // fields are refused.
    if (!clean(provider) || !clean(user) || !clean(refreshToken)) throw std::runtime_error("token field");
    auto all = entries();
    // The old entry is removed before appending, so each pair has one line and a re-saved pair
    // moves to the end of the file.
    std::erase_if(all, [&](const Entry& e) { return e.provider == provider && e.user == user; });
    all.push_back({provider, user, refreshToken});
    write(all);
  }

  void erase(const std::string& provider, const std::string& user) override {
    auto all = entries();
    // The file is rewritten only when a line was actually removed.
    if (std::erase_if(all, [&](const Entry& e) { return e.provider == provider && e.user == user; }) > 0) write(all);
  }

 private:
  struct Entry {
    std::string provider, user, token;
  };

  static bool clean(const std::string& field) { return field.find_first_of("\t\r\n") == std::string::npos; }

  std::vector<Entry> entries() const {
    std::vector<Entry> all;
    // A missing or unreadable file, or one above 1 MiB, reads as no tokens.
    const auto content = platform::readFile(path_, std::size_t{1} << 20);
    if (!content) return all;
    std::size_t start = 0;
    while (start < content->size()) {
      std::size_t end = content->find('\n', start);
      if (end == std::string::npos) end = content->size();
      const std::string_view line(content->data() + start, end - start);
      const std::size_t a = line.find('\t'), b = a == std::string_view::npos ? a : line.find('\t', a + 1);
      // Lines with fewer than two tabs, such as an empty line, are skipped; the token is
      // everything after the second tab.
      if (b != std::string_view::npos)
        all.push_back({std::string(line.substr(0, a)), std::string(line.substr(a + 1, b - a - 1)),
                       std::string(line.substr(b + 1))});
      start = end + 1;
    }
    return all;
  }

  // A new file of mode 0600 replaces the old one whole: the tokens are never readable by others,
  // not even for a moment, whatever the old file's mode was.
  void write(const std::vector<Entry>& all) const {
    std::string content;
    for (const auto& e : all) content += e.provider + '\t' + e.user + '\t' + e.token + '\n';
    // When the last token goes, the file is removed instead of being left empty.
    if (all.empty())
      platform::removeFile(path_);
    else
      platform::writeFileAtomically(path_, content, 0600);
  }

  std::string path_;
};

// The secret store first; the file for what the secret store does not hold or refuses.
class LayeredTokenStore final : public TokenStore {
 public:
  LayeredTokenStore(std::unique_ptr<TokenStore> secrets, std::unique_ptr<TokenStore> file)
      : secrets_(std::move(secrets)), file_(std::move(file)) {}

  std::optional<std::string> load(const std::string& provider, const std::string& user) override {
    if (auto token = secrets_->load(provider, user)) return token;
    return file_->load(provider, user);
  }

  void save(const std::string& provider, const std::string& user, const std::string& refreshToken) override {
    try {
      secrets_->save(provider, user, refreshToken);
    } catch (const std::runtime_error&) {
      file_->save(provider, user, refreshToken);
      return;
    }
    // An older token in the file must not outlive the one the secret store now holds.
    file_->erase(provider, user);
  }

  void erase(const std::string& provider, const std::string& user) override {
    // Both layers are cleared, because load would otherwise still find an older token in the file.
    secrets_->erase(provider, user);
    file_->erase(provider, user);
  }

 private:
  std::unique_ptr<TokenStore> secrets_, file_;
};

}  // namespace

std::unique_ptr<TokenStore> fileTokenStore(std::string dataDir) {
  return std::make_unique<FileTokenStore>(std::move(dataDir));
}

std::unique_ptr<TokenStore> openTokenStore(std::string dataDir) {
  auto file = fileTokenStore(std::move(dataDir));
  if (auto secrets = secretServiceTokenStore())
    return std::make_unique<LayeredTokenStore>(std::move(secrets), std::move(file));
  return file;
}

}  // namespace plumeroc::oauth
