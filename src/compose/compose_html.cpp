/*
 * Builds the parts of a queued message's body from the editor's HTML. finishHtml runs
 * generator-line replacement, entity encoding of a fixed set of accented bytes, an optional
 * background attribute, variable substitution, the generator fix at the end of a head and the
 * paragraph style, in that order; finishEditedHtml keeps only the generator, entity and style
 * steps. Signatures are chosen by sending identity and put before the closing body tag, and
 * variables come from the header file of the answered message. Images that show attachments are
 * rewritten to bare file names, and htmlToText with crLfLines gives the plain-text part. The
 * functions keep no shared state: each takes strings and returns a new one.
 */
#include "compose/compose_html.h"

#include <algorithm>
#include <array>
#include <utility>

#include "compose/compose_texts.h"
#include "config/config_texts.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "store/component_files.h"
#include "store/header_block.h"
#include "text/case.h"
#include "text/cp1252.h"

namespace plumeroc::compose {
namespace {

// The characters the HTML part carries as entities, in the order they are replaced.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kEntities{{
    {"\xE9", "&eacute;"}, {"\xC9", "&Eacute;"}, {"\xE8", "&egrave;"}, {"\xC8", "&Egrave;"},
    {"\xEA", "&ecirc;"},  {"\xCA", "&Ecirc;"},  {"\xEB", "&euml;"},   {"\xCB", "&Euml;"},
    {"\xE0", "&agrave;"}, {"\xC0", "&Agrave;"}, {"\xF9", "&ugrave;"}, {"\xD9", "&Ugrave;"},
    {"\xE7", "&ccedil;"}, {"\xC7", "&Ccedil;"},
}};

// "&#NNN;" of a character that has a cp1252 form becomes that character.
std::string decodeNumericEntities(std::string_view source) {
  // Up to seven digits are read after "&#", and a closing ';', a nonzero code and a cp1252 form
  // are all required. For example, "&#233;" reads 233, j stops on the ';', and i = j makes the
  // loop's ++i step past it. "&#;" and "&#0;" are copied as written, one character at a time.
  std::string out;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '&' && i + 2 < source.size() && source[i + 1] == '#') {
      std::size_t j = i + 2;
      char32_t code = 0;
      while (j < source.size() && j < i + 9 && source[j] >= '0' && source[j] <= '9') code = code * 10 + static_cast<char32_t>(source[j++] - '0');
      if (j > i + 2 && j < source.size() && source[j] == ';' && code > 0 && text::hasCp1252Form(code)) {
        out += text::cp1252FromCodePoint(code);
        i = j;
        continue;
      }
    }
    out += source[i];
  }
  return out;
}

// The search resumes after the inserted text, so a replacement that contains `from` (such as
// "<HEAD>" replaced by the style text that starts with "<HEAD>") is not matched again. An empty
// `from` returns at once, because otherwise it would match at every position forever.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool isConfiguredIdentity(const config::Configuration& config, std::string_view identity) {
  const auto identities = config::sendingIdentities(config);
  return std::find(identities.begin(), identities.end(), identity) != identities.end();
}

// Keeps what follows the first 11 characters of dateText's result. A shorter result would make
// substr throw.
std::string timeText(std::time_t when) { return platform::dateText(when).substr(11); }

// The sender's display name: what stands before "<", unquoted.
std::string displayName(std::string_view from) {
  // rfind uses the last '<'. For "\"A B\" <a@b>", the text before it trims to "\"A B\"", then the
  // quotes are removed and the rest trimmed, giving "A B". Without a '<' the result is empty, and
  // variablesFor then falls back to the whole From text.
  const std::size_t open = from.rfind('<');
  if (open == std::string_view::npos) return {};
  std::string_view name = text::trim(from.substr(0, open));
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = text::trim(name.substr(1, name.size() - 2));
  return std::string(name);
}

// The value of the src attribute of one tag (quoted with " or '), with where it stands.
std::optional<std::pair<std::size_t, std::size_t>> srcValue(std::string_view tag) {
  // Returns the value's offset and length inside the tag. A match counts only when whitespace
  // comes before it, so "data-src" is skipped. A "src" with no '=' after it lets the search
  // continue.
  for (std::size_t at = text::findIgnoreCase(tag, "src"); at != std::string_view::npos;
       at = text::findIgnoreCase(tag, "src", at + 3)) {
    std::size_t p = at + 3;
    if (at == 0 || (tag[at - 1] != ' ' && tag[at - 1] != '\t' && tag[at - 1] != '\r' && tag[at - 1] != '\n')) continue;
    while (p < tag.size() && tag[p] == ' ') ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && tag[p] == ' ') ++p;
    // An '=' at the very end of the tag gives no value.
    if (p >= tag.size()) return std::nullopt;
    const char quote = tag[p];
    // An unquoted value ends at whitespace or '>'. A quoted one needs its closing quote, otherwise
    // there is no value.
    if (quote != '"' && quote != '\'') {
      const std::size_t end = tag.find_first_of(" \t\r\n>", p);
      return std::pair{p, (end == std::string_view::npos ? tag.size() : end) - p};
    }
    const std::size_t end = tag.find(quote, p + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::pair{p + 1, end - p - 1};
  }
  return std::nullopt;
}

