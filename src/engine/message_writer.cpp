#include "engine/message_writer.h"

#include <algorithm>
#include <stdexcept>

#include "store/store_texts.h"
#include "mail/encoded_words.h"
#include "mail/message_ids.h"
#include "mail/rfc822_date.h"
#include "mail/text_codecs.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "store/attachment_pack.h"
#include "store/component_files.h"
#include "store/container.h"
#include "store/header_block.h"
#include "store/store_layout.h"
#include "text/case.h"
#include "text/lines.h"
#include "text/name_filters.h"

namespace plumeroc::engine {
namespace {

constexpr auto npos = std::string::npos;
constexpr std::size_t kMaxScannedBoundaries = 64;
// Multiparts nested deeper than this are read as part of the one around them.
constexpr std::size_t kMaxNesting = 16;
// Between two text parts kept in one body.
constexpr std::string_view kPartSeparator = "<hr>\r\n";

bool startsWith(std::string_view upper, std::string_view prefix) { return upper.substr(0, prefix.size()) == prefix; }
bool holds(std::string_view upper, std::string_view part) { return upper.find(part) != npos; }
std::string upper(std::string_view line) { return text::toUpperCp1252(line); }

// Quoted-printable decoding as the writer always does it: the pre-pass first.
std::string decodeQp(std::string_view text) { return mail::decodeQuotedPrintable(mail::quotedPrintablePrepass(text)); }

std::string joinWithCrLf(const std::vector<std::string>& lines) { return text::joinLines(lines); }

// The text's lines each ended by CR LF (as splitting and joining them gives), without building
// the lines when every line end already is CR LF: the usual case, and a large body's.
std::string withCrLfLines(std::string text) {
  // Every LF preceded by a CR, and no other CR.
  std::size_t pairs = 0;
  for (std::size_t at = text.find('\n'); at != npos; at = text.find('\n', at + 1)) {
    if (at == 0 || text[at - 1] != '\r') return joinWithCrLf(text::splitLines(text));
    ++pairs;
  }
  std::size_t returns = 0;
  for (std::size_t at = text.find('\r'); at != npos; at = text.find('\r', at + 1)) ++returns;
  if (returns != pairs) return joinWithCrLf(text::splitLines(text));
  if (!text.empty() && (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)) text += "\r\n";
  return text;
}

// A header line starts a field when it begins with a field name and a colon; any other line (one
// that starts with a blank or a tab, as folding writes it) continues the field before.
bool startsField(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] > ' ' && line[i] < 0x7F && line[i] != ':') ++i;
  return i > 0 && i < line.size() && line[i] == ':';
}

// The body's choice among alternatives, by their sizes: of two, the first only when it is
// larger; of three or more, the one of the first three strictly larger than the two others, the
// first when the first two are equal, else the larger of the first and third.
std::size_t chooseBySize(const std::vector<std::size_t>& sizes) {
  constexpr auto none = static_cast<std::size_t>(-1);
  if (sizes.empty()) return none;
  if (sizes.size() == 1) return 0;
  if (sizes.size() == 2) return sizes[0] > sizes[1] ? 0 : 1;
  const std::size_t s1 = sizes[0], s2 = sizes[1], s3 = sizes[2];
  if (s1 == s2) return 0;
  if (s1 > s2 && s1 > s3) return 0;
  if (s2 > s1 && s2 > s3) return 1;
  if (s3 > s1 && s3 > s2) return 2;
  return s1 >= s3 ? 0 : 2;  // no strict largest while parts 1 and 2 differ (10, 5, 10)
}

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (std::size_t at = s.find(from); at != npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// The host of a writer run up to its question to the filter rules only: nothing before that
// writes, draws a number or reaches the application.
class RuleQuestionProbe final : public MessageWriterHost {
 public:
  explicit RuleQuestionProbe(const MessageWriterHost& real) : real_(real) {}
  const config::Settings& settings() const override { return real_.settings(); }
  const std::string& dataDirectory() const override { return real_.dataDirectory(); }
  std::time_t now() override { return 0; }  // dates an undated message, which the question ignores
  int randomBelow(int) override { return 0; }
  RuleResult askRules(const std::string&, const std::string&) override { return {}; }
  bool isSpam(const WrittenMessage&, long) override { return false; }
  void registerMessage(const WrittenMessage&) override {}
  void reportSpam(const WrittenMessage&) override {}
  void queueReceiptNotification(const WrittenMessage&) override {}
  const config::AccountList& accounts() const override { return real_.accounts(); }
  void writeContainer(const std::string&, const std::string&) override {}

 private:
  const MessageWriterHost& real_;
};


}  // namespace

