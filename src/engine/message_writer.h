#pragma once
// Turns one raw Internet message into a stored message: reads the header, walks the MIME
// structure line by line (its own single-pass line machine: nested multiparts flattened, each
// part remembering the multipart it belongs to), decodes the text parts and attachments, makes the
// body, and writes the container. Lines come one at a time, so a message is never held whole.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/mime_header_rules.h"
#include "engine/writer_host.h"
#include "net/message_lines.h"
#include "store/attachment_pack.h"
#include "store/container.h"

namespace plumeroc::engine {

// What differs between the retrieval and the other users of the writer.
struct WriterOptions {
  bool applyRules = true;
  bool receiptNotification = true;
  bool spamRelegation = true;
  bool decodeAttFile = true;        // the ".ATT" web-form attachment appended to the body
  bool replaceUndecodableSubject = true;  // an undecodable subject becomes store::kUndecodableSubject
  bool vlxSubjectMeansQp = false;   // IMAP: a subject starting "VLX|| -> " means quoted-printable
  bool registerMessage = true;
  std::string folder;               // relative to the data directory; empty: the account's folder
  std::string origin;               // of the stored message; empty: the account's folder name

  static WriterOptions retrieval() { return {}; }
  static WriterOptions imapDownload();
  // Import into a folder of the data directory ("ImportationOutlook", or a folder the user chose).
  static WriterOptions importInto(std::string folder);
};

struct WriterAccount {
  std::string server;
  std::string user;
};

class MessageWriter {
 public:
  MessageWriter(MessageWriterHost& host, WriterAccount account, std::string identifier, long serverSize,
                WriterOptions options = WriterOptions::retrieval());
  ~MessageWriter();
  MessageWriter(const MessageWriter&) = delete;
  MessageWriter& operator=(const MessageWriter&) = delete;

  // One line of the raw message, without its line end (the final "." line left out).
  void addLine(std::string_view line);
  // After the last line: chooses the body, writes the container and registers the message.
  // Throws std::runtime_error with the program's message when the message cannot be stored; the
  // working folder and partial files are removed either way.
  WrittenMessage finish();

  // finish() in its two halves, for callers that time or store them apart: the stored message
  // in memory (body chosen, pack built), then the container written and the message registered.
  store::ContainerImage buildImage();
  WrittenMessage storeImage(const store::ContainerImage& image);

  // What a writer fed these lines asks the filter rules (sender, subject), read from the header
  // alone and without touching the host's state: lets a caller ask for several messages in one
  // go. Nothing when the options apply no rules.
  struct RuleQuestion {
    std::string from;
    std::string subject;
    bool operator==(const RuleQuestion&) const = default;
  };
  static std::optional<RuleQuestion> ruleQuestion(const MessageWriterHost& host, const net::MessageLines& lines,
                                                  const WriterOptions& options = WriterOptions::retrieval());

 private:
  enum class State { Headers, Preamble, PartHeaders, TextBody, AttachmentBody, SingleBody };
  // The header fields read whole, their continuation lines included.
  enum class Field { Other, Subject, From, To, Date, MessageId, References };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // A multipart of the message and what it holds, in order: text parts (their number less one)
  // and nested multiparts. The body keeps every inline text part of a mixed (or signed, related,
  // report, ...) multipart and chooses by size among the alternatives of an alternative one.
  struct Member {
    bool multipart = false;
    std::size_t index = 0;
  };
  struct Multipart {
    bool alternative = false;
    std::size_t parent = kNone;  // kNone: the message's own
    std::size_t depth = 0;
    std::vector<Member> members;
  };
  // The multipart a boundary delimits; not its own past the nesting the writer follows.
  struct BoundaryPlace {
    std::size_t multipart = kNone;
    bool own = true;
  };
  struct Delimiter {
    BoundaryPlace place;
    bool closes = false;
  };

  void headerLine(std::string_view line);
  void endField();
  void endOfHeader();
  void startPart(const Delimiter& delimiter);
  void partHeaderLine(std::string_view line);
  void endOfPartHeader();
  void textBodyLine(std::string_view line);
  void attachmentLine(std::string_view line);
  void singleBodyLine(std::string_view line);

  std::optional<Delimiter> delimiterOf(std::string_view line) const;
  void addBoundary(std::string_view line);
  void setUpStorage();
  void endOfLines();
  void closeTextPart(bool atEnd);
  void openAttachment(const std::string& name);
  void closeAttachment();
  std::string decodedSubject(const std::string& raw) const;
  std::string chooseBody();
  std::string bodyOf(std::size_t multipart);

  MessageWriterHost& host_;
  WriterAccount account_;
  long serverSize_;
  WriterOptions options_;
  WrittenMessage out_;
  std::time_t date_ = 0;     // the Date field's moment, or the time of arrival
  std::string dateText_;     // its local date text
  std::string priorityText_ = "3";  // the X-Priority field's text

  State state_ = State::Headers;
  Field field_ = Field::Other;
  std::string fieldValue_;  // the raw value of the field being read
  bool dateSeen_ = false;
  bool topIsHtml_ = false;
  bool multipart_ = false;
  bool topIsAlternative_ = false;
  std::vector<std::string> boundaries_;  // each once, in the order met
  std::unordered_map<std::string, BoundaryPlace> boundaryPlaces_;
  std::vector<Multipart> multiparts_;
  std::size_t topMultipart_ = kNone;
  std::size_t currentMultipart_ = kNone;  // the one whose delimiter started the current part
  std::size_t declared_ = kNone;          // the one the header being read declares
  TransferEncoding encoding_ = TransferEncoding::None;
  int textPartCount_ = 0;
  std::string partType_, partName_, contentId_;
  bool attachmentDisposition_ = false;
  std::string textPartType_;
  std::vector<std::string> textLines_;
  std::string base64Text_;  // a base64 text part's decoded bytes
  bool textOpen_ = false;
  std::string accumulator_;
  std::vector<std::string> textParts_;  // the decoded text parts, "1.txt" first
  // The decoded attachments, kept in memory: the container holds them all anyway, and nothing
  // is left on disk if the writer stops half-way.
  std::vector<store::Attachment> attachments_;
  std::unordered_map<std::string, std::size_t> attachmentIndex_;
  std::size_t current_ = 0;
  std::vector<std::pair<std::string, std::string>> imageMap_;  // content id, name
  std::string encryptedAttachment_;
  bool storageReady_ = false;
  std::optional<RuleQuestion>* questionOnly_ = nullptr;  // set: the writer stops at the rules' question
  std::string header_;  // the header file's content
  std::string info_;
};

}  // namespace plumeroc::engine