std::string fileNameOf(std::string_view path) {
  // Only '/' separates components. A path without one is returned whole.
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// "file:///x/y" and "/x/y" name the same file; "%20" and the like as they are written by Qt.
std::string localPath(std::string_view src) {
  std::string path(src);
  if (text::startsWithIgnoreCase(path, "file://")) path.erase(0, 7);
  std::string out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // Decodes "%20" into a space only when two hex digits follow the '%'. "%zz" and a '%' near the
    // end are kept as written.
    if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
      out += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
      i += 2;
    } else {
      out += path[i];
    }
  }
  return out;
}

}  // namespace

// The first entry whose identity equals the trimmed text wins. The "others" entry is used only
// when there is no such entry and the identity is not a configured sending identity. A configured
// identity without its own entry gets no signature: a null entry with forOthers false.
SignatureUse signatureFor(const config::Configuration& config, std::string_view identity) {
  const std::string_view s = text::trim(identity);
  const config::Signature* others = nullptr;
  for (const auto& entry : config.signatures) {
    if (entry.identity == s) return {&entry, false};
    if (!others && entry.identity == config::texts::kSignatureForOthers) others = &entry;
  }
  if (others && !isConfiguredIdentity(config, s)) return {others, true};
  return {};
}

std::string insertSignature(std::string_view html, std::string_view separator, std::string_view signatureHtml,
                            bool ignoreCase) {
  // Only the signature is trimmed; the separator is kept exactly as given.
  const std::string inserted = std::string(separator) + std::string(text::trim(signatureHtml));
  const std::size_t at = ignoreCase ? text::findIgnoreCase(html, "</BODY>") : html.find("</BODY>");
  std::string out(html);
  // When no closing tag is found, the insertion goes at position 0. With ignoreCase false,
  // "</body>" is not found.
  out.insert(at == std::string_view::npos ? 0 : at, inserted);
  return out;
}

std::optional<Variables> variablesFor(std::string_view answeredBase, std::time_t now) {
  Variables v;
  v.date = platform::shortDateText(now);
  v.time = timeText(now);
  // With no answered message, the received date and time are fixed texts and the sender fields
  // stay empty.
  if (answeredBase.empty()) {
    v.receivedDate = "30/12/1899";
    v.receivedTime = "00:00:00";
    return v;
  }
  const auto header = store::readHeaderFile(answeredBase);
  // An unreadable header gives no variables, so the placeholders stay in the text.
  if (!header) return std::nullopt;
  v.senderName = displayName(header->from);
  if (v.senderName.empty()) v.senderName = header->from;
  v.senderAddress = header->fromAddress;
  // A header without a date leaves the received date and time empty.
  if (header->date) {
    v.receivedDate = platform::shortDateText(*header->date);
    v.receivedTime = timeText(*header->date);
  }
  return v;
}

std::string replaceVariables(std::string_view source, const Variables& v) {
  std::string out(source);
  replaceAll(out, "%nom%", v.senderName);
  replaceAll(out, "%email%", v.senderAddress);
  replaceAll(out, "%daterec%", v.receivedDate);
  replaceAll(out, "%heurerec%", v.receivedTime);
  replaceAll(out, "%date%", v.date);
  replaceAll(out, "%heure%", v.time);
  return out;
}

std::string generatorFix(std::string_view html) {
  std::string out(html);
  replaceAll(out, texts::kOldGenerator, texts::kGenerator);
  // A line that ends its head with the generator's short form gets the program's whole line.
  std::string fixed;
  std::size_t start = 0;
  // Goes line by line, keeping each line's ending. A text ending in '\n' produces a final empty
  // line; that line sets `last` and stops the loop without adding another '\n'.
  while (start <= out.size()) {
    std::size_t end = out.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = out.size();
    std::size_t lineEnd = end;
    if (lineEnd > start && out[lineEnd - 1] == '\r') --lineEnd;
    const std::string_view line = std::string_view(out).substr(start, lineEnd - start);
    if (line.size() >= texts::kGeneratorLineEnd.size() &&
        line.substr(line.size() - texts::kGeneratorLineEnd.size()) == texts::kGeneratorLineEnd) {
      fixed += texts::kGenerator;
      fixed += " </HEAD>";
    } else {
      fixed += line;
    }
    fixed.append(out, lineEnd, end - lineEnd);
    if (last) break;
    fixed += '\n';
    start = end + 1;
  }
  return fixed;
}

std::string withBackgroundImage(std::string_view html, std::string_view imageName) {
  const std::string attribute = " background=\"" + std::string(imageName) + "\"";
  std::string out(html);
  // The search restarts at at + 1, which is inside the tag just extended; the inserted attribute
  // contains no "<body", so each tag gets exactly one. "<bodyx" is skipped, and "<body" at the
  // very end stops the loop. For example, "<BODY>" becomes "<BODY background=\"bg.jpg\">".
  for (std::size_t at = text::findIgnoreCase(out, "<body"); at != std::string::npos;
       at = text::findIgnoreCase(out, "<body", at + 1)) {
    const std::size_t after = at + 5;
    if (after >= out.size()) break;
    const char next = out[after];
    if (next != '>' && next != ' ' && next != '\t' && next != '\r' && next != '\n') continue;
    out.insert(after, attribute);
  }
  return out;
}