WriterOptions WriterOptions::imapDownload() {
  WriterOptions o;
  o.applyRules = o.receiptNotification = o.spamRelegation = o.decodeAttFile = o.replaceUndecodableSubject = false;
  o.vlxSubjectMeansQp = true;
  o.registerMessage = false;
  return o;
}

WriterOptions WriterOptions::importInto(std::string folder) {
  WriterOptions o = imapDownload();
  o.vlxSubjectMeansQp = false;
  o.registerMessage = true;
  o.folder = std::move(folder);
  o.origin = std::string(store::kOriginImport);
  return o;
}

MessageWriter::MessageWriter(MessageWriterHost& host, WriterAccount account, std::string identifier,
                             long serverSize, WriterOptions options)
    : host_(host), account_(std::move(account)), serverSize_(serverSize), options_(std::move(options)) {
  out_.stored.identifier = std::move(identifier);
  out_.stored.origin =
      options_.origin.empty() ? text::accountFolderName(account_.server, account_.user) : options_.origin;
}

MessageWriter::~MessageWriter() = default;

void MessageWriter::addLine(std::string_view line) {
  switch (state_) {
    case State::Headers: return headerLine(line);
    case State::Preamble:
      // The message's preamble, or a nested multipart's: up to the first delimiter.
      if (const auto delimiter = delimiterOf(line)) {
        setUpStorage();
        startPart(*delimiter);
      }
      return;
    case State::PartHeaders:
      if (text::trim(line).empty()) return endOfPartHeader();
      // A delimiter right after a delimiter: the part before was empty.
      if (line.substr(0, 2) == "--")
        if (const auto delimiter = delimiterOf(line)) return startPart(*delimiter);
      return partHeaderLine(line);
    case State::TextBody: return textBodyLine(line);
    case State::AttachmentBody: return attachmentLine(line);
    case State::SingleBody: return singleBodyLine(line);
  }
}

std::string MessageWriter::decodedSubject(const std::string& raw) const {
  if (mail::hasUndecodableWord(raw)) return options_.replaceUndecodableSubject ? std::string(store::kUndecodableSubject) : raw;
  return mail::decodeEncodedWords(raw);
}

