/*
 * Queues a mass mailing as one outbox item per participating contact. queueMailing first checks
 * the sender and every participating contact's address for line breaks. It then walks the address
 * book by index, expands the variables in the subject and body for each contact, and writes each
 * item through writeQueuedItem inside a group commit. Item names come from a hash of the mailing's
 * texts plus the contact's index, so rerunning the same mailing finds the items already written
 * and skips them. mailingReport turns the result into the final message.
 */
#include "compose/mailing.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "compose/compose_html.h"
#include "compose/compose_texts.h"
#include "compose/queued_item.h"
#include "compose/recipients.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "platform/group_commit.h"
#include "store/attachment_pack.h"
#include "store/store_layout.h"
#include "text/case.h"

namespace plumeroc::compose {
namespace {

constexpr std::string_view kItemPrefix = "PUBLIPOSTAGE ";
constexpr std::string_view kAll = "ALL";
// This is a threshold on the batch's pending file count; the batch is committed once more after
// the loop.
constexpr std::size_t kBatchFiles = 200;  // a hundred items per flush

// The search resumes just past the inserted value, so a value containing the variable is not
// matched again and the loop ends; replacing %nom% with "%nom% X" in "%NOM%" gives "%nom% X" once.
void replaceAllIgnoreCase(std::string& text, std::string_view variable, std::string_view value) {
  std::size_t at = 0;
  while ((at = text::findIgnoreCase(text, variable, at)) != std::string::npos) {
    text.replace(at, variable.size(), value);
    at += value.size();
  }
}

// FNV-1a over the mailing's texts: the same mailing names its items the same way.
std::uint32_t mailingKey(const MailingRequest& r) {
  // These are the 32-bit FNV-1a offset basis and prime.
  std::uint32_t hash = 2166136261u;
  const auto mix = [&](std::string_view bytes) {
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    hash = (hash ^ 0xFFu) * 16777619u;  // a separator, so that ("ab","c") differs from ("a","bc")
  };
  // The group is trimmed and upper-cased first, so " all" and "ALL" give the same key; the other
  // texts count exactly as typed.
  mix(text::toUpperCp1252(text::trim(r.group)));
  mix(r.from);
  mix(r.subject);
  mix(r.body);
  mix(r.html ? "1" : "0");
  return hash;
}

}  // namespace

bool takesPart(const contacts::Contact& contact, std::string_view group) {
  const std::string wanted = text::toUpperCp1252(text::trim(group));
  // "ALL" matches every contact, even one whose own group is blank.
  return wanted == kAll || wanted == text::toUpperCp1252(text::trim(contact.group));
}

std::string expandMailingVariables(std::string_view source, const contacts::Contact& c, std::time_t now) {
  // The date is the first ten characters, and the time starts at offset 11, past the separating
  // space.
  const std::string stamp = platform::dateText(now);  // "dd/mm/yyyy hh:mm:ss"
  const std::array<std::pair<std::string_view, std::string_view>, 9> variables = {{
      {"%nom%", text::trim(c.name)},
      {"%heure%", std::string_view(stamp).substr(11)},
      {"%date%", std::string_view(stamp).substr(0, 10)},
      {"%adresse%", text::trim(c.email)},
      {"%groupe%", text::trim(c.group)},
      {"%adrrep%", text::trim(c.replyAddress)},
      {"%adrpost%", text::trim(c.postalAddress)},
      {"%tel%", text::trim(c.telephone)},
      {"%autre%", text::trim(c.other)},
  }};
  std::string out(source);
  // The variables are applied in the array's order, so a name holding "%tel%" is expanded when
  // %tel% comes up later.
  for (const auto& [variable, value] : variables) replaceAllIgnoreCase(out, variable, value);
  return out;
}

// The explicit length of 3 keeps the NUL in the set; constructing from the bare literal would stop
// at it.
bool breaksHeaderLine(std::string_view value) { return value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

std::string mailingItemName(const MailingRequest& request, std::size_t contactIndex) {
  char key[32];
  // Key 0x1a2b3c4d and index 42 give "1a2b3c4d-00042"; indexes past 99999 take more digits.
  std::snprintf(key, sizeof key, "%08x-%05zu", static_cast<unsigned>(mailingKey(request)), contactIndex);
  return std::string(kItemPrefix) + key;
}

MailingResult queueMailing(const MailingRequest& request, const contacts::ContactBook& book, std::string_view dataDir,
                           const MailingProgress& progress, std::time_t now) {
  MailingResult result;
  // A header line broken by a sender or a recipient could carry fields of its own (more
  // recipients): the whole mailing is refused before its first item.
  if (breaksHeaderLine(request.from)) {
    result.refusedAddress = std::string(text::trim(request.from));
    return result;
  }
  // Only participating contacts are checked, the same ones the loop below writes.
  for (const auto& contact : book.contacts())
    if (takesPart(contact, request.group) && breaksHeaderLine(contact.email)) {
      result.refusedAddress = contact.name + " <" + std::string(text::trim(contact.email)) + ">";
      return result;
    }

  const std::string folder = store::messageFolder(dataDir, store::kOutboxFolder);
  const std::string_view partType = request.html ? "text/html" : "text/plain";
  const store::RandomSource random = store::systemRandomSource();
  const std::size_t count = book.size();
  // Items are written without waiting for the disk and made durable a batch at a time (a
  // thousand fsync pairs would take most of a minute); each one is whole or absent all the same.
  platform::GroupCommit batch;
  // The loop covers the whole book rather than just the group, so progress sees every contact and
  // item names keep each contact's position in the book.
  for (std::size_t i = 0; i < count; ++i) {
    if (progress && !progress(i, count)) {
      result.stopped = true;
      break;
    }
    const contacts::Contact& contact = book[i];
    if (!takesPart(contact, request.group)) continue;
    const std::string name = mailingItemName(request, i);
    // Only the ".mail" is tested, since it is written last and its presence means the item is
    // whole.
    if (platform::fileExists(folder + name + ".mail")) {
      ++result.alreadyQueued;
      continue;
    }
    // With no fixed time given, each item reads the clock at its own turn, so the items of a long
    // run carry different dates.
    const std::time_t when = now != 0 ? now : std::time(nullptr);
    engine::OutboxMessage message;
    message.from = headerMailboxList(request.from);
    message.to = std::string(text::trim(contact.email));
    message.subject = expandMailingVariables(request.subject, contact, when);
    message.date = when;
    const std::string body = crLfLines(expandMailingVariables(request.body, contact, when));
    message.parts = {{std::string(partType), body}, {std::string(partType), body}};
    try {
      // The pack is the empty one, and the boundary number comes from the system random source.
      writeQueuedItem(message, dataDir, name, store::kEmptyPack, nullptr, random(1000000000u), when, &batch);
      if (batch.pending() >= kBatchFiles) batch.commit();
    } catch (const std::exception& e) {
      result.error = e.what();
      break;
    }
    ++result.queued;
  }
  // The batch is committed even after a stop or an error, so the items already written become
  // durable; a commit error is kept only when no write error came first.
  try {
    batch.commit();
  } catch (const std::exception& e) {
    if (result.error.empty()) result.error = e.what();
  }
  // The closing call reports completion; it is skipped after a stop and its answer is ignored.
  if (progress && !result.stopped) progress(count, count);
  return result;
}

MailingResult queueMailing(app::Application& app, const MailingRequest& request, const MailingProgress& progress) {
  app.log().logOnly(texts::kMailingLog);
  MailingResult result = queueMailing(request, app.userData().contacts(), app.paths().dataDir, progress);
  // The outbox is reloaded whatever the result, since a run that failed still keeps the items
  // written before the failure.
  app.presentation().reloadOutbox();
  return result;
}

MailingReport mailingReport(const MailingResult& result) {
  // A refused address takes precedence over a write error; otherwise the text counts both new and
  // previously queued items.
  if (!result.refusedAddress.empty())
    return {true, std::string(texts::kCaptionError), std::string(texts::kMailingRefusedAddress) + result.refusedAddress};
  if (!result.error.empty())
    return {true, std::string(texts::kCaptionError), std::string(texts::kMailingError) + result.error};
  return {false, std::string(texts::kMailingDoneCaption), std::to_string(result.total()) + std::string(texts::kMailingQueued)};
}

}  // namespace plumeroc::compose