std::string finishHtml(std::string_view html, std::string_view backgroundImage, bool backgroundColour,
                       const std::optional<Variables>& variables) {
  std::string out(html);
  replaceAll(out, texts::kOldGenerator, texts::kGenerator);
  for (const auto& [character, entity] : kEntities) replaceAll(out, character, entity);
  // The background attribute is added only when an image is named and the background-colour flag
  // is off.
  if (!backgroundImage.empty() && !backgroundColour) out = withBackgroundImage(out, backgroundImage);
  if (variables) out = replaceVariables(out, *variables);
  out = generatorFix(out);
  // Case-sensitive: a lowercase "<head>" gets no style.
  replaceAll(out, "<HEAD>", texts::kHeadStyle);
  return out;
}

std::string finishEditedHtml(std::string_view html) {
  std::string out(html);
  replaceAll(out, texts::kOldGenerator, texts::kGenerator);
  for (const auto& [character, entity] : kEntities) replaceAll(out, character, entity);
  replaceAll(out, "<HEAD>", texts::kHeadStyle);
  return out;
}

std::string referToAttachedImages(std::string_view html, const std::vector<std::string>& attachmentPaths) {
  std::string out;
  std::size_t copied = 0;
  // `copied` marks how much of the html has already been appended. Unmatched tags are not touched
  // here; they are copied later with the text around them.
  for (std::size_t at = text::findIgnoreCase(html, "<img"); at != std::string_view::npos;
       at = text::findIgnoreCase(html, "<img", at + 1)) {
    const std::size_t end = html.find('>', at);
    // A tag with no '>' ends the scan, and the rest is appended unchanged.
    if (end == std::string_view::npos) break;
    const std::string_view tag = html.substr(at, end + 1 - at);
    const auto src = srcValue(tag);
    if (!src) continue;
    const std::string path = localPath(tag.substr(src->first, src->second));
    const auto match = std::find_if(attachmentPaths.begin(), attachmentPaths.end(), [&](const std::string& p) {
      return p == path || fileNameOf(p) == path;
    });
    if (match == attachmentPaths.end()) continue;
    out.append(html, copied, at - copied);
    // The whole tag is replaced, so its other attributes are dropped.
    out += "<img src=\"" + fileNameOf(*match) + "\">";
    copied = end + 1;
    // Moving `at` to the end of the tag makes the next search start after it.
    at = end;
  }
  out.append(html, copied);
  return out;
}

std::string htmlToText(std::string_view html) {
  static const std::array<std::pair<std::string_view, std::string_view>, 6> entities{{
      {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"},
  }};
  std::string out;
  std::size_t i = 0;
  // Starting at "<body" skips the head when a body tag exists.
  const std::size_t bodyAt = text::findIgnoreCase(html, "<body");
  if (bodyAt != std::string_view::npos) i = bodyAt;
  while (i < html.size()) {
    if (html[i] != '<') {
      const char c = html[i++];
      // Raw CR and LF become one space, and none is added after a space or a newline.
      if (c != '\r' && c != '\n') out += c;
      else if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
      continue;
    }
    const std::size_t end = html.find('>', i);
    if (end == std::string_view::npos) break;
    const std::string_view tag = html.substr(i + 1, end - i - 1);
    const auto is = [&](std::string_view name) {
      return text::startsWithIgnoreCase(tag, name) &&
             (tag.size() == name.size() || tag[name.size()] == ' ' || tag[name.size()] == '>' || tag[name.size()] == '/');
    };
    if (is("br") || is("/p") || is("/div") || is("/tr") || is("/li") || is("/h1") || is("/h2") || is("/h3")) out += '\n';
    if (is("style") || is("script") || is("head")) {
      // The closing tag is named from the tag's name up to a space, '/' or '>'. For example,
      // "style type=x" gives "</style". If it is missing, everything after is dropped.
      const std::string close = "</" + std::string(tag.substr(0, tag.find_first_of(" />")));
      const std::size_t closeAt = text::findIgnoreCase(html, close, end);
      i = closeAt == std::string_view::npos ? html.size() : closeAt;
      continue;
    }
    i = end + 1;
  }
  // Named accented entities are decoded first, then numeric ones, then the basic six. "&amp;"
  // comes last, so "&amp;lt;" ends as "&lt;" and not as "<".
  for (const auto& [character, entity] : kEntities) replaceAll(out, entity, character);
  out = decodeNumericEntities(out);
  for (const auto& [entity, character] : entities) replaceAll(out, entity, character);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return crLfLines(out);
}

// A CR LF pair gives one CR LF, and a lone CR or LF gives one as well. For example, "a\rb\n" gives
// "a\r\nb\r\n".
std::string crLfLines(std::string_view source) {
  std::string out;
  out.reserve(source.size() + source.size() / 32);
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < source.size() && source[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace plumeroc::compose