void MessageWriter::headerLine(std::string_view line) {
  if (text::trim(line).empty()) {
    endField();
    return endOfHeader();
  }
  if (!startsField(line)) {
    // A continuation: the fields read whole take it as it stands (RFC 822 unfolding); the lines
    // of the others are still tested one by one (a folded Content-Type's boundary).
    if (field_ != Field::Other) {
      fieldValue_ += line;
      return;
    }
  } else {
    endField();
  }

  const std::string u = upper(line);
  static constexpr std::pair<std::string_view, Field> kFieldsReadWhole[] = {
      {"SUBJECT:", Field::Subject}, {"FROM:", Field::From},           {"TO:", Field::To},
      {"DATE:", Field::Date},       {"MESSAGE-ID:", Field::MessageId}, {"REFERENCES:", Field::References}};
  for (const auto& [name, field] : kFieldsReadWhole) {
    if (!startsWith(u, name)) continue;
    // The value after the colon, without the blank or tab that follows it.
    std::string_view value = line.substr(name.size());
    if (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    field_ = field;
    fieldValue_ = std::string(value);
  }
  if (field_ == Field::Subject && options_.vlxSubjectMeansQp && text::trim(fieldValue_).substr(0, 9) == "VLX|| -> ")
    encoding_ = TransferEncoding::QuotedPrintable;
  if (startsWith(u, "CONTENT-TYPE:")) {
    const std::string_view type = text::trim(std::string_view(u).substr(13));
    if (holds(u, "TEXT/HTML")) topIsHtml_ = true;
    if (holds(u, "TEXT/PLAIN")) topIsHtml_ = false;
    // Every multipart type: signed, report and the others as well as mixed and alternative.
    if (startsWith(type, "MULTIPART/")) {
      multipart_ = true;
      topIsAlternative_ = startsWith(type, "MULTIPART/ALTERNATIVE");
    }
  }
  if (holds(u, "X-PRIORITY:")) priorityText_ = std::string(text::trim(line.substr(line.find(':') + 1)));
  if (holds(u, "CONTENT-TRANSFER-ENCODING")) encoding_ = encodingOfLine(u);
  addBoundary(line);
}

void MessageWriter::endField() {
  switch (field_) {
    case Field::Other: break;
    case Field::Subject: out_.stored.subject = decodedSubject(fieldValue_); break;
    case Field::From: out_.stored.sender = std::string(text::trim(mail::decodeEncodedWords(fieldValue_))); break;
    case Field::To:
      out_.stored.recipients = mail::decodeEncodedWords(quoteDisplayPart(std::string(text::trim(fieldValue_))));
      break;
    case Field::Date: {
      const auto date = mail::parseRfc822Date(fieldValue_);
      dateSeen_ = date.has_value();
      if (date) date_ = *date;
      break;
    }
    case Field::MessageId: {
      const auto ids = mail::messageIdsOf(fieldValue_);
      out_.messageId = ids.empty() ? std::string() : ids.front();
      break;
    }
    case Field::References: out_.references = mail::referencesOf(fieldValue_); break;
  }
  field_ = Field::Other;
  fieldValue_.clear();
}

void MessageWriter::addBoundary(std::string_view line) {
  const auto value = boundaryValue(line);
  if (!value || boundaryPlaces_.count(*value)) return;
  BoundaryPlace place{currentMultipart_, false};
  const std::size_t depth = currentMultipart_ == kNone ? 0 : multiparts_[currentMultipart_].depth + 1;
  if (declared_ != kNone) {
    place = {declared_, true};  // a second boundary in one header: the same multipart
  } else if (depth <= kMaxNesting) {
    declared_ = multiparts_.size();
    multiparts_.push_back({false, currentMultipart_, depth, {}});
    if (currentMultipart_ != kNone) multiparts_[currentMultipart_].members.push_back({true, declared_});
    place = {declared_, true};
  }
  boundaryPlaces_.emplace(*value, place);
  boundaries_.push_back(*value);
}

std::optional<MessageWriter::Delimiter> MessageWriter::delimiterOf(std::string_view line) const {
  // A delimiter line holds "--"; only those are tested. The usual delimiter ("--" boundary, "--"
  // after the last part) is found in the table at once; the substring search over every boundary
  // is kept for the few boundaries a real message has, so a hostile one cannot make it slow.
  const std::size_t dashes = line.find("--");
  if (dashes == npos) return std::nullopt;
  const std::string_view tail = text::trim(line.substr(dashes + 2));
  if (const auto it = boundaryPlaces_.find(std::string(tail)); it != boundaryPlaces_.end())
    return Delimiter{it->second, false};
  if (tail.size() >= 2 && tail.substr(tail.size() - 2) == "--")
    if (const auto it = boundaryPlaces_.find(std::string(tail.substr(0, tail.size() - 2))); it != boundaryPlaces_.end())
      return Delimiter{it->second, true};
  if (boundaries_.size() > kMaxScannedBoundaries) return std::nullopt;
  for (const auto& b : boundaries_)
    if (const std::size_t at = line.find(b); at != npos)
      return Delimiter{boundaryPlaces_.at(b), line.substr(at + b.size(), 2) == "--"};
  return std::nullopt;
}

void MessageWriter::endOfHeader() {
  // A missing or unreadable date: the message is dated when it arrives.
  if (!dateSeen_) date_ = host_.now();
  out_.stored.date = store::localMessageTime(date_);
  dateText_ = store::messageDateText(*out_.stored.date);
  out_.stored.priority = priorityText_.empty() ? '3' : priorityText_[0];
  if (const auto id = identifierTag(out_.stored.subject)) out_.stored.identifier = *id;
  if (!multipart_) {
    textPartCount_ = 1;
    textParts_.assign(1, std::string());
    state_ = State::SingleBody;
    setUpStorage();
  } else {
    if (declared_ != kNone) multiparts_[declared_].alternative = topIsAlternative_;
    topMultipart_ = declared_;
    state_ = State::Preamble;
  }
  declared_ = kNone;
}

void MessageWriter::setUpStorage() {
  if (storageReady_) return;
  storageReady_ = true;
  if (questionOnly_) {
    *questionOnly_ = RuleQuestion{out_.stored.sender, out_.stored.subject};
    return;
  }
  if (options_.applyRules) out_.rule = host_.askRules(out_.stored.sender, out_.stored.subject);

  if (out_.rule.kind == RuleResult::Kind::ArchiveFolder)
    out_.folder = "ARCHIVE/" + out_.rule.target;
  else if (out_.rule.kind == RuleResult::Kind::Folder)
    out_.folder = out_.rule.target;
  else if (!options_.folder.empty())
    out_.folder = options_.folder;
  else
    out_.folder = text::accountFolderName(account_.server, account_.user);
  const std::string folder = host_.dataDirectory() + out_.folder + "/";
  // A folder the host keeps a listing of is there already.
  const platform::FolderNames* known = host_.folderNames(folder);
  if (!known) {
    store::requireFolder(folder);
    known = host_.folderNames(folder);
  }

  const store::RandomSource random = [this](unsigned bound) {
    return static_cast<unsigned>(host_.randomBelow(static_cast<int>(bound)));
  };
  const auto name = known ? store::newMessageBaseName(*known, dateText_, random)
                          : store::newMessageBaseName(folder, dateText_, random);
  if (!name) throw std::runtime_error(std::string(store::kCannotCreateFolder) + folder);
  out_.basePath = folder + *name;

  const config::Settings& settings = host_.settings();
  if (out_.stored.recipients.find('@') == npos) out_.stored.recipients = settings.smtpEmail;
  store::HeaderBlock block;
  // The message's identifiers, for the threading fields of a reply.
  if (!out_.messageId.empty()) block.rawLines.push_back("Message-ID: " + out_.messageId);
  if (settings.protectMessages) block.rawLines.push_back("PASSWORD:" + settings.messagePassword);
  if (!out_.references.empty()) block.more.push_back({"References", out_.references});
  block.from = out_.stored.sender;
  block.subject = out_.stored.subject;
  block.to = out_.stored.recipients;
  block.date = date_;
  const char p = out_.stored.priority;
  block.priority = (p >= '1' && p <= '5') ? p - '0' : 3;
  header_ = store::generateHeaderBlock(block, host_.now());
  out_.stored.path = store::containerPath(out_.basePath);
  info_ = store::formatInfoFile({out_.stored.identifier, "0", "00"});
}

void MessageWriter::startPart(const Delimiter& delimiter) {
  // After its closing delimiter a multipart's epilogue belongs to the one around it.
  const BoundaryPlace& place = delimiter.place;
  currentMultipart_ = delimiter.closes && place.own ? multiparts_[place.multipart].parent : place.multipart;
  declared_ = kNone;
  // Each part says its own encoding; one that says none is not encoded (not the previous part's).
  state_ = State::PartHeaders;
  encoding_ = TransferEncoding::None;
  partType_.clear();
  partName_.clear();
  contentId_.clear();
  attachmentDisposition_ = false;
}

void MessageWriter::partHeaderLine(std::string_view line) {
  const std::string u = upper(line);
  if (startsWith(u, "CONTENT-TYPE:")) {
    partType_ = std::string(text::trim(line.substr(13)));
    if (holds(u, "MESSAGE/RFC")) partName_ = "Message_RFC" + std::to_string(host_.randomBelow(6000)) + ".eml";
  }
  if (startsWith(u, "CONTENT-ID")) {
    std::string_view rest = text::trim(line.substr(10));
    if (!rest.empty() && rest.front() == ':') rest = text::trim(rest.substr(1));
    std::string id;
    for (char c : rest)
      if (c != '<' && c != '>') id += c;
    contentId_ = std::string(text::trim(id));
  }
  if (startsWith(u, "CONTENT-DISPOSITION") && holds(u, "ATTACHMENT")) attachmentDisposition_ = true;
  if (holds(u, "CONTENT-DESCRIPTION") && holds(u, "ATTACHMENT")) {
    partName_ = "Info-Attachement.txt";
    encoding_ = TransferEncoding::None;
  }
  addBoundary(line);
  if (holds(u, "CONTENT-TRANSFER-ENCODING")) encoding_ = encodingOfLine(u);
  if (auto name = partNameOf(line)) partName_ = std::move(*name);
}

void MessageWriter::endOfPartHeader() {
  const std::string type = upper(partType_);
  if (declared_ != kNone) multiparts_[declared_].alternative = holds(type, "MULTIPART/ALTERNATIVE");
  const bool isText = type.empty() || holds(type, "TEXT/PLAIN") || holds(type, "TEXT/HTML");
  if (partName_.empty() && isText && !attachmentDisposition_) {
    ++textPartCount_;
    if (currentMultipart_ != kNone)
      multiparts_[currentMultipart_].members.push_back({false, static_cast<std::size_t>(textPartCount_ - 1)});
    textLines_.clear();
    base64Text_.clear();
    textOpen_ = true;
    textPartType_ = type.empty() ? "TEXT/PLAIN" : type;
    partType_.clear();
    state_ = State::TextBody;
    return;
  }
  if (partName_.empty() && isText) {
    // A text sent as an attachment stays one, under a name that says what it holds.
    partName_ = std::to_string(host_.randomBelow(85654120)) + (holds(type, "TEXT/HTML") ? ".html" : ".txt");
  } else if (partName_.empty() && !holds(type, "MULTIPART")) {
    const std::size_t slash = partType_.find('/');
    std::string subtype = slash == npos ? partType_ : partType_.substr(slash + 1);
    subtype = subtype.substr(0, subtype.find_first_of("; \t"));
    partName_ = std::to_string(host_.randomBelow(85654120)) + "." + subtype;
  }
  if (partName_.empty()) {
    state_ = State::Preamble;  // a nested multipart: its parts follow as if flat
    return;
  }
  openAttachment(safeAttachmentName(mail::decodeEncodedWords(partName_), std::to_string(host_.randomBelow(85654120))));
  state_ = State::AttachmentBody;
}

void MessageWriter::openAttachment(const std::string& name) {
  out_.stored.hasAttachments = true;
  if (text::endsWithIgnoreCase(name, ".ATT")) encryptedAttachment_ = name;
  // The same name twice: one attachment, its content started again (as a file would be truncated).
  const auto [it, added] = attachmentIndex_.emplace(name, attachments_.size());
  if (added)
    attachments_.push_back({name, {}});
  else
    attachments_[it->second].content.clear();
  current_ = it->second;
  if (!text::trim(contentId_).empty()) imageMap_.emplace_back(contentId_, name);
  contentId_.clear();
  partName_.clear();
  partType_.clear();
  accumulator_.clear();
}

void MessageWriter::closeAttachment() {
  if (encoding_ == TransferEncoding::QuotedPrintable && !accumulator_.empty())
    attachments_[current_].content += decodeQp(accumulator_);
  accumulator_.clear();
  current_ = npos;
}

void MessageWriter::closeTextPart(bool atEnd) {
  textOpen_ = false;
  std::string joined = encoding_ == TransferEncoding::Base64 ? joinWithCrLf(text::splitLines(base64Text_))
                                                              : joinWithCrLf(textLines_);
  if (encoding_ == TransferEncoding::QuotedPrintable) joined = joinWithCrLf(text::splitLines(decodeQp(joined)));
  // Plain text shows as written: its "<" and "&" are no markup.
  if (holds(textPartType_, "TEXT/PLAIN")) joined = mail::escapeHtml(joined);
  if (!atEnd) {
    if (holds(textPartType_, "TEXT/PLAIN")) replaceAll(joined, "\r\n", "<br>");
    if (holds(textPartType_, "TEXT/HTML") && encoding_ == TransferEncoding::Base64) replaceAll(joined, "\r\n", "");
    joined = std::string(text::trim(joined)) + "\r\n";
  }
  textParts_.resize(static_cast<std::size_t>(textPartCount_));
  textParts_[static_cast<std::size_t>(textPartCount_ - 1)] = std::move(joined);
}

void MessageWriter::textBodyLine(std::string_view line) {
  if (const auto delimiter = delimiterOf(line)) {
    closeTextPart(false);
    startPart(*delimiter);
    return;
  }
  if (encoding_ == TransferEncoding::Base64)
    mail::appendBase64Line(text::trim(line), base64Text_);  // encoded lines split the text anywhere
  else
    textLines_.emplace_back(line);
}

void MessageWriter::attachmentLine(std::string_view line) {
  if (const auto delimiter = delimiterOf(line)) {
    closeAttachment();
    startPart(*delimiter);
    return;
  }
  switch (encoding_) {
    case TransferEncoding::None:
      attachments_[current_].content.append(line).append("\r\n");
      break;
    case TransferEncoding::QuotedPrintable:
      accumulator_ += text::trim(line);
      accumulator_ += "\r\n";
      break;
    case TransferEncoding::Base64: mail::appendBase64Line(line, attachments_[current_].content); break;
    case TransferEncoding::Uuencode: {
      // Only the "begin" and "end" lines are skipped: data lines may hold those letters too.
      const std::string u = upper(text::trim(line));
      if (startsWith(u, "BEGIN ") || u == "END") break;
      attachments_[current_].content += mail::uudecodeLine(line);
      break;
    }
  }
}

void MessageWriter::singleBodyLine(std::string_view line) {
  std::string& body = textParts_[0];
  switch (encoding_) {
    case TransferEncoding::None:
      if (topIsHtml_) {
        body.append(line).append("\r\n");
      } else {
        if (line.find_first_of("&<>") == npos && line.find("http://") == npos)
          body.append(line);  // nothing to escape or link: no copy of the line
        else
          body += mail::plainTextToHtml(line);
        body += "<br>\r\n";
      }
      break;
    case TransferEncoding::QuotedPrintable: {
      // A line ending in "=" is a soft break: joined to the next line without a break. Plain
      // text becomes HTML once decoded, when its "=3C" is a "<" to escape.
      std::string_view t = text::trim(line);
      const bool soft = !t.empty() && t.back() == '=';
      if (soft) t.remove_suffix(1);
      accumulator_.append(t);
      if (!soft) accumulator_ += "\r\n";
      break;
    }
    case TransferEncoding::Base64: mail::appendBase64Line(text::trim(line), base64Text_); break;
    case TransferEncoding::Uuencode: break;
  }
}

std::string MessageWriter::chooseBody() {
  std::string body;
  if (topMultipart_ != kNone) {
    body = bodyOf(topMultipart_);
  } else {
    // A single body, or a multipart whose parts name no multipart of its header: every text part
    // is an alternative.
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < static_cast<std::size_t>(textPartCount_); ++i)
      sizes.push_back(i < textParts_.size() ? textParts_[i].size() : 0);
    const std::size_t chosen = chooseBySize(sizes);
    if (chosen < textParts_.size()) body = std::move(textParts_[chosen]);  // read once, when the message is built
  }
  if (body.empty()) return std::string(store::kUnreadableBodyText) + "\r\n";
  return body;
}

std::string MessageWriter::bodyOf(std::size_t multipart) {
  // Nesting is bounded (kMaxNesting), and so is this recursion.
  std::vector<std::string> contents;
  for (const Member& m : multiparts_[multipart].members) {
    if (m.multipart)
      contents.push_back(bodyOf(m.index));
    else
      contents.push_back(m.index < textParts_.size() ? std::move(textParts_[m.index]) : std::string());
  }
  if (multiparts_[multipart].alternative) {
    std::vector<std::size_t> sizes;
    for (const auto& c : contents) sizes.push_back(c.size());
    const std::size_t chosen = chooseBySize(sizes);
    return chosen < contents.size() ? std::move(contents[chosen]) : std::string();
  }
  std::string body;
  for (auto& c : contents) {
    if (text::trim(c).empty()) continue;  // an empty part, an epilogue's blank line
    if (!body.empty()) {
      if (body.back() != '\n') body += "\r\n";
      body += kPartSeparator;
    }
    body += c;
  }
  return body;
}

void MessageWriter::endOfLines() {
  if (state_ == State::Headers) {
    endField();
    endOfHeader();  // a message that is all header
  }
  setUpStorage();  // a multipart message whose boundary never came: stored all the same
}

store::ContainerImage MessageWriter::buildImage() {
  endOfLines();
  if (state_ == State::AttachmentBody) closeAttachment();  // its quoted-printable rest goes into it
  if (textOpen_) closeTextPart(true);
  if (state_ == State::SingleBody) {
    std::string& body = textParts_[0];
    if (encoding_ == TransferEncoding::QuotedPrintable) {
      std::string decoded = decodeQp(accumulator_);
      if (topIsHtml_) {
        body += decoded;
      } else {
        for (const auto& l : text::splitLines(decoded)) body += mail::plainTextToHtml(l) + "<br>\r\n";
      }
    } else if (encoding_ == TransferEncoding::Base64) {
      if (topIsHtml_) {
        body += base64Text_;
      } else {
        for (const auto& l : text::splitLines(base64Text_)) body += mail::plainTextToHtml(l) + "<br>\r\n";
      }
    }
    accumulator_.clear();
  }

  // The body, with the inline images pointing at their attachments.
  std::string body = withCrLfLines(chooseBody());
  if (body.empty()) body = std::string(store::kUnreadableBodyText) + "\r\n";
  for (const auto& [id, name] : imageMap_) replaceAll(body, "cid:" + id, name);
  if (!encryptedAttachment_.empty() && options_.decodeAttFile && host_.settings().decodeWebForms) {
    const auto& att = attachments_[attachmentIndex_.at(encryptedAttachment_)].content;
    body += std::string(store::kDecodedFormHeading) + mail::decodeFormText(att) + "\r\n";
  }

  if (options_.receiptNotification) {
    const config::Settings& s = host_.settings();
    const std::string account = account_.server + account_.user;
    for (const auto& a : host_.accounts()) {
      if (a.server + a.user != account) continue;
      if (s.useMessageIds && s.notifyReceipt && a.customerService) host_.queueReceiptNotification(out_);
      break;
    }
  }

  // The pack, from the attachments in their order.
  const auto pack = store::buildPack(attachments_);
  if (!pack) throw std::runtime_error(std::string(store::kTooManyAttachments));

  return {info_, *pack, std::move(body), header_};
}

WrittenMessage MessageWriter::storeImage(const store::ContainerImage& image) {
  const std::string container = store::encodeContainer(image);
  out_.storedAt = host_.now();

  if (options_.spamRelegation && host_.settings().spamFiltering && !host_.settings().offerToKeepOnServer &&
      host_.isSpam(out_, serverSize_)) {
    out_.folder = std::string(store::kSpamFolder);
    const std::string spamFolder = host_.dataDirectory() + out_.folder + "/";
    platform::ensureDirectory(spamFolder);
    const std::string name = out_.stored.path.substr(out_.stored.path.find_last_of('/') + 1);
    out_.stored.path = spamFolder + name;
    host_.writeContainer(out_.stored.path, container);
    out_.relegatedToSpam = true;
    host_.reportSpam(out_);
  } else {
    host_.writeContainer(out_.stored.path, container);
    if (options_.registerMessage) {
      if (out_.rule.kind == RuleResult::Kind::ArchiveFolder)
        host_.reportFiledInArchive(out_);
      else
        host_.registerMessage(out_);
    }
  }
  return out_;
}

WrittenMessage MessageWriter::finish() { return storeImage(buildImage()); }

std::optional<MessageWriter::RuleQuestion> MessageWriter::ruleQuestion(const MessageWriterHost& host,
                                                                       const net::MessageLines& lines,
                                                                       const WriterOptions& options) {
  if (!options.applyRules) return std::nullopt;
  RuleQuestionProbe probe(host);
  std::optional<RuleQuestion> question;
  try {
    MessageWriter writer(probe, {}, {}, 0, options);
    writer.questionOnly_ = &question;
    for (const std::string_view line : lines) {
      writer.addLine(line);
      if (question) return question;
    }
    writer.endOfLines();  // an unfinished header, or a multipart whose boundary never came
  } catch (const std::exception&) {
  }
  return question;
}

}  // namespace plumeroc::engine
